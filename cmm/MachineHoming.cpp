#include "cmm/MachineHoming.h"

#include "cmm/CMMCtrl.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

namespace {

bool NeedsHoming(CCMMCtrl& cmm) {
    enHWStatusHomed homed = HOMED_UNKNOWN;
    cmm.GetHomedStatus(homed);
    return homed == NOT_HOMED;
}

} // namespace

bool CMachineHoming::EnsureHomed(CCMMCtrl& cmm, const AbortCheck& aborted, int timeLimitMs) {
    if (!NeedsHoming(cmm))
        return true;
    fw::Prompt& prompt = *fw::Context().prompt;
    if (prompt.Ask(kNeedsHoming, "", fw::MB_OKCANCEL | fw::MB_ICONINFORMATION, 0) != fw::IDOK)
        return false;
    // The driver only starts the homing: the wait is this one, so that Abort can stop the machine.
    cmm.Home(9, 1);
    {
        const auto wait = prompt.ShowWait(kWaitText);
        fw::Clock& clock = *fw::Context().clock;
        int waited = 0;
        while (cmm.GetStatus(1) == CMM_BUSY) {
            if (aborted && aborted()) {
                // A machine left homing on its own would go on moving with nobody watching it.
                const bool stopped = cmm.SetEStopState(1, std::string()) == CMM_READY;
                prompt.Ask(stopped ? kAborted : kAbortedNotStopped, "", fw::MB_ICONEXCLAMATION, 0);
                return false;
            }
            if (waited >= timeLimitMs) {
                prompt.Ask(fw::Format(kTimedOut, timeLimitMs / 1000), "", fw::MB_ICONEXCLAMATION, 0);
                return false;
            }
            clock.SleepMs(kPollMs);
            waited += int(kPollMs);
        }
    }
    if (NeedsHoming(cmm)) {
        prompt.Ask(kNotHomed, "", fw::MB_ICONEXCLAMATION, 0);
        return false;
    }
    return true;
}
