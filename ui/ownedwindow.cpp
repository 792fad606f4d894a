#include "ownedwindow.h"

#include "application.h"

HWND TOwnedWindow::Create(const WNDCLASSA& windowClass, DWORD exStyle, const std::string& title, DWORD style,
                          int x, int y, int width, int height, HWND owner) {
    Destroy();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA registered{};
    if (!GetClassInfoA(instance, windowClass.lpszClassName, &registered)) {
        WNDCLASSA wc = windowClass;
        wc.lpfnWndProc = &TOwnedWindow::WindowProc;
        wc.hInstance = instance;
        RegisterClassA(&wc);
    }
    // WM_NCCREATE stores the handle as well, so that the host knows its window before any
    // later message of the creation arrives.
    handle_ = CreateWindowExA(exStyle, windowClass.lpszClassName, title.c_str(), style, x, y, width, height,
                              owner, nullptr, instance, this);
    return handle_;
}

void TOwnedWindow::Destroy() {
    if (handle_ == nullptr) return;
    HWND window = handle_;
    handle_ = nullptr;
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

LRESULT TOwnedWindow::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
    return DefWindowProcA(handle_, message, wParam, lParam);
}

LRESULT CALLBACK TOwnedWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<TOwnedWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        created->handle_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<TOwnedWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    LRESULT result = 0;
    GuardedCall([&] { result = self->host_.HandleMessage(message, wParam, lParam); });
    return result;
}
