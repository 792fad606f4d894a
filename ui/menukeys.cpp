#include "menukeys.h"

#include <cstdint>
#include <string>
#include <utility>

#include "guard.h"
#include "handles.h"
#include "menutext.h"
#include "utf.h"

namespace {

// Posted to the menu's window: show the context menu asked for (the menu's modal loop
// dispatches it, so that the filter itself never tracks a menu), and look whether the
// system took a selection.
const UINT kContextMenuRequest = WM_APP + 0x120;
const UINT kCheckSelection = WM_APP + 0x121;
// A private-use character, posted once per menu level to lead the menu back to an item;
// TypedCharacter answers it from restore_.
const wchar_t kRestoreCharacter = 0xE000;
// The key data of the arrow presses the keys post themselves: a repeat count of one and
// no scan code, which no keyboard gives. Only the user's own presses time the typing.
const LPARAM kPostedKeyData = 1;

// The keys of the menu being tracked on this thread: the message filter's way to them.
TMenuKeys* gTracked = nullptr;

bool Selectable(HMENU menu, int position) {
    const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return state != static_cast<UINT>(-1) && (state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0;
}

bool IsSeparator(HMENU menu, int position) {
    return (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

// The position of the selected item in menu; -1 for none.
int SelectedPosition(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state != static_cast<UINT>(-1) && (state & MF_HILITE) != 0) return i;
    }
    return -1;
}

struct TLeftOverSearch {
    const TMenuHandles* handles;
    std::vector<HWND> found;
};

BOOL CALLBACK AddLeftOverMenuWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TLeftOverSearch*>(data);
    wchar_t name[16] = {};
    // The system's menu window class, "#32768".
    if (!IsWindowVisible(window) || GetClassNameW(window, name, ARRAYSIZE(name)) <= 0 ||
        lstrcmpW(name, L"#32768") != 0) {
        return TRUE;
    }
    const auto shown = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    if (shown != nullptr && search->handles->ItemShownBy(shown) != nullptr) search->found.push_back(window);
    return TRUE;
}

// The menu windows of this thread that show one of handles' menus and are still on the
// screen. Once the tracking has ended there should be none; not every system takes down
// a submenu's window when a nested menu ended it.
std::vector<HWND> MenuWindowsLeftOver(const TMenuHandles& handles) {
    TLeftOverSearch search{&handles, {}};
    EnumThreadWindows(GetCurrentThreadId(), &AddLeftOverMenuWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Positions from the top level down to item.
std::vector<int> PathOf(const TMenuItem& item) {
    std::vector<int> path;
    for (const TMenuItem* at = &item; at->Parent() != nullptr; at = at->Parent()) {
        const TMenuItem* parent = at->Parent();
        for (int i = 0; i < parent->Count(); ++i) {
            if (parent->Items(i) == at) path.insert(path.begin(), i);
        }
    }
    return path;
}

// An access key as it is compared: lower-cased the same way on every system (the
// invariant locale), so that a key typed in either case finds its item.
std::wstring FoldedKey(const std::wstring& key) {
    if (key.empty()) return key;
    std::wstring folded(key.size() * 2, L'\0');
    const int length =
        LCMapStringW(LOCALE_INVARIANT, LCMAP_LOWERCASE, key.c_str(), static_cast<int>(key.size()), &folded[0],
                     static_cast<int>(folded.size()));
    if (length <= 0) return key;
    folded.resize(static_cast<std::size_t>(length));
    return folded;
}

// The answer to WM_MENUCHAR by access keys for a character typed in owner's submenu:
// the typed character against each enabled item's key, both lower-cased; the first
// match is chosen when it is the only one, selected otherwise. A character beyond
// U+FFFF arrives as two halves, one message each, and matches no key.
LRESULT AccessKeyAnswer(const TMenuItem& owner, wchar_t typed) {
    if (typed == L'\0') return MAKELRESULT(0, MNC_IGNORE);
    const std::wstring key = FoldedKey(std::wstring(1, typed));
    int first = -1;
    int matches = 0;
    for (int i = 0; i < owner.Count(); ++i) {
        const TMenuItem* item = owner.Items(i);
        if (!item->Enabled || item->IsLine()) continue;
        const std::wstring access = MenuAccessCharacter(item->Caption);
        if (access.empty() || FoldedKey(access) != key) continue;
        if (first < 0) first = i;
        ++matches;
    }
    if (first < 0) return MAKELRESULT(0, MNC_IGNORE);
    return MAKELRESULT(first, matches == 1 ? MNC_EXECUTE : MNC_SELECT);
}

}  // namespace

bool StartsWithAsUserText(const std::u16string& text, const std::u16string& prefix) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 on Windows");
    if (prefix.empty()) return true;
    if (text.empty()) return false;
    // The user's locale decides what counts as the same letter (É and é, Ж and ж);
    // accents and other marks still count.
    SetLastError(ERROR_SUCCESS);
    const int found =
        FindNLSStringEx(LOCALE_NAME_USER_DEFAULT, FIND_STARTSWITH | LINGUISTIC_IGNORECASE,
                        reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                        reinterpret_cast<const wchar_t*>(prefix.data()), static_cast<int>(prefix.size()),
                        nullptr, nullptr, nullptr, 0);
    if (found >= 0) return found == 0;
    if (GetLastError() == ERROR_SUCCESS) return false;  // searched, not found
    return SimpleStartsWithNoCase(text, prefix);        // the system could not compare
}

void TMenuKeys::Track(HMENU root, int x, int y, const TContextMenuEvent& onItemContextMenu,
                      const TItemDragEvent& onItemDrag) {
    // The filter sees the input of the menu's modal loop on this thread while it tracks:
    // the times of the user's keys, the gestures for context menus and drags.
    UniqueHook hook(SetWindowsHookExW(WH_MSGFILTER, &TMenuKeys::MenuFilter, nullptr, GetCurrentThreadId()));
    TMenuKeys* const outer = gTracked;
    gTracked = this;
    root_ = root;
    onItemContextMenu_ = &onItemContextMenu;
    onItemDrag_ = &onItemDrag;
    drag_.Reset();
    typing_.Reset();
    for (;;) {
        goBack_ = false;
        TrackPopupMenu(root, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, window_.Handle(), nullptr);
        // Whatever stayed on the screen of this menu goes before it shows again (or the
        // program goes on without it): the next tracking makes windows of its own.
        for (HWND window : MenuWindowsLeftOver(handles_)) DestroyWindow(window);
        if (!goBack_ || goBackPath_.empty() || afterClose_) break;
        // The dismissed context menu took this menu down with it (not every system keeps
        // a menu up under a nested one): up again at the same place, back to the item.
        restore_.assign(goBackPath_.begin(), goBackPath_.end());
        for (std::size_t i = 0; i < goBackPath_.size(); ++i) {
            PostMessageW(window_.Handle(), WM_CHAR, kRestoreCharacter, 0);
        }
    }
    restore_.clear();
    selectTarget_ = {};
    heldReturn_ = false;
    typedNothing_ = false;
    request_ = {};
    rightDown_ = false;
    root_ = nullptr;
    onItemContextMenu_ = nullptr;
    onItemDrag_ = nullptr;
    gTracked = outer;
    hook.reset();
    if (afterClose_) {
        std::function<void()> command = std::move(afterClose_);
        afterClose_ = nullptr;
        command();
    }
}

bool TMenuKeys::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool typeToSelect,
                              LRESULT& result) {
    switch (message) {
        case WM_MENUCHAR: {
            const auto menu = reinterpret_cast<HMENU>(lParam);
            const TMenuItem* owner = handles_.ItemShownBy(menu);
            if (owner == nullptr) return false;
            // A Unicode window: the typed character is a UTF-16 unit.
            const auto typed = static_cast<wchar_t>(LOWORD(wParam));
            const bool restoring = typed == kRestoreCharacter && !restore_.empty();
            result = typeToSelect || restoring ? TypedCharacter(menu, *owner, typed)
                                               : AccessKeyAnswer(*owner, typed);
            return true;
        }
        case WM_MENUSELECT:
            // Left to the system as well; a menu handle of 0 means the menu closed.
            if (lParam != 0) selectedMenu_ = reinterpret_cast<HMENU>(lParam);
            ++selectReports_;
            typedNothing_ = false;  // the selection moved (the pointer): Return chooses it
            return false;
        case kContextMenuRequest:
            ShowContextMenu();
            return true;
        case kCheckSelection:
            CheckSelection();
            return true;
        default:
            return false;
    }
}

LRESULT TMenuKeys::TypedCharacter(HMENU menu, const TMenuItem& owner, wchar_t typed) {
    if (typed == kRestoreCharacter && !restore_.empty()) {
        const int position = restore_.front();
        restore_.pop_front();
        if (position < 0 || position >= owner.Count()) {
            restore_.clear();
            return MAKELRESULT(0, MNC_CLOSE);
        }
        // Folders on the way open; the item itself is selected.
        if (!restore_.empty()) return MAKELRESULT(position, MNC_EXECUTE);
        return SelectLater(menu, position);
    }
    std::vector<TTypedItem> items;
    items.reserve(static_cast<std::size_t>(owner.Count()));
    for (int i = 0; i < owner.Count(); ++i) {
        const std::wstring wide = Utf8ToWide(owner.Items(i)->Caption);
        items.push_back({std::u16string(wide.begin(), wide.end()), Selectable(menu, i)});
    }
    // A selection still on its way counts as made: the next character goes on from it.
    const int current = selectTarget_.menu == menu ? selectTarget_.position : SelectedPosition(menu);
    // Timed by the user's key press behind the character (the filter saw it), not by
    // when it is handled: keys typed quickly stay one prefix on a busy system.
    const TTypedAnswer answer =
        typing_.Type(reinterpret_cast<std::uintptr_t>(menu), static_cast<char16_t>(typed), current, items);
    typedNothing_ = answer.Action == TTypedAction::Ignore;
    switch (answer.Action) {
        case TTypedAction::Execute:
            return MAKELRESULT(answer.Index, MNC_EXECUTE);
        case TTypedAction::Select:
            return SelectLater(menu, answer.Index);
        case TTypedAction::Ignore:
            break;
    }
    return MAKELRESULT(0, MNC_IGNORE);
}

LRESULT TMenuKeys::SelectLater(HMENU menu, int position) {
    selectTarget_ = {menu, position};
    selectTries_ = 0;
    PostMessageW(window_.Handle(), kCheckSelection, 0, 0);
    return MAKELRESULT(position, MNC_SELECT);
}

void TMenuKeys::CheckSelection() {
    const TPlace target = selectTarget_;
    if (target.menu == nullptr || gTracked != this || !IsMenu(target.menu)) {
        EndSelection(false);
        return;
    }
    int selected = SelectedPosition(target.menu);
    // The system left the selection where it was (not every system takes MNC_SELECT):
    // asked once to move it there directly.
    if (selected != target.position && selectTries_ == 0 && SelectDirectly(target))
        selected = target.position;
    if (selected == target.position) {
        EndSelection(true);
        return;
    }
    if (++selectTries_ > 2) {
        EndSelection(false);
        return;
    }
    // Else the arrow keys move it, one item that is no separator line a press, as the
    // user would; then look again.
    const int count = GetMenuItemCount(target.menu);
    const auto presses = [&](int direction) {
        int steps = 0;
        int at = selected;
        for (int n = 0; n < count; ++n) {
            at = at < 0 ? (direction > 0 ? 0 : count - 1) : (at + direction + count) % count;
            if (IsSeparator(target.menu, at)) continue;
            ++steps;
            if (at == target.position) return steps;
        }
        return -1;
    };
    const int down = presses(1);
    const int up = presses(-1);
    if (down < 0 && up < 0) {
        EndSelection(false);
        return;
    }
    const bool goDown = up < 0 || (down >= 0 && down <= up);
    const int steps = goDown ? down : up;
    for (int i = 0; i < steps; ++i) {
        PostMessageW(window_.Handle(), WM_KEYDOWN, goDown ? VK_DOWN : VK_UP, kPostedKeyData);
    }
    PostMessageW(window_.Handle(), kCheckSelection, 0, 0);
}

bool TMenuKeys::SelectDirectly(const TPlace& target) {
    // Where the system moves a tracked menu's selection to a highlighted item, it reports
    // the new selection as the menu does (WM_MENUSELECT, sent at once): that report, not
    // the item's highlight alone, shows that the menu itself moved.
    const unsigned reports = selectReports_;
    const auto position = static_cast<UINT>(target.position);
    HiliteMenuItem(window_.Handle(), target.menu, position, MF_BYPOSITION | MF_HILITE);
    const bool moved = SelectedPosition(target.menu) == target.position;
    if (moved && selectReports_ != reports && selectedMenu_ == target.menu) return true;
    // Only the highlight changed: taken back, so that it never stands for the selection.
    if (moved) HiliteMenuItem(window_.Handle(), target.menu, position, MF_BYPOSITION | MF_UNHILITE);
    return false;
}

void TMenuKeys::EndSelection(bool reached) {
    selectTarget_ = {};
    // A Return held back while the selection moved chooses the item once it is there,
    // and nothing else ever.
    if (std::exchange(heldReturn_, false) && reached) {
        PostMessageW(window_.Handle(), WM_KEYDOWN, VK_RETURN, kPostedKeyData);
    }
}

LRESULT CALLBACK TMenuKeys::MenuFilter(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MENU && gTracked != nullptr && lParam != 0) {
        bool swallow = false;
        GuardedCall([&] { swallow = gTracked->FilterMenuInput(*reinterpret_cast<const MSG*>(lParam)); });
        if (swallow) return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool TMenuKeys::FilterMenuInput(const MSG& msg) {
    if (contextMenuUp_) return false;  // the nested context menu's own input
    // An item dragged: the menu closes when the drag leaves it or ends in it, and what
    // the drag does then runs once it has.
    std::function<void()> afterDrag;
    if (drag_.Filter(msg, onItemDrag_, afterDrag)) {
        if (afterDrag) {
            afterClose_ = std::move(afterDrag);
            EndMenu();
        }
        return true;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    HMENU menu = nullptr;
    int position = -1;
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            if (msg.lParam == kPostedKeyData) return false;  // the keys' own arrow presses
            // The user goes on in this menu: it is still up.
            goBack_ = false;
            typing_.KeyPressed(msg.time);
            if (msg.wParam == VK_RETURN && (typedNothing_ || WaitingForSelection())) {
                // Return chooses the item that the typed name selects once it is
                // selected, and nothing when no item starts with that name.
                heldReturn_ = !typedNothing_;
                return true;
            }
            typedNothing_ = false;
            if (!onItemContextMenu_ || !*onItemContextMenu_) return false;
            const bool apps = msg.message == WM_KEYDOWN && msg.wParam == VK_APPS;
            const bool shiftF10 = msg.wParam == VK_F10 && shift;
            if (!apps && !shiftF10) return false;
            if (SelectedItem(menu, position)) {
                RECT rect{};
                GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &rect);
                const POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
                // Shift+F10 is the key itself; Shift with the Apps key asks for more.
                RequestContextMenu(menu, position, middle, true, apps && shift);
            }
            return true;
        }
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
            goBack_ = false;
            return false;
        case WM_RBUTTONDOWN:
            goBack_ = false;
            // With Shift the press is ours: the release must not choose the item.
            if (!shift || !onItemContextMenu_ || !*onItemContextMenu_ ||
                !ItemFromPoint(msg.pt, menu, position))
                return false;
            rightDown_ = true;
            return true;
        case WM_RBUTTONUP: {
            const bool pressed = std::exchange(rightDown_, false);
            // A plain right click chooses the item.
            if ((!pressed && !shift) || !onItemContextMenu_ || !*onItemContextMenu_) return false;
            if (ItemFromPoint(msg.pt, menu, position))
                RequestContextMenu(menu, position, msg.pt, false, true);
            return true;
        }
        default:
            return false;
    }
}

bool TMenuKeys::WaitingForSelection() const {
    return selectTarget_.menu != nullptr && IsMenu(selectTarget_.menu) &&
           SelectedPosition(selectTarget_.menu) != selectTarget_.position;
}

bool TMenuKeys::SelectedItem(HMENU& menu, int& position) const {
    // From the menu of the last selection up towards the top level: a submenu that
    // closed leaves its folder item selected in the menu above.
    HMENU at = selectedMenu_;
    for (int depth = 0; at != nullptr && depth < 64; ++depth) {
        const TMenuItem* owner = handles_.ItemShownBy(at);
        if (owner == nullptr) return false;
        const int selected = SelectedPosition(at);
        if (selected >= 0) {
            menu = at;
            position = selected;
            return true;
        }
        at = handles_.MenuShowing(owner->Parent());
    }
    return false;
}

bool TMenuKeys::ItemFromPoint(POINT point, HMENU& menu, int& position) const {
    // The pointer selects what it rests on, so its menu is the selected item's or one
    // above it.
    for (HMENU at = selectedMenu_ != nullptr ? selectedMenu_ : root_; at != nullptr;) {
        const TMenuItem* owner = handles_.ItemShownBy(at);
        if (owner == nullptr) return false;
        const int hit = MenuItemFromPoint(nullptr, at, point);
        if (hit >= 0 && hit < GetMenuItemCount(at) && !IsSeparator(at, hit)) {
            menu = at;
            position = hit;
            return true;
        }
        at = handles_.MenuShowing(owner->Parent());
    }
    return false;
}

void TMenuKeys::RequestContextMenu(HMENU menu, int position, POINT at, bool byKeyboard, bool extended) {
    if (request_.place.menu != nullptr) return;  // one at a time (a held key repeats)
    request_.place = {menu, position};
    request_.at = at;
    request_.byKeyboard = byKeyboard;
    request_.extended = extended;
    PostMessageW(window_.Handle(), kContextMenuRequest, 0, 0);
}

void TMenuKeys::ShowContextMenu() {
    const TPendingRequest pending = request_;
    request_ = {};
    if (gTracked != this || onItemContextMenu_ == nullptr || !*onItemContextMenu_ ||
        pending.place.menu == nullptr) {
        return;
    }
    TMenuItem* item = handles_.ItemAt(pending.place.menu, pending.place.position);
    if (item == nullptr) return;
    TContextMenuRequest request;
    request.Item = item;
    request.At = pending.at;
    request.ByKeyboard = pending.byKeyboard;
    request.Extended = pending.extended;
    contextMenuUp_ = true;
    TContextMenuAnswer answer;
    try {
        answer = (*onItemContextMenu_)(request);
    } catch (...) {
        contextMenuUp_ = false;
        throw;
    }
    contextMenuUp_ = false;
    if (answer.Command) {
        // A choice: this menu closes, and the command runs once it has.
        afterClose_ = std::move(answer.Command);
        EndMenu();
        return;
    }
    if (answer.Shown) {
        goBack_ = true;
        goBackPath_ = PathOf(*item);
    }
}
