#pragma once
// The application object: COM apartment, title, main form, message loop, activation
// events and the error message box. One instance per program: `Application`.
#include <windows.h>

#include <functional>
#include <string>

class Form;

class TApplication {
public:
    // CoInitialize (single-threaded apartment); undone by the destructor when it succeeded.
    void Initialize();
    void SetTitle(const std::string& title);
    const std::string& Title() const;
    // The application's own hidden top-level window (carries the task-bar button).
    HWND Handle() const;
    // The first form created becomes the main form; closing it ends Run.
    void SetMainForm(Form* form);
    Form* MainForm() const;
    // Shows the main form, then runs the message loop until the main form is closed.
    void Run();
    void Terminate();
    // Error message box (MB_ICONERROR) captioned with the title; "." is appended when
    // the message's last character comes after "." in character order.
    void ShowException(const std::exception& error);
    // Raised when the application as a whole loses activation (WM_ACTIVATEAPP false).
    std::function<void()> OnDeactivate;

    ~TApplication();
};

extern TApplication Application;

// The text the error box shows for a message (the "." rule); platform-free in spirit.
std::string ErrorBoxText(const std::string& message);
