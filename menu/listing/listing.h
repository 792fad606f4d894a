#pragma once
// One folder read into entries for the menu: display name, absolute list, folder and
// expandable flags, system image index; in the folder's own order. The listing is given
// everything it needs (the desktop, the owner window, the view flags) by its caller.
//
// Ownership: the lists in a TObjectList's entries and in a TOMenuList's records are
// raw, and each is owned by the array element that holds it, until the holder hands
// it on (the menu makes an entry's list over to the item table) or frees it with
// FreeIdList (FreeObjectLists, and the listing itself for its relative lists).
#include <windows.h>
#include <shlobj.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "handles.h"
#include "resolver.h"  // kNotExpandableMask: the bits that keep a folder from being a submenu

// A record of the item table (and, inside a listing, of its private relative lists).
struct TMenuRecord {
    LPITEMIDLIST IdList = nullptr;  // owned by the record
    bool Expandable = false;
    // True while IdList is the entry's list relative to Parent's list (one item below
    // the folder that Parent names) rather than its absolute list: the menu keeps an
    // entry's relative list until its whole list is needed (AbsoluteIdList in the menu).
    bool Relative = false;
    // The record of the folder the entry was listed in; null for records made otherwise.
    TMenuRecord* Parent = nullptr;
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
// Facts asked of the folder itself (GetDisplayNameOf with the in-folder name,
// GetAttributesOf, SHMapPIDLToSystemImageListIndex) for one of its relative lists; false
// when any can't be had.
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

// Captions of a folder's plain files, taken from their file names where that gives
// exactly the display name that the folder gives, and asked of the folder otherwise.
//
// In a file-system folder a file's display name is its file name, with or without the
// extension by the rules of its file type (the user's setting for known types, and the
// type's own "always show" or "never show"), unless a desktop.ini in the folder gives
// files names of their own. The display name costs the folder a search of the
// registry (some 200 microseconds per item under Wine), the in-folder parsing name (the
// file name) almost nothing. So the first file of each extension is asked for its
// display name, and its relation to the file name (the same, or the file name without
// its extension) is kept for that extension; later files with that extension take
// their captions from their file names by the same relation. An extension whose first
// display name is neither form is asked for every file. Folders, shortcuts, items
// outside the file system, items without an extension before which a name stands, and
// every item of a folder without a file-system path (the desktop among them, which
// merges two folders) or with a desktop.ini, are always asked.
class TCaptionRules {
public:
    // folder: the absolute list of the listed folder, null for the desktop.
    explicit TCaptionRules(PCIDLIST_ABSOLUTE folder);
    // The caption of one of the listed folder's items whose attributes (every bit, as
    // the listing asks for them) are given; false when it can't be had.
    bool Caption(IShellFolder* listed, PCUITEMID_CHILD relative, ULONG attributes, std::string& caption);
    // Whether the folder's file names may stand for its captions at all.
    bool Usable() const { return usable_; }
    // How many display names were asked of the folder (for tests and benchmarks).
    int Asked() const { return asked_; }

private:
    enum class TRule { SameAsFileName, FileNameWithoutExtension, AskEachTime };
    bool usable_ = false;
    int asked_ = 0;
    std::map<std::wstring, TRule> rules_;  // by the extension as written, "." included
};

// The caption of one item asked of its folder (the in-folder display name), as the
// file-information call gives it; false when the folder gives none.
bool GetDisplayCaption(IShellFolder* folder, PCUITEMID_CHILD relative, std::string& caption);

// The whole listing: the desktop folder (borrowed), the owner window for the
// enumeration and the two view flags are given. `folder` is the absolute list of the
// folder to read, or null (or the empty list) for the desktop itself; it is borrowed.
// A file-system folder whose path is too long for the shell's enumeration is read from
// the file system (longfolder.h), its items' facts asked of the folder as for any other.
// Raises nothing: a failure ends the listing quietly with the entries gathered so far.
void ReadFolderInto(TObjectList& list, PCIDLIST_ABSOLUTE folder, IShellFolder* desktop, HWND owner,
                    bool showHiddenItems, bool showSystemFiles,
                    TFactSource source = TFactSource::ListedFolder);

// One entry of the menu's listing: what a TObjectItem holds, but with the entry's list
// relative to the listed folder (the absolute list is made when the entry is opened)
// and without an icon index (looked up with LookUpIcon when the entry is first drawn).
struct TFolderEntry {
    std::string Caption;
    PITEMID_CHILD IdList = nullptr;  // owned by the entry until the menu takes it
    bool Folder = false;
    bool Expandable = false;
};
// A deque: it grows without moving what it holds, and can be given up from the front.
using TFolderEntries = std::deque<TFolderEntry>;

// Frees the lists that the entries still hold, and sets them to null.
void FreeFolderEntryLists(TFolderEntries& entries) noexcept;

// The listed folder for a folder's absolute list (null, or the empty list: the desktop
// itself); empty when it can't be bound. The desktop is borrowed.
ComPtr<IShellFolder> BindListedFolder(PCIDLIST_ABSOLUTE folder, IShellFolder* desktop);

// The menu's listing of a bound folder: the entries of ReadFolderInto (the listed
// folder's way), in the same order, by the same rules, each with its relative list and
// no icon. `folder` is the listed folder's absolute list (null for the desktop); an
// item's absolute list is made from it only for a moment, where a path can't be had
// otherwise; a folder too deep for the shell's enumeration is read from the file system
// as there. Two differences: an item is not left out because its icon can't be had (it
// is shown without one), and a shortcut's caption and attributes are the folder's
// (which the file-information call gives them too). keepGoing, when given, is asked
// every so often; once it says false the listing stops, frees what it gathered and
// returns false. Raises nothing: another failure ends the listing quietly with the
// entries gathered so far.
bool ListFolder(TFolderEntries& list, IShellFolder* listed, PCIDLIST_ABSOLUTE folder, HWND owner,
                bool showHiddenItems, bool showSystemFiles, const std::function<bool()>& keepGoing = {});

// The icon index of one of the listed folder's items, as the listing's facts give it:
// the folder's own mapping, and for a shortcut the file-information call's (made on the
// item's absolute list, from `folder`, the listed folder's absolute list, null for the
// desktop). -1 when it can't be had.
int LookUpIcon(IShellFolder* listed, PCIDLIST_ABSOLUTE folder, PCUITEMID_CHILD relative);
