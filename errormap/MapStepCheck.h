#pragma once

#include <string>

class CAxisData;

// Whether a line of the calibration takes enough steps for the error map (CErrorMap::kMinStepsPerAxis),
// so that the template editor and the start of a run can say so before anything is measured: F9
// would only find out after all the runs.
class CMapStepCheck {
public:
    // Empty when a run of the axis takes enough steps; otherwise what to tell the operator, naming
    // the axis, the steps it takes and the steps the map needs.
    static std::string TooFewStepsText(const CAxisData& axis);
};
