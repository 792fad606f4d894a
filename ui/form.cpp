#include "form.h"

#include "application.h"

namespace {

const wchar_t kFormClass[] = L"UiFormWindow";
// Posted when the form has become active: OnActivate runs after the activation
// message has been handled, so that a handler may track a menu or show a box.
const UINT kActivated = WM_APP + 0x101;

}  // namespace

TForm::~TForm() = default;

void TForm::CreateForm() {
    MakeWindow();
    TCustomForm::CreateForm();
}

void TForm::MakeWindow() {
    if (Handle() != nullptr) return;
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.hIcon = ProgramIcon(false);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    RECT frame{0, 0, Designed.ClientWidth, Designed.ClientHeight};
    AdjustWindowRectEx(&frame, Designed.Style, FALSE, Designed.ExStyle);
    HWND handle =
        window_.Create(wc, Designed.ExStyle, Designed.Caption, Designed.Style, Designed.Left, Designed.Top,
                       frame.right - frame.left, frame.bottom - frame.top, Application.Handle());
    if (handle != nullptr) {
        // The frame that the system draws may differ from what AdjustWindowRectEx
        // foresaw: correct the outer size until the client area has the designed size.
        RECT client{};
        GetClientRect(handle, &client);
        const int dx = Designed.ClientWidth - client.right;
        const int dy = Designed.ClientHeight - client.bottom;
        if (dx != 0 || dy != 0) {
            RECT outer{};
            GetWindowRect(handle, &outer);
            SetWindowPos(handle, nullptr, 0, 0, outer.right - outer.left + dx, outer.bottom - outer.top + dy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void TForm::DestroyForm() {
    TCustomForm::DestroyForm();
    window_.Destroy();
}

int OffScreenLeft() {
    return GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) + 10;
}

int TForm::Left() const {
    if (Handle() == nullptr) return Designed.Left;
    RECT r{};
    GetWindowRect(Handle(), &r);
    return r.left;
}

int TForm::Top() const {
    if (Handle() == nullptr) return Designed.Top;
    RECT r{};
    GetWindowRect(Handle(), &r);
    return r.top;
}

void TForm::SetLeft(int left) {
    Designed.Left = left;
    if (Handle() != nullptr) {
        SetWindowPos(Handle(), nullptr, left, Top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TForm::SetTop(int top) {
    Designed.Top = top;
    if (Handle() != nullptr) {
        SetWindowPos(Handle(), nullptr, Left(), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

SIZE TForm::ClientSize() const {
    if (Handle() == nullptr) return SIZE{Designed.ClientWidth, Designed.ClientHeight};
    RECT r{};
    GetClientRect(Handle(), &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

bool TForm::Visible() const { return Handle() != nullptr && IsWindowVisible(Handle()) != FALSE; }

void TForm::Show() {
    TCustomForm::Show();
    // OnShow may have closed the main form: then the program is ending.
    if (Application.Terminated() || Handle() == nullptr) return;
    ShowWindow(Handle(), SW_SHOWNORMAL);
    SetForegroundWindow(Handle());
}

void TForm::Hide() {
    if (Handle() != nullptr) ShowWindow(Handle(), SW_HIDE);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !activatePending_) {
                activatePending_ = true;
                PostMessageW(Handle(), kActivated, 0, 0);
            }
            return window_.Default(message, wParam, lParam);
        case kActivated:
            activatePending_ = false;
            if (GetActiveWindow() == Handle() && OnActivate) OnActivate(this);
            return 0;
        case WM_ACTIVATEAPP:
            Application.ActivateApp(wParam != FALSE, static_cast<DWORD>(lParam));
            return 0;
        case WM_GETMINMAXINFO:
            // The designed client size holds even below the system's smallest tracking
            // size for a captioned window (a one-pixel-high form, for instance).
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{0, 0};
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        default:
            return window_.Default(message, wParam, lParam);
    }
}
