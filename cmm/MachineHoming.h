#pragma once

#include <functional>

class CCMMCtrl;

// Homes the CMM before a calibration starts, when the controller says it must be: the operator
// confirms, the machine homes while a wait window with an Abort button is up (Abort stops the
// machine with its emergency stop), and a machine that never reports itself done ends the wait
// after a time limit instead of holding the program.
class CMachineHoming {
public:
    static constexpr const char* kNeedsHoming =
        "The machine needs to be homed.\n(Please put in machine start.)";
    static constexpr const char* kWaitText = "Please wait while the machine is homing...";
    static constexpr const char* kNotHomed = "The machine was not homed.";
    static constexpr const char* kAborted =
        "Homing was aborted: the machine has been stopped (emergency stop) and is not homed.";
    static constexpr const char* kAbortedNotStopped =
        "Homing was aborted, but the machine could not be stopped: use its emergency stop.\n"
        "The machine is not homed.";
    static constexpr const char* kTimedOut = "The machine did not finish homing within %d seconds.";
    static constexpr unsigned kPollMs = 500;
    static constexpr int kTimeLimitMs = 180000;

    // True when the operator pressed Abort; asked between polls (the window layer lets its
    // wait window's button be pressed there).
    using AbortCheck = std::function<bool()>;

    // True when the machine is homed at the end; false after Cancel, Abort, a time-out or a
    // machine still not homed (the operator has been told, except after Cancel).
    static bool EnsureHomed(CCMMCtrl& cmm, const AbortCheck& aborted = {}, int timeLimitMs = kTimeLimitMs);
};
