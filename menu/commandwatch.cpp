/*
 * Two flags decide the end: running_ holds back Deactivated and Check until Ended clears it, and
 * watching_, once set, stays set so that Check can answer true.
 */
#include "commandwatch.h"

void TCommandWatch::Started() { running_ = true; }

bool TCommandWatch::Ended(bool windowsOpen) {
    running_ = false;
    if (!windowsOpen) return true;
    watching_ = true;
    return false;
}

bool TCommandWatch::Deactivated(bool toOwnProcess, bool windowsOpen) {
    if (running_) return false;  // Ended decides
    if (toOwnProcess) {
        watching_ = true;
        return false;
    }
    return !watching_ || !windowsOpen;
}

bool TCommandWatch::Check(bool windowsOpen) const { return watching_ && !running_ && !windowsOpen; }
