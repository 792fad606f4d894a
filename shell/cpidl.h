#pragma once
// Item identifier lists: layout, ownership (always the COM task allocator) and the
// operations both programs use, plus the list's text form. The routines take and give
// plain lists (LPITEMIDLIST): absolute and relative ones alike; their owners
// (UniqueIdList and its typed kin) are in handles.h.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>

#include "handles.h"

LPITEMIDLIST NextItemId(LPCITEMIDLIST item);
int GetIdListSize(LPCITEMIDLIST list);
// A zeroed block from the task allocator, owned by the caller; null when none.
LPITEMIDLIST AllocIdList(int size);
// Gives the block back to the task allocator; null asks for nothing. Raises AppError
// when the allocator can't be had.
void FreeIdList(LPITEMIDLIST list);
// New list: parent's items (null parent: none) then child's; owned by the caller.
LPITEMIDLIST JoinIdLists(LPCITEMIDLIST parent, LPCITEMIDLIST child);
// The most items a list names a folder with. A path of MAX_PATH characters reaches 128
// folders below its drive; the rest leaves room for the folders above and for virtual
// ones. Naming a list costs time in proportion to the square of its items.
constexpr int kMaxIdListItems = 256;
// True when the shell names the list (the desktop's GetDisplayNameOf gives S_OK). Before
// that the list is walked from the top: an item count below 2, more than kMaxIdListItems
// items, or a folder on the way that gives its child no name or can't bind to it ends
// the test with false at once, so a list of items the shell does not know costs no more
// than its first such item.
bool IsValidIdList(LPCITEMIDLIST list);
// Borrows folder; true when the folder reports SFGAO_FOLDER (or leaves the word unchanged).
bool IsFolderItem(IShellFolder* folder, LPCITEMIDLIST child);
// The icon is the caller's to destroy (UniqueIcon); 0 when the shell gives none.
HICON GetIdListIcon(LPCITEMIDLIST list, bool smallIcon);

// Text form. TextToIdList: new list owned by the caller; null when no memory can be had
// or a part is too long for a 16-bit item count.
LPITEMIDLIST TextToIdList(const std::string& text);
std::string IdListToText(LPCITEMIDLIST list);
