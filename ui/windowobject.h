#pragma once
// The C++ object behind a window of this layer: passed as the creation parameter, kept
// in the window's user data from WM_NCCREATE on.
#include <windows.h>

// The object of window, or null before creation has stored it. On WM_NCCREATE the
// object from the creation parameters is stored, and store(object, window) lets it
// learn its window before any other message arrives.
template <class T, class Store>
T* WindowObject(HWND window, UINT message, LPARAM lParam, Store store) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<T*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        store(created, window);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    return reinterpret_cast<T*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}
