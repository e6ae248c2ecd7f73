#pragma once

#include "cmm/CmmWait.h"
#include "devices/CMMTypes.h"

class CCMMCtrl;

// What the CMM move tools compute: whether a target lies within the machine's limits, the
// percent a slider or progress bar shows, and the wait for the machine to finish a move.
class CCmmMoveRules {
public:
    // True when every target lies within its axis's limits (limits included).
    static bool WithinLimits(const tagCMMLIMITS& limits, double x, double y, double z);
    static bool WithinAxis(double minimum, double maximum, double value) {
        return value >= minimum && value <= maximum;
    }
    // (int)(value / maximum x 100); 0 when the maximum is 0.
    static int PercentOf(double value, double maximum);
    // (int)((value - minimum) / (maximum - minimum) x 100); 0 when the limits are equal.
    static int PercentWithin(double value, double minimum, double maximum);
    // Asks the CMM every 100 ms while it is busy, for at most 30 s (on the context's clock);
    // CMM_READY when it finished, CMM_BUSY when it was still busy after 30 s, else its answer.
    static enCMMStatus WaitForCmm(CCMMCtrl& cmm);
    static constexpr unsigned kPollMs = CCmmWait::kPollMs;
    static constexpr unsigned kWaitLimitMs = CCmmWait::kWaitLimitMs;
};
