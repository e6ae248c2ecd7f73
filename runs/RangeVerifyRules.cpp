/*
 * Turns the CMM's position along the axis into a start or stop offset candidate. Both entry points
 * share Candidate: the start passes 1 as the positive side's sense and the stop passes 0, so one
 * sense measures opposite ends for start and stop.
 */
#include "runs/RangeVerifyRules.h"

#include <cmath>

namespace {

// The positive side measures the distance to the upper limit with the sense given for it, the
// negative side the distance from the lower limit with the other sense.
CRangeVerifyRules::Outcome Candidate(double position, int sense, int positiveSideSense, double lower,
                                     double upper, double& candidate, const char*& message) {
    message = nullptr;
    if (position > 0.0) {
        if (sense == positiveSideSense) {
            // E.g. upper 500, position 123.4: ceil(376.6) gives 377.
            candidate = std::ceil(upper - position);
            return CRangeVerifyRules::kCandidate;
        }
        // A sense other than 0 or 1 matches neither branch and ends as kNothing.
        if (sense == 1 - positiveSideSense) {
            message = CRangeVerifyRules::kCheckNegative;
            return CRangeVerifyRules::kWrongSide;
        }
    } else if (position < 0.0) {
        if (sense == 1 - positiveSideSense) {
            // E.g. lower -500, position -123.4: ceil(376.6) gives 377.
            candidate = std::ceil(position - lower);
            return CRangeVerifyRules::kCandidate;
        }
        if (sense == positiveSideSense) {
            message = CRangeVerifyRules::kCheckPositive;
            return CRangeVerifyRules::kWrongSide;
        }
    }
    // A position of exactly zero also ends here, with candidate untouched and message null.
    return CRangeVerifyRules::kNothing;
}

} // namespace

CRangeVerifyRules::Outcome CRangeVerifyRules::StartCandidate(double position, int sense, double lower,
                                                             double upper, double& candidate,
                                                             const char*& message) {
    return Candidate(position, sense, 1, lower, upper, candidate, message);
}

CRangeVerifyRules::Outcome CRangeVerifyRules::StopCandidate(double position, int sense, double lower,
                                                            double upper, double& candidate,
                                                            const char*& message) {
    return Candidate(position, sense, 0, lower, upper, candidate, message);
}
