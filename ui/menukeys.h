#pragma once
// A popup menu's keyboard beyond the system's own, while the menu (menus.h) is tracked:
// access keys of owner-drawn items, type-to-select, the gestures that ask for an
// item's context menu, and the way back to that item when the system closed the menu
// together with the context menu.
//
// The menu tracks through Track and hands every message of its window to
// HandleMessage first. The keys find items through the menu's live handles
// (TMenuHandles) and post their own messages to the menu's window.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "menudrag.h"
#include "menuhandles.h"
#include "menuitem.h"
#include "ownedwindow.h"
#include "typeahead.h"

// Whether text starts with prefix as the system compares what users read: letter case
// ignored by the user's locale (É and é, Ж and ж are one letter), accents kept.
bool StartsWithAsUserText(const std::u16string& text, const std::u16string& prefix);

// The user asked for an item's context menu while the menu was up.
struct TContextMenuRequest {
    TMenuItem* Item = nullptr;
    // Screen point for the context menu: the item's middle when asked for with the
    // Apps key or Shift+F10, the pointer when asked for with the mouse.
    POINT At{0, 0};
    bool ByKeyboard = false;
    bool Extended = false;  // Shift was held (the Apps key or the mouse): rarer commands too
};

// What became of it.
struct TContextMenuAnswer {
    bool Shown = false;  // a context menu was shown (false: the item has none)
    // The command the user chose, to run once the menu has closed; empty when the
    // context menu was dismissed (the menu then goes on at the same item).
    std::function<void()> Command;
};

// Shows an item's context menu nested in the tracked menu and returns at once.
using TContextMenuEvent = std::function<TContextMenuAnswer(const TContextMenuRequest& request)>;

class TMenuKeys {
public:
    // handles: the menu's live handles; window: the menu's window, owner of the tracked
    // menu. Both belong to the menu and outlive these keys.
    TMenuKeys(const TMenuHandles& handles, const TOwnedWindow& window) : handles_(handles), window_(window) {}
    TMenuKeys(const TMenuKeys&) = delete;
    TMenuKeys& operator=(const TMenuKeys&) = delete;

    // Tracks root at (x, y) until it closes for good: it pops up again at the same item
    // when a nested context menu took it down; then the chosen context command runs.
    // With onItemContextMenu set, the Apps key, Shift+F10 and a right click with Shift
    // held on an item raise it while the menu is up. With onItemDrag set, an item dragged
    // with the left button raises it (menudrag.h); the drag out of the menu or the drop
    // onto one of its folders that it gives runs once the menu has closed.
    void Track(HMENU root, int x, int y, const TContextMenuEvent& onItemContextMenu,
               const TItemDragEvent& onItemDrag = nullptr);
    // The width of the banner at the left of the top level's items (0: none).
    void SetBannerWidth(int width) { drag_.SetBannerWidth(width); }
    // A message of the menu's window that is the keys' (WM_MENUCHAR for the menu's
    // handles, their own posted ones): true with result when answered. typeToSelect:
    // typed characters select items by the start of their captions, not only by their
    // access keys.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, bool typeToSelect, LRESULT& result);

private:
    // WM_MENUCHAR with TypeToSelect, and the characters that lead back to an item.
    LRESULT TypedCharacter(HMENU menu, const TMenuItem& owner, wchar_t typed);
    // Moves the selection to position (MNC_SELECT); checked once the menu has taken it.
    LRESULT SelectLater(HMENU menu, int position);
    void CheckSelection();
    struct TPlace {
        HMENU menu = nullptr;
        int position = -1;
    };
    // Selects target by highlighting it, where the system takes that as the menu's
    // selection; false (and nothing changed) elsewhere.
    bool SelectDirectly(const TPlace& target);
    // The selection asked for is made (reached) or given up.
    void EndSelection(bool reached);
    // A selection asked for has not yet been made.
    bool WaitingForSelection() const;
    // Input of the menu's modal loop, before the menu sees it; true to swallow it.
    bool FilterMenuInput(const MSG& msg);
    static LRESULT CALLBACK MenuFilter(int code, WPARAM wParam, LPARAM lParam);
    // The menu handle and position of the selected item, or of the item at a point.
    bool SelectedItem(HMENU& menu, int& position) const;
    bool ItemFromPoint(POINT point, HMENU& menu, int& position) const;
    void RequestContextMenu(HMENU menu, int position, POINT at, bool byKeyboard, bool extended);
    void ShowContextMenu();

    const TMenuHandles& handles_;
    const TOwnedWindow& window_;
    // While tracking: the top-level menu and the handler of context menus.
    HMENU root_ = nullptr;
    const TContextMenuEvent* onItemContextMenu_ = nullptr;
    const TItemDragEvent* onItemDrag_ = nullptr;
    TMenuDrag drag_{handles_};

    // Characters with no key press seen (sent by another program) are timed by their message.
    TTypeAhead typing_{StartsWithAsUserText, [] { return static_cast<std::uint32_t>(GetMessageTime()); }};
    HMENU selectedMenu_ = nullptr;  // the menu of the last selection the system reported
    unsigned selectReports_ = 0;    // selections the system reported (WM_MENUSELECT)
    TPlace selectTarget_;           // a selection asked for with MNC_SELECT, to be checked
    int selectTries_ = 0;
    bool heldReturn_ = false;  // the user's Return came before the selection: it waits for it
    // The last key typed gave a name that no item starts with; other keys and a
    // selection by the pointer end it.
    bool typedNothing_ = false;
    struct TPendingRequest {
        TPlace place;
        POINT at{0, 0};
        bool byKeyboard = false;
        bool extended = false;
    } request_;
    bool rightDown_ = false;            // a right button press with Shift was swallowed
    bool contextMenuUp_ = false;        // a nested context menu is being tracked
    bool goBack_ = false;               // it was dismissed: go back to its item if this menu closed
    std::vector<int> goBackPath_;       // that item, by positions from the top level
    std::deque<int> restore_;           // positions still to open or select on the way back
    std::function<void()> afterClose_;  // the chosen context command
};
