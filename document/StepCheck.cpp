/*
 * Builds the message that tells the operator why an axis cannot be stepped, or an empty string
 * when it can. The checks run in a fixed order: increment not a number, negative, zero, then
 * travel not finite, too many steps, no whole step. Each axis therefore gets the first problem
 * found. The texts are filled from the axis's own values.
 */
#include "document/StepCheck.h"

#include "document/AxisData.h"
#include "framework/core/Format.h"

#include <cmath>

namespace {

const char kZeroIncrement[] =
    "The increment of the %s is 0 mm, so the axis has no step to measure.\nEnter an increment other than 0.";
const char kNoNumberIncrement[] = "The increment of the %s is not a number, so the axis cannot be stepped.\n"
                                  "Enter an increment in millimetres.";
const char kNegativeIncrement[] =
    "The increment of the %s is negative (%g mm): the direction of a line is its direction sense, "
    "the increment is a length.\nEnter the increment as a positive number.";
const char kNoStep[] =
    "The %s has no step to measure: its travel of %.3f mm less the start offset (%u mm), the "
    "stop offset (%u mm) and the hysteresis move (%u mm) is shorter than one increment of "
    "%.4f mm.\nReduce the offsets or the increment.";
const char kNoTravel[] = "The limits of the %s are not numbers, so it has no travel to measure.\n"
                         "Check the limits of the axis.";
const char kTooManySteps[] =
    "The %s would take %.15g steps in each direction of a run (a travel of %.3f mm at an increment of "
    "%g mm); a run takes at most %i.\nEnter a larger increment.";

} // namespace

std::string CStepCheck::NoStepText(const CAxisData& axis) {
    // An unnamed axis is shown as "axis" so the messages still read as sentences.
    const std::string name = axis.GetAxisName().empty() ? std::string("axis") : axis.GetAxisName();
    const double increment = axis.GetNominalIncrement();
    // NaN is tested first because every comparison with NaN is false, so it would pass both the
    // negative and the zero tests below.
    if (std::isnan(increment))
        return fw::Format(kNoNumberIncrement, name.c_str());
    if (increment < 0.0)
        return fw::FormatShown(kNegativeIncrement, name.c_str(), increment);
    if (increment == 0.0)
        return fw::Format(kZeroIncrement, name.c_str());
    // The length the step count is taken from: the nominal travel with increment correction.
    const double travel = axis.UsesIncrementCorrection() ? axis.GetNominalAxisLenght() : axis.GetAxisLenght();
    if (!std::isfinite(travel))
        return fw::Format(kNoTravel, name.c_str());
    const double steps = axis.GetNoOfStepsExact();
    // Tested on the unrounded step count from the axis, before the whole-step test.
    if (steps > double(kMaxStepsPerRun))
        return fw::FormatShown(kTooManySteps, name.c_str(), steps, travel, increment, kMaxStepsPerRun);
    if (axis.GetNoOfSteps() > 0)
        return {};
    // The casts show each offset as a whole number of millimetres.
    return fw::FormatShown(kNoStep, name.c_str(), travel, unsigned(axis.GetStartOffset()),
                           unsigned(axis.GetStopOffset()), unsigned(axis.GetHysteresisIncrement()),
                           increment);
}
