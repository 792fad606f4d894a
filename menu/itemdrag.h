#pragma once
// An item of the folder menu dragged out of it, as from a folder window: the shell's own
// data object for the item (its folder's GetUIObjectOf), so that every format the shell
// gives travels along (file drop list, shell ID list, the contents of virtual items),
// offered with the effects the item's attributes allow (copy, move, link), carried by
// the system's drag loop until the drop or until Escape or the right button cancels it.
//
// A drop target may go on using the data after the drop: one that runs the drop as an
// asynchronous operation (IDataObjectAsyncCapability, which the data offers even where
// the shell's own object lacks it), or one that simply reads it a moment later. The
// program waits for such a target before it ends (DataInUse).
#include <windows.h>
// The shell's headers need <windows.h> first.
#include <shlobj.h>

#include <string>

#include "handles.h"

class TDragData;

class TShellItemDrag {
public:
    TShellItemDrag();
    ~TShellItemDrag();
    TShellItemDrag(const TShellItemDrag&) = delete;
    TShellItemDrag& operator=(const TShellItemDrag&) = delete;

    // Makes ready the drag of item (an absolute list, borrowed): false when its folder
    // gives no data object for it or its attributes allow no effect. owner: the window
    // that owns what the shell may show.
    bool Prepare(PCIDLIST_ABSOLUTE item, HWND owner);
    // Runs the prepared drag until the drop or the cancel: the effect the target
    // reports (DROPEFFECT_NONE for a cancel, a refusal, or nothing prepared).
    DWORD Run();
    // Drops the prepared item onto folder (an absolute list, borrowed) as a release over
    // it with keys (MK_SHIFT, MK_CONTROL, MK_ALT) at point would: Shift moves, Ctrl
    // copies, Alt or Ctrl and Shift link, no key moves within a drive and copies across.
    // Between two places of the file system the shell's file operation moves or copies;
    // anything else goes to the folder's drop target. The effect done (DROPEFFECT_NONE
    // when nothing was dropped: a refusal, a cancel, the item's own folder, a folder
    // inside the item, or a name the folder already holds).
    DWORD DropOn(PCIDLIST_ABSOLUTE folder, DWORD keys, POINT point);
    // Whether a target still uses the data of the last drag: it runs an asynchronous
    // operation on it (for at most half an hour), or holds the data object (for a
    // moment after the drop).
    bool DataInUse() const;

private:
    // Onto a folder of the file system at path, or through its drop target.
    DWORD DropOnDirectory(PCIDLIST_ABSOLUTE folder, const std::wstring& path, DWORD keys, POINT point);
    DWORD DropOnTarget(PCIDLIST_ABSOLUTE folder, DWORD keys, POINT point);
    void Dropped();

    ComPtr<TDragData> data_;
    std::wstring path_;  // the item's file-system path; empty for virtual items
    HWND owner_ = nullptr;
    DWORD effects_ = DROPEFFECT_NONE;
    DWORD droppedAt_ = 0;  // GetTickCount when the drag loop ended; 0 before
    bool oleInitialized_ = false;
};
