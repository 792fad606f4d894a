// The listing benchmarks' way of reading a folder: as the menu reads it when the folder
// opens, with the program's own listing. Header only: each benchmark is one source file.
#pragma once
#include <windows.h>
// The shell's headers need <windows.h> first.
#include <shlobj.h>

#include "handles.h"
#include "listing.h"

// Lists the folder (its absolute list) as the menu does, with the shell's default view
// settings (no hidden items, no system files): BindListedFolder and ListFolder; with
// icons, then also every entry's icon as it is looked up when the entry is first drawn
// (LookUpIcon), as if every entry were shown. Returns the number of entries.
inline int ListAsTheMenu(IShellFolder* desktop, PCIDLIST_ABSOLUTE folder, bool withIcons) {
    const ComPtr<IShellFolder> listed = BindListedFolder(folder, desktop);
    TObjectList list;
    ListFolder(list, listed.Get(), folder, nullptr, false, false);
    if (withIcons) {
        for (const TObjectItem& entry : list) LookUpIcon(listed.Get(), folder, entry.IdList);
    }
    const int count = static_cast<int>(list.size());
    FreeObjectLists(list);
    return count;
}
