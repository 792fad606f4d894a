#pragma once
// A notification-area icon with a tooltip and mouse events (Shell_NotifyIconW). Each
// component has a hidden window of its own that receives the icon's callback messages,
// so every icon uses the identifier 0.
#include <windows.h>

#include <functional>
#include <string>

#include "component.h"
#include "handles.h"
#include "ownedwindow.h"

enum TMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Keys and buttons held when a mouse event is raised.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 0x01;
constexpr TShiftState ssAlt = 0x02;
constexpr TShiftState ssCtrl = 0x04;
constexpr TShiftState ssLeft = 0x08;
constexpr TShiftState ssRight = 0x10;
constexpr TShiftState ssMiddle = 0x20;

// sender, button, shift state, cursor position in screen coordinates.
using TTrayMouseEvent = std::function<void(TComponent*, TMouseButton, TShiftState, int, int)>;

// The size in pixels of the icons that the notification area shows: the small-icon size
// at the DPI of the task bar, or at the system's DPI where that can't be asked.
int TrayIconSize();

class TRxTrayIcon : public TComponent, private TWindowHost {
public:
    TRxTrayIcon();
    ~TRxTrayIcon() override;  // removes the icon and destroys its handle

    // Takes ownership of icon (the previous one is destroyed). A non-zero icon shows in
    // the notification area; 0 shows nothing. An icon whose size is not TrayIconSize()
    // is replaced by a copy of that size (and destroyed), so that the area shows it as
    // made, not stretched on every paint.
    void SetIcon(HICON icon);
    HICON Icon() const { return icon_.get(); }
    // The hint is UTF-8; the tooltip is its text before the first "|", cut to what the
    // area shows (TrayTipText).
    void SetHint(const std::string& hint);
    const std::string& Hint() const { return hint_; }
    // True while the icon is in the notification area.
    bool Shown() const { return shown_; }
    HWND Handle() const { return window_.Handle(); }
    // The message that brings the icon's mouse events to Handle() (lParam: the mouse
    // message).
    static constexpr UINT kCallbackMessage = WM_APP + 0x100;

    int Tag = 0;
    // Raised when a button is released over the icon after it was pressed there. For
    // the right button the owner shows its menu here.
    TTrayMouseEvent OnClick;
    // A double click of the left button.
    TNotifyEvent OnDblClick;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void HandleCallback(UINT mouseMessage);
    void MouseUp(TMouseButton button, TShiftState buttonState);
    bool Notify(DWORD action);
    void AddIcon();
    // After the notification area has been re-created ("TaskbarCreated").
    void Readd();
    void RemoveIcon();

    TOwnedWindow window_{*this};
    UniqueIcon icon_;  // goes before the window
    std::string hint_;
    bool shown_ = false;
    TShiftState pressed_ = 0;
};
