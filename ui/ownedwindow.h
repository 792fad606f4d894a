#pragma once
// The one way an object of this layer has a window: the object (a TWindowHost) keeps a
// TOwnedWindow, which creates the window with itself as the creation parameter and
// keeps itself in the window's user data from WM_NCCREATE on. From then on every message
// goes to the host's HandleMessage, inside the guard (guard.h), so that no error
// crosses into the system. The window goes with its TOwnedWindow: it is untied first,
// so that the messages of its destruction never reach a host that is going.
//
// Every such window is a Unicode window: its messages carry text as UTF-16 (typed
// characters, WM_MENUCHAR), and its title is given in UTF-8.
#include <windows.h>

#include <string>

// What answers the messages of an owned window.
class TWindowHost {
public:
    // Unhandled messages go to TOwnedWindow::Default.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~TWindowHost() = default;
};

class TOwnedWindow {
public:
    explicit TOwnedWindow(TWindowHost& host) : host_(host) {}
    ~TOwnedWindow() { Destroy(); }
    TOwnedWindow(const TOwnedWindow&) = delete;
    TOwnedWindow& operator=(const TOwnedWindow&) = delete;

    // Registers windowClass once per program (its procedure and instance are set here)
    // and creates the window; any window made before is destroyed first. Null when the
    // window can't be made (no display, for instance).
    HWND Create(const WNDCLASSW& windowClass, DWORD exStyle, const std::string& title, DWORD style, int x,
                int y, int width, int height, HWND owner);
    // Unties the window from its host and destroys it; nothing when there is none.
    void Destroy();
    HWND Handle() const { return handle_; }
    // The system's default answer to a message of this window.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    TWindowHost& host_;
    HWND handle_ = nullptr;
};
