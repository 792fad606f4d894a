#pragma once
// A notification-area icon with a tooltip and mouse events (Shell_NotifyIconW). All
// components of the process share one hidden window that receives their callback
// messages; each icon has an identifier of its own, by which the window hands a message
// to its component. Like every window of this layer, the components belong to the
// program's one user-interface thread.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "component.h"
#include "handles.h"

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

// The hidden window of the tray components (trayicon.cpp).
class TTrayWindow;

class TRxTrayIcon : public TComponent {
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
    // The window that receives the callback messages of every tray component of the
    // process: made with the first component, destroyed with the last (null when it
    // can't be made). It is not meant as an owner of other windows.
    HWND Handle() const;
    // The icon's identifier in the notification area: unique among the process's
    // components, never given twice while the process lives.
    UINT Id() const { return id_; }
    // The message that brings an icon's mouse events to Handle() (wParam: the icon's
    // Id(), lParam: the mouse message).
    static constexpr UINT kCallbackMessage = WM_APP + 0x100;

    int Tag = 0;
    // Raised when a button is released over the icon after it was pressed there. For
    // the right button the owner shows its menu here.
    TTrayMouseEvent OnClick;
    // A double click of the left button.
    TNotifyEvent OnDblClick;

private:
    // The window hands the component its callback messages and "TaskbarCreated".
    friend class TTrayWindow;
    void HandleCallback(UINT mouseMessage);
    void MouseUp(TMouseButton button, TShiftState buttonState);
    bool Notify(DWORD action);
    void AddIcon();
    // After the notification area has been re-created ("TaskbarCreated").
    void Readd();
    void RemoveIcon();

    // Held by every component; the last one to go destroys the window.
    std::shared_ptr<TTrayWindow> window_;
    UINT id_ = 0;
    UniqueIcon icon_;  // goes before the window
    std::string hint_;
    bool shown_ = false;
    TShiftState pressed_ = 0;
};
