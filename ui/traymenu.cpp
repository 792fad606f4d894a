#include "traymenu.h"

#include <memory>
#include <type_traits>

namespace {

struct MenuDestroyer {
    void operator()(HMENU menu) const noexcept { DestroyMenu(menu); }
};
using UniqueMenu = std::unique_ptr<std::remove_pointer<HMENU>::type, MenuDestroyer>;

}  // namespace

TTrayMenuItem* TTrayPopupMenu::Add(const std::wstring& caption, bool isDefault) {
    items_.push_back(std::make_unique<TTrayMenuItem>(this, caption, isDefault));
    return items_.back().get();
}

void TTrayPopupMenu::Popup(int x, int y) {
    UniqueMenu menu(CreatePopupMenu());
    if (!menu) return;
    UINT defaultId = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const UINT id = static_cast<UINT>(i + 1);  // 0 is "nothing chosen"
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
        info.fType = MFT_STRING;
        info.wID = id;
        info.dwTypeData = const_cast<LPWSTR>(items_[i]->Caption.c_str());
        InsertMenuItemW(menu.get(), static_cast<UINT>(i), TRUE, &info);
        if (items_[i]->Default) defaultId = id;
    }
    if (defaultId != 0) SetMenuDefaultItem(menu.get(), defaultId, FALSE);

    // Our window must be in the foreground before the menu is tracked, or a click
    // elsewhere would not dismiss it; the posted WM_NULL makes a second popup work.
    SetForegroundWindow(window_);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, window_, nullptr));
    PostMessageA(window_, WM_NULL, 0, 0);
    menu.reset();

    if (chosen == 0 || chosen > items_.size()) return;
    TTrayMenuItem* item = items_[chosen - 1].get();
    if (item->OnClick) item->OnClick(item);
}
