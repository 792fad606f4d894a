#pragma once
// larkspin's main form: a small window beyond the screen's right edge that owns the
// popup menu lkMainMenu and gives the program an active window while the menu is up.
#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form.h"
#include "larkspinstate.h"
#include "listing.h"
#include "menus.h"

class Tlarkspinmainform : public TForm, private TImageLookup {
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
    // Makes the children of parent from the listing of folder, the list of parent's
    // record (the root record's for the top level; null: the desktop), which is borrowed.
    // The entries' records keep their lists relative to that record's list, and their
    // icons are looked up when first drawn. A folder that is not the list of parent's
    // record shows the empty marker. False when the user stopped the reading with
    // Escape: nothing was added.
    bool ShowMenu(TMenuItem* parent, PCIDLIST_ABSOLUTE folder);
    // Reads one folder into list, in the folder's own order, with the view flags that
    // FormShow read and the application's window as the enumeration's owner: listed is
    // the folder bound from its list folder (null: the desktop). keepGoing as for
    // ListFolder; false when it stopped the reading. Only while the form's state lives.
    bool ReadDir(TObjectList& list, IShellFolder* listed, PCIDLIST_ABSOLUTE folder,
                 const std::function<bool()>& keepGoing);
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
    // The drag of the item the user dragged in the menu (lkMainMenu's OnItemDrag): the
    // shell's data object of the item table's list of the item, dragged out of the menu
    // or dropped onto a folder item of it once the menu has closed. None for items
    // without a record or that can't be dragged.
    TItemDrag DragItem(const TItemDragRequest& request);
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

    // larkspin's state while the form lives: made by FormCreate, ended by FormDestroy;
    // null before and after.
    TLarkspinState* State() const { return state_.get(); }

private:
    // The icon of an entry, looked up when its item is first drawn (key: the index of
    // its record); none once the state has gone.
    int LookUpImage(int key) override;
    // Adds an entry's item under parent: a folder's with its placeholder.
    void AddEntryItem(TMenuItem* parent, std::unique_ptr<TMenuItem> item, bool folder);
    void WatchCommandWindows();

    std::unique_ptr<TLarkspinState> state_;
};

// The pointer's position when the program started: where the menu pops up.
extern POINT MenuPoint;
// The program's main form.
extern Tlarkspinmainform* larkspinmainform;

bool ShellHasDllGetVersion();
// The system's small-icon image list (shared; never to be destroyed), or null.
HIMAGELIST GetSystemImageList();
// The system's image list (shared too) to draw icons of iconSize pixels from: the small
// one when it has that size, else of its lists of other sizes the one PickIconListSize
// chooses.
HIMAGELIST GetSystemImageList(int iconSize);

// The first step of the program: reads the pointer's position into MenuPoint with
// readCursor (GetCursorPos). A failure is shown in the error box; false then.
bool ReadMenuPoint(BOOL(WINAPI* readCursor)(LPPOINT));
// The program's main block. readCursor reads the pointer position (GetCursorPos).
// With the standby switch as the one argument it waits for nimbeck's hand-over first
// (standby.h).
int LarkspinMain(BOOL(WINAPI* readCursor)(LPPOINT));
// The form's Params for a parameter text handed to a standby: the program's path, then
// the text split as the command line "larkspin.exe <text>" would be.
std::vector<std::string> StandbyParams(const std::string& parameters);
