#pragma once
// A popup menu with its item tree, for both programs: larkspin's owner-drawn folder menu
// and the plain menu of a tray icon.
//
// Items form a tree of TMenuItem, each owning its children. The HMENU handles are made
// from the tree when the menu pops up; just before a submenu is shown its item's
// OnClick is raised and that submenu is made anew from the item's children as they
// then stand (when children were added or removed since it was last made; otherwise
// only their enabled state is brought up to date), so a handler can fill a submenu
// lazily. Choosing an item without children raises its OnClick once the menu has closed.
//
// Drawing (OwnerDraw, the default): each item shows the image of Images at its
// ImageIndex, centred in an image column at least MinTextOffset wide and at least the
// image's width + 2, followed by the caption in the system menu font. LeftMargin widens
// the top level only: its items are measured LeftMargin + 1 wider and drawn that much to
// the right, and while a top-level item is drawn in full OnDrawMargin is raised for the
// strip x 0..LeftMargin over the clip box's height, with Canvas() drawing into the menu.
// A caption wider than MaxCaptionWidth is measured and drawn cut in the middle (its
// start, "...", its end); the item keeps its whole Caption. Popup sets MaxCaptionWidth
// for the monitor it pops up on.
// Sizes follow the menu's DPI (Dpi()), which Popup takes from the monitor it pops up on
// before it raises OnPopup: the menu font and system metrics at that DPI, and the
// figures given in design pixels (MinTextOffset, the gaps) scaled from 96 dpi. The
// images keep their list's draw size (TImageList::SetDrawSize), and LeftMargin is in
// device pixels; the gap after it is MarginGap() wide (1 up to 191 dpi).
// Without OwnerDraw the system draws the items: their captions only, the Default item
// in bold. Measuring asks the system's metrics once per opening of a menu or submenu.
//
// Making a menu or submenu that takes long (thousands of items) shows the busy cursor
// after a moment, and the user's Escape stops it (TLongWork): a submenu stopped so is
// shown empty and made anew the next time it opens; a top level stopped so is not shown.
//
// The keyboard (menukeys.cpp): "&" access keys always; with TypeToSelect, typed letters
// move through the items by their captions (typeahead.h). With OnItemContextMenu, the
// Apps key, Shift+F10 and a right click with Shift held on an item ask for that item's
// context menu while the menu is up; a plain right click still chooses the item.
#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "component.h"
#include "handles.h"
#include "imagelist.h"
#include "menubounds.h"
#include "ownedwindow.h"
#include "typeahead.h"

// The monitor nearest to the screen point (x, y): its work area's width, its height and
// the scale of the screen's pixels.
TMenuScreen MenuScreenAt(int x, int y);

class TPopupMenu;

// Whether text starts with prefix as the system compares what users read: letter case
// ignored by the user's locale (É and é, Ж and ж are one letter), accents kept.
bool StartsWithAsUserText(const std::u16string& text, const std::u16string& prefix);

// Looks up the images of items whose image index is left until it is first needed.
class TImageLookup {
public:
    // The image index for the key an item was given; -1 for none.
    virtual int LookUpImage(int key) = 0;

protected:
    ~TImageLookup() = default;
};

// An item's image index: known (an index in the menu's Images, or -1 for none), or left
// to a lookup that is asked the first time the index is read and whose answer is kept.
// The menu reads it only to draw the item, so a menu of thousands of items asks for the
// few dozen that are shown.
class TImageIndex {
public:
    TImageIndex(int index = -1) : index_(index) {}  // NOLINT: an index stands for itself
    TImageIndex& operator=(int index) {
        index_ = index;
        lookup_ = nullptr;
        return *this;
    }
    // Leaves the index to lookup, asked with key when the index is first read.
    void LookUpLater(TImageLookup* lookup, int key) {
        lookup_ = lookup;
        key_ = key;
    }
    // The index, looked up now if it was left to a lookup.
    operator int() const;  // NOLINT: read as the index it stands for
    // True when the item shows an image or may (its index is still to be looked up);
    // asks nothing.
    bool MayShow() const { return lookup_ != nullptr || index_ >= 0; }
    // True when the index is still to be looked up.
    bool Pending() const { return lookup_ != nullptr; }

private:
    mutable TImageLookup* lookup_ = nullptr;
    mutable int index_;
    int key_ = 0;
};

class TMenuItem : public TComponent {
public:
    TMenuItem() = default;
    ~TMenuItem() override;

    // UTF-8. "&" access keys (any character; matched in either case), "&&" a literal
    // "&"; "-" a separator line when the item has neither a click event nor children.
    // (The fields are in an order that leaves no gaps: a folder's menu may hold
    // thousands of items.)
    std::string Caption;
    std::string Hint;        // free text for the program; shown nowhere
    TImageIndex ImageIndex;  // index in the menu's Images; -1 for none
    TNotifyEvent OnClick;    // sender: this item
    int Tag = 0;             // free integer for the program
    bool Enabled = true;
    // The menu's default item (the one a double click would choose): drawn in bold by
    // the system; owner-drawn items look no different.
    bool Default = false;

    TMenuItem* Parent() const { return parent_; }
    int Count() const { return children_ ? static_cast<int>(children_->size()) : 0; }
    // The child at index; raises std::out_of_range for an index that names none.
    TMenuItem* Items(int index) const;
    // Appends item as the last child; the item is owned by this item from now on.
    TMenuItem* Add(std::unique_ptr<TMenuItem> item);
    // Removes the child at index and destroys it (with its own children).
    void Delete(int index);
    void Clear();
    // The menu that holds this item's tree, or null.
    TPopupMenu* GetParentMenu() const;
    // Raises OnClick with this item as sender.
    void Click();

private:
    friend class TPopupMenu;
    void Changed();
    // Counts changes to the children (and to their having children), so that a submenu
    // whose children stayed as they were is not made anew each time it opens.
    unsigned changes_ = 0;
    TMenuItem* parent_ = nullptr;
    TPopupMenu* menu_ = nullptr;  // set on the root item only
    // Made when the first child is added: most items never have one.
    std::unique_ptr<std::vector<std::unique_ptr<TMenuItem>>> children_;
};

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

class TPopupMenu : public TComponent, private TWindowHost {
public:
    TPopupMenu();
    ~TPopupMenu() override;

    // The root item: its children are the top level.
    TMenuItem Items;
    // Items drawn by the menu (images, margin) or, when false, plain text drawn by the
    // system. Decided before the menu pops up.
    bool OwnerDraw = true;
    int MinTextOffset = 0;  // design pixels
    bool ShowCheckMarks = true;
    int LeftMargin = 0;
    // The widest caption drawn whole, in pixels; 0 for no bound. Popup and PopupFor set
    // it to CaptionWidthBound of the monitor at their point.
    int MaxCaptionWidth = 0;
    // The image list the items draw from; not owned unless made by CreateImageList.
    TImageList* Images = nullptr;
    TNotifyEvent OnPopup;
    std::function<void(TComponent* sender, const RECT& rect)> OnDrawMargin;
    // Typed characters select items by the start of their captions (owner-drawn items
    // have no text that the system could match itself).
    bool TypeToSelect = false;
    // Raised while the menu is up (inside its tracking) when the user asks for an item's
    // context menu. The handler shows it nested (TrackPopupMenuEx with TPM_RECURSE) and
    // returns at once; a chosen command runs after the menu has closed. Where the
    // system closes this menu with the nested one, it pops up again at the same place
    // with the same item selected.
    std::function<TContextMenuAnswer(const TContextMenuRequest& request)> OnItemContextMenu;

    // A new image list owned by the menu (it lives as long as the menu).
    TImageList* CreateImageList();
    int OwnedImageLists() const { return static_cast<int>(imageLists_.size()); }

    // Raises OnPopup, then shows the menu with its top-left corner at (x, y) in screen
    // coordinates, left-aligned and tracking either mouse button. Returns when the menu
    // has closed; a chosen item's OnClick follows through the message window. With no
    // items nothing is shown. Errors raised by OnPopup go to the caller.
    void Popup(int x, int y);
    // Popup on behalf of another window, as the menu of a notification-area icon is
    // shown: that window is brought to the foreground first (so that a click elsewhere
    // dismisses the menu) and owns the tracked menu, and the chosen item's OnClick is
    // raised here, once the menu has closed.
    void PopupFor(HWND window, int x, int y);
    // The component on whose behalf the menu was last shown; the program sets it before
    // a popup, and it is kept until set again.
    TComponent* PopupComponent = nullptr;

    // The menu's own message window: owner of the tracked menu, receiver of its messages.
    HWND WindowHandle() const { return window_.Handle(); }
    // The device context being drawn while OnDrawMargin runs; null otherwise.
    HDC Canvas() const { return canvas_; }
    // The top-level menu handle made by the last Popup or CreateHandle.
    HMENU Handle() const { return root_.get(); }
    // Makes the menu handles from the item tree (Popup does this itself).
    HMENU CreateHandle();

    // The DPI the menu is measured and drawn at: the monitor's at the last Popup or
    // PopupFor, the screen's before. SetDpi is for callers that know it earlier.
    int Dpi() const { return dpi_; }
    void SetDpi(int dpi);
    // The columns between LeftMargin and the top-level items.
    int MarginGap() const;

    // Layout figures, for the drawing code and for tests.
    int ImageColumnWidth() const;
    SIZE MeasureItem(const TMenuItem& item) const;
    // The caption as the item shows it: whole, or cut in the middle to MaxCaptionWidth.
    std::string ShownCaption(const TMenuItem& item) const;
    bool IsTopLevel(const TMenuItem& item) const { return item.Parent() == &Items; }

protected:
    // One system metric at the menu's DPI. Measuring asks it through here once per
    // opening of a menu or submenu.
    virtual int SystemMetric(int index) const;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DestroyHandle();
    // False when the user stopped it: the menu is then left empty.
    bool Fill(HMENU menu, TMenuItem& owner);
    void Empty(HMENU menu);
    void Forget(HMENU menu);
    void DrawItem(const DRAWITEMSTRUCT& draw);
    // The answer to WM_MENUCHAR for a character typed in owner's submenu.
    static LRESULT MenuChar(const TMenuItem& owner, wchar_t typed);

    // -- keyboard and context menus (menukeys.cpp)
    // Tracks the menu at (x, y) until it closes for good: it pops up again at the same
    // item when a nested context menu took it down; then the chosen context command runs.
    void Track(int x, int y);
    // WM_MENUCHAR with TypeToSelect, and the characters that lead back to an item.
    LRESULT TypedCharacter(HMENU menu, wchar_t typed);
    // Moves the selection to position (MNC_SELECT); checked once the menu has taken it.
    LRESULT SelectLater(HMENU menu, int position);
    void CheckSelection();
    // The position of the selected item in menu; -1 for none.
    static int SelectedPosition(HMENU menu);
    // Input of the menu's modal loop, before the menu sees it; true to swallow it.
    bool FilterMenuInput(const MSG& msg);
    static LRESULT CALLBACK MenuFilter(int code, WPARAM wParam, LPARAM lParam);
    // The menu handle and position of the selected item, or of the item at a point.
    // The live menu handle that shows item's children; nullptr when none does.
    HMENU MenuShowing(const TMenuItem* item) const;
    bool SelectedItem(HMENU& menu, int& position) const;
    bool ItemFromPoint(POINT point, HMENU& menu, int& position) const;
    void RequestContextMenu(HMENU menu, int position, POINT at, bool byKeyboard, bool extended);
    void ShowContextMenu();
    // Positions from the top level down to item.
    static std::vector<int> PathOf(const TMenuItem& item);
    bool HandleKeysMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    TMenuItem* ItemAt(HMENU menu, int position) const;
    // Raises the OnClick of the item with command identifier id, if there is one.
    void ClickCommand(UINT id);
    HFONT MenuFont() const;
    // Design pixels at the menu's DPI.
    int Scaled(int designPixels) const;
    // The DC that measures captions, with the menu font; null when none can be made.
    HDC MeasureDC() const;
    // The width of a caption as drawn in the menu font.
    int CaptionWidth(const std::string& caption) const;
    // The system metrics that measuring and drawing use, asked once per opening (a
    // call costs tens of microseconds on some systems, paid per item otherwise).
    struct TMetrics {
        bool known = false;
        int menuHeight = 0;  // SM_CYMENU
        int checkWidth = 0;  // SM_CXMENUCHECK
    };
    const TMetrics& Metrics() const;
    void ForgetMetrics() { metrics_.known = false; }

    int dpi_;
    TOwnedWindow window_{*this};
    UniqueMenu root_;  // its submenus go with it
    HDC canvas_ = nullptr;
    mutable UniqueFont font_;
    mutable UniqueDC measureDc_;  // holds font_ selected; goes before it
    mutable TMetrics metrics_;
    std::map<HMENU, TMenuItem*> menus_;  // every live menu handle and the item it shows
    std::map<HMENU, unsigned> built_;    // the item's change count when the handle was filled
    UINT nextCommand_ = 1;
    std::vector<std::unique_ptr<TImageList>> imageLists_;

    // Keyboard and context menus.
    TTypeAhead typing_{StartsWithAsUserText};
    HMENU selectedMenu_ = nullptr;  // the menu of the last selection the system reported
    struct TPlace {
        HMENU menu = nullptr;
        int position = -1;
    };
    TPlace selectTarget_;  // a selection asked for with MNC_SELECT, to be checked
    int selectTries_ = 0;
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
