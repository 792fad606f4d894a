// The standby's wait: a message-only window of the class nimbeck looks for, and a loop
// that also watches nimbeck's process.
#include "standby.h"

#include <shlobj.h>

#include "handles.h"
#include "mainform.h"
#include "ownedwindow.h"
#include "screendpi.h"
#include "standbylink.h"

namespace {

// The window that takes the hand-over. Any program of the desktop may send it a block:
// what that can do is no more than starting larkspin with the same command line, so the
// sender is not asked for; the block itself is checked (tag, length, no zero), and only
// the first good one is taken.
class TStandbyWindow : private TWindowHost {
public:
    bool Create() {
        WNDCLASSW wc{};
        wc.lpszClassName = kStandbyClass;
        return window_.Create(wc, 0, std::string(), 0, 0, 0, 0, 0, HWND_MESSAGE) != nullptr;
    }
    void Destroy() { window_.Destroy(); }

    bool Arrived = false;
    bool Closed = false;
    std::string Parameters;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_COPYDATA: {
                const auto* block = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
                if (Arrived || Closed || block == nullptr || block->dwData != kStandbyTag) return FALSE;
                std::string parameters;
                if (!DecodeStandbyData(block->lpData, block->cbData, parameters)) return FALSE;
                Parameters = std::move(parameters);
                Arrived = true;
                return TRUE;
            }
            case WM_CLOSE:
                Closed = true;
                return 0;
            default:
                return window_.Default(message, wParam, lParam);
        }
    }

    TOwnedWindow window_{*this};
};

void LoadForMenus() {
    // The shell's desktop folder object and the system image list stay loaded in the
    // process once made: the menu's own calls then find them ready.
    ComPtr<IShellFolder> desktop;
    SHGetDesktopFolder(&desktop);
    POINT origin{0, 0};
    const HMONITOR primary = MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    const int dpi = primary != nullptr && GetMonitorInfoW(primary, &info)
                        ? MonitorDpiAt(info.rcMonitor.left, info.rcMonitor.top)
                        : SystemDpi();
    GetSystemImageList(SystemMetricForDpi(SM_CXSMICON, dpi));
}

}  // namespace

bool WaitInStandby(std::uint32_t waitingFor, std::string& parameters) {
    const UniqueHandle waited(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(waitingFor)));
    if (!waited) return false;
    LoadForMenus();
    TStandbyWindow window;
    if (!window.Create()) return false;
    HANDLE handles[1] = {waited.get()};
    while (!window.Arrived && !window.Closed) {
        const DWORD woke = MsgWaitForMultipleObjects(1, handles, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) break;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                window.Closed = true;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // From here on nimbeck finds no standby in this process.
    window.Destroy();
    if (!window.Arrived) return false;
    parameters = std::move(window.Parameters);
    return true;
}
