// The menu tree: items made from folder listings, sub-folders filled when their
// submenu first opens, the item table that keeps every entry's list, and the opening
// of a chosen item through the shell.
#include <windows.h>
// The shell's headers need <windows.h> first.
#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "application.h"
#include "cpidl.h"
#include "globals.h"
#include "lkcore.h"
#include "mainform.h"

TMenuList MenuList;

namespace {

// The records of the item table above entry 0, which the table owns; MenuList refers
// to them by index.
std::vector<std::unique_ptr<TMenuRecord>> gOwnedRecords;

// The record whose index an item carries in its Hint; null when the Hint names none.
TMenuRecord* RecordOf(const TMenuItem& item) {
    int index = 0;
    if (!ParseRecordIndex(item.Hint, index) || index >= static_cast<int>(MenuList.size())) return nullptr;
    return MenuList[static_cast<std::size_t>(index)];
}

// Room for count more records in the table and its owner (growing geometrically), so
// that appending a record whose list has been handed over can't fail half-way.
template <class Array>
void MakeRoom(Array& array, std::size_t count) {
    const std::size_t needed = array.size() + count;
    if (needed > array.capacity()) array.reserve(std::max(needed, array.capacity() * 2));
}

}  // namespace

// The form's listing: the desktop folder and the view flags that the form read, the
// application's window as the enumeration's owner.
void Tlarkspinmainform::ReadDir(TObjectList& list, PCIDLIST_ABSOLUTE folder) {
    ReadFolderInto(list, folder, DesktopFolder.Get(), Application.Handle(), ShowHiddenItems, ShowSystemFiles);
}

void Tlarkspinmainform::ShowMenu(TMenuItem* parent, PCIDLIST_ABSOLUTE folder) {
    TObjectList list;
    ReadDir(list, folder);
    if (list.empty()) {
        showempty(parent);
        return;
    }
    try {
        MakeRoom(MenuList, list.size());
        MakeRoom(gOwnedRecords, list.size());
        for (TObjectItem& entry : list) {
            auto item = std::make_unique<TMenuItem>();
            item->Caption = DoubleAmpersands(entry.Caption);
            item->ImageIndex = entry.IconIndex;
            auto record = std::make_unique<TMenuRecord>();
            record->Expandable = entry.Expandable;
            record->IdList = std::exchange(entry.IdList, nullptr);  // goes with its record to the table
            item->Hint = std::to_string(AddMenuRecord(std::move(record)));
            if (entry.Folder) {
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
    } catch (...) {
        // Making the items broke off: the lists made over so far belong to the item
        // table; the rest are still the entries'.
        FreeObjectLists(list);
        throw;
    }
}

void Tlarkspinmainform::ShowSubMenu(TComponent* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (item == nullptr || item->Tag != 0) return;  // filled before
    item->Tag = -1;
    TMenuRecord* record = RecordOf(*item);
    // A record without a list would make the listing read the desktop: show it empty.
    if (record != nullptr && record->Expandable && record->IdList != nullptr) {
        // The table's lists are absolute.
        ShowMenu(item, static_cast<PCIDLIST_ABSOLUTE>(record->IdList));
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
    SHELLEXECUTEINFOW info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.hwnd = Handle();
    info.nShow = SW_SHOWNORMAL;
    info.lpIDList = record->IdList;
    // The shell reports its own failures (no associated program, for instance).
    ShellExecuteExW(&info);
}

TContextMenuAnswer Tlarkspinmainform::ShowItemContextMenu(const TContextMenuRequest& request) {
    TContextMenuAnswer answer;
    if (request.Item == nullptr) return answer;
    TMenuRecord* record = RecordOf(*request.Item);
    if (record == nullptr || record->IdList == nullptr) return answer;
    // The table's lists are absolute; folders have their commands too.
    TShellItemMenu::TResult shown =
        itemMenu_.Show(static_cast<PCIDLIST_ABSOLUTE>(record->IdList), request.At, request.Extended);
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

int AddMenuRecord(std::unique_ptr<TMenuRecord> record) {
    gOwnedRecords.push_back(std::move(record));
    return AddMenuRecord(gOwnedRecords.back().get());
}

void FreeMenuList() {
    // Every list in index order, the root's included; then every record but the root.
    for (TMenuRecord* record : MenuList) {
        if (record != nullptr) FreeIdList(std::exchange(record->IdList, nullptr));
    }
    for (std::size_t i = 1; i < MenuList.size(); ++i) MenuList[i] = nullptr;
    gOwnedRecords.clear();
}
