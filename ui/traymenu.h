#pragma once
// A plain popup menu for tray icons: text items, one of them drawn as the default item,
// tracked at a screen point on behalf of a window. Captions are wide text so that they
// show correctly whatever the system's ANSI code page.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "component.h"

class TTrayPopupMenu;

class TTrayMenuItem : public TComponent {
public:
    TTrayMenuItem(TTrayPopupMenu* parent, std::wstring caption, bool isDefault)
        : Caption(std::move(caption)), Default(isDefault), parent_(parent) {}
    // The menu that holds the item.
    TTrayPopupMenu* GetParentMenu() const { return parent_; }

    std::wstring Caption;
    bool Default;
    // Raised with the item as sender when the user chooses it.
    TNotifyEvent OnClick;

private:
    TTrayPopupMenu* parent_;
};

class TTrayPopupMenu : public TComponent {
public:
    // window receives the menu's messages while it is tracked.
    explicit TTrayPopupMenu(HWND window = nullptr) : window_(window) {}

    // Items stand in the order they are added.
    TTrayMenuItem* Add(const std::wstring& caption, bool isDefault = false);
    const std::vector<std::unique_ptr<TTrayMenuItem>>& Items() const { return items_; }
    void SetWindow(HWND window) { window_ = window; }

    // Shows the menu with its top-left corner at x, y (screen coordinates), left aligned,
    // tracking the right button too, and raises the chosen item's OnClick. The window is
    // brought to the foreground first so that a click elsewhere dismisses the menu.
    void Popup(int x, int y);

    // The component on whose behalf the menu was last shown; kept until set again.
    TComponent* PopupComponent = nullptr;

private:
    HWND window_;
    std::vector<std::unique_ptr<TTrayMenuItem>> items_;
};
