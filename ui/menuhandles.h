#pragma once
// The menu handles of a popup menu that are alive while it is made or shown, each with
// the item whose children it shows: the menu (menus.h) keeps them as it makes and
// empties its menus, its keyboard (menukeys.h) finds its way by them.
#include <windows.h>

#include <map>

#include "menuitem.h"

class TMenuHandles {
public:
    // menu shows the children of owner (the root item for the top level).
    void Add(HMENU menu, TMenuItem* owner) { items_[menu] = owner; }
    void Remove(HMENU menu) { items_.erase(menu); }
    void Clear() { items_.clear(); }

    // The item whose children menu shows; null for a handle that is none of these.
    TMenuItem* ItemShownBy(HMENU menu) const;
    // The live menu handle that shows item's children; null when none does.
    HMENU MenuShowing(const TMenuItem* item) const;
    // The item at position of a live menu: the owner's child there, when the menu entry
    // at that position is still that child's; null otherwise.
    TMenuItem* ItemAt(HMENU menu, int position) const;
    // The item whose menu entry has the command identifier id; null when none has.
    TMenuItem* ItemWithCommand(UINT id) const;

private:
    std::map<HMENU, TMenuItem*> items_;
};
