// An item of the folder menu dragged out of it: the drag runs once the menu has
// closed, as a command chosen from an item's context menu does, so that the program
// ends when the drop is over (or cancelled) and a target still using the data is
// served first.
#include <windows.h>

#include <functional>

#include "mainform.h"

std::function<void()> Tlarkspinmainform::DragItem(const TItemDragRequest& request) {
    if (!state_ || request.Item == nullptr) return nullptr;
    TMenuRecord* record = state_->RecordOf(*request.Item);
    if (record == nullptr || record->IdList == nullptr) return nullptr;
    // The item's whole list; folders are dragged as themselves, not opened.
    const PCIDLIST_ABSOLUTE list = AbsoluteIdList(*record);
    if (list == nullptr || !state_->ItemDrag.Prepare(list, Handle())) return nullptr;
    return [this] {
        RunItemCommand([this] {
            if (state_) state_->ItemDrag.Run();
        });
    };
}
