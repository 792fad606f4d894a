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
// The same filter with the flag given.
bool IsFileShown(LPCITEMIDLIST list, bool showSystemFiles);
void SortObjectList(IShellFolder* folder, TOMenuList& relatives, TObjectList& objects, int lo, int hi);

// The three facts a listing takes from the shell for one item.
struct TItemFacts {
    std::string Caption;  // display name, as the shell's 260-character name field holds it
    ULONG Attributes = 0; // SFGAO_* bits, every bit asked for
    int IconIndex = 0;    // index in the system small-icon image list
};

// How a listing fetches the facts. FileInformation: one SHGetFileInfoA per item (flags
// 0x4B09). ListedFolder: GetItemFacts, many times cheaper on large folders.
enum class TFactSource { FileInformation, ListedFolder };

// Facts by the file-information call on the item's absolute list; false when the call
// fails. The icon handle the call also makes is destroyed at once.
bool GetFileInfoFacts(LPCITEMIDLIST absolute, TItemFacts& facts);
// Facts asked of the folder itself (GetDisplayNameOf, GetAttributesOf,
// SHMapPIDLToSystemImageListIndex) for one of its relative lists; false when any can't
// be had.
bool GetFolderFacts(IShellFolder* folder, LPCITEMIDLIST relative, TItemFacts& facts);
// The facts as the file-information call gives them, fetched from the folder wherever
// both ways agree; false when they can't be had.
bool GetItemFacts(IShellFolder* folder, LPCITEMIDLIST relative, LPCITEMIDLIST absolute, TItemFacts& facts);
// The attribute mask that the file-information call asks a folder for.
extern const ULONG AllAttributes;

// The path for parsing that the folder gives one of its file-system items; false when
// it gives none.
bool GetParsingPath(IShellFolder* folder, LPCITEMIDLIST relative, std::string& path);
// IsFileShown for one item of a listed folder, the path taken from the folder.
bool IsListedFileShown(IShellFolder* folder, LPCITEMIDLIST relative, LPCITEMIDLIST absolute, bool showSystemFiles);

// The whole listing, with its surroundings given rather than read from the main form:
// the desktop folder, the owner window for the enumeration and the two view flags.
// `folder` is the absolute list of the folder to read, or null for the desktop itself;
// it is borrowed. Raises nothing; see ReadDir.
void ReadFolderInto(TObjectList& list, LPCITEMIDLIST folder, IShellFolder* desktop, HWND owner,
                    bool showHiddenItems, bool showSystemFiles, TFactSource source = TFactSource::ListedFolder);
