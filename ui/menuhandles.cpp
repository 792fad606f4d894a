#include "menuhandles.h"

TMenuItem* TMenuHandles::ItemShownBy(HMENU menu) const {
    const auto found = items_.find(menu);
    return found == items_.end() ? nullptr : found->second;
}

HMENU TMenuHandles::MenuShowing(const TMenuItem* item) const {
    HMENU showing = nullptr;
    for (const auto& shown : items_) {
        if (shown.second == item) showing = shown.first;
    }
    return showing;
}

TMenuItem* TMenuHandles::ItemAt(HMENU menu, int position) const {
    const TMenuItem* owner = ItemShownBy(menu);
    if (owner == nullptr || position < 0 || position >= owner->Count()) return nullptr;
    TMenuItem* item = owner->Items(position);
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_DATA;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &mii)) return nullptr;
    return reinterpret_cast<TMenuItem*>(mii.dwItemData) == item ? item : nullptr;
}

TMenuItem* TMenuHandles::ItemWithCommand(UINT id) const {
    // Only a chosen item's identifier comes back (menus report choices by position
    // where they can): looked up in the live menus rather than kept per item, which a
    // menu of thousands of items would pay for in memory.
    for (const auto& shown : items_) {
        const int count = GetMenuItemCount(shown.first);
        for (int position = 0; position < count; ++position) {
            if (GetMenuItemID(shown.first, position) == id) return ItemAt(shown.first, position);
        }
    }
    return nullptr;
}
