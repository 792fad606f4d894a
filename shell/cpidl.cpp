#include "cpidl.h"

#include <climits>
#include <cstring>
#include <vector>

#include "comerror.h"
#include "cstring.h"
#include "idtext.h"
#include "textbytes.h"

namespace {

// How a folder on the way of a list is asked for its child's name.
constexpr SHGDNF kChildNameFlags = SHGDN_INFOLDER;

unsigned ItemCount(LPCITEMIDLIST item) {
    // The count is a 16-bit little-endian word, not necessarily aligned.
    return ReadLe16(reinterpret_cast<const std::uint8_t*>(item));
}

// Every item's count holds at least its own two bytes (a count of 1 would make the next
// item overlap this one), and there are no more items than a list of a folder can have.
bool ListShapeIsSound(LPCITEMIDLIST list) {
    int items = 0;
    for (LPCITEMIDLIST item = list; ItemCount(item) != 0; item = NextItemId(item)) {
        if (ItemCount(item) < 2 || ++items > kMaxIdListItems) return false;
    }
    return true;
}

// True when the folder gives the child a name that is not empty. Items the shell does
// not know get an empty name (or none) from it.
bool FolderNamesChild(IShellFolder* folder, PCUITEMID_CHILD child) {
    STRRET name{};
    const HRESULT hr = folder->GetDisplayNameOf(child, kChildNameFlags, &name);
    if (FAILED(hr)) return false;
    bool named = false;
    switch (name.uType) {
        case STRRET_WSTR: {
            const UniqueCoTaskMem<wchar_t> text(name.pOleStr);
            named = text && text.get()[0] != L'\0';
            break;
        }
        case STRRET_CSTR:
            named = name.cStr[0] != '\0';
            break;
        case STRRET_OFFSET:
            named =
                name.uOffset < ItemCount(child) && reinterpret_cast<const char*>(child)[name.uOffset] != '\0';
            break;
        default:
            break;
    }
    return hr == S_OK && named;
}

// Walks the list from the desktop down to the folder that holds its last item: each
// folder must name its child and give it as a folder. The last item itself is left to
// the caller.
bool FoldersOnTheWayAnswer(IShellFolder* desktop, LPCITEMIDLIST list) {
    ComPtr<IShellFolder> folder(desktop);
    std::vector<BYTE> child;
    for (LPCITEMIDLIST item = list; ItemCount(item) != 0 && ItemCount(NextItemId(item)) != 0;
         item = NextItemId(item)) {
        // The item alone, as a list of one item below its folder.
        const BYTE* bytes = reinterpret_cast<const BYTE*>(item);
        child.assign(bytes, bytes + ItemCount(item));
        child.push_back(0);
        child.push_back(0);
        const auto one = reinterpret_cast<PCUITEMID_CHILD>(child.data());
        if (!FolderNamesChild(folder.Get(), one)) return false;
        ComPtr<IShellFolder> next;
        if (FAILED(folder->BindToObject(one, nullptr, IID_PPV_ARGS(&next))) || !next) return false;
        folder = next;
    }
    return true;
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
    const HRESULT hr = FreeToShellAllocator(list);
    if (FAILED(hr)) RaiseComError(hr);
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
    if (list == nullptr || !ListShapeIsSound(list)) return false;
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return false;
    // The desktop names a list through every folder on its way, and for items that the
    // shell can't name its cost doubles with each further item. So first each folder
    // on the way is asked for its own child, from the top, and the first that refuses
    // ends the test; only a list whose every folder answered is named as a whole.
    if (!FoldersOnTheWayAnswer(desktop.Get(), list)) return false;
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
    SHFILEINFOW info{};
    UINT flags = SHGFI_ICON | SHGFI_PIDL;
    if (smallIcon) flags |= SHGFI_SMALLICON;
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list), 0, &info, sizeof(info), flags);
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
