/*
 * Ties a window to its host object through the window's user data. Create passes this object as
 * the creation parameter, WindowProc stores it at WM_NCCREATE and from then on looks it up to
 * reach the host, and Destroy cuts the tie before the window goes.
 */
#include "ownedwindow.h"

#include "guard.h"
#include "utf.h"

HWND TOwnedWindow::Create(const WNDCLASSW& windowClass, DWORD exStyle, const std::string& title, DWORD style,
                          int x, int y, int width, int height, HWND owner) {
    Destroy();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW registered{};
    // A class already registered under this name is used as it stands, so a second window of the
    // class skips registration.
    if (!GetClassInfoW(instance, windowClass.lpszClassName, &registered)) {
        WNDCLASSW wc = windowClass;
        wc.lpfnWndProc = &TOwnedWindow::WindowProc;
        wc.hInstance = instance;
        RegisterClassW(&wc);
    }
    // WM_NCCREATE stores the handle as well, so that the host knows its window before any
    // later message of the creation arrives.
    handle_ = CreateWindowExW(exStyle, windowClass.lpszClassName, Utf8ToWide(title).c_str(), style, x, y,
                              width, height, owner, nullptr, instance, this);
    return handle_;
}

void TOwnedWindow::Destroy() {
    if (handle_ == nullptr) return;
    HWND window = handle_;
    handle_ = nullptr;
    // DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns; with the user data at
    // zero, WindowProc gives them to DefWindowProcW.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

LRESULT TOwnedWindow::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK TOwnedWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<TOwnedWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<TOwnedWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object yet.
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    GuardedCall([&] { result = self->host_.HandleMessage(message, wParam, lParam); });
    return result;
}
