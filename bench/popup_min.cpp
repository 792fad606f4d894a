// popup_min: the least a Win32 program does to pop up a menu of N text items at the
// pointer: a hidden window, a popup menu filled with N items, TrackPopupMenu. It is the
// comparison program of start_to_menu.sh (see bench/README.md), which times it from its
// start to its menu's window mapped on the X display.
//
//   popup_min.exe N [WORDS]    a menu of N items "fileNNNNN.txt"; WORDS, joined by
//                              commas (e.g. "sub,columns"), change it:
//     sub        the menu has one item whose submenu, made before the menu pops up,
//                holds the N items
//     columns    a new column (MF_MENUBARBREAK) is started each time a column would be
//                taller than the screen, instead of one scrolling column
//     owner      the items are owner-drawn, measured with one cached height
//     idle       no menu: the hidden window waits for messages until the program is
//                ended. The benchmark keeps one running so that Wine's desktop process
//                stays up between runs, as it does on a user's desktop (it ends about a
//                second after its last program, and the next start would pay for
//                starting it again, 0.5-1 s).
//     tray       resident: one tray icon (the application icon); each double click on
//                it makes the menu and pops it up at the pointer, and the program waits
//                for the next. The resident bound of standby_click.sh: what a program
//                that is already running pays from a double click to its menu.
//
// The program ends when the menu closes. It links nothing of this project (not even the
// owners in base/, whose unit imports ole32): every extra DLL would slow its start and
// make it less than the floor it stands for.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The tray icon's callback message, and what a double click on it pops up.
const UINT kTrayMessage = WM_APP + 1;
int gCount = 10;
bool gOwner = false;
bool gTray = false;

HMENU MakeMenu(int count, bool sub, bool columns, bool owner) {
    // Items per column when splitting: the screen's height over one text item's height.
    const int itemHeight = GetSystemMetrics(SM_CYMENU);
    const int perColumn = itemHeight > 0 ? GetSystemMetrics(SM_CYSCREEN) / itemHeight - 1 : count;

    HMENU menu = CreatePopupMenu();
    HMENU items = sub ? CreatePopupMenu() : menu;
    for (int k = 0; k < count; ++k) {
        char text[32];
        std::snprintf(text, sizeof(text), "file%05d.txt", k);
        UINT flags = MF_STRING;
        if (columns && k > 0 && perColumn > 0 && k % perColumn == 0) flags |= MF_MENUBARBREAK;
        if (owner) {
            AppendMenuA(items, flags | MF_OWNERDRAW, static_cast<UINT_PTR>(k + 1),
                        reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(k)));
        } else {
            AppendMenuA(items, flags, static_cast<UINT_PTR>(k + 1), text);
        }
    }
    if (sub) AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(items), "folder");
    return menu;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTrayMessage && LOWORD(lParam) == WM_LBUTTONDBLCLK) {
        POINT point{};
        GetCursorPos(&point);
        HMENU menu = MakeMenu(gCount, false, false, gOwner);
        SetForegroundWindow(window);
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, window, nullptr);
        DestroyMenu(menu);
        return 0;
    }
    if (message == WM_CLOSE && gTray) {
        // Ended as a session ends it (taskkill without /f): the icon is removed first.
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        static const UINT height = static_cast<UINT>(GetSystemMetrics(SM_CYMENU));
        measure->itemWidth = 120;
        measure->itemHeight = height;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        char text[32];
        std::snprintf(text, sizeof(text), "file%05u.txt", static_cast<unsigned>(draw->itemData));
        FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(COLOR_MENU));
        DrawTextA(draw->hDC, text, -1, &draw->rcItem, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // A GUI program like larkspin, so that both start the same way.
    const int argc = __argc;
    char** const argv = __argv;
    const int count = argc > 1 ? std::atoi(argv[1]) : 10;
    const char* mode = argc > 2 ? argv[2] : "";
    const bool sub = std::strstr(mode, "sub") != nullptr;
    const bool columns = std::strstr(mode, "columns") != nullptr;
    const bool owner = std::strstr(mode, "owner") != nullptr;
    const bool idle = std::strstr(mode, "idle") != nullptr;
    const bool tray = std::strstr(mode, "tray") != nullptr;

    POINT point{};
    GetCursorPos(&point);

    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "PopupMinWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "popup_min", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  instance, nullptr);

    if (tray) {
        // Shell32 only here, looked up at run time: the other modes import none of it.
        gCount = count;
        gOwner = owner;
        gTray = true;
        using TNotify = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAA);
        HMODULE shell = LoadLibraryA("shell32.dll");
        auto notify = shell != nullptr ? reinterpret_cast<TNotify>(reinterpret_cast<void*>(
                                             GetProcAddress(shell, "Shell_NotifyIconA")))
                                       : nullptr;
        NOTIFYICONDATAA data{};
        data.cbSize = sizeof(data);
        data.hWnd = window;
        data.uID = 1;
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        data.uCallbackMessage = kTrayMessage;
        data.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
        std::strcpy(data.szTip, "popup_min");
        if (notify == nullptr || !notify(NIM_ADD, &data)) return 1;
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
        notify(NIM_DELETE, &data);
        return 0;
    }
    if (idle) {
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
        return 0;
    }

    HMENU menu = MakeMenu(count, sub, columns, owner);
    SetForegroundWindow(window);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, window, nullptr);
    DestroyMenu(menu);
    DestroyWindow(window);
    return 0;
}
