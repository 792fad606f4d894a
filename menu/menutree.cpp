// The menu tree: items made from folder listings with their records in the item table,
// sub-folders filled when their submenu first opens, entries' icons looked up when
// first drawn, and the opening of a chosen item through the shell.
#include <windows.h>
// The shell's headers need <windows.h> first.
#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "application.h"
#include "lkcore.h"
#include "longwork.h"
#include "mainform.h"

bool Tlarkspinmainform::ReadDir(TObjectList& list, IShellFolder* listed, PCIDLIST_ABSOLUTE folder,
                                const std::function<bool()>& keepGoing) {
    return ListFolder(list, listed, folder, Application.Handle(), state_->ShowHiddenItems,
                      state_->ShowSystemFiles, keepGoing);
}

bool Tlarkspinmainform::ShowMenu(TMenuItem* parent, PCIDLIST_ABSOLUTE folder) {
    if (!state_) return true;
    TLarkspinState& state = *state_;
    // The record of the folder whose entries these are: the entries keep their lists
    // relative to its list, and their icons are asked of the folder it names.
    TMenuRecord* folderRecord = parent == &lkMainMenu.Items ? &state.RootRecord : state.RecordOf(*parent);
    if (folderRecord == nullptr || folderRecord->Relative || folderRecord->IdList != folder) {
        showempty(parent);
        return true;
    }
    // A large folder takes a while: busy cursor, and Escape stops the reading.
    TLongWork work;
    const ComPtr<IShellFolder> listed = BindListedFolder(folder, state.DesktopFolder.Get());
    TObjectList list;
    if (!ReadDir(list, listed.Get(), folder, [&work] { return work.GoOn(); })) return false;
    if (list.empty()) {
        showempty(parent);
        return true;
    }
    try {
        state.MakeRoom(list.size());
        state.KeepListedFolder(*folderRecord, listed);
        // Each entry goes as its item is made, so that the entries and the items they
        // become are not all held at once.
        while (!list.empty()) {
            TObjectItem& entry = list.front();
            auto item = std::make_unique<TMenuItem>();
            item->Caption = DoubleAmpersands(entry.Caption);
            const int index = state.NewMenuRecord();
            TMenuRecord& record = *state.MenuList[static_cast<std::size_t>(index)];
            record.Expandable = entry.Expandable;
            record.Relative = true;
            record.Parent = folderRecord;
            record.IdList = std::exchange(entry.IdList, nullptr);  // goes with its record to the table
            item->Hint = std::to_string(index);
            item->ImageIndex.LookUpLater(this, index);
            const bool isFolder = entry.Folder;
            list.pop_front();
            AddEntryItem(parent, std::move(item), isFolder);
        }
    } catch (...) {
        // Making the items broke off: the lists made over so far belong to the item
        // table; the rest are still the entries'.
        FreeObjectLists(list);
        throw;
    }
    return true;
}

int Tlarkspinmainform::LookUpImage(int key) { return state_ ? state_->RecordIcon(key) : -1; }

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
    if (item == nullptr || item->Tag != 0 || !state_) return;  // filled before
    item->Tag = -1;
    TMenuRecord* record = state_->RecordOf(*item);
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
    if (item == nullptr || !state_) return;
    TMenuRecord* record = state_->RecordOf(*item);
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
