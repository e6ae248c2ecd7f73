#pragma once

class CCMMCtrl;

// Homes the CMM before a calibration or a move by hand, when the controller says it must be: the
// operator confirms, and the driver homes the machine under the homing's wait, which the operator
// may abort (see CHomingWait).
class CMachineHoming {
public:
    static constexpr const char* kNeedsHoming =
        "The machine needs to be homed.\n(Please put in machine start.)";
    static constexpr const char* kNotHomed = "The machine was not homed.";

    // True when the machine is homed at the end; false after Cancel, an ended wait or a machine
    // still not homed (the operator has been told, except after Cancel).
    static bool EnsureHomed(CCMMCtrl& cmm);
};
