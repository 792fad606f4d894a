#pragma once
// What larkspin holds while its main form lives, in one object that the form makes in
// FormCreate and ends in FormDestroy: the desktop folder and the shell's view flags, the
// item table with its root record, the records it owns and the folders their entries
// were listed in, the side banner, and an item's context menu with the watch on the
// windows of a command chosen from it.
//
// The main unit's globals that live as long as the form are fields here, under their
// own names: DesktopFolder, ShowHiddenItems, ShowSystemFiles, RootRecord, MenuList, and
// the banner's BannerFile, BannerColor, BannerShown and BannerBitmap in Banner.
// MenuPoint, read before the form exists, and the form larkspinmainform stay globals of
// the main unit (mainform.h).
#include <windows.h>
#include <shlobj.h>

#include <cstddef>
#include <deque>
#include <map>
#include <vector>

#include "banner.h"
#include "commandwatch.h"
#include "handles.h"
#include "itemdrag.h"
#include "menus.h"
#include "shellmenu.h"

// A record of the item table: one menu entry's item.
struct TMenuRecord {
    LPITEMIDLIST IdList = nullptr;  // owned by the record
    bool Expandable = false;
    // True while IdList is the entry's list relative to Parent's list (one item below
    // the folder that Parent names) rather than its absolute list: an entry keeps its
    // relative list until its whole list is needed (AbsoluteIdList).
    bool Relative = false;
    // The record of the folder the entry was listed in; null for the root record.
    TMenuRecord* Parent = nullptr;
};

// The item table: every menu entry's record, by the index its item carries in its Hint.
using TMenuList = std::vector<TMenuRecord*>;

// The absolute list of a record: its own list when that is absolute; otherwise made now
// from its parent's list and its own, and kept in place of its own (the relative list
// is freed). Null when the record has no list or no memory could be had.
PCIDLIST_ABSOLUTE AbsoluteIdList(TMenuRecord& record);

class TLarkspinState {
public:
    TLarkspinState() = default;
    // Frees what FreeMenuList has not freed yet.
    ~TLarkspinState();
    TLarkspinState(const TLarkspinState&) = delete;
    TLarkspinState& operator=(const TLarkspinState&) = delete;

    // The desktop folder, root of every absolute list.
    ComPtr<IShellFolder> DesktopFolder;
    // The shell's view settings as FormShow read them: listings include hidden items,
    // and keep system-type files.
    bool ShowHiddenItems = false;
    bool ShowSystemFiles = false;

    // The item table. Entry 0 is RootRecord, whose list is the folder the top level
    // shows; every other entry is a record that the table owns, made for one menu item.
    // Every record's list is freed by FreeMenuList.
    TMenuList MenuList;
    TMenuRecord RootRecord;

    // Appends record to the item table and returns its index; the caller keeps the
    // record (the root record).
    int AddMenuRecord(TMenuRecord* record);
    // A new, empty record that the table owns, appended to it; its index. It gets its
    // list once it is in the table, so that no list is lost when appending fails.
    int NewMenuRecord();
    // Room for count more records in the table (growing geometrically).
    void MakeRoom(std::size_t count);
    // The record whose index an item carries in its Hint; null when the Hint names none.
    TMenuRecord* RecordOf(const TMenuItem& item) const;
    // Keeps the folder that the entries of folderRecord were listed in, bound: their
    // icons are asked of it when they are first drawn.
    void KeepListedFolder(const TMenuRecord& folderRecord, const ComPtr<IShellFolder>& listed);
    // The icon of the entry whose record has this index, asked of the folder it was
    // listed in; -1 when it has none.
    int RecordIcon(int index) const;
    // Frees every list of the item table, the root's included, in index order, and every
    // record but the root record; the listed folders go first, with the menu they served.
    void FreeMenuList();

    // The side banner: its settings, its picture, its painting.
    TBanner Banner;

    // The shell's context menu of an item, and when the program ends after a command
    // chosen from it.
    TShellItemMenu ItemMenu;
    TCommandWatch CommandWatch;
    bool CommandRun = false;  // a context command ran: the menu is not shown again
    UINT_PTR WatchTimer = 0;  // the look at the command's windows while it runs; 0 for none

    // An item dragged out of the menu, with its data while a target may still use it.
    TShellItemDrag ItemDrag;

    bool TopLevelMade = false;  // the top level is made once per run

private:
    // The records above entry 0. A deque: a record stays where it is while the table
    // grows, and thousands of records take a few blocks rather than one allocation each.
    std::deque<TMenuRecord> ownedRecords_;
    // By the record of the folder whose entries the menu shows.
    std::map<const TMenuRecord*, ComPtr<IShellFolder>> listedFolders_;
};
