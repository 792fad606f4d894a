#include "form.h"

#include "application.h"
#include "windowobject.h"

namespace {

const char kFormClass[] = "UiFormWindow";
// Posted when the form has become active: OnActivate runs after the activation
// message has been handled, so that a handler may track a menu or show a box.
const UINT kActivated = WM_APP + 0x101;

}  // namespace

void TForm::RegisterFormClass(HINSTANCE instance) {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &TForm::WindowProc;
    wc.hInstance = instance;
    wc.hIcon = ProgramIcon(false);
    wc.hIconSm = ProgramIcon(true);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    registered = RegisterClassExA(&wc) != 0;
}

TForm::~TForm() {
    if (handle_ != nullptr) {
        SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
}

void TForm::CreateForm() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterFormClass(instance);
    RECT frame{0, 0, Designed.ClientWidth, Designed.ClientHeight};
    AdjustWindowRectEx(&frame, Designed.Style, FALSE, Designed.ExStyle);
    handle_ = CreateWindowExA(Designed.ExStyle, kFormClass, Designed.Caption.c_str(), Designed.Style,
                              Designed.Left, Designed.Top, frame.right - frame.left, frame.bottom - frame.top,
                              Application.Handle(), nullptr, instance, this);
    if (handle_ != nullptr) {
        // The frame that the system draws may differ from what AdjustWindowRectEx
        // foresaw: correct the outer size until the client area has the designed size.
        RECT client{};
        GetClientRect(handle_, &client);
        const int dx = Designed.ClientWidth - client.right;
        const int dy = Designed.ClientHeight - client.bottom;
        if (dx != 0 || dy != 0) {
            RECT outer{};
            GetWindowRect(handle_, &outer);
            SetWindowPos(handle_, nullptr, 0, 0, outer.right - outer.left + dx, outer.bottom - outer.top + dy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (OnCreate) {
        try {
            OnCreate(this);
        } catch (...) {
            Application.HandleException();
        }
    }
}

void TForm::DestroyForm() {
    if (destroyed_) return;
    destroyed_ = true;
    if (OnDestroy) OnDestroy(this);
    if (handle_ != nullptr) {
        SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
        handle_ = nullptr;
    }
}

int OffScreenLeft() {
    return GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) + 10;
}

int TForm::Left() const {
    if (handle_ == nullptr) return Designed.Left;
    RECT r{};
    GetWindowRect(handle_, &r);
    return r.left;
}

int TForm::Top() const {
    if (handle_ == nullptr) return Designed.Top;
    RECT r{};
    GetWindowRect(handle_, &r);
    return r.top;
}

void TForm::SetLeft(int left) {
    Designed.Left = left;
    if (handle_ != nullptr) {
        SetWindowPos(handle_, nullptr, left, Top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TForm::SetTop(int top) {
    Designed.Top = top;
    if (handle_ != nullptr) {
        SetWindowPos(handle_, nullptr, Left(), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

SIZE TForm::ClientSize() const {
    if (handle_ == nullptr) return SIZE{Designed.ClientWidth, Designed.ClientHeight};
    RECT r{};
    GetClientRect(handle_, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

bool TForm::Visible() const { return handle_ != nullptr && IsWindowVisible(handle_) != FALSE; }

void TForm::Show() {
    if (OnShow) OnShow(this);
    // OnShow may have closed the main form: then the program is ending.
    if (Application.Terminated() || handle_ == nullptr) return;
    ShowWindow(handle_, SW_SHOWNORMAL);
    SetForegroundWindow(handle_);
}

void TForm::Close() {
    if (this == Application.MainForm()) {
        Application.Terminate();
    } else if (handle_ != nullptr) {
        ShowWindow(handle_, SW_HIDE);
    }
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = WindowObject<TForm>(window, message, lParam, [](TForm* f, HWND w) { f->handle_ = w; });
    if (form == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    LRESULT result = 0;
    GuardedCall([&] { result = form->HandleMessage(message, wParam, lParam); });
    return result;
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !activatePending_) {
                activatePending_ = true;
                PostMessageA(handle_, kActivated, 0, 0);
            }
            return DefWindowProcA(handle_, message, wParam, lParam);
        case kActivated:
            activatePending_ = false;
            if (GetActiveWindow() == handle_ && OnActivate) OnActivate(this);
            return 0;
        case WM_ACTIVATEAPP:
            Application.ActivateApp(wParam != FALSE);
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
            return DefWindowProcA(handle_, message, wParam, lParam);
    }
}
