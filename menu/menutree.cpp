// The menu tree: items made from folder listings, sub-folders filled when their
// submenu first opens, the item table that keeps every entry's list, and the opening
// of a chosen item through the shell.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <string>

#include "cpidl.h"
#include "lkcore.h"
#include "mainform.h"

TMenuList MenuList;

namespace {

// The record whose index an item carries in its Hint; null when the Hint names none.
TMenuRecord* RecordOf(const TMenuItem& item) {
    int index = 0;
    if (!ParseRecordIndex(item.Hint, index) || index >= static_cast<int>(MenuList.size())) return nullptr;
    return MenuList[static_cast<std::size_t>(index)];
}

// Frees the lists that are still in a listing's entries (an error broke off making
// the items: the lists made over so far belong to the item table already).
struct ListingGuard {
    TObjectList& list;
    ~ListingGuard() {
        for (TObjectItem& entry : list) {
            if (entry.IdList != nullptr) {
                try {
                    FreeIdList(entry.IdList);
                } catch (...) {
                }
                entry.IdList = nullptr;
            }
        }
    }
};

}  // namespace

void Tlarkspinmainform::ShowMenu(TMenuItem* parent, LPCITEMIDLIST folder) {
    TObjectList list;
    ListingGuard guard{list};
    ReadDir(list, folder);
    if (list.empty()) {
        showempty(parent);
        return;
    }
    // Room for every record up front (growing geometrically), so that appending a record
    // whose list has been handed over can't fail half-way.
    const std::size_t needed = MenuList.size() + list.size();
    if (needed > MenuList.capacity()) MenuList.reserve(std::max(needed, MenuList.capacity() * 2));
    for (TObjectItem& entry : list) {
        auto record = std::make_unique<TMenuRecord>();
        record->IdList = entry.IdList;
        record->Expandable = entry.Expandable;
        entry.IdList = nullptr;  // the record owns it now

        auto item = std::make_unique<TMenuItem>();
        item->Hint = std::to_string(AddMenuRecord(record.release()));
        item->Caption = DoubleAmpersands(entry.Caption);
        item->ImageIndex = entry.IconIndex;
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
}

void Tlarkspinmainform::ShowSubMenu(TComponent* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (item == nullptr || item->Tag != 0) return;  // filled before
    item->Tag = -1;
    TMenuRecord* record = RecordOf(*item);
    // A record without a list would make the listing read the desktop: show it empty.
    if (record != nullptr && record->Expandable && record->IdList != nullptr) {
        ShowMenu(item, record->IdList);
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
    SHELLEXECUTEINFOA info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.hwnd = Handle();
    info.nShow = SW_SHOWNORMAL;
    info.lpIDList = record->IdList;
    // The shell reports its own failures (no associated program, for instance).
    ShellExecuteExA(&info);
}

int AddMenuRecord(TMenuRecord* record) {
    MenuList.push_back(record);
    return static_cast<int>(MenuList.size()) - 1;
}

void FreeMenuList() {
    for (std::size_t i = 0; i < MenuList.size(); ++i) {
        TMenuRecord* record = MenuList[i];
        if (record == nullptr) continue;
        LPITEMIDLIST list = record->IdList;
        record->IdList = nullptr;
        FreeIdList(list);
        if (i > 0) {
            delete record;
            MenuList[i] = nullptr;
        }
    }
}
