#pragma once

#include "devices/CMMTypes.h"

#include <cstdint>

class CCMMCtrl;

// One wait for the CMM to finish a move, taken a poll at a time so a window can drive it from a
// timer: each poll asks the controller's status once, and the wait gives up 30 s after it began
// (on the context's clock).
class CCmmWait {
public:
    enum class State { kBusy, kReady, kFailed, kTimedOut };
    static constexpr unsigned kPollMs = 100;
    static constexpr unsigned kWaitLimitMs = 30000;

    explicit CCmmWait(CCMMCtrl& cmm);

    // Asks the CMM once: kBusy while it moves and the time is not up, kReady when it finished,
    // kFailed on any other answer, kTimedOut when it was still busy after 30 s.
    State Poll();
    // The controller's last answer.
    enCMMStatus LastStatus() const { return m_status; }

private:
    CCMMCtrl& m_cmm;
    uint64_t m_start;
    enCMMStatus m_status = CMM_BUSY;
};
