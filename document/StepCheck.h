#pragma once

#include <string>

class CAxisData;

// Whether a line of the calibration leaves at least one whole increment to measure between its
// offsets: without one a run would step through nothing and still store the axis as measured.
class CStepCheck {
public:
    // Empty when the axis has a step to measure; otherwise what to tell the operator, naming the axis.
    static std::string NoStepText(const CAxisData& axis);
};
