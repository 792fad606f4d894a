#pragma once
// Items dragged out of a tracked popup menu. The menu's message filter (menukeys.h)
// hands every input message of the menu's modal loop to Filter. A left press on an item
// followed by a move beyond the system's drag rectangle with the button still down asks
// the program for the item's drag (OnItemDrag); what it gives runs once the menu has
// closed, the button still down. A release before that is left to the menu: a click.
//
// The drag is seen here rather than through the system's own menu drag support, which
// not every system has: the same input messages reach the filter everywhere.
#include <windows.h>

#include <functional>

#include "dragstart.h"
#include "menuhandles.h"
#include "menuitem.h"

// The user started dragging an item of the menu.
struct TItemDragRequest {
    TMenuItem* Item = nullptr;
    POINT From{0, 0};  // the screen point of the press
};

// The drag to run once the menu has closed; empty when the item can't be dragged (the
// press then goes on as a click would).
using TItemDragEvent = std::function<std::function<void()>(const TItemDragRequest& request)>;

class TMenuDrag {
public:
    explicit TMenuDrag(const TMenuHandles& handles) : handles_(handles) {}
    TMenuDrag(const TMenuDrag&) = delete;
    TMenuDrag& operator=(const TMenuDrag&) = delete;

    // One input message of the menu's modal loop; onItemDrag may be null or empty (no
    // drags then). The drag to run when this message starts one (the caller swallows
    // the message and closes the menu); empty otherwise.
    std::function<void()> Filter(const MSG& msg, const TItemDragEvent* onItemDrag);
    // Forgets a press (the menu is tracked anew).
    void Reset() { start_.Release(); }

private:
    // The live menu and the position of the item at a screen point.
    bool ItemAt(POINT point, HMENU& menu, int& position) const;

    const TMenuHandles& handles_;
    TDragStart start_;
    HMENU menu_ = nullptr;  // where the press was
    int position_ = -1;
    POINT from_{0, 0};
};
