#pragma once
// One folder read into entries for the menu: display name, absolute list, folder and
// expandable flags, system image index; in the folder's own order. The listing is given
// everything it needs (the desktop, the owner window, the view flags) by its caller.
//
// Ownership: the lists in a TObjectList's entries and in a TOMenuList's records are
// raw, and each is owned by the array element that holds it, until the holder hands
// it on (the menu makes an entry's list over to the item table) or frees it with
// FreeIdList (FreeObjectLists, and the listing itself for its relative lists).
#include <shlobj.h>
#include <windows.h>

#include <string>
#include <vector>

// The attribute bits that keep a folder from being opened as a submenu: link, shared,
// read-only, hidden.
constexpr ULONG kNotExpandableMask = SFGAO_LINK | SFGAO_SHARE | SFGAO_READONLY | SFGAO_HIDDEN;
static_assert(kNotExpandableMask == 0x000F0000, "exactly the four display bits");

// A record of the item table (and, inside a listing, of its private relative lists).
struct TMenuRecord {
    LPITEMIDLIST IdList = nullptr;  // owned by the record
    bool Expandable = false;
};

struct TObjectItem {
    std::string Caption;                // UTF-8
    PIDLIST_ABSOLUTE IdList = nullptr;  // owned by the entry until the menu takes it
    bool Folder = false;
    bool Expandable = false;
    int IconIndex = 0;
};

using TObjectList = std::vector<TObjectItem>;
using TOMenuList = std::vector<TMenuRecord>;

// Ownership of both lists passes to the arrays.
void AddObjectItem(const std::string& caption, PITEMID_CHILD relative, PIDLIST_ABSOLUTE absolute,
                   int iconIndex, bool folder, bool expandable, TObjectList& objects, TOMenuList& relatives);
// Frees the lists that the entries still hold, and sets them to null.
void FreeObjectLists(TObjectList& objects) noexcept;
// The system-file filter: false for a file-system path with a system-file extension,
// unless showSystemFiles.
bool IsFileShown(PCIDLIST_ABSOLUTE list, bool showSystemFiles);
void SortObjectList(IShellFolder* folder, TOMenuList& relatives, TObjectList& objects, int lo, int hi);

// The three facts a listing takes from the shell for one item.
struct TItemFacts {
    std::string Caption;   // display name in UTF-8, as the shell's 260-unit name field holds it
    ULONG Attributes = 0;  // SFGAO_* bits, every bit asked for
    int IconIndex = 0;     // index in the system small-icon image list
};

// How a listing fetches the facts. FileInformation: one SHGetFileInfoW per item (flags
// 0x4B09). ListedFolder: GetItemFacts, many times cheaper on large folders.
enum class TFactSource { FileInformation, ListedFolder };

// Facts by the file-information call on the item's absolute list; false when the call
// fails. The icon handle the call also makes is destroyed at once.
bool GetFileInfoFacts(PCIDLIST_ABSOLUTE absolute, TItemFacts& facts);
// Facts asked of the folder itself (GetDisplayNameOf, GetAttributesOf,
// SHMapPIDLToSystemImageListIndex) for one of its relative lists; false when any can't
// be had.
bool GetFolderFacts(IShellFolder* folder, PCUITEMID_CHILD relative, TItemFacts& facts);
// The facts as the file-information call gives them, fetched from the folder wherever
// both ways agree; false when they can't be had.
bool GetItemFacts(IShellFolder* folder, PCUITEMID_CHILD relative, PCIDLIST_ABSOLUTE absolute,
                  TItemFacts& facts);
// The attribute mask that the file-information call asks a folder for.
extern const ULONG kAllAttributes;

// The path for parsing that the folder gives one of its file-system items; false when
// it gives none.
bool GetParsingPath(IShellFolder* folder, PCUITEMID_CHILD relative, std::string& path);
// The name by which the folder parses one of its items (a file-system item's file name,
// never cut with its folder's path); false when it gives none.
bool GetInFolderParsingName(IShellFolder* folder, PCUITEMID_CHILD relative, std::string& name);
// IsFileShown for one item of a listed folder, the path taken from the folder.
bool IsListedFileShown(IShellFolder* folder, PCUITEMID_CHILD relative, PCIDLIST_ABSOLUTE absolute,
                       bool showSystemFiles);

// The whole listing: the desktop folder (borrowed), the owner window for the
// enumeration and the two view flags are given. `folder` is the absolute list of the
// folder to read, or null (or the empty list) for the desktop itself; it is borrowed.
// A file-system folder whose path is too long for the shell's enumeration is read from
// the file system (longfolder.h), its items' facts asked of the folder as for any other.
// Raises nothing: a failure ends the listing quietly with the entries gathered so far.
void ReadFolderInto(TObjectList& list, PCIDLIST_ABSOLUTE folder, IShellFolder* desktop, HWND owner,
                    bool showHiddenItems, bool showSystemFiles,
                    TFactSource source = TFactSource::ListedFolder);
