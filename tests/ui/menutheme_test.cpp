// The owner-drawn menu in the user's colours under Wine: the theme read from the
// registry value and the high-contrast flag, each theme's pixels of a plain, a selected
// and a disabled item, the arrow the menu draws itself and keeps from the system, its
// separators, and the ground around the items of a dark menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "handles.h"
#include "import_hook.h"
#include "menus.h"
#include "systemtheme.h"
#include "test_surface.h"

namespace {

const wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr std::uint32_t kMagenta = 0xFF00FF;  // what no menu draws (the surface holds 0xRRGGBB)
// What the system paints after the item in these tests: no palette's colour either.
constexpr std::uint32_t kSystemPaint = 0x123456;

std::uint32_t SurfaceColor(COLORREF color) {
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}
std::uint32_t SurfaceColor(TPaletteColor color) {
    return SurfaceColor(IsPaletteSystemColor(color) ? GetSysColor(PaletteSystemIndex(color))
                                                    : static_cast<COLORREF>(color));
}

// The current user's "AppsUseLightTheme" set for one test and put back after it.
class AppsValue {
public:
    AppsValue() {
        RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        HandleOut(key_), nullptr);
        DWORD size = sizeof(saved_);
        had_ = RegQueryValueExW(key_.get(), L"AppsUseLightTheme", nullptr, &savedType_, saved_, &size) ==
               ERROR_SUCCESS;
        savedSize_ = size;
    }
    ~AppsValue() {
        if (had_)
            RegSetValueExW(key_.get(), L"AppsUseLightTheme", 0, savedType_, saved_, savedSize_);
        else
            RegDeleteValueW(key_.get(), L"AppsUseLightTheme");
    }
    void Set(DWORD type, const std::vector<BYTE>& data) {
        RegSetValueExW(key_.get(), L"AppsUseLightTheme", 0, type, data.data(),
                       static_cast<DWORD>(data.size()));
    }
    void Remove() { RegDeleteValueW(key_.get(), L"AppsUseLightTheme"); }

private:
    UniqueKey key_;
    bool had_ = false;
    DWORD savedType_ = 0;
    BYTE saved_[64]{};
    DWORD savedSize_ = 0;
};

TEST(ReadMenuTheme, FromTheRegistryValue) {
    AppsValue value;
    struct Case {
        const char* name;
        bool present;
        DWORD type;
        std::vector<BYTE> data;
        TMenuTheme expected;
    } const cases[] = {
        {"missing", false, 0, {}, TMenuTheme::Light},
        {"dword 0", true, REG_DWORD, {0, 0, 0, 0}, TMenuTheme::Dark},
        {"dword 1", true, REG_DWORD, {1, 0, 0, 0}, TMenuTheme::Light},
        {"string 0", true, REG_SZ, {'0', 0, 0, 0}, TMenuTheme::Light},
        {"binary 0", true, REG_BINARY, {0, 0, 0, 0}, TMenuTheme::Light},
        {"qword 0", true, REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0}, TMenuTheme::Light},
        // Longer than the read's buffer: not a number, whatever its type says.
        {"dword type, 100 bytes of 0", true, REG_DWORD, std::vector<BYTE>(100, 0), TMenuTheme::Light},
    };
    for (const Case& c : cases) {
        if (c.present)
            value.Set(c.type, c.data);
        else
            value.Remove();
        const TThemeSettings settings = ReadThemeSettings();
        EXPECT_EQ(settings.AppsValuePresent, c.present) << c.name;
        EXPECT_FALSE(settings.HighContrast) << c.name;  // Wine never reports it on
        EXPECT_EQ(ReadMenuTheme(), c.expected) << c.name;
    }
}

ImportHook* gContrastHook = nullptr;
BOOL WINAPI HighContrastOn(UINT action, UINT param, PVOID data, UINT update) {
    if (action == SPI_GETHIGHCONTRAST && data != nullptr) {
        static_cast<HIGHCONTRASTW*>(data)->dwFlags = HCF_HIGHCONTRASTON | HCF_AVAILABLE;
        return TRUE;
    }
    return gContrastHook->Original<decltype(&SystemParametersInfoW)>()(action, param, data, update);
}

TEST(ReadMenuTheme, HighContrastWinsOverDark) {
    AppsValue value;
    value.Set(REG_DWORD, {0, 0, 0, 0});
    ImportHook hook("user32.dll", "SystemParametersInfoW", reinterpret_cast<void*>(&HighContrastOn));
    ASSERT_TRUE(hook.Active());
    gContrastHook = &hook;
    EXPECT_TRUE(ReadThemeSettings().HighContrast);
    EXPECT_EQ(ReadMenuTheme(), TMenuTheme::HighContrast);
    gContrastHook = nullptr;
}

// Wine has the window manager's attribute call but no corner attribute, and no app mode
// (it reports a build older than the call's).
TEST(SystemTheme, CallsWineLacksChangeNothing) {
    EXPECT_FALSE(FollowAppTheme(TMenuTheme::Light));
    FollowAppTheme(TMenuTheme::Dark);  // made or left out, never harmful
    EXPECT_FALSE(AskSmallRoundCorners(nullptr));
}

std::unique_ptr<TMenuItem> Item(const std::string& caption, bool enabled = true) {
    auto item = std::make_unique<TMenuItem>();
    item->Caption = caption;
    item->Enabled = enabled;
    return item;
}

class ThemedDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        plain = menu.Items.Add(Item("Plain"));
        folder = menu.Items.Add(Item("Folder"));
        folder->Add(Item("Child"));
        disabled = menu.Items.Add(Item("(Leer)", false));
        line = menu.Items.Add(Item("-"));
        menu.ShowCheckMarks = false;
    }
    // Draws item over a magenta surface into rows 20..39, then paints the last 40
    // columns in kSystemPaint, as the system paints its arrow after the item: what the menu kept
    // from the system stays as the menu drew it.
    void Draw(TMenuTheme theme, TMenuItem* item, UINT state = 0) {
        menu.Theme = theme;
        menu.CreateHandle();
        surface.Fill(kMagenta);
        SelectClipRgn(surface.Dc(), nullptr);
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = state;
        draw.hDC = surface.Dc();
        draw.rcItem = RECT{0, 20, 200, 40};
        draw.itemData = reinterpret_cast<ULONG_PTR>(item);
        SendMessageA(menu.WindowHandle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        const UniqueBrush paint(CreateSolidBrush(RGB(0x12, 0x34, 0x56)));
        const RECT after{160, 0, 200, 60};
        FillRect(surface.Dc(), &after, paint.get());
    }
    std::set<std::uint32_t> Colours(int left, int right) const {
        std::set<std::uint32_t> colours;
        for (int y = 20; y < 40; ++y)
            for (int x = left; x < right; ++x) colours.insert(surface.At(x, y));
        return colours;
    }

    TestSurface surface{200, 60, kMagenta};
    TPopupMenu menu;
    TMenuItem* plain = nullptr;
    TMenuItem* folder = nullptr;
    TMenuItem* disabled = nullptr;
    TMenuItem* line = nullptr;
};

TEST_F(ThemedDrawing, EachThemesGroundTextAndSelection) {
    for (TMenuTheme theme : {TMenuTheme::Light, TMenuTheme::Dark, TMenuTheme::HighContrast}) {
        const TMenuPalette& palette = MenuPalette(theme);
        const int t = static_cast<int>(theme);
        Draw(theme, plain);
        EXPECT_EQ(surface.At(150, 30), SurfaceColor(palette.Background)) << t;
        EXPECT_TRUE(Colours(0, 150).count(SurfaceColor(palette.Text))) << t;
        Draw(theme, plain, ODS_SELECTED);
        EXPECT_EQ(surface.At(150, 30), SurfaceColor(palette.SelectedBackground)) << t;
        EXPECT_TRUE(Colours(0, 150).count(SurfaceColor(palette.SelectedText))) << t;
        Draw(theme, disabled);
        const auto leer = Colours(0, 150);
        EXPECT_TRUE(leer.count(SurfaceColor(palette.DisabledText))) << t;
        // Dark does not etch: no white copy under the grey.
        if (theme == TMenuTheme::Dark) {
            EXPECT_FALSE(leer.count(0xFFFFFFu));
        }
    }
}

TEST_F(ThemedDrawing, DarkAndHighContrastDrawTheArrowAndKeepTheSystemsOut) {
    // Light leaves the arrow to the system: the strip is the system's to paint.
    Draw(TMenuTheme::Light, folder);
    EXPECT_EQ(Colours(160, 200), std::set<std::uint32_t>{kSystemPaint});
    for (TMenuTheme theme : {TMenuTheme::Dark, TMenuTheme::HighContrast}) {
        const TMenuPalette& palette = MenuPalette(theme);
        for (UINT state : {0u, static_cast<UINT>(ODS_SELECTED)}) {
            Draw(theme, folder, state);
            const auto strip = Colours(192, 200);
            const std::uint32_t ink = SurfaceColor(state != 0 ? palette.SelectedText : palette.Text);
            EXPECT_TRUE(strip.count(ink)) << static_cast<int>(theme) << " " << state;
            EXPECT_FALSE(strip.count(kSystemPaint)) << "the system's paint got into the arrow's strip";
        }
        // An item without children has no arrow, and no strip kept.
        Draw(theme, plain);
        EXPECT_TRUE(Colours(185, 200).count(kSystemPaint));
    }
}

TEST_F(ThemedDrawing, SeparatorsDrawnByTheMenuOutsideLight) {
    menu.Theme = TMenuTheme::Light;
    menu.CreateHandle();
    const int lineAt = 3;
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(menu.Handle(), lineAt, TRUE, &mii);
    EXPECT_EQ(mii.fType, static_cast<UINT>(MFT_SEPARATOR));
    for (TMenuTheme theme : {TMenuTheme::Dark, TMenuTheme::HighContrast}) {
        menu.Theme = theme;
        menu.CreateHandle();
        GetMenuItemInfoW(menu.Handle(), lineAt, TRUE, &mii);
        EXPECT_EQ(mii.fType, static_cast<UINT>(MFT_SEPARATOR | MFT_OWNERDRAW));
        const TMenuPalette& palette = MenuPalette(theme);
        Draw(theme, line);
        EXPECT_EQ(surface.At(100, 21), SurfaceColor(palette.Background));
        EXPECT_TRUE(Colours(20, 150).count(SurfaceColor(palette.Separator)));
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_MENU;
        measure.itemData = reinterpret_cast<ULONG_PTR>(line);
        SendMessageA(menu.WindowHandle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        EXPECT_GT(measure.itemHeight, 2u);
        EXPECT_LT(measure.itemHeight, 20u);
    }
}

TEST_F(ThemedDrawing, DarkMenusHaveADarkGround) {
    for (TMenuTheme theme : {TMenuTheme::Light, TMenuTheme::Dark, TMenuTheme::HighContrast}) {
        menu.Theme = theme;
        menu.CreateHandle();
        MENUINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = MIM_BACKGROUND;
        ASSERT_TRUE(GetMenuInfo(menu.Handle(), &info));
        if (theme != TMenuTheme::Dark) {
            EXPECT_EQ(info.hbrBack, nullptr) << static_cast<int>(theme);
            continue;
        }
        ASSERT_NE(info.hbrBack, nullptr);
        LOGBRUSH brush{};
        GetObjectW(info.hbrBack, sizeof(brush), &brush);
        EXPECT_EQ(brush.lbColor, static_cast<COLORREF>(MenuPalette(theme).Background));
    }
}

// High contrast takes the colours the user set: a changed system colour is drawn.
TEST_F(ThemedDrawing, HighContrastDrawsAChangedSystemColour) {
    const int elements[] = {COLOR_MENU, COLOR_MENUTEXT};
    const COLORREF saved[] = {GetSysColor(COLOR_MENU), GetSysColor(COLOR_MENUTEXT)};
    const COLORREF changed[] = {RGB(0, 0, 128), RGB(255, 255, 0)};
    ASSERT_TRUE(SetSysColors(2, elements, changed));
    Draw(TMenuTheme::HighContrast, folder);
    const std::uint32_t ground = surface.At(150, 30);
    const auto ink = Colours(0, 200);
    SetSysColors(2, elements, saved);
    EXPECT_EQ(ground, 0x000080u);
    EXPECT_TRUE(ink.count(0xFFFF00u));
}

}  // namespace
