#include "application.h"

#include <objbase.h>

#include <stdexcept>

#include "quotedinput.h"
#include "utf.h"

TApplication Application;

namespace {

const wchar_t kApplicationClass[] = L"UiApplicationWindow";
// The id of the program icon in the program file's resources.
const WORD kProgramIconId = 1;

}  // namespace

HICON ProgramIcon(bool small) {
    const int size = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
    HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON, size,
                             size, LR_SHARED);
    if (icon == nullptr) {
        icon = LoadImageW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION), IMAGE_ICON, size, size,
                          LR_SHARED);
    }
    return static_cast<HICON>(icon);
}

void TCustomForm::CreateForm() {
    if (OnCreate) {
        try {
            OnCreate(this);
        } catch (...) {
            Application.HandleException();
        }
    }
}

void TCustomForm::Show() {
    if (OnShow) OnShow(this);
}

void TCustomForm::Close() {
    if (this == Application.MainForm()) {
        Application.Terminate();
    } else {
        Hide();
    }
}

void TCustomForm::DestroyForm() {
    if (destroyed_) return;
    destroyed_ = true;
    if (OnDestroy) OnDestroy(this);
}

TApplication::TApplication() {
    SetErrorHandler([](void* application) { static_cast<TApplication*>(application)->HandleException(); },
                    this);
}

TApplication::~TApplication() {
    // A program normally does these steps itself, in order; here they are a safety net.
    DestroyComponents();
    window_.Destroy();
    Uninitialize();
    if (ErrorHandlerContext() == this) SetErrorHandler(nullptr, nullptr);
}

void TApplication::Initialize() {
    comInitialized_ = SUCCEEDED(CoInitialize(nullptr));
    if (window_.Handle() != nullptr) return;

    WNDCLASSW wc{};
    // The system takes the class's small icon from the same icon resource.
    wc.hIcon = ProgramIcon(false);
    wc.lpszClassName = kApplicationClass;
    // A zero-sized popup window at the screen's centre, never shown by this layer: it
    // owns the forms, and it is the window a task-bar button would belong to.
    window_.Create(wc, 0, title_, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                   GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr);
}

void TApplication::Uninitialize() {
    if (comInitialized_) {
        comInitialized_ = false;
        CoUninitialize();
    }
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    if (window_.Handle() != nullptr) SetWindowTextW(window_.Handle(), Utf8ToWide(title_).c_str());
}

std::string TApplication::ExeName() const {
    // A module path may exceed MAX_PATH: grow the buffer until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0) return std::string();
        if (length < path.size()) {
            path.resize(length);
            return WideToUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}

const std::string& TApplication::Title() const {
    if (title_.empty()) {
        std::string name = ExeName();
        const std::size_t slash = name.find_last_of("\\/:");
        if (slash != std::string::npos) name.erase(0, slash + 1);
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.erase(dot);
        title_ = name;
    }
    return title_;
}

HWND TApplication::Handle() const { return window_.Handle(); }

void TApplication::AdoptForm(std::unique_ptr<TCustomForm> form) {
    TCustomForm* raw = form.get();
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) mainForm_ = raw;
    raw->CreateForm();
}

void TApplication::SetMainForm(TCustomForm* form) { mainForm_ = form; }

TCustomForm* TApplication::MainForm() const { return mainForm_; }

void TApplication::Run() {
    if (mainForm_ != nullptr && !terminated_) {
        GuardedCall([this] { mainForm_->Show(); });
    }
    if (terminated_) return;
    MSG msg;
    // The flag is tested as well as the quit message: a modal loop that ran inside a
    // dispatched message (a menu's, for one) may have taken the quit message for itself.
    while (!terminated_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    terminated_ = true;
}

void TApplication::Terminate() {
    if (!terminated_) {
        terminated_ = true;
        // A menu that is being tracked ends first: its modal loop would otherwise keep
        // running (until the next click) and swallow the quit message. Run's loop then
        // sees the flag once the menu has returned.
        EndMenu();
        PostQuitMessage(0);
    }
}

void TApplication::DestroyComponents() {
    while (!forms_.empty()) {
        std::unique_ptr<TCustomForm> form = std::move(forms_.back());
        forms_.pop_back();
        if (form.get() == mainForm_) mainForm_ = nullptr;
        GuardedCall([&form] { form->DestroyForm(); });
    }
}

void TApplication::ShowException(const std::exception& error) {
    // A box much larger than the screen helps nobody; the cut never falls inside a
    // character of the UTF-8 text.
    const std::string text = ErrorBoxText(QuotedInput(error.what(), kErrorBoxChars));
    MessageBoxW(window_.Handle(), Utf8ToWide(text).c_str(), Utf8ToWide(Title()).c_str(),
                MB_OK | MB_ICONERROR);
}

void TApplication::HandleException() {
    try {
        throw;
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(std::runtime_error("Unknown error"));
    }
}

void TApplication::HandleException(const std::exception& error) {
    if (OnException) {
        OnException(this, error);
    } else {
        ShowException(error);
    }
}

void TApplication::ActivateApp(bool active, DWORD otherThread) {
    if (active) {
        active_ = true;
        return;
    }
    if (!active_) return;
    active_ = false;
    deactivatedTo_ = otherThread;
    if (OnDeactivate) OnDeactivate(this);
}

LRESULT TApplication::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATEAPP:
            ActivateApp(wParam != FALSE, static_cast<DWORD>(lParam));
            return 0;
        case WM_CLOSE:
            // Closing the application window closes the main form, which ends the program.
            if (mainForm_ != nullptr) {
                mainForm_->Close();
            } else {
                Terminate();
            }
            return 0;
        default:
            return window_.Default(message, wParam, lParam);
    }
}
