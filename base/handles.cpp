/*
 * The deleters each pass their resource to the system call that matches its kind and drop whatever
 * that call returns, as a destructor has no one to tell. The two scope classes change a device
 * context in their constructors, remember what that replaced, and undo it in their destructors.
 */
#include "handles.h"

HRESULT FreeToShellAllocator(void* block) noexcept {
    if (block == nullptr) return S_OK;
    ComPtr<IMalloc> allocator;
    // SHGetMalloc adds a reference to the allocator, which the ComPtr gives back on each path out.
    const HRESULT hr = SHGetMalloc(&allocator);
    if (FAILED(hr)) return hr;
    allocator->Free(block);
    return S_OK;
}

void CoTaskMemFreer::operator()(void* block) const noexcept { CoTaskMemFree(block); }

void LocalMemFreer::operator()(void* block) const noexcept { LocalFree(block); }

void IconDestroyer::operator()(HICON icon) const noexcept { DestroyIcon(icon); }

void MenuDestroyer::operator()(HMENU menu) const noexcept { DestroyMenu(menu); }

void HookRemover::operator()(HHOOK hook) const noexcept { UnhookWindowsHookEx(hook); }

void KeyCloser::operator()(HKEY key) const noexcept { RegCloseKey(key); }

void HandleCloser::operator()(HANDLE handle) const noexcept { CloseHandle(handle); }

void FindCloser::operator()(HANDLE search) const noexcept { FindClose(search); }

void ModuleFreer::operator()(HMODULE module) const noexcept { FreeLibrary(module); }

void GdiObjectDeleter::operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }

void DCDeleter::operator()(HDC dc) const noexcept { DeleteDC(dc); }

TSelectedObject::TSelectedObject(HDC dc, HGDIOBJ object) noexcept
    : dc_(dc), previous_(SelectObject(dc, object)) {}

TSelectedObject::~TSelectedObject() {
    // Null: the selection failed, and there is nothing to put back.
    if (previous_ != nullptr) SelectObject(dc_, previous_);
}

TSavedDC::TSavedDC(HDC dc) noexcept : dc_(dc), saved_(SaveDC(dc)) {}

TSavedDC::~TSavedDC() {
    // SaveDC returns 0 on failure. Restoring by number also drops states that were saved later and
    // not yet restored.
    if (saved_ != 0) RestoreDC(dc_, saved_);
}
