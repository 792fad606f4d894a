#include "cpidl.h"

#include <climits>
#include <cstring>

#include "comerror.h"
#include "cstring.h"
#include "idtext.h"
#include "textbytes.h"

namespace {

unsigned ItemCount(LPCITEMIDLIST item) {
    // The count is a 16-bit little-endian word, not necessarily aligned.
    return ReadLe16(reinterpret_cast<const std::uint8_t*>(item));
}

}  // namespace

LPITEMIDLIST NextItemId(LPCITEMIDLIST item) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(item);
    return reinterpret_cast<LPITEMIDLIST>(const_cast<BYTE*>(bytes + ItemCount(item)));
}

int GetIdListSize(LPCITEMIDLIST list) {
    if (list == nullptr) return 0;
    int size = 2;
    for (LPCITEMIDLIST item = list; ItemCount(item) != 0; item = NextItemId(item)) {
        size += static_cast<int>(ItemCount(item));
    }
    return size;
}

LPITEMIDLIST AllocIdList(int size) {
    ComPtr<IMalloc> allocator;
    if (FAILED(SHGetMalloc(&allocator)) || !allocator) return nullptr;
    void* block = allocator->Alloc(static_cast<SIZE_T>(size));
    if (block != nullptr) std::memset(block, 0, static_cast<std::size_t>(size));
    return static_cast<LPITEMIDLIST>(block);
}

void FreeIdList(LPITEMIDLIST list) {
    if (list == nullptr) return;
    ComPtr<IMalloc> allocator;
    const HRESULT hr = SHGetMalloc(&allocator);
    if (FAILED(hr)) RaiseComError(hr);
    allocator->Free(list);
}

LPITEMIDLIST JoinIdLists(LPCITEMIDLIST parent, LPCITEMIDLIST child) {
    const int parentBytes = parent == nullptr ? 0 : GetIdListSize(parent) - 2;
    const int childBytes = GetIdListSize(child);
    LPITEMIDLIST joined = AllocIdList(parentBytes + childBytes);
    if (joined == nullptr) return nullptr;
    BYTE* out = reinterpret_cast<BYTE*>(joined);
    if (parentBytes > 0) std::memcpy(out, parent, static_cast<std::size_t>(parentBytes));
    std::memcpy(out + parentBytes, child, static_cast<std::size_t>(childBytes));
    return joined;
}

bool IsValidIdList(LPCITEMIDLIST list) {
    if (list == nullptr) return false;
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return false;
    STRRET name{};
    // The desktop names any absolute list, though the call is typed for its children.
    const HRESULT hr = desktop->GetDisplayNameOf(static_cast<PCUITEMID_CHILD>(list), SHGDN_NORMAL, &name);
    if (SUCCEEDED(hr) && name.uType == STRRET_WSTR) {
        const UniqueCoTaskMem<wchar_t> unused(name.pOleStr);  // only the result code counts
    }
    return hr == S_OK;
}

bool IsFolderItem(IShellFolder* folder, LPCITEMIDLIST child) {
    SFGAOF attributes = SFGAO_FOLDER;
    const PCUITEMID_CHILD item = static_cast<PCUITEMID_CHILD>(child);
    folder->GetAttributesOf(1, &item, &attributes);
    return (attributes & SFGAO_FOLDER) != 0;
}

HICON GetIdListIcon(LPCITEMIDLIST list, bool smallIcon) {
    SHFILEINFOA info{};
    UINT flags = SHGFI_ICON | SHGFI_PIDL;
    if (smallIcon) flags |= SHGFI_SMALLICON;
    SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &info, sizeof(info), flags);
    return info.hIcon;
}

LPITEMIDLIST TextToIdList(const std::string& text) {
    const TStringArray parts = SplitText(text, '/');
    const std::size_t size = IdTextListSize(parts);
    // 0: a part too long for a 16-bit item count. A list is sized in a 32-bit signed
    // integer, so a text of some gigabytes can't be a list either.
    if (size == 0 || size > static_cast<std::size_t>(INT_MAX)) return nullptr;
    LPITEMIDLIST list = AllocIdList(static_cast<int>(size));
    if (list == nullptr) return nullptr;
    DecodeIdText(parts, reinterpret_cast<std::uint8_t*>(list));
    return list;
}

std::string IdListToText(LPCITEMIDLIST list) {
    return EncodeIdList(reinterpret_cast<const std::uint8_t*>(list));
}
