#include "longwork.h"

namespace {

// The outermost work running on this thread, if any.
thread_local TLongWork* gRunning = nullptr;

// How often the key state is looked at, in milliseconds: reading it asks the system to
// take in pending input first, which is not free.
constexpr DWORD kLookEvery = 20;

// True when Escape has been pressed since the last look (or is down now).
bool EscapePressed() { return GetAsyncKeyState(VK_ESCAPE) != 0; }

}  // namespace

TLongWork::TLongWork(DWORD moment) : outer_(gRunning), moment_(moment) {
    if (outer_ != nullptr) return;
    gRunning = this;
    start_ = GetTickCount();
    // A press from before the work began is not meant for it.
    EscapePressed();
}

TLongWork::~TLongWork() {
    if (outer_ != nullptr) return;
    gRunning = nullptr;
    if (busy_) SetCursor(before_);
}

bool TLongWork::GoOn() {
    if (outer_ != nullptr) return outer_->GoOn();
    if (stopped_) return false;
    const DWORD now = GetTickCount();
    if (!busy_ && now - start_ >= moment_) {
        busy_ = true;
        before_ = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    }
    if (!looked_ || now - lastLook_ >= kLookEvery) {
        looked_ = true;
        lastLook_ = now;
        stopped_ = EscapePressed();
    }
    return !stopped_;
}

bool TLongWork::Stopped() const { return outer_ != nullptr ? outer_->Stopped() : stopped_; }

bool TLongWork::Busy() const { return outer_ != nullptr ? outer_->Busy() : busy_; }
