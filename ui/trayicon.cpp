#include "trayicon.h"

#include <shellapi.h>

#include <cstring>
#include <utility>

#include "systemfunctions.h"
#include "traytip.h"

namespace {

const wchar_t kWindowClass[] = L"TRxTrayIconWindow";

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

TRxTrayIcon::TRxTrayIcon() {
    // A hidden top-level window (not message-only: those miss the broadcast of
    // "TaskbarCreated").
    WNDCLASSW wc{};
    wc.lpszClassName = kWindowClass;
    window_.Create(wc, WS_EX_TOOLWINDOW, "", WS_POPUP, 0, 0, 0, 0, nullptr);
}

TRxTrayIcon::~TRxTrayIcon() {
    RemoveIcon();
    // Then the icon goes, then the window (the members' order).
}

bool TRxTrayIcon::Notify(DWORD action) {
    if (window_.Handle() == nullptr) return false;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_.Handle();
    data.uID = 0;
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

LRESULT TRxTrayIcon::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCallbackMessage) {
        HandleCallback(static_cast<UINT>(lParam));
        return 0;
    }
    if (message == TaskbarCreatedMessage() && TaskbarCreatedMessage() != 0) {
        Readd();
        return 0;
    }
    return window_.Default(message, wParam, lParam);
}
