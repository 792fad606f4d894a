#pragma once
// One folder read into entries for the menu: for every item its display name, its list
// relative to the folder, and whether it is a folder and may be opened as a submenu; the
// user's view settings applied, in the folder's own order. An entry's icon is looked up
// when its item is first drawn (LookUpIcon). The listing is given everything it needs
// (the listed folder, the owner window, the view flags) by its caller.
//
// Ownership: the list in a TObjectList's entry is raw and owned by the entry until the
// holder hands it on (the menu makes it over to the item table) or frees it with
// FreeIdList (FreeObjectLists).
#include <windows.h>
#include <shlobj.h>

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "handles.h"
#include "resolver.h"  // kNotExpandableMask: the bits that keep a folder from being a submenu

// The attribute mask that the file-information call asks a folder for: every bit. The
// listing asks the listed folder with it and so gets the word that call would give.
extern const ULONG kAllAttributes;

// One listed entry.
struct TObjectItem {
    std::string Caption;             // UTF-8, as the file-information call would give it
    PITEMID_CHILD IdList = nullptr;  // relative to the listed folder; owned by the entry
    bool Folder = false;             // the folder reports SFGAO_FOLDER: a submenu
    bool Expandable = false;         // none of kNotExpandableMask: the submenu may be filled
};
// The entries of a listing. A deque: it grows without moving what it holds, and can be
// given up from the front.
using TObjectList = std::deque<TObjectItem>;

// Frees the lists that the entries still hold, and sets them to null.
void FreeObjectLists(TObjectList& list) noexcept;

// The listed folder for a folder's absolute list (null, or the empty list: the desktop
// itself); empty when it can't be bound. The desktop is borrowed.
ComPtr<IShellFolder> BindListedFolder(PCIDLIST_ABSOLUTE folder, IShellFolder* desktop);

// The listing of a bound folder: `listed`, whose absolute list is `folder` (null for the
// desktop; borrowed, and made into an item's absolute list only for a moment where a
// path can't be had otherwise). The list is emptied first. Every item the enumeration
// delivers (asked with owner as its window, hidden items only when showHiddenItems)
// whose attributes and caption can be had is an entry, unless the system-file filter
// (IsFileShown) drops it; an item whose icon can't be had is shown without one. The
// entries are sorted by the folder's comparison of their lists, first column, the sign
// taken from the status's low 16 bits. A file-system folder whose path is too long for
// the shell's enumeration is read from the file system (longfolder.h). keepGoing, when
// given, is asked every so often; once it says false the listing stops, frees what it
// gathered and returns false. Raises nothing: another failure ends the listing quietly
// with the entries gathered so far.
bool ListFolder(TObjectList& list, IShellFolder* listed, PCIDLIST_ABSOLUTE folder, HWND owner,
                bool showHiddenItems, bool showSystemFiles, const std::function<bool()>& keepGoing = {});

// The system-file filter for a file-system item of a listed folder that is not a folder:
// false when its path ends in a system-file extension (HasSystemFileExtension), unless
// showSystemFiles. The path is the one the folder gives for parsing, or, where it gives
// none, the one of the item's absolute list made from `folder`; an item without either
// is shown. A path that may have been cut to the classic limit takes its extension from
// the item's own name.
bool IsFileShown(IShellFolder* listed, PCIDLIST_ABSOLUTE folder, PCUITEMID_CHILD relative,
                 bool showSystemFiles);

// The icon index of one of the listed folder's items, as the file-information call
// gives it: the folder's own mapping, and for a shortcut the file-information call's
// (made on the item's absolute list, from `folder`, the listed folder's absolute list,
// null for the desktop) unless the shortcut may not be loaded: then its file type's.
// -1 when it can't be had.
int LookUpIcon(IShellFolder* listed, PCIDLIST_ABSOLUTE folder, PCUITEMID_CHILD relative);

// The path for parsing that the folder gives one of its file-system items; false when
// it gives none.
bool GetParsingPath(IShellFolder* folder, PCUITEMID_CHILD relative, std::string& path);
// The name by which the folder parses one of its items (a file-system item's file name,
// never cut with its folder's path); false when it gives none.
bool GetInFolderParsingName(IShellFolder* folder, PCUITEMID_CHILD relative, std::string& name);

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
