// Prints the monitors that Windows sees and the top-level windows of the programs'
// forms (class UiFormWindow): their frames, whether they are tool windows and whether
// they are visible. Used by the end-to-end test of a desktop with two monitors.
//     monitor=LEFT,TOP,RIGHT,BOTTOM,PRIMARY   (one line per monitor)
//     virtual=LEFT,TOP,RIGHT,BOTTOM
//     form=CAPTION,LEFT,TOP,RIGHT,BOTTOM,TOOLWINDOW,APPWINDOW,VISIBLE
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(monitor, &info)) {
        std::printf("monitor=%ld,%ld,%ld,%ld,%d\n", info.rcMonitor.left, info.rcMonitor.top,
                    info.rcMonitor.right, info.rcMonitor.bottom,
                    (info.dwFlags & MONITORINFOF_PRIMARY) != 0 ? 1 : 0);
    }
    return TRUE;
}

BOOL CALLBACK PrintForm(HWND window, LPARAM) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    if (lstrcmpA(name, "UiFormWindow") != 0) return TRUE;
    char caption[128] = {};
    GetWindowTextA(window, caption, sizeof(caption));
    RECT frame{};
    GetWindowRect(window, &frame);
    const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
    std::printf("form=%s,%ld,%ld,%ld,%ld,%d,%d,%d\n", caption, frame.left, frame.top, frame.right,
                frame.bottom, (exStyle & WS_EX_TOOLWINDOW) != 0 ? 1 : 0,
                (exStyle & WS_EX_APPWINDOW) != 0 ? 1 : 0, IsWindowVisible(window) ? 1 : 0);
    return TRUE;
}

}  // namespace

int main() {
    EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    std::printf("virtual=%d,%d,%d,%d\n", x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                y + GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EnumWindows(PrintForm, 0);
    return 0;
}
