#pragma once
// Folders whose file-system path is longer than the shell's classic buffers. The shell
// binds such a folder from its identifier list and names its items from their lists, but
// it works out the folder's path into a buffer of 260 characters: the path comes back
// cut to 259, its enumeration reads the cut path (finding nothing, or the items of
// another folder), and parsing a path that long fails. Such a folder is read here from
// the file system instead, and each entry's item is made as the shell makes the item of
// a path it is told about, from the entry's find data.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "handles.h"

// The file-system path of a folder at any length: the path the shell gives for the
// deepest part of the list that it can name whole, then the names of the items below
// it. False when the list has no such path (a virtual folder, or one below a virtual
// item). Costs one path query for a folder whose path is short.
bool GetLongFolderPath(PCIDLIST_ABSOLUTE folder, std::wstring& path);

// The name by which a folder parses one of its items: for a file-system item its file
// name, extension included, taken from the item itself and never cut. False when the
// folder gives none.
bool GetInFolderName(IShellFolder* folder, PCUITEMID_CHILD item, std::wstring& name);

// The entries of one folder found in the file system, in the order found, as the
// relative lists that the shell's enumeration would deliver: "." and ".." never, hidden
// entries only when hidden items are included. An entry whose list can't be made is
// left out.
class TLongFolderItems {
public:
    // desktop and listed (the folder bound from its list) are borrowed for the object's
    // life; path is the folder's path, as GetLongFolderPath gives it.
    TLongFolderItems(IShellFolder* desktop, IShellFolder* listed, const std::wstring& path,
                     bool includeHidden);
    TLongFolderItems(const TLongFolderItems&) = delete;
    TLongFolderItems& operator=(const TLongFolderItems&) = delete;

    // The next entry's list, relative to the folder, into relative; false at the end.
    bool Next(UniqueChildList& relative);

private:
    UniqueChildList MakeChildList(const WIN32_FIND_DATAW& entry) const;

    IShellFolder* desktop_;
    IShellFolder* listed_;
    std::wstring root_;  // the drive or share that the folder lies on, ending in "\"
    bool includeHidden_;
    UniqueFind search_;
    WIN32_FIND_DATAW entry_{};  // found, not yet delivered, while search_ lives
};
