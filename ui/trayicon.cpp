#include "trayicon.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "ownedwindow.h"
#include "systemfunctions.h"
#include "traytip.h"

namespace {

const wchar_t kWindowClass[] = L"TRxTrayIconWindow";

// The last identifier given to a tray component. Identifiers only grow, so a callback
// message still on its way for a component that is gone never reaches a later one (the
// 2^32 components it would take to wrap are out of reach).
UINT gLastTrayIconId = 0;

// Sent to every top-level window when the notification area is (re)created, for
// example after the shell has restarted: the icons must then be added again.
UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

TShiftState KeyState() {
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    return shift;
}

// The width of an icon in pixels; 0 when it is no icon.
int IconWidth(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return 0;
    // The information hands over copies of the icon's bitmaps.
    const UniqueBitmap colour(info.hbmColor);
    const UniqueBitmap mask(info.hbmMask);
    BITMAP bitmap{};
    GetObjectW(colour ? colour.get() : mask.get(), sizeof(bitmap), &bitmap);
    return bitmap.bmWidth;
}

}  // namespace

// The one hidden window of the tray components: a top-level window (not message-only:
// those miss the broadcast of "TaskbarCreated") that hands each callback message to the
// component whose identifier it carries. The components hold it; it goes with the last.
class TTrayWindow : public std::enable_shared_from_this<TTrayWindow>, private TWindowHost {
public:
    // The window of the live components, or a new one when there is none.
    static std::shared_ptr<TTrayWindow> Shared();

    HWND Handle() const { return window_.Handle(); }
    // Gives icon the next identifier and routes its messages to it from now on.
    void Attach(TRxTrayIcon& icon);
    void Detach(const TRxTrayIcon& icon);

private:
    void Create();
    // The live component with that identifier, or null.
    TRxTrayIcon* Find(UINT id) const;
    void ReaddAll();
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    TOwnedWindow window_{*this};
    // The live components in the order they were made, which is the order of their
    // identifiers.
    std::vector<TRxTrayIcon*> icons_;
};

std::shared_ptr<TTrayWindow> TTrayWindow::Shared() {
    // Only the components keep the window alive; this is just how a new one finds it.
    static std::weak_ptr<TTrayWindow> shared;
    std::shared_ptr<TTrayWindow> window = shared.lock();
    if (!window) {
        window.reset(new TTrayWindow());
        shared = window;
    }
    // Made here, or tried again when it could not be made before (no display yet).
    if (window->Handle() == nullptr) window->Create();
    return window;
}

void TTrayWindow::Create() {
    WNDCLASSW wc{};
    wc.lpszClassName = kWindowClass;
    window_.Create(wc, WS_EX_TOOLWINDOW, "", WS_POPUP, 0, 0, 0, 0, nullptr);
}

void TTrayWindow::Attach(TRxTrayIcon& icon) {
    icon.id_ = ++gLastTrayIconId;
    icons_.push_back(&icon);
}

void TTrayWindow::Detach(const TRxTrayIcon& icon) {
    icons_.erase(std::remove(icons_.begin(), icons_.end(), &icon), icons_.end());
}

TRxTrayIcon* TTrayWindow::Find(UINT id) const {
    const auto found =
        std::lower_bound(icons_.begin(), icons_.end(), id,
                         [](const TRxTrayIcon* icon, UINT wanted) { return icon->Id() < wanted; });
    return found != icons_.end() && (*found)->Id() == id ? *found : nullptr;
}

void TTrayWindow::ReaddAll() {
    // Each addition waits for the notification area, and messages sent to this window
    // meanwhile are answered: a click's event may destroy components, the last one
    // included. So each is looked up again, and the window is kept until the end.
    const std::shared_ptr<TTrayWindow> keep = shared_from_this();
    std::vector<UINT> ids;
    ids.reserve(icons_.size());
    for (const TRxTrayIcon* icon : icons_) ids.push_back(icon->Id());
    for (const UINT id : ids) {
        TRxTrayIcon* icon = Find(id);
        if (icon != nullptr) icon->Readd();
    }
}

LRESULT TTrayWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TRxTrayIcon::kCallbackMessage) {
        // The component's events may destroy it, and with the last component this
        // window: neither is touched afterwards.
        TRxTrayIcon* icon = Find(static_cast<UINT>(wParam));
        if (icon != nullptr) icon->HandleCallback(static_cast<UINT>(lParam));
        return 0;
    }
    if (message == TaskbarCreatedMessage() && TaskbarCreatedMessage() != 0) {
        ReaddAll();
        return 0;
    }
    // The window is the components' to destroy: a WM_CLOSE sent to every window of the
    // program (a gentle end from outside) must not take it from under their icons.
    if (message == WM_CLOSE) return 0;
    return window_.Default(message, wParam, lParam);
}

int TrayIconSize() {
    // Windows 10 (1607 and later) tells the DPI of the task bar, which follows its
    // monitor's scale even when that changed after the user logged on.
    const auto dpiForWindow = SystemFunction<kGetDpiForWindow>();
    const auto metricsForDpi = SystemFunction<kGetSystemMetricsForDpi>();
    if (dpiForWindow != nullptr && metricsForDpi != nullptr) {
        HWND taskBar = FindWindowW(L"Shell_TrayWnd", nullptr);
        const UINT dpi = taskBar != nullptr ? dpiForWindow(taskBar) : 0;
        if (dpi != 0) {
            const int size = metricsForDpi(SM_CXSMICON, dpi);
            if (size > 0) return size;
        }
    }
    return GetSystemMetrics(SM_CXSMICON);
}

TRxTrayIcon::TRxTrayIcon() : window_(TTrayWindow::Shared()) { window_->Attach(*this); }

TRxTrayIcon::~TRxTrayIcon() {
    RemoveIcon();
    window_->Detach(*this);
    // Then the icon goes, then this component's hold on the window (the members' order).
}

HWND TRxTrayIcon::Handle() const { return window_->Handle(); }

bool TRxTrayIcon::Notify(DWORD action) {
    if (Handle() == nullptr) return false;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = Handle();
    data.uID = id_;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = icon_.get();
    // The field is zeroed and has room for more than the cut tip and its zero.
    const std::wstring tip = TrayTipText(hint_);
    static_assert(kTrayTipChars < sizeof(data.szTip) / sizeof(data.szTip[0]), "the tip and its zero fit");
    std::memcpy(data.szTip, tip.c_str(), tip.size() * sizeof(wchar_t));
    return Shell_NotifyIconW(action, &data) != FALSE;
}

void TRxTrayIcon::AddIcon() {
    if (icon_) shown_ = Notify(NIM_ADD);
}

void TRxTrayIcon::Readd() {
    if (!icon_) return;
    // A new notification area holds none of our icons; should this one still be
    // there (the message came for another reason), adding fails and it is updated.
    shown_ = Notify(NIM_ADD) || Notify(NIM_MODIFY);
}

void TRxTrayIcon::RemoveIcon() {
    if (shown_) Notify(NIM_DELETE);
    shown_ = false;
}

void TRxTrayIcon::SetIcon(HICON icon) {
    if (icon == icon_.get()) return;
    UniqueIcon given(icon);
    if (given) {
        const int size = TrayIconSize();
        if (IconWidth(given.get()) != size) {
            UniqueIcon fitted(static_cast<HICON>(CopyImage(given.get(), IMAGE_ICON, size, size, 0)));
            if (fitted) given = std::move(fitted);
        }
    }
    // The old icon is destroyed once the notification area no longer shows it.
    const UniqueIcon old = std::move(icon_);
    icon_ = std::move(given);
    if (!icon_) {
        RemoveIcon();
    } else if (shown_) {
        Notify(NIM_MODIFY);
    } else {
        AddIcon();
    }
}

void TRxTrayIcon::SetHint(const std::string& hint) {
    hint_ = hint;
    if (shown_) Notify(NIM_MODIFY);
}

void TRxTrayIcon::MouseUp(TMouseButton button, TShiftState buttonState) {
    if ((pressed_ & buttonState) == 0) return;  // pressed elsewhere
    pressed_ &= ~buttonState;
    POINT cursor{};
    GetCursorPos(&cursor);
    if (OnClick) OnClick(this, button, KeyState() | buttonState, cursor.x, cursor.y);
}

void TRxTrayIcon::HandleCallback(UINT mouseMessage) {
    switch (mouseMessage) {
        case WM_LBUTTONDOWN:
            pressed_ |= ssLeft;
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:  // the second press of two quick right clicks
            pressed_ |= ssRight;
            break;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            pressed_ |= ssMiddle;
            break;
        case WM_LBUTTONUP:
            MouseUp(mbLeft, ssLeft);
            break;
        case WM_RBUTTONUP:
            MouseUp(mbRight, ssRight);
            break;
        case WM_MBUTTONUP:
            MouseUp(mbMiddle, ssMiddle);
            break;
        case WM_LBUTTONDBLCLK:
            // The release that follows belongs to the double click, not to a click.
            pressed_ &= ~ssLeft;
            if (OnDblClick) OnDblClick(this);
            break;
        default:
            break;
    }
}
