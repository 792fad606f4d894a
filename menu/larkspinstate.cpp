// The item table of larkspin's state: records made and found by the index an item
// carries, the entries' icons asked of the folders they were listed in, and every list
// freed once at the end.
#include "larkspinstate.h"

#include <algorithm>
#include <utility>

#include "cpidl.h"
#include "listing.h"
#include "lkcore.h"

namespace {

// The last item of a list: an absolute list made from a folder's list and one of its
// relative lists ends with that relative list.
PCUITEMID_CHILD LastItemId(LPCITEMIDLIST list) {
    LPCITEMIDLIST last = list;
    for (LPCITEMIDLIST item = list; item->mkid.cb != 0; item = NextItemId(item)) last = item;
    return static_cast<PCUITEMID_CHILD>(last);
}

}  // namespace

TLarkspinState::~TLarkspinState() {
    if (WatchTimer != 0) KillTimer(nullptr, std::exchange(WatchTimer, 0));
    try {
        FreeMenuList();
    } catch (...) {
        // Without the task allocator the lists can't be given back; the process ends.
    }
}

int TLarkspinState::AddMenuRecord(TMenuRecord* record) {
    MenuList.push_back(record);
    return static_cast<int>(MenuList.size()) - 1;
}

int TLarkspinState::NewMenuRecord() {
    ownedRecords_.emplace_back();
    return AddMenuRecord(&ownedRecords_.back());
}

void TLarkspinState::MakeRoom(std::size_t count) {
    const std::size_t needed = MenuList.size() + count;
    if (needed > MenuList.capacity()) MenuList.reserve(std::max(needed, MenuList.capacity() * 2));
}

TMenuRecord* TLarkspinState::RecordOf(const TMenuItem& item) const {
    int index = 0;
    if (!ParseRecordIndex(item.Hint, index) || index >= static_cast<int>(MenuList.size())) return nullptr;
    return MenuList[static_cast<std::size_t>(index)];
}

void TLarkspinState::KeepListedFolder(const TMenuRecord& folderRecord, const ComPtr<IShellFolder>& listed) {
    listedFolders_[&folderRecord] = listed;
}

int TLarkspinState::RecordIcon(int index) const {
    if (index <= 0 || index >= static_cast<int>(MenuList.size())) return -1;
    const TMenuRecord* record = MenuList[static_cast<std::size_t>(index)];
    if (record == nullptr || record->IdList == nullptr || record->Parent == nullptr) return -1;
    const auto listed = listedFolders_.find(record->Parent);
    if (listed == listedFolders_.end() || record->Parent->Relative) return -1;
    const PCUITEMID_CHILD child =
        record->Relative ? static_cast<PCUITEMID_CHILD>(record->IdList) : LastItemId(record->IdList);
    // The parent's list is absolute (it was listed), null for the desktop.
    return LookUpIcon(listed->second.Get(), static_cast<PCIDLIST_ABSOLUTE>(record->Parent->IdList), child);
}

void TLarkspinState::FreeMenuList() {
    listedFolders_.clear();
    for (TMenuRecord* record : MenuList) {
        if (record != nullptr) FreeIdList(std::exchange(record->IdList, nullptr));
    }
    for (std::size_t i = 1; i < MenuList.size(); ++i) MenuList[i] = nullptr;
    ownedRecords_.clear();
}

PCIDLIST_ABSOLUTE AbsoluteIdList(TMenuRecord& record) {
    if (record.Relative) {
        if (record.Parent == nullptr) return nullptr;
        // The parent's list is absolute once its folder has been listed; null is the
        // desktop.
        if (record.Parent->Relative && AbsoluteIdList(*record.Parent) == nullptr) return nullptr;
        LPITEMIDLIST whole = JoinIdLists(record.Parent->IdList, record.IdList);
        if (whole == nullptr) return nullptr;
        LPITEMIDLIST relative = std::exchange(record.IdList, whole);
        record.Relative = false;
        FreeIdList(relative);
    }
    return static_cast<PCIDLIST_ABSOLUTE>(record.IdList);
}
