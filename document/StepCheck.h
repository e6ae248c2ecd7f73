#pragma once

#include <string>

class CAxisData;

// Whether a line of the calibration can be run: it must leave at least one whole increment to
// measure between its offsets (else a run would step through nothing and still store the axis as
// measured), and no more steps than a run can hold (else it could never end).
class CStepCheck {
public:
    // The most steps one direction of a run may take.
    static constexpr int kMaxStepsPerRun = 100000;

    // Empty when the axis has from one to kMaxStepsPerRun steps to measure; otherwise what to tell
    // the operator, naming the axis, and an increment that is negative or not a number as such.
    static std::string NoStepText(const CAxisData& axis);
};
