// tray_min: the least a Win32 program does to show N notification-area icons: one hidden
// window, and for each icon its small image read from an icon file and one
// Shell_NotifyIconW call (its own identifier, a callback message, a tooltip). It is the
// comparison program of tray_start.sh (see bench/README.md), which times it from its
// start to the last icon shown in the notification area.
//
//   tray_min.exe N ICONFILE
//
// The program runs until its window gets WM_CLOSE (taskkill without /f sends it), then
// removes its icons and ends. It links nothing of this project, so that it stays the
// floor it stands for.
#include <windows.h>
// The shell's header needs <windows.h> first.
#include <shellapi.h>

#include <cstdlib>
#include <cwchar>

namespace {

const UINT kCallbackMessage = WM_APP + 1;
int gCount = 0;

NOTIFYICONDATAW IconData(HWND window, int k) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = static_cast<UINT>(k + 1);
    return data;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        for (int k = 0; k < gCount; ++k) {
            NOTIFYICONDATAW data = IconData(window, k);
            Shell_NotifyIconW(NIM_DELETE, &data);
        }
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // A GUI program like nimbeck, so that both start the same way.
    const int argc = __argc;
    char** const argv = __argv;
    gCount = argc > 1 ? std::atoi(argv[1]) : 1;
    const char* iconFile = argc > 2 ? argv[2] : "";
    wchar_t iconPath[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, iconFile, -1, iconPath, MAX_PATH);

    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"TrayMinWindow";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"tray_min", WS_POPUP, 0, 0, 0, 0,
                                  nullptr, nullptr, instance, nullptr);

    for (int k = 0; k < gCount; ++k) {
        NOTIFYICONDATAW data = IconData(window, k);
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        data.uCallbackMessage = kCallbackMessage;
        ExtractIconExW(iconPath, 0, nullptr, &data.hIcon, 1);
        std::swprintf(data.szTip, sizeof(data.szTip) / sizeof(data.szTip[0]), L"Entry %d", k);
        Shell_NotifyIconW(NIM_ADD, &data);
        // The notification area keeps its own copy of the image.
        if (data.hIcon != nullptr) DestroyIcon(data.hIcon);
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
