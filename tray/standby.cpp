#include "standby.h"

#include "standbylink.h"
#include "utf.h"

namespace {

// A standby that has had no window for this long after its start has been used by some
// other program (or can't get ready): it is a larkspin of its own, and another is started.
const ULONGLONG kReadyWithin = 10000;
const UINT_PTR kStartTimer = 1;

}  // namespace

TStandby::~TStandby() { Stop(); }

bool TStandby::Start(const std::string& program) {
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) return true;
    Forget();
    const std::wstring file = Utf8ToWide(program);
    std::wstring commandLine = L"\"" + file + L"\" " + Utf8ToWide(StandbySwitch(GetCurrentProcessId()));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // The current folder is nimbeck's, as for a larkspin started by a double click.
    if (!CreateProcessW(file.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        return false;
    }
    const UniqueHandle thread(info.hThread);
    process_.reset(info.hProcess);
    processId_ = info.dwProcessId;
    started_ = GetTickCount64();
    return true;
}

HWND TStandby::StandbyWindow() const {
    HWND window = nullptr;
    while ((window = FindWindowExW(HWND_MESSAGE, window, kStandbyClass, nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId_) return window;
    }
    return nullptr;
}

bool TStandby::HandOver(const std::string& parameters, HWND from, UINT timeoutMs) {
    if (!process_) return false;
    if (WaitForSingleObject(process_.get(), 0) != WAIT_TIMEOUT) {
        Forget();
        return false;
    }
    const HWND window = StandbyWindow();
    if (window == nullptr) {
        if (GetTickCount64() - started_ > kReadyWithin) Forget();
        return false;
    }
    std::string bytes;
    if (!EncodeStandbyData(parameters, bytes)) return false;
    // The standby shows its menu as a program of the user's: it may take the
    // foreground as this program, which the click went to, could.
    AllowSetForegroundWindow(processId_);
    COPYDATASTRUCT block{};
    block.dwData = kStandbyTag;
    block.cbData = static_cast<DWORD>(bytes.size());
    block.lpData = bytes.empty() ? nullptr : &bytes[0];
    DWORD_PTR answer = FALSE;
    const LRESULT sent =
        SendMessageTimeoutW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                            reinterpret_cast<LPARAM>(&block), SMTO_ABORTIFHUNG, timeoutMs, &answer);
    if (sent != 0 && answer == TRUE) {
        Forget();
        return true;
    }
    // No answer, or a refusal: this standby is no use; it must not show a menu later
    // beside the one started instead.
    TerminateProcess(process_.get(), 1);
    Forget();
    return false;
}

void TStandby::StartLater(const std::string& program, UINT delayMs) {
    program_ = program;
    if (timerWindow_.Handle() == nullptr) {
        WNDCLASSW wc{};
        wc.lpszClassName = L"NimbeckStandbyTimer";
        if (timerWindow_.Create(wc, 0, std::string(), 0, 0, 0, 0, 0, HWND_MESSAGE) == nullptr) {
            Start(program);
            return;
        }
    }
    SetTimer(timerWindow_.Handle(), kStartTimer, delayMs, nullptr);
}

LRESULT TStandby::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kStartTimer) {
        KillTimer(timerWindow_.Handle(), kStartTimer);
        Start(program_);
        return 0;
    }
    return timerWindow_.Default(message, wParam, lParam);
}

void TStandby::Stop() {
    if (timerWindow_.Handle() != nullptr) KillTimer(timerWindow_.Handle(), kStartTimer);
    if (!process_) return;
    const HWND window = StandbyWindow();
    if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
    Forget();
}

void TStandby::Forget() {
    process_.reset();
    processId_ = 0;
    started_ = 0;
}
