#pragma once
// A form: a top-level window owned by the application window, with the designed
// properties a form resource would give it and its notify events. Forms are made by
// Application.CreateForm, which applies the designed properties, creates the window
// and raises OnCreate; Application.DestroyComponents raises OnDestroy.
#include <windows.h>

#include <string>

#include "application.h"
#include "ownedwindow.h"

// The left edge of a hidden form that must lie off every screen: 10 pixels beyond the
// right edge of the whole virtual desktop, so that no monitor, also one to the right of
// the primary one, shows any of it.
int OffScreenLeft();

// The form's window and the designed properties; its events and the rules for them
// come from TCustomForm.
class TForm : public TCustomForm, private TWindowHost {
public:
    TForm() = default;
    ~TForm() override;

    // Designed properties; a derived form sets them in its constructor. After creation
    // use the setters, which move the window.
    struct Design {
        int Left = 0;
        int Top = 0;
        int ClientWidth = 100;
        int ClientHeight = 100;
        std::string Caption;  // UTF-8
        // Single border with a system menu (bsSingle, biSystemMenu).
        DWORD Style = WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        DWORD ExStyle = 0;
    } Designed;

    HWND Handle() const { return window_.Handle(); }
    int Left() const;
    int Top() const;
    void SetLeft(int left);
    void SetTop(int top);
    // Client area size in pixels.
    SIZE ClientSize() const;
    bool Visible() const;

    // OnShow, then the window becomes visible and active. Activation raises
    // OnActivate once the activation message has been handled.
    void Show() override;

    // Used by the application: creation (the window, owned by the application's, then
    // OnCreate) and destruction (OnDestroy, then the window goes).
    void CreateForm() override;
    // Makes the form's window, hidden, without raising OnCreate: a form made ahead of its
    // creation (Application.CreateForm with the form) then only raises OnCreate. Does
    // nothing when the window is there; the application's window must be.
    void MakeWindow();
    void DestroyForm() override;

protected:
    void Hide() override;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    TOwnedWindow window_{*this};
    bool activatePending_ = false;  // one OnActivate per activation
};
