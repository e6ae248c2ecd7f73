/*
 * Builds the operator's warning when a calibration axis takes fewer run steps than the error map
 * needs.
 */
#include "errormap/MapStepCheck.h"

#include "document/AxisData.h"
#include "errormap/ErrorMap.h"
#include "framework/core/Format.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

std::string CMapStepCheck::TooFewStepsText(const CAxisData& axis) {
    const int steps = axis.GetNoOfRunSteps();
    if (steps >= CErrorMap::kMinStepsPerAxis)
        return {};
    // An axis without a name is called "axis" in the text.
    const std::string name = axis.GetAxisName().empty() ? std::string("axis") : axis.GetAxisName();
    return fw::Format(fw::LoadString(ids::kStrMapTooFewSteps).c_str(), name.c_str(), steps,
                      CErrorMap::kMinStepsPerAxis);
}
