/*
 * Holds a template's values to the bounds of CTemplateRanges and words the first one that fails.
 * FirstOutside walks (range, value) pairs in the order they are listed and stops at the first one
 * Holds rejects, so the order of each list decides which field is reported. AxisValueOutside
 * checks an axis's lengths, limits, start positions and smoothing weights; only for an axis that
 * holds runs does it go on to the order of its limits and its step count. Check runs that for each
 * axis before the axis's remaining fields, then checks the template-wide fields. A NaN fails every
 * Holds, since both of its comparisons are false.
 */
#include "document/TemplateRanges.h"

#include "document/CmmCalibrationTemplate.h"
#include "document/StepCheck.h"
#include "framework/core/Format.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

#include <cmath>

namespace {

// The %s receives Describe's "<field> of the <axis> is <value>; <what it takes>" text.
const char kOutOfRange[] = "The template's %s.\n"
                           "Correct the value in the template editor before the template is used.";

using Range = CTemplateRanges::Range;
using Outside = CTemplateRanges::Outside;

// Each range's takes text has two %g for low and high, so kHysteresis gives "the template editor
// takes 1 to 9".
std::string Takes(const Range& range) {
    return fw::Format(range.takes, range.low, range.high);
}

// An empty owner drops the " of the ..." part, which is how Check words the template-wide fields.
// The temporary string built from the owner lives until the end of the full expression, so its
// c_str stays valid while Format runs. Example: ("Samples per Step", 25, takes, "X axis") gives
// "Samples per Step of the X axis is 25; the template editor takes 1 to 20".
std::string Describe(const std::string& field, double value, const std::string& takes,
                     const std::string& owner) {
    return fw::Format("%s%s is %.10g; %s", field.c_str(), owner.empty() ? "" : (" of the " + owner).c_str(),
                      value, takes.c_str());
}

std::string Refusal(const std::string& described) {
    return fw::Format(kOutOfRange, described.c_str());
}

// The first value outside its range; nothing when all of them hold.
std::optional<Outside> FirstOutside(std::initializer_list<std::pair<const Range*, double>> values) {
    // Pairs are tested in list order, and the first failing one is returned with its range and the
    // range's own takes text.
    for (const auto& [range, value] : values)
        if (!range->Holds(value))
            return Outside{range->field, value, range, Takes(*range)};
    return std::nullopt;
}

// An axis counts as holding runs when any run slot up to GetMaxNoOfRuns has steps in either
// direction.
bool HoldsRuns(const CAxisData& axis) {
    for (int run = 0; run < CAxisData::GetMaxNoOfRuns(); ++run)
        if (!axis.IsEmpty(run, RUN_OUTWARD) || !axis.IsEmpty(run, RUN_RETURN))
            return true;
    return false;
}

// As FirstOutside, worded for the template.
std::string FirstOutside(std::initializer_list<std::pair<const Range*, double>> values,
                         const std::string& owner) {
    const std::optional<Outside> outside = FirstOutside(values);
    // Empty when every pair holds; otherwise the full refusal text for the first pair that fails.
    return outside ? Refusal(outside->Describe(owner)) : std::string();
}

} // namespace

std::string CTemplateRanges::Outside::Describe(const std::string& axis) const {
    return ::Describe(field, value, takes, axis);
}

// The increment is tested by its magnitude, so -20 is checked as 20 against kIncrement. A NaN is
// passed on unchanged and fails the range.
std::optional<CTemplateRanges::Outside> CTemplateRanges::AxisValueOutside(const CAxisData& axis) {
    const double increment = axis.GetNominalIncrement();
    double positive = 0.0, negative = 0.0, tolerance = 0.0;
    axis.GetNominalLimits(positive, negative, tolerance);
    double actualPositive = 0.0, actualNegative = 0.0;
    axis.GetLimits(actualPositive, actualNegative);
    if (std::optional<Outside> outside =
            FirstOutside({{&kIncrement, std::isnan(increment) ? increment : std::fabs(increment)},
                          {&kSensorOffset, axis.GetSensorHeadOffset()},
                          {&kPositiveLimit, positive},
                          {&kNegativeLimit, negative},
                          {&kLimitTolerance, tolerance},
                          {&kActualPositiveLimit, actualPositive},
                          {&kActualNegativeLimit, actualNegative}}))
        return outside;
    for (int type = 0; type < kNoOfDataTypes; ++type) {
        const CCmmPos start = axis.GetStartPos(type);
        const std::pair<const char*, double> coordinates[] = {
            {"X", start.x}, {"Y", start.y}, {"Z", start.z}, {"W", start.w}};
        // All four coordinates of each data type's start position are tested, W included. The
        // first one out of range is returned with its data type and coordinate index (0 X to 3 W),
        // which the ZIR import uses to find the line it came from.
        for (int c = 0; c < 4; ++c)
            if (const auto& [name, value] = coordinates[c]; !kStartPosition.Holds(value))
                return Outside{std::string(DataTypeName(type)) + " Start Position " + name,
                               value,
                               &kStartPosition,
                               Takes(kStartPosition),
                               type,
                               c};
    }
    // Weight 0 has its own range (1 to 100), while weights 1 and 2 share kWeight (0 to 100).
    for (int type = 0; type < kNoOfDataTypes; ++type)
        if (std::optional<Outside> outside = FirstOutside({{&kWeight0, axis.GetSMWeightFactor(type, 0)},
                                                           {&kWeight, axis.GetSMWeightFactor(type, 1)},
                                                           {&kWeight, axis.GetSMWeightFactor(type, 2)}})) {
            // The data type's name and " Smoothing Weight " are prefixed to the range's field, so
            // the operator sees which type's weight failed.
            outside->field = std::string(DataTypeName(type)) + " Smoothing Weight " + outside->field;
            return outside;
        }
    // An axis without runs passes here with its limits in any order and any increment within its
    // range.
    if (!HoldsRuns(axis))
        return std::nullopt;
    // Written as a negated comparison so that equal limits are refused too: 500 and 500 fail. The
    // takes text is replaced by a string-table text that is filled with the negative limit.
    if (!(actualPositive > actualNegative))
        return Outside{kActualPositiveLimit.field, actualPositive, &kActualPositiveLimit,
                       fw::FormatShown(fw::LoadString(ids::kStrRunsLimitsInOrder).c_str(), actualNegative)};
    return StepsOutside(axis);
}

std::optional<CTemplateRanges::Outside> CTemplateRanges::StepsOutside(const CAxisData& axis) {
    const double increment = axis.GetNominalIncrement();
    // The negated test catches 0, any negative increment and NaN.
    if (!(increment > 0.0))
        return Outside{kIncrement.field, increment, &kIncrement,
                       fw::LoadString(ids::kStrRunsIncrementAbove0)};
    // Refuses only when the exact step count is strictly above kMaxStepsPerRun; a count equal to
    // the maximum passes.
    if (!(axis.GetNoOfStepsExact() > double(CStepCheck::kMaxStepsPerRun)))
        return std::nullopt;
    const double length = axis.GetSteppedLength();
    // The message text receives the maximum step count, the stepped length and that length divided
    // by the maximum.
    return Outside{kIncrement.field, increment, &kIncrement,
                   fw::FormatShown(fw::LoadString(ids::kStrIncrementTooSmall).c_str(),
                                   CStepCheck::kMaxStepsPerRun, length,
                                   length / double(CStepCheck::kMaxStepsPerRun))};
}

// Axes are checked in list order, and the first failing axis ends the check. For each axis,
// AxisValueOutside comes first, then its offsets, stability, run and motion fields; the
// template-wide fields come last, worded without an owner.
std::string CTemplateRanges::Check(const CCmmCalibrationTemplate& plan) {
    for (const CAxisData& axis : plan.GetAxisList()) {
        // An axis without a name is called "axis" in the message.
        const std::string name = axis.GetAxisName().empty() ? std::string("axis") : axis.GetAxisName();
        if (const std::optional<Outside> outside = AxisValueOutside(axis))
            return Refusal(outside->Describe(name));
        std::string refusal = FirstOutside({{&kStartOffset, double(axis.GetStartOffset())},
                                            {&kStopOffset, double(axis.GetStopOffset())},
                                            {&kHysteresis, double(axis.GetHysteresisIncrement())},
                                            {&kExpCoeff, axis.GetScaleExpCoeff()},
                                            {&kLinearStability, axis.GetStabilityLinear()},
                                            {&kAngularStability, axis.GetStabilityAngle()},
                                            {&kRuns, double(axis.GetReqNoOfRunsInFile())},
                                            {&kSamples, double(axis.GetNoOfSamplesPerStep())},
                                            {&kPreAveraging, double(axis.GetNoOfPreAvg())},
                                            {&kVelocity, double(axis.GetPerVel())},
                                            {&kAcceleration, double(axis.GetPerAccel())}},
                                           name);
        if (!refusal.empty())
            return refusal;
    }
    // The high-speed parameters come back through the out-parameters as unsigned values and are
    // converted to double for the range test.
    uint32_t duration = 0, frequency = 0, filter = 0;
    plan.GetHighSpeedParams(duration, frequency, filter);
    return FirstOutside({{&kVmax, plan.GetCmmConst(0)},
                         {&kMaxAccel, plan.GetCmmConst(1)},
                         {&kDwellTime, double(plan.GetDwellTime())},
                         {&kDuration, double(duration)},
                         {&kFrequency, double(frequency)},
                         {&kFilter, double(filter)},
                         {&kAlignVelocity, double(plan.GetAlignPerVel())},
                         {&kAlignAcceleration, double(plan.GetAlignPerAccel())},
                         {&kAlignTolerance, double(plan.GetAlignTolTrans())},
                         {&kAlignTolerancePerLength, double(plan.GetAlignTolAng())}},
                        std::string());
}
