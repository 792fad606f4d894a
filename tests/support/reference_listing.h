#pragma once
// A second opinion on a folder's listing, for tests: the listing done the plain way, with
// one file-information call per item (SHGetFileInfoW on the item's absolute list, flags
// 0x4B09) for its display name, attributes and icon, the system-file filter on the path
// that SHGetPathFromIDListW gives, and the folder's first-column comparison (the sign of
// its low 16 bits) in a Hoare quicksort. The program lists folders otherwise (asking the
// listed folder itself, icons when first drawn); where both agree, the program is right.
// Only for folders whose paths the shell's enumeration reads whole.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "handles.h"

// What the file-information call gives for one item.
struct TReferenceFacts {
    std::string Caption;   // UTF-8, the name field up to its NUL
    ULONG Attributes = 0;  // every SFGAO_* bit, as the call asks the item's folder
    int IconIndex = 0;     // in the system small-icon image list
};

// The facts of an absolute list; false when the call fails. The icon handle the call
// makes too is destroyed.
bool ReferenceFacts(PCIDLIST_ABSOLUTE item, TReferenceFacts& facts);

// The system-file filter: false for an item whose path ends in ".dll", ".sys", ".vxd",
// ".386" or ".drv" (in any case), unless showSystemFiles; true for an item without a path.
bool ReferenceFileShown(PCIDLIST_ABSOLUTE item, bool showSystemFiles);

// One listed entry.
struct TReferenceEntry {
    std::string Caption;
    UniqueAbsoluteList IdList;  // the folder's list joined with the item's
    bool Folder = false;        // the folder's SFGAO_FOLDER for the item, asked alone
    bool Expandable = false;    // none of the bits 0x000F0000 in the call's attributes
    int IconIndex = 0;
};

// The entries of a folder (its absolute list; null for the desktop), bound from desktop,
// enumerated with hidden items when showHiddenItems, system-type files left out unless
// showSystemFiles, in the folder's own order. Items whose facts can't be had are left out.
std::vector<TReferenceEntry> ReferenceListing(PCIDLIST_ABSOLUTE folder, IShellFolder* desktop,
                                              bool showHiddenItems, bool showSystemFiles);
