#include "document/StepCheck.h"

#include "document/AxisData.h"
#include "framework/core/Format.h"

namespace {

const char kZeroIncrement[] =
    "The increment of the %s is 0 mm, so the axis has no step to measure.\nEnter an increment other than 0.";
const char kNoStep[] =
    "The %s has no step to measure: its travel of %.3f mm less the start offset (%u mm), the "
    "stop offset (%u mm) and the hysteresis move (%u mm) is shorter than one increment of "
    "%.4f mm.\nReduce the offsets or the increment.";

} // namespace

std::string CStepCheck::NoStepText(const CAxisData& axis) {
    if (axis.GetNoOfSteps() > 0)
        return {};
    const std::string name = axis.GetAxisName().empty() ? std::string("axis") : axis.GetAxisName();
    const double increment = axis.GetNominalIncrement();
    if (!(increment > 0.0))
        return fw::Format(kZeroIncrement, name.c_str());
    // The length the step count is taken from: the nominal travel with increment correction.
    const double travel = axis.UsesIncrementCorrection() ? axis.GetNominalAxisLenght() : axis.GetAxisLenght();
    return fw::Format(kNoStep, name.c_str(), travel, unsigned(axis.GetStartOffset()),
                      unsigned(axis.GetStopOffset()), unsigned(axis.GetHysteresisIncrement()), increment);
}
