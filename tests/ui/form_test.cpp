// The application object and a hidden form under Wine: ownership (no task-bar button of
// the form's own), designed size and place, the order of the form's events, and the end
// of the loop when the main form is closed.
#include "form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application.h"

namespace {

std::vector<std::string> gEvents;

class TTestForm : public TForm {
public:
    TTestForm() {
        Designed.Left = 251;
        Designed.Top = 295;
        Designed.ClientWidth = 104;
        Designed.ClientHeight = 1;
        Designed.Caption = "TestForm";
        OnCreate = [this](TComponent* sender) {
            gEvents.push_back(sender == this ? "create" : "create?");
            SetLeft(GetSystemMetrics(SM_CXSCREEN) + 10);
        };
        OnShow = [](TComponent*) { gEvents.push_back("show"); };
        OnActivate = [this](TComponent*) {
            gEvents.push_back("activate");
            Close();
        };
        OnDestroy = [](TComponent*) { gEvents.push_back("destroy"); };
    }
};

TEST(Application, HiddenFormLifecycle) {
    Application.Initialize();
    Application.SetTitle("Test");
    ASSERT_NE(Application.Handle(), nullptr);
    EXPECT_FALSE(IsWindowVisible(Application.Handle()));

    TTestForm* form = Application.CreateForm<TTestForm>();
    ASSERT_EQ(Application.MainForm(), form);
    HWND window = form->Handle();
    ASSERT_NE(window, nullptr);
    // Owned by the application window and no app-window style: no task-bar button.
    EXPECT_EQ(GetWindow(window, GW_OWNER), Application.Handle());
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 104);
    EXPECT_EQ(client.bottom, 1);
    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, GetSystemMetrics(SM_CXSCREEN) + 10);
    EXPECT_EQ(frame.top, 295);
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof(caption));
    EXPECT_STREQ(caption, "TestForm");

    Application.Run();  // the form closes itself on activation
    EXPECT_TRUE(Application.Terminated());
    Application.DestroyComponents();
    EXPECT_EQ(Application.MainForm(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    const std::vector<std::string> expected{"create", "show", "activate", "destroy"};
    EXPECT_EQ(gEvents, expected);
    Application.Uninitialize();
}

// A form that is not the main form: closing it hides it and leaves the application
// running; destroying it raises OnDestroy once, however often it is asked.
TEST(Form, OtherFormIsHiddenByCloseAndDestroyedOnce) {
    TForm form;
    int destroyed = 0;
    form.OnDestroy = [&](TComponent*) { ++destroyed; };
    form.CreateForm();
    ASSERT_NE(form.Handle(), nullptr);
    HWND window = form.Handle();
    ShowWindow(window, SW_SHOWNA);
    ASSERT_TRUE(form.Visible());
    const bool terminated = Application.Terminated();
    form.Close();
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(Application.Terminated(), terminated);
    form.DestroyForm();
    form.DestroyForm();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(IsWindow(window));
}

// A form made ahead: its window comes first, hidden and without OnCreate; the creation
// then keeps that window and raises OnCreate once.
TEST(Form, WindowMadeAheadIsKeptByTheCreation) {
    TForm form;
    form.Designed.ClientWidth = 104;
    form.Designed.ClientHeight = 1;
    int created = 0;
    form.OnCreate = [&](TComponent*) { ++created; };
    form.MakeWindow();
    HWND window = form.Handle();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(created, 0);
    EXPECT_EQ(GetWindow(window, GW_OWNER), Application.Handle());
    EXPECT_EQ(form.ClientSize().cx, 104);
    EXPECT_EQ(form.ClientSize().cy, 1);
    form.MakeWindow();
    EXPECT_EQ(form.Handle(), window);
    form.CreateForm();
    EXPECT_EQ(form.Handle(), window);
    EXPECT_EQ(created, 1);
    form.DestroyForm();
    EXPECT_FALSE(IsWindow(window));
}

// Off every screen: 10 pixels beyond the right edge of the virtual desktop, which
// covers all monitors (here one).
TEST(Form, OffScreenLeftIsBeyondTheWholeDesktop) {
    EXPECT_EQ(OffScreenLeft(),
              GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) + 10);
    EXPECT_GE(OffScreenLeft(), GetSystemMetrics(SM_CXSCREEN) + 10);
}

// A program file without an icon of its own (this test program) gets the system's
// application icon, in the large and the small size.
TEST(Application, ProgramIconFallsBackToTheSystemIcon) {
    const int large = GetSystemMetrics(SM_CXICON);
    const int small = GetSystemMetrics(SM_CXSMICON);
    EXPECT_EQ(ProgramIcon(false), LoadImageA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION), IMAGE_ICON,
                                             large, large, LR_SHARED));
    EXPECT_EQ(ProgramIcon(true), LoadImageA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION), IMAGE_ICON,
                                            small, small, LR_SHARED));
    EXPECT_NE(ProgramIcon(false), nullptr);
}

}  // namespace
