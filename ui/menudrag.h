#pragma once
// Items dragged in a tracked popup menu. The menu's message filter (menukeys.h) hands
// every input message of the menu's modal loop to Filter. A left press on an item
// followed by a move beyond the system's drag rectangle with the button still down asks
// the program for the item's drag (OnItemDrag). A release before that is left to the
// menu: a click.
//
// The menu stays up while the button is held over it: the menu itself highlights the item
// under the pointer and opens a folder's submenu after its usual delay, as it does for a
// pointer that moves with the button down. Then:
// - the pointer leaves every window of the menu: the menu closes and the program's drag
//   out of it runs, the button still down (a drop onto another program);
// - the button goes up over a folder item (not the dragged item): the release is not
//   the menu's (nothing is chosen), the menu closes and the program's drop onto that
//   folder runs; over anything else (a file item, the banner, a line, the dragged item)
//   nothing is dropped;
// - Escape or the right button cancels: the menu closes and nothing is dropped.
//
// The drag is seen here rather than through the system's own menu drag support, which
// not every system has: the same input messages reach the filter everywhere, and the
// menu keeps opening submenus under the held button, which it does not while the
// system's own drag loop runs.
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

// Where a drag that stayed in the menu ended.
struct TItemDropRequest {
    // The folder item the button went up over; null when nothing is to be dropped (a
    // release over anything else, Escape, the right button).
    TMenuItem* Target = nullptr;
    DWORD Keys = 0;  // MK_SHIFT, MK_CONTROL and MK_ALT as held at the release
    POINT At{0, 0};  // the screen point of the release
};

// What the program does with a dragged item.
struct TItemDrag {
    // The drag out of the menu, run once the menu has closed, the button still down.
    std::function<void()> Out;
    // Asked at the release or the cancel, while the menu is still up: what to run once
    // it has closed. Empty: the menu only closes.
    std::function<std::function<void()>(const TItemDropRequest& request)> Drop;
    bool Empty() const { return !Out; }
};

// The item's drag; empty (no Out) when the item can't be dragged (the press then goes
// on as a click would).
using TItemDragEvent = std::function<TItemDrag(const TItemDragRequest& request)>;

class TMenuDrag {
public:
    explicit TMenuDrag(const TMenuHandles& handles) : handles_(handles) {}
    TMenuDrag(const TMenuDrag&) = delete;
    TMenuDrag& operator=(const TMenuDrag&) = delete;

    // One input message of the menu's modal loop; onItemDrag may be null or empty (no
    // drags then). True when the message is the drag's, not the menu's (the caller
    // swallows it). afterClose is set when the menu is to close now, to what runs once
    // it has (possibly nothing).
    bool Filter(const MSG& msg, const TItemDragEvent* onItemDrag, std::function<void()>& afterClose);
    // Forgets a press and a drag (the menu is tracked anew).
    void Reset();
    // The width of the banner at the left of the top-level menu's items (0: none): a
    // release there drops nothing.
    void SetBannerWidth(int width) { bannerWidth_ = width; }

private:
    // The live menu and the position of the item at a screen point.
    bool ItemAt(POINT point, HMENU& menu, int& position) const;
    // Whether a menu window of ours is at a screen point.
    bool OverMenu(POINT point) const;
    // The drag ends with the button up at point: what to run once the menu has closed.
    std::function<void()> Release(POINT point);
    std::function<void()> Cancel();
    std::function<void()> Finish(const TItemDropRequest& request);

    const TMenuHandles& handles_;
    TDragStart start_;
    HMENU menu_ = nullptr;  // where the press was
    int position_ = -1;
    POINT from_{0, 0};
    bool dragging_ = false;  // the drag runs inside the menu
    TItemDrag drag_;
    int bannerWidth_ = 0;
};
