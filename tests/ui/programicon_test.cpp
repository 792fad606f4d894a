// The program icon: this test program carries larkspin's icon as icon 1, as the real
// programs do. The application window's and the forms' classes use it, in the large and
// the small size.
#include <windows.h>
#include <gtest/gtest.h>

#include "application.h"
#include "form.h"
#include "test_surface.h"

namespace {

// Width and whether the icon, drawn at its own size, holds the red of larkspin's
// banner (192, 0, 0), which the system's application icon does not.
struct IconFacts {
    int width = 0;
    bool bannerRed = false;
};

IconFacts Facts(HICON icon) {
    IconFacts facts;
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return facts;
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof(bitmap), &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    facts.width = bitmap.bmWidth;
    const TestSurface canvas(facts.width, facts.width, 0x000000);
    DrawIconEx(canvas.Dc(), 0, 0, icon, facts.width, facts.width, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < facts.width; ++y) {
        for (int x = 0; x < facts.width; ++x) {
            if (canvas.At(x, y) == 0xC00000) facts.bannerRed = true;
        }
    }
    return facts;
}

TEST(ProgramIcon, TheProgramsOwnInBothSizes) {
    const IconFacts large = Facts(ProgramIcon(false));
    const IconFacts small = Facts(ProgramIcon(true));
    EXPECT_EQ(large.width, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(small.width, GetSystemMetrics(SM_CXSMICON));
    EXPECT_TRUE(large.bannerRed);
    EXPECT_TRUE(small.bannerRed);
    EXPECT_FALSE(Facts(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION))).bannerRed);
}

TEST(ProgramIcon, ClassIconsOfTheApplicationWindowAndTheForms) {
    Application.Initialize();
    TForm* form = Application.CreateForm<TForm>();
    ASSERT_NE(form->Handle(), nullptr);
    for (HWND window : {Application.Handle(), form->Handle()}) {
        EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICON)), ProgramIcon(false));
        // The system makes the class's small icon from the same resource.
        const IconFacts small = Facts(reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICONSM)));
        EXPECT_EQ(small.width, GetSystemMetrics(SM_CXSMICON));
        EXPECT_TRUE(small.bannerRed);
    }
    Application.DestroyComponents();
    Application.Uninitialize();
}

}  // namespace
