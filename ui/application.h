#pragma once
// The application object: COM apartment, title, hidden application window, forms, the
// message loop, activation events and the error message box. One instance per
// program: `Application`. Forms (form.h) stand on it: the application knows them as
// TCustomForm, the part of a form that follows its rules.
//
// A program's main block runs, in this order:
//     Application.Initialize();  Application.SetTitle("...");
//     Application.CreateForm<TMyForm>();   // the first form becomes the main form
//     Application.Run();                   // until the main form is closed
//     Application.DestroyComponents();     // forms raise OnDestroy
//     ... the program's own finalisation ...
//     Application.Uninitialize();          // CoUninitialize when Initialize succeeded
#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "component.h"
#include "errortext.h"
#include "guard.h"
#include "ownedwindow.h"

// A form as the application runs it: its events, and the application's rules for its
// creation, showing and closing. TForm (form.h) gives it its window.
class TCustomForm : public TComponent {
public:
    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDestroy;

    // Raises OnCreate. An error leaving it is handled by the application (the error
    // box); the form is kept.
    virtual void CreateForm();
    // Raises OnShow.
    virtual void Show();
    // Closing the main form ends the application; another form is hidden.
    void Close();
    // Raises OnDestroy, the first time only.
    virtual void DestroyForm();

protected:
    // Takes the form off the screen; a form without a window has nothing to hide.
    virtual void Hide() {}

private:
    bool destroyed_ = false;
};

// It is the program's error handler from its making on: errors that reach a guard
// (guard.h) go to HandleException.
class TApplication : public TComponent, private TWindowHost {
public:
    TApplication();
    ~TApplication() override;

    // CoInitialize (single-threaded apartment) and the application window.
    void Initialize();
    // CoUninitialize when Initialize's CoInitialize succeeded; at most once.
    void Uninitialize();
    // Texts here are UTF-8 (the title, the program's path, error messages).
    void SetTitle(const std::string& title);
    // The full path of the program file.
    std::string ExeName() const;
    // The title; until one is set, the program file's name without its extension.
    const std::string& Title() const;
    // The application's own hidden top-level window. It owns every form, so the forms
    // have no task-bar button of their own; it is the one that would carry it.
    HWND Handle() const;

    // Creates a form of class T (a TForm), owned by the application, and runs its
    // creation (designed properties, window, OnCreate). The first form becomes the main
    // form. An error leaving OnCreate is shown in the error box; the form is kept.
    template <class T>
    T* CreateForm() {
        return CreateForm(std::make_unique<T>());
    }
    // The same for a form made ahead (its window may be made already, TForm::MakeWindow):
    // the application takes it and runs the rest of its creation.
    template <class T>
    T* CreateForm(std::unique_ptr<T> form) {
        T* raw = form.get();
        AdoptForm(std::move(form));
        return raw;
    }
    void SetMainForm(TCustomForm* form);
    TCustomForm* MainForm() const;

    // Shows the main form (OnShow, then it becomes visible and active), then runs the
    // message loop until the application is terminated. Errors that leave an event
    // handler are shown in the error box and the loop goes on.
    void Run();
    // Ends the message loop (closing the main form does this), ending first a menu that
    // the thread is tracking.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Destroys the forms, last created first; each raises OnDestroy.
    void DestroyComponents();

    // Error message box (MB_ICONERROR) captioned with the title; the text follows the
    // "." rule of ErrorBoxText.
    void ShowException(const std::exception& error);
    // The error that is being handled (call inside a catch block): given to
    // OnException when it is set, otherwise shown with ShowException.
    void HandleException();
    // The same for an error that was never raised.
    void HandleException(const std::exception& error);
    // Replaces the error box for handled errors (a program's own reporting, or tests).
    std::function<void(TComponent* sender, const std::exception& error)> OnException;

    // Raised when the application as a whole loses activation (WM_ACTIVATEAPP false).
    TNotifyEvent OnDeactivate;
    // The thread of the window that took activation at the last loss of it (0: unknown).
    DWORD DeactivatedTo() const { return deactivatedTo_; }

    // Called by the windows of the application when WM_ACTIVATEAPP arrives; every
    // top-level window of the thread gets it, the event is raised once per change.
    // otherThread: the message's thread of the window that is activated or deactivated.
    void ActivateApp(bool active, DWORD otherThread = 0);

private:
    void AdoptForm(std::unique_ptr<TCustomForm> form);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool comInitialized_ = false;
    bool terminated_ = false;
    bool active_ = false;
    bool deactivateRaised_ = false;
    DWORD deactivatedTo_ = 0;
    mutable std::string title_;
    TOwnedWindow window_{*this};
    TCustomForm* mainForm_ = nullptr;
    std::vector<std::unique_ptr<TCustomForm>> forms_;
};

extern TApplication Application;

// The program's own icon, resource 1 of the program file, at the system's size for large
// (small false) or small icons; the system's application icon for a program without one.
// The handle is shared: never destroy it.
HICON ProgramIcon(bool small);
