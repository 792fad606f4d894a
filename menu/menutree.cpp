// The menu tree: items made from folder listings, sub-folders filled when their
// submenu first opens, the item table that keeps every entry's list, and the opening
// of a chosen item through the shell.
#include <windows.h>
// The shell's headers need <windows.h> first.
#include <shellapi.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "application.h"
#include "cpidl.h"
#include "globals.h"
#include "lkcore.h"
#include "longwork.h"
#include "mainform.h"

TMenuList MenuList;

namespace {

// The records of the item table above entry 0, which the table owns; MenuList refers
// to them by index. A deque: a record stays where it is while the table grows, and
// thousands of records take a few blocks rather than one allocation each.
std::deque<TMenuRecord> gOwnedRecords;

// The listed folder of every folder whose entries the menu shows, by the folder's
// record: the entries' icons are asked of it when they are first drawn. Released with
// the item table.
std::map<const TMenuRecord*, ComPtr<IShellFolder>> gListedFolders;

// The last item of a list: an absolute list made from a folder's list and one of its
// relative lists ends with that relative list.
PCUITEMID_CHILD LastItemId(LPCITEMIDLIST list) {
    LPCITEMIDLIST last = list;
    for (LPCITEMIDLIST item = list; item->mkid.cb != 0; item = NextItemId(item)) last = item;
    return static_cast<PCUITEMID_CHILD>(last);
}

// The icons of the menu's entries, looked up by record index when first drawn.
class TRecordIcons : public TImageLookup {
public:
    int LookUpImage(int key) override {
        if (key <= 0 || key >= static_cast<int>(MenuList.size())) return -1;
        const TMenuRecord* record = MenuList[static_cast<std::size_t>(key)];
        if (record == nullptr || record->IdList == nullptr || record->Parent == nullptr) return -1;
        const auto listed = gListedFolders.find(record->Parent);
        if (listed == gListedFolders.end() || record->Parent->Relative) return -1;
        const PCUITEMID_CHILD child =
            record->Relative ? static_cast<PCUITEMID_CHILD>(record->IdList) : LastItemId(record->IdList);
        // The parent's list is absolute (it was listed), null for the desktop.
        return LookUpIcon(listed->second.Get(), static_cast<PCIDLIST_ABSOLUTE>(record->Parent->IdList),
                          child);
    }
};
TRecordIcons gRecordIcons;

// The record whose index an item carries in its Hint; null when the Hint names none.
TMenuRecord* RecordOf(const TMenuItem& item) {
    int index = 0;
    if (!ParseRecordIndex(item.Hint, index) || index >= static_cast<int>(MenuList.size())) return nullptr;
    return MenuList[static_cast<std::size_t>(index)];
}

// Room for count more records in the table (growing geometrically).
template <class Array>
void MakeRoom(Array& array, std::size_t count) {
    const std::size_t needed = array.size() + count;
    if (needed > array.capacity()) array.reserve(std::max(needed, array.capacity() * 2));
}

// A new, empty record appended to the item table; its index. The record gets its list
// once it is in the table, so that no list is lost when appending fails.
int NewMenuRecord() {
    gOwnedRecords.emplace_back();
    return AddMenuRecord(&gOwnedRecords.back());
}

}  // namespace

// The form's listing: the desktop folder and the view flags that the form read, the
// application's window as the enumeration's owner.
void Tlarkspinmainform::ReadDir(TObjectList& list, PCIDLIST_ABSOLUTE folder) {
    ReadFolderInto(list, folder, DesktopFolder.Get(), Application.Handle(), ShowHiddenItems, ShowSystemFiles);
}

bool Tlarkspinmainform::ShowMenu(TMenuItem* parent, PCIDLIST_ABSOLUTE folder) {
    // The record of the folder whose entries these are: the entries keep their lists
    // relative to its list, and their icons are asked of the folder it names.
    TMenuRecord* folderRecord = parent == &lkMainMenu.Items ? &RootRecord : RecordOf(*parent);
    if (folderRecord != nullptr && (folderRecord->Relative || folderRecord->IdList != folder)) {
        folderRecord = nullptr;
    }
    if (folderRecord == nullptr) {
        ShowListedMenu(parent, folder);
        return true;
    }
    // A large folder takes a while: busy cursor, and Escape stops the reading.
    TLongWork work;
    const ComPtr<IShellFolder> listed = BindListedFolder(folder, DesktopFolder.Get());
    TFolderEntries list;
    if (!ListFolder(list, listed.Get(), folder, Application.Handle(), ShowHiddenItems, ShowSystemFiles,
                    [&work] { return work.GoOn(); })) {
        return false;
    }
    if (list.empty()) {
        showempty(parent);
        return true;
    }
    try {
        MakeRoom(MenuList, list.size());
        gListedFolders[folderRecord] = listed;
        // Each entry goes as its item is made, so that the entries and the items they
        // become are not all held at once.
        while (!list.empty()) {
            TFolderEntry& entry = list.front();
            auto item = std::make_unique<TMenuItem>();
            item->Caption = DoubleAmpersands(entry.Caption);
            const int index = NewMenuRecord();
            TMenuRecord& record = gOwnedRecords.back();
            record.Expandable = entry.Expandable;
            record.Relative = true;
            record.Parent = folderRecord;
            record.IdList = std::exchange(entry.IdList, nullptr);  // goes with its record to the table
            item->Hint = std::to_string(index);
            item->ImageIndex.LookUpLater(&gRecordIcons, index);
            const bool isFolder = entry.Folder;
            list.pop_front();
            AddEntryItem(parent, std::move(item), isFolder);
        }
    } catch (...) {
        // Making the items broke off: the lists made over so far belong to the item
        // table; the rest are still the entries'.
        FreeFolderEntryLists(list);
        throw;
    }
    return true;
}

void Tlarkspinmainform::ShowListedMenu(TMenuItem* parent, PCIDLIST_ABSOLUTE folder) {
    TObjectList list;
    ReadDir(list, folder);
    if (list.empty()) {
        showempty(parent);
        return;
    }
    try {
        MakeRoom(MenuList, list.size());
        for (TObjectItem& entry : list) {
            auto item = std::make_unique<TMenuItem>();
            item->Caption = DoubleAmpersands(entry.Caption);
            item->ImageIndex = entry.IconIndex;
            const int index = NewMenuRecord();
            TMenuRecord& record = gOwnedRecords.back();
            record.Expandable = entry.Expandable;
            record.IdList = std::exchange(entry.IdList, nullptr);  // goes with its record to the table
            item->Hint = std::to_string(index);
            AddEntryItem(parent, std::move(item), entry.Folder);
        }
    } catch (...) {
        FreeObjectLists(list);
        throw;
    }
}

void Tlarkspinmainform::AddEntryItem(TMenuItem* parent, std::unique_ptr<TMenuItem> item, bool folder) {
    if (folder) {
        item->OnClick = [this](TComponent* sender) { ShowSubMenu(sender); };
        TMenuItem* added = parent->Add(std::move(item));
        // One placeholder makes the item a submenu until the folder is read.
        auto placeholder = std::make_unique<TMenuItem>();
        placeholder->Caption = "-";
        added->Add(std::move(placeholder));
    } else {
        item->OnClick = [this](TComponent* sender) { ExecuteItem(sender); };
        parent->Add(std::move(item));
    }
}

void Tlarkspinmainform::ShowSubMenu(TComponent* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (item == nullptr || item->Tag != 0) return;  // filled before
    item->Tag = -1;
    TMenuRecord* record = RecordOf(*item);
    // A record without a list would make the listing read the desktop: show it empty.
    const PCIDLIST_ABSOLUTE folder = record != nullptr && record->Expandable && record->IdList != nullptr
                                         ? AbsoluteIdList(*record)
                                         : nullptr;
    if (folder != nullptr) {
        if (!ShowMenu(item, folder)) {
            // Stopped by the user: still unfilled, and read again when opened again.
            item->Tag = 0;
            return;
        }
    } else {
        showempty(item);
    }
    item->Delete(0);  // the placeholder; the new children came after it
}

void Tlarkspinmainform::showempty(TMenuItem* item) {
    auto empty = std::make_unique<TMenuItem>();
    empty->Caption = "(Leer)";
    empty->Enabled = false;
    item->Add(std::move(empty));
}

void Tlarkspinmainform::ExecuteItem(TComponent* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (item == nullptr) return;
    TMenuRecord* record = RecordOf(*item);
    if (record == nullptr || record->IdList == nullptr) return;
    const PCIDLIST_ABSOLUTE list = AbsoluteIdList(*record);
    if (list == nullptr) return;
    SHELLEXECUTEINFOW info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.hwnd = Handle();
    info.nShow = SW_SHOWNORMAL;
    info.lpIDList = const_cast<LPITEMIDLIST>(static_cast<LPCITEMIDLIST>(list));
    // The shell reports its own failures (no associated program, for instance).
    ShellExecuteExW(&info);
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

TContextMenuAnswer Tlarkspinmainform::ShowItemContextMenu(const TContextMenuRequest& request) {
    TContextMenuAnswer answer;
    if (request.Item == nullptr) return answer;
    TMenuRecord* record = RecordOf(*request.Item);
    if (record == nullptr || record->IdList == nullptr) return answer;
    // The item's whole list; folders have their commands too.
    const PCIDLIST_ABSOLUTE list = AbsoluteIdList(*record);
    if (list == nullptr) return answer;
    TShellItemMenu::TResult shown = itemMenu_.Show(list, request.At, request.Extended);
    answer.Shown = shown.Shown;
    if (shown.Invoke) {
        answer.Command = [this, invoke = std::move(shown.Invoke)] { RunItemCommand(invoke); };
    }
    return answer;
}

int AddMenuRecord(TMenuRecord* record) {
    MenuList.push_back(record);
    return static_cast<int>(MenuList.size()) - 1;
}

void FreeMenuList() {
    // The folders the entries' icons were asked of go first, with the menu they served.
    gListedFolders.clear();
    // Every list in index order, the root's included; then every record but the root.
    for (TMenuRecord* record : MenuList) {
        if (record != nullptr) FreeIdList(std::exchange(record->IdList, nullptr));
    }
    for (std::size_t i = 1; i < MenuList.size(); ++i) MenuList[i] = nullptr;
    gOwnedRecords.clear();
}
