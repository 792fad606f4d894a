// The owner-drawn popup menu under Wine: item sizes and the image column, the left
// margin and its drawing event, the menu handles made from the item tree, a submenu
// made anew after its item's click event, choices reported through the menu's window.
#include "menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "handles.h"
#include "imagelist.h"
#include "import_hook.h"
#include "menubounds.h"
#include "menutext.h"
#include "test_surface.h"

namespace {

std::unique_ptr<TMenuItem> Item(const std::string& caption) {
    auto item = std::make_unique<TMenuItem>();
    item->Caption = caption;
    return item;
}

TMenuItem* ItemData(HMENU menu, int position) {
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_DATA | MIIM_FTYPE | MIIM_STATE;
    EXPECT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &mii));
    return reinterpret_cast<TMenuItem*>(mii.dwItemData);
}

UINT ItemType(HMENU menu, int position) {
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &mii);
    return mii.fType;
}

TEST(PopupMenu, ItemSizesAndImageColumn) {
    TPopupMenu menu;
    menu.MinTextOffset = 10;
    menu.ShowCheckMarks = false;
    TMenuItem* top = menu.Items.Add(Item("Same text"));
    TMenuItem* folder = menu.Items.Add(Item("Folder"));
    TMenuItem* child = folder->Add(Item("Same text"));
    EXPECT_EQ(top->GetParentMenu(), &menu);
    EXPECT_EQ(child->GetParentMenu(), &menu);

    EXPECT_EQ(menu.ImageColumnWidth(), 10);  // no images: MinTextOffset
    const SIZE plainTop = menu.MeasureItem(*top);
    const SIZE plainChild = menu.MeasureItem(*child);
    EXPECT_EQ(plainTop.cx, plainChild.cx + 1);  // the top level's one-pixel offset
    EXPECT_GE(plainTop.cy, GetSystemMetrics(SM_CYMENU) - 2);

    // The margin widens the top level only, by LeftMargin + 1.
    menu.LeftMargin = 27;
    EXPECT_EQ(menu.MeasureItem(*top).cx, plainChild.cx + 28);
    EXPECT_EQ(menu.MeasureItem(*child).cx, plainChild.cx);

    // A 16-pixel image list: the column is at least the image's width + 2; an item
    // with an image is at least the image's height + 4.
    TImageList images;
    images.SetHandle(ImageList_Create(16, 24, ILC_COLOR32 | ILC_MASK, 1, 1));
    menu.Images = &images;
    EXPECT_EQ(menu.ImageColumnWidth(), 18);
    menu.MinTextOffset = 30;
    EXPECT_EQ(menu.ImageColumnWidth(), 30);
    child->ImageIndex = 0;
    EXPECT_GE(menu.MeasureItem(*child).cy, 28);
    EXPECT_EQ(menu.MeasureItem(*top).cy,
              plainTop.cy < 28 ? plainTop.cy : plainTop.cy);  // no image: unchanged
    menu.Images = nullptr;
}

// At another DPI than 96 the design figures are scaled (the column's 10, the image's
// padding), the gap after the margin is a line of that DPI, and the font is the menu
// font of that DPI; back at the screen's DPI everything is as before.
TEST(PopupMenu, SizesAtTheMenusDpi) {
    TPopupMenu menu;
    menu.MinTextOffset = 10;
    menu.ShowCheckMarks = false;
    TMenuItem* top = menu.Items.Add(Item("Same text"));
    TMenuItem* folder = menu.Items.Add(Item("Folder"));
    TMenuItem* child = folder->Add(Item("Same text"));
    menu.LeftMargin = 27;
    const int screenDpi = menu.Dpi();
    const SIZE screenTop = menu.MeasureItem(*top);
    const SIZE screenChild = menu.MeasureItem(*child);

    menu.SetDpi(192);
    EXPECT_EQ(menu.Dpi(), 192);
    EXPECT_EQ(menu.ImageColumnWidth(), 20);
    EXPECT_EQ(menu.MarginGap(), 2);
    const SIZE top192 = menu.MeasureItem(*top);
    const SIZE child192 = menu.MeasureItem(*child);
    EXPECT_EQ(top192.cx, child192.cx + 27 + 2);
    // The caption in the font of 192 dpi: about twice as wide and high as at 96.
    if (screenDpi == 96) {
        EXPECT_GE(child192.cx, screenChild.cx * 17 / 10);
        EXPECT_GE(child192.cy, screenChild.cy * 17 / 10);
    }
    TImageList images;
    images.SetHandle(ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1));
    menu.Images = &images;
    EXPECT_EQ(menu.ImageColumnWidth(), 32 + 4);
    child->ImageIndex = 0;
    EXPECT_GE(menu.MeasureItem(*child).cy, 32 + 8);
    child->ImageIndex = -1;
    menu.Images = nullptr;

    menu.SetDpi(screenDpi);
    EXPECT_EQ(menu.MeasureItem(*top).cx, screenTop.cx);
    EXPECT_EQ(menu.MeasureItem(*top).cy, screenTop.cy);
    menu.SetDpi(0);  // an unknown DPI counts as 96
    EXPECT_EQ(menu.Dpi(), 96);
}

// A caption is measured by its characters in the menu font, whatever the script: the
// width it adds is that of its UTF-16 text, not of its UTF-8 bytes.
TEST(PopupMenu, CaptionsMeasuredAsTheirCharacters) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    auto width = [&](const std::wstring& text) {
        RECT r{0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
        return r.right - r.left;
    };
    TPopupMenu menu;
    const TMenuItem* base = menu.Items.Add(Item("x"));
    const struct {
        const char* caption;
        const wchar_t* text;
    } cases[] = {
        {"Caf\u00e9 r\u00e9sum\u00e9.txt", L"Caf\u00e9 r\u00e9sum\u00e9.txt"},
        {"\u041f\u0440\u0438\u0432\u0435\u0442.txt", L"\u041f\u0440\u0438\u0432\u0435\u0442.txt"},
        {"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac",
         L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"},
        {"\u05e9\u05dc\u05d5\u05dd.txt", L"\u05e9\u05dc\u05d5\u05dd.txt"},
    };
    for (const auto& c : cases) {
        const TMenuItem* item = menu.Items.Add(Item(c.caption));
        EXPECT_EQ(menu.MeasureItem(*item).cx - menu.MeasureItem(*base).cx, width(c.text) - width(L"x"))
            << c.caption;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
}

// The monitor of the test display (Xvfb, 1280 x 1024, no task bar).
TEST(MenuScreenAt, TheTestDisplay) {
    const TMenuScreen screen = MenuScreenAt(10, 10);
    EXPECT_EQ(screen.WorkWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(screen.MonitorHeight, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_GE(screen.Scale, 1.0);
    // A point off every monitor gives the nearest one.
    EXPECT_EQ(MenuScreenAt(-5000, 99999).WorkWidth, screen.WorkWidth);
}

// A caption wider than the bound is measured and drawn cut in the middle: its start and
// its end shown, the item's Caption whole.
TEST(PopupMenu, LongCaptionsAreCutInTheMiddle) {
    TPopupMenu menu;
    menu.MinTextOffset = 10;
    menu.ShowCheckMarks = false;
    std::string name = "Start of a long name ";
    while (name.size() < 240) name += "middle ";
    name += "&& its end.txt";  // 250 characters or so, a literal "&" near the end
    TMenuItem* longItem = menu.Items.Add(Item(name));
    TMenuItem* shortItem = menu.Items.Add(Item("short.txt"));
    const SIZE whole = menu.MeasureItem(*longItem);
    const SIZE plainShort = menu.MeasureItem(*shortItem);
    EXPECT_EQ(menu.ShownCaption(*longItem), name);  // no bound yet

    menu.MaxCaptionWidth = CaptionWidthBound(MenuScreenAt(10, 10));
    ASSERT_GT(menu.MaxCaptionWidth, 100);
    const std::string shown = menu.ShownCaption(*longItem);
    EXPECT_EQ(longItem->Caption, name);
    EXPECT_LT(shown.size(), name.size());
    EXPECT_EQ(shown.compare(0, 21, "Start of a long name "), 0) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 14), "&& its end.txt") << shown;
    EXPECT_NE(shown.find(kCaptionEllipsis), std::string::npos) << shown;

    const SIZE cut = menu.MeasureItem(*longItem);
    // The item's width: the fixed parts and at most the bound for the caption.
    const LONG parts = menu.ImageColumnWidth() + 4 + 8 + 1;  // column, gap, right space, top-level offset
    EXPECT_LE(cut.cx, parts + menu.MaxCaptionWidth);
    EXPECT_GT(cut.cx, parts + menu.MaxCaptionWidth - 30);  // the longest cut that fits
    EXPECT_EQ(cut.cy, whole.cy);
    // A short caption is untouched.
    EXPECT_EQ(menu.ShownCaption(*shortItem), "short.txt");
    EXPECT_EQ(menu.MeasureItem(*shortItem).cx, plainShort.cx);
}

TEST(PopupMenu, HandlesFromTheTree) {
    TPopupMenu menu;
    menu.Items.Add(Item("Leaf"));
    TMenuItem* folder = menu.Items.Add(Item("Folder"));
    folder->Add(Item("-"));
    TMenuItem* off = menu.Items.Add(Item("(Off)"));
    off->Enabled = false;
    // Entries named "-" that can be chosen or opened stay items; only a bare "-" is a line.
    TMenuItem* dashFile = menu.Items.Add(Item("-"));
    dashFile->OnClick = [](TComponent*) {};
    TMenuItem* dashFolder = menu.Items.Add(Item("-"));
    dashFolder->Add(Item("-"));

    HMENU root = menu.CreateHandle();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(GetMenuItemCount(root), 5);
    EXPECT_EQ(ItemType(root, 3) & (MFT_OWNERDRAW | MFT_SEPARATOR), static_cast<UINT>(MFT_OWNERDRAW));
    EXPECT_EQ(ItemData(root, 3), dashFile);
    EXPECT_EQ(ItemType(root, 4) & (MFT_OWNERDRAW | MFT_SEPARATOR), static_cast<UINT>(MFT_OWNERDRAW));
    ASSERT_NE(GetSubMenu(root, 4), nullptr);
    EXPECT_EQ(ItemType(GetSubMenu(root, 4), 0) & MFT_SEPARATOR, static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_EQ(ItemData(root, 0), menu.Items.Items(0));
    EXPECT_EQ(ItemType(root, 0) & MFT_OWNERDRAW, static_cast<UINT>(MFT_OWNERDRAW));
    HMENU sub = GetSubMenu(root, 1);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(GetMenuItemCount(sub), 1);
    EXPECT_EQ(ItemType(sub, 0) & MFT_SEPARATOR, static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_EQ(GetSubMenu(root, 0), nullptr);
    EXPECT_NE(GetMenuState(root, 2, MF_BYPOSITION) & MF_GRAYED, 0u);
}

TEST(PopupMenu, SubmenuShowsChildrenAsTheClickLeftThem) {
    TPopupMenu menu;
    TMenuItem* folder = menu.Items.Add(Item("Folder"));
    folder->Add(Item("-"));
    int clicks = 0;
    folder->OnClick = [&](TComponent* sender) {
        EXPECT_EQ(sender, folder);
        ++clicks;
        folder->Add(Item("First"));
        TMenuItem* inner = folder->Add(Item("Inner folder"));
        inner->Add(Item("-"));
        folder->Delete(0);
    };
    HMENU root = menu.CreateHandle();
    HMENU sub = GetSubMenu(root, 0);
    SendMessageA(menu.WindowHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(root), MAKELPARAM(0, FALSE));
    EXPECT_EQ(clicks, 0);  // the top level has no owning item to raise
    SendMessageA(menu.WindowHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(0, FALSE));
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(GetMenuItemCount(sub), 2);
    EXPECT_EQ(ItemData(sub, 0), folder->Items(0));
    EXPECT_EQ(folder->Items(0)->Caption, "First");
    HMENU inner = GetSubMenu(sub, 1);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(GetMenuItemCount(inner), 1);

    // A choice, reported by position, raises the chosen item's click event.
    TComponent* chosen = nullptr;
    folder->Items(0)->OnClick = [&](TComponent* sender) { chosen = sender; };
    SendMessageA(menu.WindowHandle(), WM_MENUCOMMAND, 0, reinterpret_cast<LPARAM>(sub));
    EXPECT_EQ(chosen, folder->Items(0));
    // A position beyond the items, or an unknown menu, raises nothing.
    chosen = nullptr;
    SendMessageA(menu.WindowHandle(), WM_MENUCOMMAND, 5, reinterpret_cast<LPARAM>(sub));
    SendMessageA(menu.WindowHandle(), WM_MENUCOMMAND, 0, 0);
    EXPECT_EQ(chosen, nullptr);
}

TEST(PopupMenu, ReopenedSubmenuIsMadeAgainOnlyWhenItsChildrenChanged) {
    TPopupMenu menu;
    TMenuItem* folder = menu.Items.Add(Item("Folder"));
    folder->Add(Item("File"));
    TMenuItem* inner = folder->Add(Item("Inner folder"));
    inner->Add(Item("-"));
    std::function<void()> onOpen;
    folder->OnClick = [&](TComponent*) {
        if (onOpen) onOpen();
    };
    HMENU root = menu.CreateHandle();
    HMENU sub = GetSubMenu(root, 0);
    const auto open = [&] {
        SendMessageA(menu.WindowHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub),
                     MAKELPARAM(0, FALSE));
    };

    // Unchanged children: the same handles stay, a state change still shows.
    open();
    HMENU innerHandle = GetSubMenu(sub, 1);
    ASSERT_NE(innerHandle, nullptr);
    onOpen = [&] { folder->Items(0)->Enabled = false; };
    open();
    EXPECT_EQ(GetSubMenu(sub, 1), innerHandle);
    EXPECT_NE(GetMenuState(sub, 0, MF_BYPOSITION) & MF_GRAYED, 0u);

    // A child added, or a child that gains children, makes the submenu anew.
    onOpen = [&] { folder->Add(Item("Added")); };
    open();
    ASSERT_EQ(GetMenuItemCount(sub), 3);
    EXPECT_EQ(ItemData(sub, 2), folder->Items(2));
    onOpen = [&] { folder->Items(0)->Add(Item("-")); };
    open();
    EXPECT_NE(GetSubMenu(sub, 0), nullptr);
}

TEST(PopupMenu, AccessKeysOfOwnerDrawnItems) {
    TPopupMenu menu;
    menu.Items.Add(Item("&Open"));
    menu.Items.Add(Item("A && B"));
    menu.Items.Add(Item("&Save"));
    menu.Items.Add(Item("&Second s"));
    HMENU root = menu.CreateHandle();
    auto menuChar = [&](char c) {
        return SendMessageA(menu.WindowHandle(), WM_MENUCHAR, MAKEWPARAM(c, MF_POPUP),
                            reinterpret_cast<LPARAM>(root));
    };
    EXPECT_EQ(menuChar('o'), MAKELRESULT(0, MNC_EXECUTE));
    EXPECT_EQ(menuChar('O'), MAKELRESULT(0, MNC_EXECUTE));
    EXPECT_EQ(menuChar('s'), MAKELRESULT(2, MNC_SELECT));  // two items share the key
    EXPECT_EQ(HIWORD(menuChar('b')), MNC_IGNORE);          // "&&" is no access key
}

// The menu's window is a Unicode one: a typed character arrives as UTF-16 and finds the
// key of a UTF-8 caption in any script, in either case.
TEST(PopupMenu, AccessKeysInAnyScript) {
    TPopupMenu menu;
    menu.Items.Add(Item("&\u041f\u0440\u0438\u0432\u0435\u0442"));  // Cyrillic capital Pe
    menu.Items.Add(Item("&\u00e4pfel"));
    menu.Items.Add(Item("&\u6771\u4eac"));
    menu.Items.Add(Item("&\U0001F600 smile"));
    menu.Items.Add(Item("&open"));
    HMENU root = menu.CreateHandle();
    ASSERT_TRUE(IsWindowUnicode(menu.WindowHandle()));
    auto menuChar = [&](wchar_t c) {
        return SendMessageW(menu.WindowHandle(), WM_MENUCHAR, MAKEWPARAM(c, MF_POPUP),
                            reinterpret_cast<LPARAM>(root));
    };
    EXPECT_EQ(menuChar(L'\u043f'), MAKELRESULT(0, MNC_EXECUTE));  // small pe
    EXPECT_EQ(menuChar(L'\u041f'), MAKELRESULT(0, MNC_EXECUTE));
    EXPECT_EQ(menuChar(L'\u00c4'), MAKELRESULT(1, MNC_EXECUTE));  // capital a-umlaut
    EXPECT_EQ(menuChar(L'\u6771'), MAKELRESULT(2, MNC_EXECUTE));
    EXPECT_EQ(menuChar(L'O'), MAKELRESULT(4, MNC_EXECUTE));
    EXPECT_EQ(HIWORD(menuChar(0xD83D)), MNC_IGNORE);  // half of a pair finds nothing
    EXPECT_EQ(HIWORD(menuChar(L'\u00e5')), MNC_IGNORE);
}

// Type-to-select answers WM_MENUCHAR from the owner-drawn captions (UTF-8), compared as
// the system compares user text; each case types into a menu of its own, so that no
// prefix carries over.
TEST(PopupMenu, TypeToSelectByCaptions) {
    const struct {
        std::vector<wchar_t> typed;
        LRESULT answer;  // to the last character
    } cases[] = {
        {{L'a'}, MAKELRESULT(0, MNC_SELECT)},             // Apple, apricot: the first
        {{L'B'}, MAKELRESULT(2, MNC_EXECUTE)},            // only Banana
        {{L'n', L'o'}, MAKELRESULT(9, MNC_SELECT)},       // notepad.exe past net, network
        {{L'\u00C9'}, MAKELRESULT(3, MNC_SELECT)},        // ÉCOLE and école
        {{L'\u00E9', L'c'}, MAKELRESULT(3, MNC_SELECT)},  // a prefix only selects
        {{L'e'}, MAKELRESULT(0, MNC_IGNORE)},             // accents count
        {{L'('}, MAKELRESULT(0, MNC_IGNORE)},             // the empty marker: never
        {{L'z'}, MAKELRESULT(10, MNC_EXECUTE)},           // an access key
        {{L'T', L'o', L'm', L' ', L'&'}, MAKELRESULT(11, MNC_SELECT)},
        {{L'\u0416'}, MAKELRESULT(12, MNC_EXECUTE)},  // Cyrillic: the only one
    };
    for (const auto& c : cases) {
        TPopupMenu menu;
        menu.TypeToSelect = true;
        for (const char* caption :
             {"Apple", "apricot", "Banana", "\u00C9COLE", "\u00E9cole", "net", "network"}) {
            menu.Items.Add(Item(caption));
        }
        TMenuItem* empty = menu.Items.Add(Item("(Leer)"));
        empty->Enabled = false;
        menu.Items.Add(Item("-"));  // a separator line
        menu.Items.Add(Item("notepad.exe"));
        menu.Items.Add(Item("the &zoo"));
        menu.Items.Add(Item("Tom && Jerry"));
        menu.Items.Add(Item("\u0436\u0443\u043A"));
        HMENU root = menu.CreateHandle();
        LRESULT answer = 0;
        for (wchar_t typed : c.typed) {
            answer = SendMessageW(menu.WindowHandle(), WM_MENUCHAR, MAKEWPARAM(typed, MF_POPUP),
                                  reinterpret_cast<LPARAM>(root));
        }
        EXPECT_EQ(answer, c.answer) << static_cast<int>(c.typed[0]);
    }
}

// The system's comparison: case by the user's locale, accents kept.
TEST(StartsWithAsUserText, Table) {
    const struct {
        std::u16string text, prefix;
        bool starts;
    } cases[] = {
        {u"\u00E9cole", u"\u00C9", true},
        {u"\u0436\u0443\u043A", u"\u0416", true},
        {u"Apple", u"aPP", true},
        {u"\u00E9cole", u"e", false},
        {u"net", u"network", false},
        {u"", u"a", false},
        {u"\u03C3\u03BF\u03C6\u03CC\u03C2", u"\u03A3\u039F", true},
    };
    for (const auto& c : cases) EXPECT_EQ(StartsWithAsUserText(c.text, c.prefix), c.starts);
}

// Magenta, as the surface holds it (0xRRGGBB): what no menu draws.
constexpr std::uint32_t kMagenta = 0xFF00FF;

class MarginDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        top = menu.Items.Add(Item("Top"));
        folder = menu.Items.Add(Item("Folder"));
        child = folder->Add(Item("Child"));
        menu.OnDrawMargin = [this](TComponent* sender, const RECT& rect) {
            EXPECT_EQ(sender, &menu);
            margins.push_back(rect);
            canvasDuring = menu.Canvas();
        };
        menu.CreateHandle();
    }
    void Draw(TMenuItem* item, UINT action, UINT state = 0) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemAction = action;
        draw.itemState = state;
        draw.hDC = surface.Dc();
        draw.rcItem = RECT{0, 20, 200, 40};
        draw.itemData = reinterpret_cast<ULONG_PTR>(item);
        SendMessageA(menu.WindowHandle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    }

    const TestSurface surface{200, 300, kMagenta};
    TPopupMenu menu;
    TMenuItem* top = nullptr;
    TMenuItem* folder = nullptr;
    TMenuItem* child = nullptr;
    std::vector<RECT> margins;
    HDC canvasDuring = nullptr;
};

TEST_F(MarginDrawing, RaisedForTopLevelItemsDrawnInFull) {
    menu.LeftMargin = 27;
    Draw(top, ODA_DRAWENTIRE);
    ASSERT_EQ(margins.size(), 1u);
    EXPECT_EQ(margins[0].left, 0);
    EXPECT_EQ(margins[0].right, 27);
    EXPECT_EQ(margins[0].top, 0);       // the clip box's vertical extent,
    EXPECT_EQ(margins[0].bottom, 300);  // not the item's own
    EXPECT_EQ(canvasDuring, surface.Dc());
    EXPECT_EQ(menu.Canvas(), nullptr);  // valid only during the event
    // The item starts LeftMargin + 1 to the right: column 27 is left alone.
    EXPECT_EQ(surface.At(27, 30), kMagenta);
    EXPECT_NE(surface.At(28, 30), kMagenta);

    Draw(top, ODA_SELECT, ODS_SELECTED);
    Draw(top, ODA_FOCUS);
    Draw(child, ODA_DRAWENTIRE);
    EXPECT_EQ(margins.size(), 1u);

    // The clip box decides the height.
    IntersectClipRect(surface.Dc(), 0, 50, 200, 120);
    Draw(folder, ODA_DRAWENTIRE);
    ASSERT_EQ(margins.size(), 2u);
    EXPECT_EQ(margins[1].top, 50);
    EXPECT_EQ(margins[1].bottom, 120);
}

TEST_F(MarginDrawing, NoMarginNoEvent) {
    Draw(top, ODA_DRAWENTIRE);
    EXPECT_TRUE(margins.empty());
    // Without a margin the item starts one pixel in from the menu's left edge.
    EXPECT_EQ(surface.At(0, 30), kMagenta);
    EXPECT_NE(surface.At(1, 30), kMagenta);
}

// What the owner-drawn items hand the system to draw.
std::vector<std::wstring> gDrawn;
ImportHook* gDrawHook = nullptr;

int WINAPI SpyDrawText(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT format) {
    gDrawn.emplace_back(text, length < 0 ? wcslen(text) : static_cast<std::size_t>(length));
    return gDrawHook->Original<decltype(&DrawTextW)>()(dc, text, length, rect, format);
}

// A caption in any script is drawn as its UTF-16 text: the etched copy of a disabled
// item and the item's own text alike.
TEST_F(MarginDrawing, CaptionsDrawnAsUtf16) {
    ImportHook hook("user32.dll", "DrawTextW", reinterpret_cast<void*>(&SpyDrawText));
    ASSERT_TRUE(hook.Active());
    gDrawHook = &hook;
    gDrawn.clear();
    top->Caption = "\u6771\u4eac \u041f\u0440\u0438\u0432\u0435\u0442 \u05e9\u05dc\u05d5\u05dd \U0001F600";
    const std::wstring wide =
        L"\u6771\u4eac \u041f\u0440\u0438\u0432\u0435\u0442 \u05e9\u05dc\u05d5\u05dd \U0001F600";
    Draw(top, ODA_DRAWENTIRE);
    EXPECT_EQ(gDrawn, std::vector<std::wstring>{wide});
    top->Enabled = false;
    gDrawn.clear();
    Draw(top, ODA_DRAWENTIRE);
    EXPECT_EQ(gDrawn, (std::vector<std::wstring>{wide, wide}));
    gDrawHook = nullptr;
}

// A list of 32-pixel icons drawn at 24 pixels, as a menu at 144 dpi draws from the
// system's 32-pixel list when no 24-pixel one is at hand: the icon covers 24 x 24.
TEST(ImageList, DrawsAtItsDrawSize) {
    TImageList images;
    images.SetHandle(ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1));
    {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 32;
        bmi.bmiHeader.biHeight = -32;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        const UniqueBitmap colour(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
        ASSERT_TRUE(colour && bits != nullptr);
        std::fill_n(static_cast<std::uint32_t*>(bits), 32 * 32, 0xFFFF0000u);  // opaque red
        const UniqueBitmap mask(CreateBitmap(32, 32, 1, 1, nullptr));
        const UniqueDC maskDc(CreateCompatibleDC(nullptr));
        {
            const TSelectedObject selected(maskDc.get(), mask.get());
            PatBlt(maskDc.get(), 0, 0, 32, 32, BLACKNESS);  // every pixel shown
        }
        ASSERT_EQ(ImageList_Add(images.Handle(), colour.get(), mask.get()), 0);
    }
    const auto redBox = [&images](int drawSize) {
        images.SetDrawSize(drawSize, drawSize);
        const TestSurface canvas(64, 64);
        images.Draw(canvas.Dc(), 4, 4, 0);
        RECT box{64, 64, -1, -1};
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (canvas.At(x, y) != 0xFF0000) continue;
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
            }
        }
        return box;
    };
    const RECT own = redBox(0);
    EXPECT_EQ(images.Width(), 32);
    EXPECT_EQ(own.left, 4);
    EXPECT_EQ(own.right - own.left, 32);
    EXPECT_EQ(own.bottom - own.top, 32);
    const RECT scaled = redBox(24);
    EXPECT_EQ(images.Width(), 24);
    EXPECT_EQ(images.Height(), 24);
    EXPECT_EQ(scaled.left, 4);
    EXPECT_EQ(scaled.top, 4);
    EXPECT_EQ(scaled.right - scaled.left, 24);
    EXPECT_EQ(scaled.bottom - scaled.top, 24);
}

TEST(ImageList, SharedHandleSurvivesAndTakesNoBackground) {
    HIMAGELIST shared = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    {
        TImageList images;
        images.SetHandle(shared);
        images.ShareImages = true;
        images.SetBkColor(TImageList::NoColor);
        EXPECT_EQ(ImageList_GetBkColor(shared), CLR_NONE);
        images.SetBkColor(0x0000FF);
        EXPECT_EQ(ImageList_GetBkColor(shared), RGB(255, 0, 0));
        images.SetBkColor(TImageList::NoColor);
        EXPECT_EQ(images.Width(), 16);
    }
    // Still a working list after its sharer went.
    EXPECT_EQ(ImageList_GetImageCount(shared), 0);
    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(shared, &cx, &cy));
    ImageList_Destroy(shared);
}

// -- Measuring, lazy images and long fills --------------------------------------------

// A menu that counts how often measuring asks for the menu height.
class CountingMenu : public TPopupMenu {
public:
    mutable int menuHeightAsked = 0;
    int SystemMetric(int index) const override {
        if (index == SM_CYMENU) ++menuHeightAsked;
        return TPopupMenu::SystemMetric(index);
    }
    int SystemsMenuHeight() const { return TPopupMenu::SystemMetric(SM_CYMENU); }
};

SIZE Measured(TPopupMenu& menu, TMenuItem* item) {
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemData = reinterpret_cast<ULONG_PTR>(item);
    SendMessageA(menu.WindowHandle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    return SIZE{static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
}

TEST(PopupMenu, SystemMetricsAreAskedOncePerOpening) {
    CountingMenu menu;
    TMenuItem* folder = menu.Items.Add(Item("Folder"));
    for (int i = 0; i < 50; ++i) folder->Add(Item("Entry " + std::to_string(i)));
    HMENU root = menu.CreateHandle();
    HMENU sub = GetSubMenu(root, 0);
    menu.menuHeightAsked = 0;
    const SIZE first = Measured(menu, folder->Items(0));
    for (int i = 1; i < folder->Count(); ++i) EXPECT_EQ(Measured(menu, folder->Items(i)).cy, first.cy);
    EXPECT_EQ(menu.menuHeightAsked, 1);
    // The system's menu height, less the shortfall, or the caption's if taller.
    EXPECT_GE(first.cy, menu.SystemsMenuHeight() - 2);
    // Each opening asks again, once.
    SendMessageA(menu.WindowHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(0, FALSE));
    for (int i = 0; i < folder->Count(); ++i) Measured(menu, folder->Items(i));
    EXPECT_EQ(menu.menuHeightAsked, 2);
    // So does a change of DPI.
    menu.SetDpi(menu.Dpi() * 2);
    Measured(menu, folder->Items(0));
    Measured(menu, folder->Items(1));
    EXPECT_EQ(menu.menuHeightAsked, 3);
}

// A lookup that answers from a table and counts what it was asked.
class TableLookup : public TImageLookup {
public:
    std::vector<int> answers;
    std::vector<int> asked;
    int LookUpImage(int key) override {
        asked.push_back(key);
        return answers.at(static_cast<std::size_t>(key));
    }
};

// Red and blue as the surface holds them (0xRRGGBB).
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

class LazyImages : public ::testing::Test {
protected:
    void SetUp() override {
        // Two 16-pixel images: 0 all red, 1 all blue.
        images.SetHandle(ImageList_Create(16, 16, ILC_COLOR32, 2, 1));
        for (std::uint32_t colour : {kRed, kBlue}) {
            const std::vector<std::uint32_t> pixels(16 * 16, colour);
            const UniqueBitmap image(CreateBitmap(16, 16, 1, 32, pixels.data()));
            ImageList_Add(images.Handle(), image.get(), nullptr);
        }
        images.Masked = false;
        menu.Images = &images;
        menu.MinTextOffset = 20;
        lookup.answers = {1, -1, 0};
        for (int key = 0; key < 3; ++key) {
            TMenuItem* item = menu.Items.Add(Item("Entry"));
            item->ImageIndex.LookUpLater(&lookup, key);
        }
        menu.CreateHandle();
    }
    void TearDown() override { menu.Images = nullptr; }
    // Draws the item over a white row; the colour at the middle of its image column.
    std::uint32_t DrawnImage(TMenuItem* item) {
        surface.Fill(0xFFFFFF);
        RECT row{0, 0, 200, 24};
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.hDC = surface.Dc();
        draw.rcItem = row;
        draw.itemData = reinterpret_cast<ULONG_PTR>(item);
        SendMessageA(menu.WindowHandle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        return surface.At(1 + menu.ImageColumnWidth() / 2, 12);
    }

    TestSurface surface{200, 100};
    TPopupMenu menu;
    TImageList images;
    TableLookup lookup;
};

TEST_F(LazyImages, LookedUpWhenFirstDrawnAndKept) {
    // Measuring counts an image still to be looked up, and looks nothing up.
    for (int i = 0; i < 3; ++i) EXPECT_GE(Measured(menu, menu.Items.Items(i)).cy, 16 + 4);
    EXPECT_TRUE(lookup.asked.empty());
    EXPECT_TRUE(menu.Items.Items(0)->ImageIndex.Pending());

    EXPECT_EQ(DrawnImage(menu.Items.Items(0)), kBlue);
    EXPECT_EQ(DrawnImage(menu.Items.Items(2)), kRed);
    EXPECT_EQ(lookup.asked, (std::vector<int>{0, 2}));
    // Kept: drawn again without asking.
    EXPECT_EQ(DrawnImage(menu.Items.Items(0)), kBlue);
    EXPECT_EQ(lookup.asked.size(), 2u);
    EXPECT_EQ(menu.Items.Items(0)->ImageIndex, 1);
    EXPECT_FALSE(menu.Items.Items(0)->ImageIndex.Pending());
}

TEST_F(LazyImages, AnImageThatCantBeHadIsDrawnAsNone) {
    const std::uint32_t background = DrawnImage(menu.Items.Items(1));
    EXPECT_NE(background, kBlue);
    EXPECT_NE(background, kRed);
    EXPECT_EQ(menu.Items.Items(1)->ImageIndex, -1);
    // Asked once only.
    DrawnImage(menu.Items.Items(1));
    EXPECT_EQ(lookup.asked, (std::vector<int>{1}));
    // An index given later replaces the lookup.
    menu.Items.Items(2)->ImageIndex = 1;
    EXPECT_EQ(DrawnImage(menu.Items.Items(2)), kBlue);
    EXPECT_EQ(lookup.asked, (std::vector<int>{1}));
}

SHORT WINAPI EscapeDown(int key) { return key == VK_ESCAPE ? static_cast<SHORT>(0x8001) : 0; }

int gTracked = 0;
BOOL WINAPI CountingTrackPopupMenu(HMENU, UINT, int, int, int, HWND, const RECT*) {
    ++gTracked;
    return FALSE;
}

TEST(PopupMenu, EscapeWhileALargeSubmenuIsMadeLeavesItEmptyUntilItOpensAgain) {
    TPopupMenu menu;
    TMenuItem* folder = menu.Items.Add(Item("Folder"));
    for (int i = 0; i < 600; ++i) folder->Add(Item("Entry " + std::to_string(i)));
    HMENU root = menu.CreateHandle();
    HMENU sub = GetSubMenu(root, 0);
    const auto open = [&] {
        SendMessageA(menu.WindowHandle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub),
                     MAKELPARAM(0, FALSE));
    };
    // Children that changed since the handle was made: the submenu is made anew.
    folder->OnClick = [&](TComponent*) {
        if (folder->Count() == 600) folder->Add(Item("Added"));
    };
    {
        const ImportHook hook("user32.dll", "GetAsyncKeyState", reinterpret_cast<void*>(&EscapeDown));
        open();
    }
    EXPECT_EQ(GetMenuItemCount(sub), 0);
    open();
    ASSERT_EQ(GetMenuItemCount(sub), 601);
    EXPECT_EQ(ItemData(sub, 600), folder->Items(600));

    // A top level stopped so is not shown at all.
    TPopupMenu big;
    for (int i = 0; i < 600; ++i) big.Items.Add(Item("Entry " + std::to_string(i)));
    const ImportHook track("user32.dll", "TrackPopupMenu", reinterpret_cast<void*>(&CountingTrackPopupMenu));
    gTracked = 0;
    {
        const ImportHook hook("user32.dll", "GetAsyncKeyState", reinterpret_cast<void*>(&EscapeDown));
        big.Popup(10, 10);
    }
    EXPECT_EQ(gTracked, 0);
    EXPECT_EQ(big.Handle(), nullptr);
    big.Popup(10, 10);
    EXPECT_EQ(gTracked, 1);
    EXPECT_EQ(GetMenuItemCount(big.Handle()), 600);
}

}  // namespace
