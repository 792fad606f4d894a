#pragma once
// One folder read into entries for the menu: display name, absolute list, folder and
// expandable flags, system image index; in the folder's own order.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

// A record of the item table (and, inside a listing, of its private relative lists).
struct TMenuRecord {
    LPITEMIDLIST IdList = nullptr;  // owned by the record
    bool Expandable = false;
};

struct TObjectItem {
    std::string Caption;
    LPITEMIDLIST IdList = nullptr;  // absolute; owned by the entry until the menu takes it
    bool Folder = false;
    bool Expandable = false;
    int IconIndex = 0;
};

using TObjectList = std::vector<TObjectItem>;
using TOMenuList = std::vector<TMenuRecord>;

// Ownership of both lists passes to the arrays.
void AddObjectItem(const std::string& caption, LPITEMIDLIST relative, LPITEMIDLIST absolute, int iconIndex,
                   bool folder, bool expandable, TObjectList& objects, TOMenuList& relatives);
// The system-file filter (reads ShowSystemFiles).
bool IsFileShown(LPCITEMIDLIST list);
void SortObjectList(IShellFolder* folder, TOMenuList& relatives, TObjectList& objects, int lo, int hi);
