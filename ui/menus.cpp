#include "menus.h"

#include <algorithm>

#include "dpiscale.h"
#include "longwork.h"
#include "menutext.h"
#include "screendpi.h"
#include "systemtheme.h"
#include "utf.h"

namespace {

const wchar_t kMenuWindowClass[] = L"UiPopupMenuWindow";
// Design pixels (at 96 dpi), scaled to the menu's DPI.
const int kTextGap = 4;       // between the image column and the caption
const int kRightSpace = 8;    // after the caption (the submenu arrow goes there)
const int kImagePadding = 2;  // beside an image in its column
const int kImageHeightPadding = 4;
const int kHeightShortfall = 2;  // an item is at least the menu height less this
const int kSeparatorHeight = 9;  // a separator the menu draws itself
const int kArrowHalf = 3;        // the submenu arrow: 2 x this + 1 high, this + 1 wide

COLORREF PaletteRGB(TPaletteColor color) {
    return IsPaletteSystemColor(color) ? GetSysColor(PaletteSystemIndex(color))
                                       : static_cast<COLORREF>(color);
}

// A brush of a palette colour: the system's own for a system colour, else made here.
class TPaletteBrush {
public:
    explicit TPaletteBrush(TPaletteColor color) {
        if (IsPaletteSystemColor(color)) {
            handle_ = GetSysColorBrush(PaletteSystemIndex(color));
        } else {
            own_.reset(CreateSolidBrush(static_cast<COLORREF>(color)));
            handle_ = own_.get();
        }
    }
    HBRUSH get() const { return handle_; }

private:
    UniqueBrush own_;
    HBRUSH handle_ = nullptr;
};

}  // namespace

TMenuScreen MenuScreenAt(int x, int y) {
    TMenuScreen screen;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    const POINT point{x, y};
    if (GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) {
        screen.WorkWidth = info.rcWork.right - info.rcWork.left;
        screen.MonitorHeight = info.rcMonitor.bottom - info.rcMonitor.top;
    } else {
        screen.WorkWidth = GetSystemMetrics(SM_CXSCREEN);
        screen.MonitorHeight = GetSystemMetrics(SM_CYSCREEN);
    }
    // The one DPI of the menu: its font, metrics, icons and banner all follow it.
    screen.Dpi = SaneDpi(MonitorDpiAt(x, y));
    screen.Scale = screen.Dpi / static_cast<double>(kDesignDpi);
    return screen;
}

// -- TPopupMenu ------------------------------------------------------------------------

TPopupMenu::TPopupMenu() : dpi_(SaneDpi(SystemDpi())) {
    Items.menu_ = this;
    WNDCLASSW wc{};
    wc.lpszClassName = kMenuWindowClass;
    window_.Create(wc, 0, "", WS_POPUP, 0, 0, 0, 0, nullptr);
}

TPopupMenu::~TPopupMenu() {
    DestroyHandle();
    window_.Destroy();
}

TImageList* TPopupMenu::CreateImageList() {
    imageLists_.push_back(std::make_unique<TImageList>());
    return imageLists_.back().get();
}

void TPopupMenu::SetDpi(int dpi) {
    const int sane = SaneDpi(dpi);
    if (sane == dpi_) return;
    dpi_ = sane;
    ForgetMetrics();
    // The font goes with its DC (which holds it selected) and is made anew at this DPI.
    measureDc_.reset();
    font_.reset();
}

int TPopupMenu::Scaled(int designPixels) const { return ScaleToDpi(designPixels, dpi_); }

int TPopupMenu::MarginGap() const { return LineWidthForDpi(dpi_); }

void TPopupMenu::Popup(int x, int y) {
    ForgetMetrics();
    // The DPI first: the popup event sets up the images at it.
    const TMenuScreen screen = MenuScreenAt(x, y);
    SetDpi(screen.Dpi);
    {
        // Filling a large top level takes long: one busy spell for the event and the
        // handles; Escape meanwhile shows nothing.
        TLongWork work;
        if (OnPopup) OnPopup(this);
        MaxCaptionWidth = CaptionWidthBound(screen);
        CreateHandle();
        if (work.Stopped()) {
            DestroyHandle();
            return;
        }
    }
    if (Items.Count() == 0) return;
    // A drag released over the banner drops nothing.
    keys_.SetBannerWidth(LeftMargin > 0 ? LeftMargin + MarginGap() : 0);
    keys_.Track(root_.get(), x, y, OnItemContextMenu, OnItemDrag);
}

void TPopupMenu::PopupFor(HWND window, int x, int y) {
    ForgetMetrics();
    const TMenuScreen screen = MenuScreenAt(x, y);
    SetDpi(screen.Dpi);
    if (OnPopup) OnPopup(this);
    MaxCaptionWidth = CaptionWidthBound(screen);
    CreateHandle();
    if (Items.Count() == 0) return;
    // The window must be in the foreground before the menu is tracked, or a click
    // elsewhere would not dismiss it; the posted WM_NULL makes a second popup work.
    SetForegroundWindow(window);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(root_.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0,
                       window, nullptr));
    PostMessageW(window, WM_NULL, 0, 0);
    if (chosen != 0) ClickCommand(chosen);
}

HMENU TPopupMenu::CreateHandle() {
    DestroyHandle();
    // A dark menu's ground around its items (borders, gaps) in the palette's background;
    // the other themes keep the system's.
    const TPaletteColor background = MenuPalette(Theme).Background;
    background_.reset(OwnerDraw && !IsPaletteSystemColor(background) ? CreateSolidBrush(background)
                                                                     : nullptr);
    rounded_.clear();
    root_.reset(CreatePopupMenu());
    if (!root_) return nullptr;
    menus_.Add(root_.get(), &Items);
    Fill(root_.get(), Items);
    return root_.get();
}

void TPopupMenu::DestroyHandle() {
    root_.reset();
    menus_.Clear();
    built_.clear();
}

bool TPopupMenu::Fill(HMENU menu, TMenuItem& owner) {
    // Choices are reported by position, so no 16-bit command identifier limits the
    // number of items; identifiers are still given for systems that report them.
    MENUINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = MIM_STYLE;
    info.dwStyle = MNS_NOTIFYBYPOS;
    if (background_) {
        info.fMask |= MIM_BACKGROUND;
        info.hbrBack = background_.get();
    }
    SetMenuInfo(menu, &info);
    built_[menu] = owner.changes_;

    // Inserting an item costs the system more the more the menu holds: thousands take
    // seconds, and the user may give up meanwhile.
    constexpr int kAskEvery = 256;
    TLongWork work;
    for (int i = 0; i < owner.Count(); ++i) {
        if (i % kAskEvery == kAskEvery - 1 && !work.GoOn()) {
            Empty(menu);
            built_.erase(menu);
            return false;
        }
        TMenuItem* item = owner.Items(i);
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_SUBMENU;
        mii.dwItemData = reinterpret_cast<ULONG_PTR>(item);
        std::wstring text;  // a plain item's caption; lives until the item is inserted
        if (item->IsLine()) {
            mii.fType = MFT_SEPARATOR;
            if (OwnerDraw && MenuPalette(Theme).OwnArrowAndLines) mii.fType |= MFT_OWNERDRAW;
        } else {
            if (OwnerDraw) {
                mii.fType = MFT_OWNERDRAW;
            } else {
                text = Utf8ToWide(item->Caption);
                mii.fMask |= MIIM_STRING;
                mii.fType = MFT_STRING;
                mii.dwTypeData = &text[0];
            }
            mii.fState = item->Enabled ? MFS_ENABLED : MFS_GRAYED;
            if (item->Default) mii.fState |= MFS_DEFAULT;
            mii.wID = nextCommand_;
            nextCommand_ = nextCommand_ >= 0xFFFF ? 1 : nextCommand_ + 1;
            if (item->Count() > 0) {
                UniqueMenu sub(CreatePopupMenu());
                if (sub) {
                    menus_.Add(sub.get(), item);
                    if (!Fill(sub.get(), *item)) {
                        menus_.Remove(sub.get());
                        Empty(menu);
                        built_.erase(menu);
                        return false;
                    }
                    // Inserted below: destroyed with the menu from then on.
                    mii.hSubMenu = sub.release();
                }
            }
        }
        InsertMenuItemW(menu, static_cast<UINT>(i), TRUE, &mii);
    }
    return true;
}

void TPopupMenu::Forget(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (sub != nullptr) {
            Forget(sub);
            menus_.Remove(sub);
            built_.erase(sub);
        }
    }
}

void TPopupMenu::Empty(HMENU menu) {
    Forget(menu);
    // From the back: removing the first item of a long menu moves all the others.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i)
        DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
}

HFONT TPopupMenu::MenuFont() const {
    if (!font_) {
        LOGFONTW font{};
        if (MenuFontForDpi(dpi_, font)) font_.reset(CreateFontIndirectW(&font));
    }
    return font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int TPopupMenu::SystemMetric(int index) const { return SystemMetricForDpi(index, dpi_); }

const TPopupMenu::TMetrics& TPopupMenu::Metrics() const {
    if (!metrics_.known) {
        metrics_.menuHeight = SystemMetric(SM_CYMENU);
        metrics_.checkWidth = SystemMetric(SM_CXMENUCHECK);
        metrics_.known = true;
    }
    return metrics_;
}

int TPopupMenu::ImageColumnWidth() const {
    int width = Scaled(MinTextOffset);
    if (Images != nullptr) width = std::max(width, Images->Width() + Scaled(kImagePadding));
    if (ShowCheckMarks) width += Metrics().checkWidth;
    return width;
}

HDC TPopupMenu::MeasureDC() const {
    // One memory device context with the menu font serves every measurement: a large
    // folder measures thousands of items when its menu first shows.
    if (!measureDc_) {
        // The font stays selected for the DC's life; the DC is deleted before the font.
        measureDc_.reset(CreateCompatibleDC(nullptr));
        if (measureDc_) SelectObject(measureDc_.get(), MenuFont());
    }
    return measureDc_.get();
}

int TPopupMenu::CaptionWidth(const std::string& caption) const {
    HDC dc = MeasureDC();
    if (dc == nullptr) return 0;
    RECT r{0, 0, 0, 0};
    const std::wstring wide = Utf8ToWide(caption);
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
}

std::string TPopupMenu::ShownCaption(const TMenuItem& item) const {
    if (MaxCaptionWidth <= 0) return item.Caption;
    return CutCaptionMiddle(item.Caption, MaxCaptionWidth,
                            [this](const std::string& text) { return CaptionWidth(text); });
}

SIZE TPopupMenu::MeasureItem(const TMenuItem& item) const {
    if (item.IsLine()) {
        SIZE line{ImageColumnWidth(), Scaled(kSeparatorHeight)};
        if (IsTopLevel(item)) line.cx += LeftMargin + MarginGap();
        return line;
    }
    SIZE text{0, 0};
    if (HDC dc = MeasureDC()) {
        RECT r{0, 0, 0, 0};
        std::wstring caption = item.Caption.empty() ? std::wstring(L" ") : Utf8ToWide(item.Caption);
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r, DT_CALCRECT | DT_SINGLELINE);
        if (MaxCaptionWidth > 0 && r.right - r.left > MaxCaptionWidth) {
            caption = Utf8ToWide(ShownCaption(item));
            r = RECT{0, 0, 0, 0};
            DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r, DT_CALCRECT | DT_SINGLELINE);
        }
        text.cx = r.right - r.left;
        text.cy = r.bottom - r.top;
    }
    SIZE size{};
    size.cx = ImageColumnWidth() + Scaled(kTextGap) + text.cx + Scaled(kRightSpace);
    if (IsTopLevel(item)) size.cx += LeftMargin + MarginGap();
    size.cy = std::max<LONG>(Metrics().menuHeight - Scaled(kHeightShortfall), text.cy);
    // An image still to be looked up counts as one: measuring looks nothing up.
    if (Images != nullptr && item.ImageIndex.MayShow()) {
        size.cy = std::max<LONG>(size.cy, Images->Height() + Scaled(kImageHeightPadding));
    }
    return size;
}

void TPopupMenu::DrawItem(const DRAWITEMSTRUCT& draw) {
    auto* item = reinterpret_cast<TMenuItem*>(draw.itemData);
    if (item == nullptr) return;
    HDC dc = draw.hDC;
    const bool top = IsTopLevel(*item);
    const TMenuPalette& palette = MenuPalette(Theme);
    if ((draw.itemAction & ODA_DRAWENTIRE) != 0) RoundCorners(dc);

    if (top && LeftMargin > 0 && (draw.itemAction & ODA_DRAWENTIRE) != 0 && OnDrawMargin) {
        RECT clip{};
        GetClipBox(dc, &clip);
        // The margin starts where the items start: x 0 when the menu puts its items at
        // the edge, further in when the menu keeps padding around its items.
        const RECT margin{draw.rcItem.left, clip.top, draw.rcItem.left + LeftMargin, clip.bottom};
        const TSavedDC saved(dc);
        canvas_ = dc;
        try {
            OnDrawMargin(this, margin);
        } catch (...) {
            canvas_ = nullptr;
            throw;
        }
        canvas_ = nullptr;
    }
    if (item->IsLine()) {
        DrawSeparator(draw, *item);
        return;
    }

    RECT rect = draw.rcItem;
    if (top) rect.left += LeftMargin + MarginGap();
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    const bool disabled = (draw.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0 || !item->Enabled;
    FillRect(dc, &rect, TPaletteBrush(selected ? palette.SelectedBackground : palette.Background).get());

    const int column = ImageColumnWidth();
    const int image = Images != nullptr ? static_cast<int>(item->ImageIndex) : -1;
    if (image >= 0) {
        const int x = rect.right > rect.left ? rect.left + (column - Images->Width()) / 2 : rect.left;
        const int y = rect.top + (rect.bottom - rect.top - Images->Height()) / 2;
        Images->Draw(dc, x, y, image, !disabled);
    }

    RECT textRect = rect;
    textRect.left += column + Scaled(kTextGap);
    const TPaletteColor foreground = disabled   ? palette.DisabledText
                                     : selected ? palette.SelectedText
                                                : palette.Text;
    DrawCaption(dc, textRect, *item, draw.itemState, foreground,
                disabled && !selected && palette.EtchedDisabled);
    // Outside the caption's saved state: the arrow's strip stays kept from the system.
    if (palette.OwnArrowAndLines && item->Count() > 0) DrawArrow(dc, draw.rcItem, foreground);
}

void TPopupMenu::DrawCaption(HDC dc, const RECT& textRect, const TMenuItem& item, UINT state,
                             TPaletteColor color, bool etched) const {
    const TSavedDC savedText(dc);
    SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    if ((state & ODS_NOACCEL) != 0) format |= DT_HIDEPREFIX;
    // Every caption is drawn left-aligned in a left-to-right menu; within it the system
    // orders the characters of a right-to-left name as that script reads.
    const std::wstring caption = Utf8ToWide(ShownCaption(item));
    const int length = static_cast<int>(caption.size());
    if (etched) {
        // Etched look: a highlight copy one pixel down and right, then the grey text.
        RECT shifted = textRect;
        OffsetRect(&shifted, 1, 1);
        SetTextColor(dc, PaletteRGB(MenuPalette(Theme).DisabledEtch));
        DrawTextW(dc, caption.c_str(), length, &shifted, format);
    }
    SetTextColor(dc, PaletteRGB(color));
    RECT drawn = textRect;
    DrawTextW(dc, caption.c_str(), length, &drawn, format);
}

void TPopupMenu::DrawSeparator(const DRAWITEMSTRUCT& draw, const TMenuItem& item) {
    const TMenuPalette& palette = MenuPalette(Theme);
    RECT rect = draw.rcItem;
    if (IsTopLevel(item)) rect.left += LeftMargin + MarginGap();
    FillRect(draw.hDC, &rect, TPaletteBrush(palette.Background).get());
    const int width = LineWidthForDpi(dpi_);
    const int y = (rect.top + rect.bottom - width) / 2;
    const RECT line{rect.left + Scaled(kTextGap), y, rect.right - Scaled(kTextGap), y + width};
    FillRect(draw.hDC, &line, TPaletteBrush(palette.Separator).get());
}

void TPopupMenu::DrawArrow(HDC dc, const RECT& rect, TPaletteColor color) {
    // The strip the system draws its own arrow in: a check mark's width at the right.
    const int strip = std::max(Metrics().checkWidth, Scaled(kRightSpace));
    const int half = Scaled(kArrowHalf);
    const int left = rect.right - strip + (strip - half - 1) / 2;
    const int middle = (rect.top + rect.bottom) / 2;
    const TPaletteBrush brush(color);
    // A triangle pointing right, one column at a time.
    for (int i = 0; i <= half; ++i) {
        const RECT column{left + i, middle - (half - i), left + i + 1, middle + (half - i) + 1};
        FillRect(dc, &column, brush.get());
    }
    ExcludeClipRect(dc, rect.right - strip, rect.top, rect.right, rect.bottom);
}

void TPopupMenu::RoundCorners(HDC dc) {
    HWND popup = WindowFromDC(dc);
    if (popup == nullptr || std::find(rounded_.begin(), rounded_.end(), popup) != rounded_.end()) return;
    rounded_.push_back(popup);
    AskSmallRoundCorners(popup);
}

void TPopupMenu::ClickCommand(UINT id) {
    TMenuItem* item = menus_.ItemWithCommand(id);
    if (item != nullptr) item->Click();
}

LRESULT TPopupMenu::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (keys_.HandleMessage(message, wParam, lParam, TypeToSelect, result)) return result;
    switch (message) {
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (measure->CtlType != ODT_MENU || measure->itemData == 0) break;
            const SIZE size = MeasureItem(*reinterpret_cast<TMenuItem*>(measure->itemData));
            measure->itemWidth = static_cast<UINT>(size.cx);
            measure->itemHeight = static_cast<UINT>(size.cy);
            return TRUE;
        }
        case WM_DRAWITEM: {
            auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (draw->CtlType != ODT_MENU) break;
            DrawItem(*draw);
            return TRUE;
        }
        case WM_INITMENUPOPUP: {
            auto* menu = reinterpret_cast<HMENU>(wParam);
            TMenuItem* owner = menus_.ItemShownBy(menu);
            if (owner == nullptr || owner == &Items) return 0;
            // The owning item's click event may add or remove children: the submenu then
            // shows them as they stand. Reading a folder there and making its items is
            // one busy spell.
            ForgetMetrics();
            TLongWork work;
            owner->Click();
            const auto built = built_.find(menu);
            if (built != built_.end() && built->second == owner->changes_ &&
                GetMenuItemCount(menu) == owner->Count()) {
                // Same children as last time: a big folder's submenu is not made again
                // each time the pointer passes over it.
                for (int i = 0; i < owner->Count(); ++i) {
                    const TMenuItem* item = owner->Items(i);
                    if (item->IsLine()) continue;
                    EnableMenuItem(menu, static_cast<UINT>(i),
                                   MF_BYPOSITION | (item->Enabled ? MF_ENABLED : MF_GRAYED));
                }
                return 0;
            }
            Empty(menu);
            Fill(menu, *owner);
            return 0;
        }
        case WM_MENUCOMMAND: {
            TMenuItem* item = menus_.ItemAt(reinterpret_cast<HMENU>(lParam), static_cast<int>(wParam));
            if (item != nullptr) item->Click();
            return 0;
        }
        case WM_COMMAND:
            if (HIWORD(wParam) != 0 || lParam != 0) break;
            ClickCommand(LOWORD(wParam));
            return 0;
        default:
            break;
    }
    return window_.Default(message, wParam, lParam);
}
