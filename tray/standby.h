#pragma once
// The larkspin that nimbeck keeps in standby beside itself: started with the standby
// switch, it waits ready for a menu, so that a double click hands it the parameter text
// instead of starting a process (base/standbylink.h).
#include <windows.h>

#include <string>

#include "handles.h"
#include "ownedwindow.h"

class TStandby : private TWindowHost {
public:
    TStandby() = default;
    // Asks a standby still waiting to end (it also ends by itself with this process).
    ~TStandby();
    TStandby(const TStandby&) = delete;
    TStandby& operator=(const TStandby&) = delete;

    // Starts program (larkspin.exe) in standby for this process, unless one is kept
    // already. False when it could not be started.
    bool Start(const std::string& program);
    // Hands the parameter text to the standby, allowing it to take the foreground; from
    // is the window the hand-over comes from. True when it took the text: the standby is
    // then a larkspin of its own and no longer kept. False when there is no standby, it
    // has ended, it is not ready yet, or it did not answer within timeoutMs; one that did
    // not answer is ended, one that ended or lost its window long after its start is no
    // longer kept.
    bool HandOver(const std::string& parameters, HWND from, UINT timeoutMs = 1000);
    // Start after delayMs, on this thread's message loop: a menu that a standby has
    // just taken gets the machine to itself for its start. A later call sets the delay
    // again.
    void StartLater(const std::string& program, UINT delayMs);
    // Asks the standby to end and no longer keeps it; a start still to come is dropped.
    void Stop();
    // Whether a standby is kept (started and not yet handed anything).
    bool Kept() const { return static_cast<bool>(process_); }
    // Its process id; 0 when none is kept.
    DWORD ProcessId() const { return processId_; }

private:
    // The standby's window, or null when it has none (not ready, or used).
    HWND StandbyWindow() const;
    void Forget();
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Carries the timer of StartLater.
    TOwnedWindow timerWindow_{*this};
    std::string program_;
    UniqueHandle process_;
    DWORD processId_ = 0;
    ULONGLONG started_ = 0;
};
