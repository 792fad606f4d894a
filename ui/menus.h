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
// Colours (Theme, menupalette.h): light draws in the system's menu colours with the
// system's submenu arrows and separators, as always; dark and high contrast draw every
// part in their palette's colours, the arrows and separators too, and a dark menu's
// ground around the items in the palette's background. Every popup window asks for
// small rounded corners where the desktop window manager offers them.
// Without OwnerDraw the system draws the items: their captions only, the Default item
// in bold. Measuring asks the system's metrics once per opening of a menu or submenu.
//
// Making a menu or submenu that takes long (thousands of items) shows the busy cursor
// after a moment, and the user's Escape stops it (TLongWork): a submenu stopped so is
// shown empty and made anew the next time it opens; a top level stopped so is not shown.
//
// The keyboard (TMenuKeys, menukeys.h): "&" access keys always; with TypeToSelect, typed
// letters move through the items by their captions (typeahead.h). With
// OnItemContextMenu, the Apps key, Shift+F10 and a right click with Shift held on an
// item ask for that item's context menu while the menu is up; a plain right click still
// chooses the item.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "component.h"
#include "handles.h"
#include "imagelist.h"
#include "menubounds.h"
#include "menuhandles.h"
#include "menuitem.h"
#include "menukeys.h"
#include "menupalette.h"
#include "ownedwindow.h"

// The monitor nearest to the screen point (x, y): its work area's width, its height and
// the scale of the screen's pixels.
TMenuScreen MenuScreenAt(int x, int y);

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
    // The colours the owner-drawn items are drawn in; set before the menu pops up (the
    // program reads the user's choice with ReadMenuTheme, systemtheme.h).
    TMenuTheme Theme = TMenuTheme::Light;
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
    TContextMenuEvent OnItemContextMenu;
    // Raised while the menu is up when the user drags an item with the left button
    // beyond the system's drag rectangle (menudrag.h): the drag it gives runs once the
    // menu has closed. A press released without such a move stays a click.
    TItemDragEvent OnItemDrag;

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
    // The caption in color, etched (a highlight copy under it) when asked.
    void DrawCaption(HDC dc, const RECT& textRect, const TMenuItem& item, UINT state, TPaletteColor color,
                     bool etched) const;
    void DrawSeparator(const DRAWITEMSTRUCT& draw, const TMenuItem& item);
    // The submenu arrow in the palette's colour at the right end of rect; the system's
    // own arrow is then kept out of that strip.
    void DrawArrow(HDC dc, const RECT& rect, TPaletteColor color);
    // Small rounded corners for the popup window that dc draws, once per window.
    void RoundCorners(HDC dc);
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
    UniqueBrush background_;     // a dark menu's ground; outlives the menu handles below
    std::vector<HWND> rounded_;  // popup windows already asked for round corners
    UniqueMenu root_;            // its submenus go with it
    HDC canvas_ = nullptr;
    mutable UniqueFont font_;
    mutable UniqueDC measureDc_;  // holds font_ selected; goes before it
    mutable TMetrics metrics_;
    TMenuHandles menus_;               // every live menu handle and the item it shows
    std::map<HMENU, unsigned> built_;  // the item's change count when the handle was filled
    UINT nextCommand_ = 1;
    std::vector<std::unique_ptr<TImageList>> imageLists_;
    TMenuKeys keys_{menus_, window_};
};
