/*
 * Builds a folder's listing straight from shell calls, to be held against the program's own.
 * ReferenceListing binds the folder, enumerates its children and asks ReferenceFacts about each
 * joined absolute list; ReferenceFileShown then drops system-type files. Entries and their child
 * lists grow as two parallel vectors, and Sort orders both together, because the folder compares
 * child lists and not captions.
 */
#include "reference_listing.h"

#include <cwchar>
#include <utility>

#include "cpidl.h"
#include "listcore.h"
#include "utf.h"

namespace {

constexpr UINT kFileInfoFlags =
    SHGFI_SYSICONINDEX | SHGFI_ATTRIBUTES | SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_PIDL | SHGFI_SMALLICON;
static_assert(kFileInfoFlags == 0x4B09, "the file-information flags of the plain listing");

constexpr ULONG kNotExpandableBits = 0x000F0000;

// CompareIDs puts its answer in the low 16 bits of the status as a signed number: 0x0000FFFF gives
// -1, 0x00000001 gives 1, and 0 means equal. Testing the whole HRESULT would read that -1 as
// positive.
int Sign(HRESULT status) { return static_cast<short>(static_cast<unsigned>(status) & 0xFFFFu); }

// Hoare's quicksort as the plain listing has it: the pivot the list of the middle entry,
// taken once; both scans stop at entries equal to it.
void Sort(IShellFolder* folder, std::vector<UniqueChildList>& relatives,
          std::vector<TReferenceEntry>& entries, int lo, int hi) {
    int i = lo;
    int j = hi;
    // Points at the list itself, not into the vector, so it stays good when the swaps move the
    // owning handles around.
    const PCUIDLIST_RELATIVE pivot = relatives[static_cast<std::size_t>((lo + hi) / 2)].get();
    do {
        while (Sign(folder->CompareIDs(0, relatives[static_cast<std::size_t>(i)].get(), pivot)) < 0) ++i;
        while (Sign(folder->CompareIDs(0, relatives[static_cast<std::size_t>(j)].get(), pivot)) > 0) --j;
        if (i <= j) {
            // Both vectors swap in step, or entry k would no longer belong to list k. For lists C,
            // A, B the pivot is A: C and A change places, i becomes 1 and j 0, and only the range
            // 1 to 2 is sorted further.
            std::swap(relatives[static_cast<std::size_t>(i)], relatives[static_cast<std::size_t>(j)]);
            std::swap(entries[static_cast<std::size_t>(i)], entries[static_cast<std::size_t>(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) Sort(folder, relatives, entries, lo, j);
    if (i < hi) Sort(folder, relatives, entries, i, hi);
}

}  // namespace

bool ReferenceFacts(PCIDLIST_ABSOLUTE item, TReferenceFacts& facts) {
    SHFILEINFOW info{};
    const DWORD_PTR result =
        SHGetFileInfoW(reinterpret_cast<LPCWSTR>(item), 0, &info, sizeof(info), kFileInfoFlags);
    // Takes the icon before the result is checked, so both returns destroy it.
    const UniqueIcon unused(info.hIcon);
    if (result == 0) return false;
    const std::size_t field = sizeof(info.szDisplayName) / sizeof(wchar_t);
    facts.Caption = WideToUtf8(std::wstring(info.szDisplayName, wcsnlen(info.szDisplayName, field)));
    facts.Attributes = info.dwAttributes;
    facts.IconIndex = info.iIcon;
    return true;
}

bool ReferenceFileShown(PCIDLIST_ABSOLUTE item, bool showSystemFiles) {
    if (showSystemFiles) return true;
    wchar_t path[2049] = {};
    if (!SHGetPathFromIDListW(item, path)) return true;
    return !HasSystemFileExtension(WideToUtf8(path));
}

std::vector<TReferenceEntry> ReferenceListing(PCIDLIST_ABSOLUTE folder, IShellFolder* desktop,
                                              bool showHiddenItems, bool showSystemFiles) {
    std::vector<TReferenceEntry> entries;
    std::vector<UniqueChildList> relatives;  // element k: entry k's list as enumerated
    ComPtr<IShellFolder> listed;
    // A list of two bytes is only the terminator, so it means the desktop just as null does.
    if (folder == nullptr || GetIdListSize(folder) <= 2) {
        listed = desktop;
    } else if (FAILED(desktop->BindToObject(folder, nullptr, IID_PPV_ARGS(&listed)))) {
        listed.Detach();
        return entries;
    }
    SHCONTF flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
    if (showHiddenItems) flags |= SHCONTF_INCLUDEHIDDEN;
    ComPtr<IEnumIDList> items;
    if (listed->EnumObjects(nullptr, flags, &items) != S_OK) return entries;
    UniqueChildList relative;
    while (items->Next(1, PidlOut(relative), nullptr) == S_OK) {
        TReferenceEntry entry;
        entry.IdList.reset(static_cast<PIDLIST_ABSOLUTE>(JoinIdLists(folder, relative.get())));
        TReferenceFacts facts;
        if (!entry.IdList || !ReferenceFacts(entry.IdList.get(), facts)) continue;
        entry.Folder = IsFolderItem(listed.Get(), relative.get());
        if ((facts.Attributes & SFGAO_FILESYSTEM) != 0 && !entry.Folder &&
            !ReferenceFileShown(entry.IdList.get(), showSystemFiles)) {
            continue;
        }
        entry.Caption = facts.Caption;
        entry.Expandable = (facts.Attributes & kNotExpandableBits) == 0;
        entry.IconIndex = facts.IconIndex;
        entries.push_back(std::move(entry));
        relatives.push_back(std::move(relative));
    }
    // An empty vector would give hi as -1 and make Sort read element 0.
    if (!entries.empty()) Sort(listed.Get(), relatives, entries, 0, static_cast<int>(entries.size()) - 1);
    return entries;
}
