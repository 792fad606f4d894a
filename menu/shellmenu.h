#pragma once
// The shell's context menu of one item: the commands that the item's folder offers for
// it (Open, Cut, Copy, Delete, Properties, and whatever the shell's extensions add),
// shown nested inside the tracked folder menu. The messages of the shell's own
// owner-drawn and lazily filled submenus ("Send to", "Open with") go to the shell's
// menu object while it is up.
#include <windows.h>
// The shell's headers need <windows.h> first.
#include <shellapi.h>
#include <shlobj.h>

#include <functional>

#include "handles.h"
#include "ownedwindow.h"

// Whether the item that an absolute list names is still there as the menu lists it: the
// folder named by the list without its last item parses back, from the name the desktop
// gives it for parsing, to a folder the desktop calls the same, and that folder parses
// the name it gives the item for parsing back to an item it calls the same (its
// comparison, first column, zero in the low 16 bits). Only names that are file-system
// paths are parsed back: a virtual folder or item is named by its list. False for an
// item deleted or
// renamed, or below a folder renamed or deleted, since it was listed, for one whose
// names don't parse back, and for null or the empty list. A file replaced by another of
// the same name is the same item. desktop and item are borrowed.
bool IsItemAsListed(IShellFolder* desktop, PCIDLIST_ABSOLUTE item);

class TShellItemMenu : private TWindowHost {
public:
    TShellItemMenu();
    ~TShellItemMenu();
    TShellItemMenu(const TShellItemMenu&) = delete;
    TShellItemMenu& operator=(const TShellItemMenu&) = delete;

    // What Show gives: whether a menu was shown, and the chosen command. Invoke runs it
    // (InvokeCommand: the owner window, the point, SW_SHOWNORMAL); empty when the menu
    // was dismissed.
    struct TResult {
        bool Shown = false;
        std::function<void()> Invoke;
    };

    // Shows the context menu of item (an absolute list, borrowed) with its top-left
    // corner at the screen point at; extended adds the commands the shell keeps for
    // Shift. An item without a context menu, or one with no commands, shows nothing. So
    // does an item that is no longer as listed (IsItemAsListed): a short beep says so.
    // Invoke asks again before the command runs, and runs nothing, with the beep, when
    // the item has gone meanwhile: a command acts on the item the menu shows or on none.
    TResult Show(PCIDLIST_ABSOLUTE item, POINT at, bool extended);

    // Whether shell threads that a command started still hold this process (they may
    // show a window, or be showing one).
    static bool ShellThreadsRunning();

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The window of window_, made on first use; null when it can't be made.
    HWND OwnerWindow();

    // Owns the tracked menu and the dialogs of the commands; never shown.
    TOwnedWindow window_{*this};
    // The menu being tracked, for the messages of its submenus.
    ComPtr<IContextMenu2> menu2_;
    ComPtr<IContextMenu3> menu3_;
    bool oleInitialized_ = false;
};
