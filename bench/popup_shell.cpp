// popup_shell: the least a Win32 program does to show a shell folder as a popup menu
// with the system's icons. It is the second comparison program of start_to_menu.sh (see
// bench/README.md): popup_min stands for the menu alone, this one for the menu plus what
// any program pays that lists a folder through the shell: loading shell32, ole32 and
// comctl32, COM, the desktop folder, the folder's enumeration, display names and
// attributes, and the system image list. (It also imports shlwapi for StrRetToBufW;
// shell32 loads shlwapi anyway, so that costs nothing more.)
//
//   popup_shell.exe FOLDER     FOLDER as the shell parses it ("Z:\some\folder", "C:\",
//                              "::{...}"); exit code 2 without one, 1 when it cannot
//                              be listed
//
// In order: the pointer's position, COM, a hidden window, the desktop folder, FOLDER
// parsed and bound to, its items enumerated (folders and other items) with each one's
// folder attribute and in-folder name, the system's small image list, and a popup menu
// of owner-drawn items, one per item, tracked at the pointer. Items are measured with one
// cached height and a fixed width, as popup_min measures them. An item's icon index is
// looked up when the item is first drawn (only the items on screen are), then kept.
//
// Nothing more: no sort (for a folder of plain files the shell's enumeration under Wine
// already gives them in the folder's order, by name), no filters, no settings, no
// banner, no submenus. The program ends when the menu closes. It links nothing of this
// project, so that it stands for the floor under any program that shows a folder this
// way, not for a second copy of one.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One item of the folder. `child` is the enumeration's list, owned here (freed with
// CoTaskMemFree at the end); the caption is names.substr(nameAt, nameLength).
struct Item {
    PITEMID_CHILD child;
    size_t nameAt;
    size_t nameLength;
    bool folder;  // what a menu would open as a submenu; this one opens none
    int icon;     // -1 until the item is first drawn
};

// What the window procedure draws from; set before the menu is tracked.
IShellFolder* gFolder = nullptr;
HIMAGELIST gImages = nullptr;
std::vector<Item> gItems;
std::wstring gNames;

constexpr UINT kItemWidth = 140;
constexpr int kIconGap = 4;

void DrawItem(const DRAWITEMSTRUCT& draw) {
    if (draw.itemData >= gItems.size()) return;
    Item& item = gItems[draw.itemData];
    if (item.icon < 0) {
        const int icon = SHMapPIDLToSystemImageListIndex(gFolder, item.child, nullptr);
        item.icon = icon < 0 ? 0 : icon;
    }
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    FillRect(draw.hDC, &draw.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    int iconWidth = 0;
    int iconHeight = 0;
    ImageList_GetIconSize(gImages, &iconWidth, &iconHeight);
    const int height = draw.rcItem.bottom - draw.rcItem.top;
    ImageList_Draw(gImages, item.icon, draw.hDC, draw.rcItem.left + kIconGap,
                   draw.rcItem.top + (height - iconHeight) / 2, ILD_TRANSPARENT);
    RECT text = draw.rcItem;
    text.left += kIconGap + iconWidth + kIconGap;
    SetBkMode(draw.hDC, TRANSPARENT);
    SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    DrawTextW(draw.hDC, gNames.data() + item.nameAt, static_cast<int>(item.nameLength), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        static const UINT height = static_cast<UINT>(GetSystemMetrics(SM_CYMENU));
        measure->itemWidth = kItemWidth;
        measure->itemHeight = height;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Lists `folder` into gItems and gNames; false when it cannot be enumerated.
bool ListFolder(IShellFolder* folder, HWND window) {
    IEnumIDList* items = nullptr;
    const HRESULT hr = folder->EnumObjects(window, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items);
    if (FAILED(hr)) return false;
    if (items == nullptr) return true;  // S_FALSE: nothing to list
    PITEMID_CHILD child = nullptr;
    ULONG fetched = 0;
    while (items->Next(1, &child, &fetched) == S_OK && fetched == 1) {
        SFGAOF attributes = SFGAO_FOLDER;
        if (FAILED(folder->GetAttributesOf(1, &child, &attributes))) {
            attributes = 0;
        }
        STRRET name{};
        wchar_t text[MAX_PATH] = L"";
        if (FAILED(folder->GetDisplayNameOf(child, SHGDN_INFOLDER, &name)) ||
            FAILED(StrRetToBufW(&name, child, text, MAX_PATH))) {
            text[0] = L'\0';
        }
        const size_t at = gNames.size();
        gNames += text;
        gItems.push_back(Item{child, at, gNames.size() - at, (attributes & SFGAO_FOLDER) != 0, -1});
        child = nullptr;
    }
    items->Release();
    return true;
}

int Run(HINSTANCE instance, wchar_t* path, POINT point) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"PopupShellWindow";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"popup_shell", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  instance, nullptr);

    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) {
        DestroyWindow(window);
        return 1;
    }
    PIDLIST_RELATIVE list = nullptr;
    HRESULT hr = desktop->ParseDisplayName(window, nullptr, path, nullptr, &list, nullptr);
    if (SUCCEEDED(hr))
        hr = desktop->BindToObject(list, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&gFolder));
    CoTaskMemFree(list);
    desktop->Release();
    if (FAILED(hr) || gFolder == nullptr || !ListFolder(gFolder, window)) {
        std::fwprintf(stderr, L"popup_shell: cannot list %ls\n", path);
        if (gFolder != nullptr) gFolder->Release();
        DestroyWindow(window);
        return 1;
    }

    HIMAGELIST large = nullptr;
    if (!Shell_GetImageLists(&large, &gImages)) gImages = nullptr;

    HMENU menu = CreatePopupMenu();
    for (size_t k = 0; k < gItems.size(); ++k) {
        AppendMenuW(menu, MF_OWNERDRAW, static_cast<UINT_PTR>(k + 1), reinterpret_cast<LPCWSTR>(k));
    }
    SetForegroundWindow(window);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, window, nullptr);
    DestroyMenu(menu);
    DestroyWindow(window);

    // The system image list is the shell's, not ours to destroy.
    for (const Item& item : gItems) CoTaskMemFree(item.child);
    gItems.clear();
    gFolder->Release();
    gFolder = nullptr;
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // A GUI program like larkspin, so that both start the same way.
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 2) {
        std::fputws(L"usage: popup_shell.exe FOLDER\n", stderr);
        LocalFree(argv);
        return 2;
    }
    POINT point{};
    GetCursorPos(&point);
    const HRESULT com = CoInitialize(nullptr);
    const int result = Run(instance, argv[1], point);
    if (SUCCEEDED(com)) CoUninitialize();
    LocalFree(argv);
    return result;
}
