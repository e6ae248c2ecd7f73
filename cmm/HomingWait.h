#pragma once

#include "devices/CMMTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class CCMMCtrl;

// The one wait while a CMM homes, for every controller and every command that homes it (Tools >
// Home!, the homing before a calibration or a move): the wait window with its Abort button stays
// up while the controller says the homing goes on, the program's windows go on painting, and the
// wait ends on Abort or once the homing has outlasted the bound of the settings. Then the machine
// is stopped through the controller's stop and the operator is told that it is not homed.
class CHomingWait {
public:
    static constexpr unsigned kPollMs = 500;
    static constexpr const char* kAborted = "Homing was aborted.";
    // %s: the bound, "1 minute" or "<n> minutes".
    static constexpr const char* kTimedOut = "The machine did not finish homing within %s.";
    static constexpr const char* kStopped = "The machine has been stopped and is not homed.";
    static constexpr const char* kNotStopped =
        "The machine could not be stopped: use its emergency stop. It is not homed.";

    // Whether the homing goes on: CMM_BUSY while it does, else how it ended.
    using Poll = std::function<enCMMStatus()>;
    // The controller's stop: CMM_READY once the machine was stopped.
    using Stop = std::function<enCMMStatus()>;

    // Waits under text for the homing the driver has just started: the answer of poll that ended
    // it, or CMM_COMMAND_CANCELD when the wait ended it (the machine stopped, the operator told).
    static enCMMStatus Run(CCMMCtrl& cmm, const std::string& text, const Poll& poll, const Stop& stop);
    // The bound of the settings (CAppData's homing time limit), in minutes.
    static unsigned LimitMinutes();
};
