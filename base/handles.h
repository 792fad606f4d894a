#pragma once
// Owners of the system's resources, one type per kind, for every layer above: each frees
// what it holds exactly once, when it goes or is reset, and none can be copied. A raw
// handle leaves an owner only through release(), where it passes to another owner or
// to a routine that documents that it takes it.
//
//   identifier lists        UniqueIdList, UniqueAbsoluteList, UniqueRelativeList,
//                           UniqueChildList: the shell's task allocator; filled
//                           through PidlOut
//   task-allocator blocks   UniqueCoTaskMem<T> (a shell name's text, for instance)
//   local-heap blocks       UniqueLocalMem<T> (what FormatMessage allocates)
//   icons, menus            UniqueIcon, UniqueMenu
//   window hooks            UniqueHook
//   registry keys           UniqueKey
//   kernel handles          UniqueHandle (FileHandle() for what CreateFile gives)
//   file searches           UniqueFind (FindHandle() for what FindFirstFile gives)
//   loaded modules          UniqueModule
//   GDI objects             UniquePen, UniqueBrush, UniqueBitmap, UniqueFont
//   memory device contexts  UniqueDC
//   scopes on a DC          TSelectedObject (an object selected, the previous one put
//                           back), TSavedDC (SaveDC ... RestoreDC)
//   other out-parameters    HandleOut(owner)
//   COM references          ComPtr (Microsoft::WRL::ComPtr)
#include <windows.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <memory>
#include <type_traits>

using Microsoft::WRL::ComPtr;

// Gives a block back to the shell's task allocator (SHGetMalloc), which made every
// identifier list: the one way lists are freed, by their owners here and by FreeIdList
// (cpidl) for the raw lists of the layers above. Null asks for nothing. The result is
// the allocator's: when none can be had, the block stays where it was; an owner can't
// report that from a destructor and drops it, FreeIdList raises it.
HRESULT FreeToShellAllocator(void* block) noexcept;

struct IdListFreer {
    void operator()(ITEMIDLIST* list) const noexcept { FreeToShellAllocator(list); }
};
// A list of no particular kind (the routines of cpidl give these).
using UniqueIdList = std::unique_ptr<ITEMIDLIST, IdListFreer>;
// A list from the desktop (PIDLIST_ABSOLUTE).
using UniqueAbsoluteList = std::unique_ptr<ITEMIDLIST_ABSOLUTE, IdListFreer>;
// A list relative to some folder (PIDLIST_RELATIVE), as a folder's parsing gives it.
using UniqueRelativeList = std::unique_ptr<ITEMIDLIST_RELATIVE, IdListFreer>;
// One item below its folder (PITEMID_CHILD), as an enumeration delivers it.
using UniqueChildList = std::unique_ptr<ITEMID_CHILD, IdListFreer>;

struct CoTaskMemFreer {
    void operator()(void* block) const noexcept;
};
template <class T>
using UniqueCoTaskMem = std::unique_ptr<T, CoTaskMemFreer>;

struct LocalMemFreer {
    void operator()(void* block) const noexcept;
};
template <class T>
using UniqueLocalMem = std::unique_ptr<T, LocalMemFreer>;

struct IconDestroyer {
    void operator()(HICON icon) const noexcept;
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;

struct MenuDestroyer {
    // Destroys the menu's submenus with it.
    void operator()(HMENU menu) const noexcept;
};
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;

struct HookRemover {
    void operator()(HHOOK hook) const noexcept;
};
using UniqueHook = std::unique_ptr<std::remove_pointer_t<HHOOK>, HookRemover>;

struct KeyCloser {
    void operator()(HKEY key) const noexcept;
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

struct HandleCloser {
    void operator()(HANDLE handle) const noexcept;
};
// A kernel handle; null when there is none (never INVALID_HANDLE_VALUE).
using UniqueHandle = std::unique_ptr<void, HandleCloser>;
// The owner of what CreateFile gave: empty for INVALID_HANDLE_VALUE.
inline UniqueHandle FileHandle(HANDLE handle) noexcept {
    return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

struct FindCloser {
    void operator()(HANDLE search) const noexcept;
};
// A search of FindFirstFile: closed with FindClose, which a kernel handle's CloseHandle
// is not.
using UniqueFind = std::unique_ptr<void, FindCloser>;
// The owner of what FindFirstFile gave: empty for INVALID_HANDLE_VALUE.
inline UniqueFind FindHandle(HANDLE search) noexcept {
    return UniqueFind(search == INVALID_HANDLE_VALUE ? nullptr : search);
}

struct ModuleFreer {
    void operator()(HMODULE module) const noexcept;
};
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

struct GdiObjectDeleter {
    // Not while it is selected into a device context: see TSelectedObject.
    void operator()(HGDIOBJ object) const noexcept;
};
template <class H>
using UniqueGdiObject = std::unique_ptr<std::remove_pointer_t<H>, GdiObjectDeleter>;
using UniquePen = UniqueGdiObject<HPEN>;
using UniqueBrush = UniqueGdiObject<HBRUSH>;
using UniqueBitmap = UniqueGdiObject<HBITMAP>;
using UniqueFont = UniqueGdiObject<HFONT>;

struct DCDeleter {
    // For device contexts that CreateCompatibleDC made (not those GetDC lends).
    void operator()(HDC dc) const noexcept;
};
using UniqueDC = std::unique_ptr<std::remove_pointer_t<HDC>, DCDeleter>;

// Selects object into dc for the scope's life and puts back what was selected before.
// Declare it after the owner of the object, so that the object is deselected before it
// is deleted.
class TSelectedObject {
public:
    TSelectedObject(HDC dc, HGDIOBJ object) noexcept;
    ~TSelectedObject();
    TSelectedObject(const TSelectedObject&) = delete;
    TSelectedObject& operator=(const TSelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Saves the state of dc (objects, colours, modes, clipping) and restores it when the
// scope ends.
class TSavedDC {
public:
    explicit TSavedDC(HDC dc) noexcept;
    ~TSavedDC();
    TSavedDC(const TSavedDC&) = delete;
    TSavedDC& operator=(const TSavedDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

// An owner as a call's out-parameter: Api(PidlOut(list)). The owner is emptied first;
// what the call leaves in the parameter is the owner's when the statement ends, so it
// can't leak, whatever the call returned.
template <class Owner>
class TOutParam {
public:
    using Pointer = typename Owner::pointer;
    explicit TOutParam(Owner& owner) noexcept : owner_(owner) { owner_.reset(); }
    ~TOutParam() { owner_.reset(value_); }
    TOutParam(const TOutParam&) = delete;
    TOutParam& operator=(const TOutParam&) = delete;
    operator Pointer*() noexcept { return &value_; }

private:
    Owner& owner_;
    Pointer value_ = nullptr;
};

template <class T>
TOutParam<std::unique_ptr<T, IdListFreer>> PidlOut(std::unique_ptr<T, IdListFreer>& list) noexcept {
    return TOutParam<std::unique_ptr<T, IdListFreer>>(list);
}
template <class Owner>
TOutParam<Owner> HandleOut(Owner& owner) noexcept {
    return TOutParam<Owner>(owner);
}
