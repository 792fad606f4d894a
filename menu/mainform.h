#pragma once
// larkspin's main form: a small window beyond the screen's right edge that owns the
// popup menu lkMainMenu and gives the program an active window while the menu is up.
#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "banner.h"
#include "commandwatch.h"
#include "form.h"
#include "listing.h"
#include "menus.h"
#include "shellmenu.h"

// The item table: every menu entry's record, by the index its item carries in its
// Hint. Entry 0 is the root record. Records above 0 are made and owned by the menu
// tree; every record's list is freed by FreeMenuList.
using TMenuList = std::vector<TMenuRecord*>;
extern TMenuList MenuList;
// Entry 0: the root, with static lifetime; its list is the folder the top level shows.
extern TMenuRecord RootRecord;

class Tlarkspinmainform : public TForm {
public:
    Tlarkspinmainform();

    TPopupMenu lkMainMenu;

    void AppDeactivate(TComponent* Sender);
    void FormCreate(TComponent* Sender);
    void FormShow(TComponent* Sender);
    void FormActivate(TComponent* Sender);
    void ShowMainMenu(TComponent* Sender);
    void ShowSubMenu(TComponent* Sender);
    void ExecuteItem(TComponent* Sender);
    // Makes the children of parent from the folder's listing; folder null: the desktop.
    // The folder's list is borrowed. The entries' records keep their lists relative to
    // the list of the folder's record, and their icons are looked up when first drawn.
    // False when the user stopped the reading with Escape: nothing was added.
    bool ShowMenu(TMenuItem* parent, PCIDLIST_ABSOLUTE folder);
    // Reads one folder (null: the desktop) into list, in the folder's own order, with
    // the desktop folder and view flags of the main unit.
    void ReadDir(TObjectList& list, PCIDLIST_ABSOLUTE folder);
    // A new absolute list for a folder path that is neither a link, shared, read-only
    // nor hidden; null otherwise. Owned by the caller.
    LPITEMIDLIST GetPath(IShellFolder* folder, const std::string& path);
    void FormDestroy(TComponent* Sender);
    void showempty(TMenuItem* item);
    void DrawMargin(const RECT& Rect, HDC Canvas, TColor Color);
    void lkMainMenuDrawMargin(TComponent* Sender, const RECT& Rect);

    // The shell's context menu of the item the user asked for while the menu is up
    // (lkMainMenu's OnItemContextMenu): the item table's list of the item. Items
    // without a record (the empty marker) have none.
    TContextMenuAnswer ShowItemContextMenu(const TContextMenuRequest& request);
    // Runs a chosen context command once the menu has closed; the program then ends as
    // TCommandWatch says.
    void RunItemCommand(const std::function<void()>& invoke);
    // Whether windows of a command are open: visible top-level windows of this process
    // other than the program's own, or shell threads holding the process.
    bool CommandWindowsOpen() const;
    // The periodic look while the program waits for a command's windows to close.
    void CheckCommandWindows();

    // The command line as the program got it: element 0 the program's own full path,
    // element 1 (when there is one) the folder designator. Tests may replace it.
    std::vector<std::string> Params;

private:
    // ShowMenu for a folder list that is no record's: entries with absolute lists and
    // icons from the listing (ReadDir).
    void ShowListedMenu(TMenuItem* parent, PCIDLIST_ABSOLUTE folder);
    // Adds an entry's item under parent: a folder's with its placeholder.
    void AddEntryItem(TMenuItem* parent, std::unique_ptr<TMenuItem> item, bool folder);
    void WatchCommandWindows();

    bool topLevelMade_ = false;  // the top level is made once per run
    TShellItemMenu itemMenu_;
    TCommandWatch commandWatch_;
    bool commandRun_ = false;  // a context command ran: the menu is not shown again
    UINT_PTR watchTimer_ = 0;  // the look at the command's windows; killed in FormDestroy
};

extern Tlarkspinmainform* larkspinmainform;

bool ShellHasDllGetVersion();
// The system's small-icon image list (shared; never to be destroyed), or null.
HIMAGELIST GetSystemImageList();
// The system's image list (shared too) to draw icons of iconSize pixels from: the small
// one when it has that size, else of its lists of other sizes the one PickIconListSize
// chooses.
HIMAGELIST GetSystemImageList(int iconSize);
// The absolute list of a record: its own list when that is absolute; otherwise made now
// from its parent's list and its own, and kept in place of its own (the relative list
// is freed). Null when the record has no list or no memory could be had.
PCIDLIST_ABSOLUTE AbsoluteIdList(TMenuRecord& record);
// Appends record to the item table and returns its index; the caller keeps the record
// (the root record, which is static).
int AddMenuRecord(TMenuRecord* record);
// Frees every list of the item table and every record but the root record.
void FreeMenuList();
// The end of the main unit: the item table's storage and the desktop folder go.
void FinalizeMain();

// The program's main block. readCursor reads the pointer position (GetCursorPos).
int LarkspinMain(BOOL(WINAPI* readCursor)(LPPOINT));
