// An item of the folder menu dragged out of it or onto one of its folders: the drag or
// the drop runs once the menu has closed, as a command chosen from an item's context
// menu does, so that the program ends when it is over (or cancelled) and a target still
// using the data is served first.
#include <windows.h>
// The shell's headers need <windows.h> first.
#include <shlobj.h>

#include <functional>
#include <memory>

#include "mainform.h"

namespace {

struct TIdListFree {
    void operator()(ITEMIDLIST_ABSOLUTE* list) const { ILFree(list); }
};

}  // namespace

TItemDrag Tlarkspinmainform::DragItem(const TItemDragRequest& request) {
    TItemDrag drag;
    if (!state_ || request.Item == nullptr) return drag;
    TMenuRecord* record = state_->RecordOf(*request.Item);
    if (record == nullptr || record->IdList == nullptr) return drag;
    // The item's whole list; folders are dragged as themselves, not opened.
    const PCIDLIST_ABSOLUTE list = AbsoluteIdList(*record);
    if (list == nullptr || !state_->ItemDrag.Prepare(list, Handle())) return drag;
    drag.Out = [this] {
        RunItemCommand([this] {
            if (state_) state_->ItemDrag.Run();
        });
    };
    drag.Drop = [this](const TItemDropRequest& drop) -> std::function<void()> {
        // The folder's list is taken now, while its item is listed; the drop runs once
        // the menu has closed. Without a folder nothing is dropped and the program ends
        // as after a cancelled drag.
        std::shared_ptr<ITEMIDLIST_ABSOLUTE> folder;
        TMenuRecord* target = state_ && drop.Target != nullptr ? state_->RecordOf(*drop.Target) : nullptr;
        if (target != nullptr && target->IdList != nullptr) {
            if (const PCIDLIST_ABSOLUTE targetList = AbsoluteIdList(*target))
                folder.reset(ILCloneFull(targetList), TIdListFree());
        }
        return [this, folder, keys = drop.Keys, at = drop.At] {
            RunItemCommand([this, &folder, keys, at] {
                if (state_ && folder) state_->ItemDrag.DropOn(folder.get(), keys, at);
            });
        };
    };
    return drag;
}
