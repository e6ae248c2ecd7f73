#include "document/TemplateRanges.h"

#include "document/CmmCalibrationTemplate.h"
#include "framework/core/Format.h"

#include <cmath>

namespace {

const char kOutOfRange[] = "The template's %s%s is %.10g; %s.\n"
                           "Correct the value in the template editor before the template is used.";

using Range = CTemplateRanges::Range;

std::string Refusal(const Range& range, const std::string& owner, double value) {
    return fw::Format(kOutOfRange, range.field, owner.empty() ? "" : (" of the " + owner).c_str(), value,
                      fw::Format(range.takes, range.low, range.high).c_str());
}

// The first value outside its range, as Refusal words it; empty when all of them hold.
std::string FirstOutside(std::initializer_list<std::pair<const Range*, double>> values,
                         const std::string& owner) {
    for (const auto& [range, value] : values)
        if (!range->Holds(value))
            return Refusal(*range, owner, value);
    return {};
}

} // namespace

std::string CTemplateRanges::Check(const CCmmCalibrationTemplate& plan) {
    for (const CAxisData& axis : plan.GetAxisList()) {
        const std::string name = axis.GetAxisName().empty() ? std::string("axis") : axis.GetAxisName();
        const double increment = axis.GetNominalIncrement();
        double positive = 0.0, negative = 0.0, tolerance = 0.0;
        axis.GetNominalLimits(positive, negative, tolerance);
        std::string refusal =
            FirstOutside({{&kIncrement, std::isnan(increment) ? increment : std::fabs(increment)},
                          {&kSensorOffset, axis.GetSensorHeadOffset()},
                          {&kStartOffset, double(axis.GetStartOffset())},
                          {&kStopOffset, double(axis.GetStopOffset())},
                          {&kHysteresis, double(axis.GetHysteresisIncrement())},
                          {&kExpCoeff, axis.GetScaleExpCoeff()},
                          {&kLinearStability, axis.GetStabilityLinear()},
                          {&kAngularStability, axis.GetStabilityAngle()},
                          {&kRuns, double(axis.GetReqNoOfRunsInFile())},
                          {&kSamples, double(axis.GetNoOfSamplesPerStep())},
                          {&kPreAveraging, double(axis.GetNoOfPreAvg())},
                          {&kVelocity, double(axis.GetPerVel())},
                          {&kAcceleration, double(axis.GetPerAccel())},
                          {&kPositiveLimit, positive},
                          {&kNegativeLimit, negative},
                          {&kLimitTolerance, tolerance}},
                         name);
        for (int type = 0; refusal.empty() && type < kNoOfDataTypes; ++type)
            refusal = FirstOutside({{&kWeight0, axis.GetSMWeightFactor(type, 0)},
                                    {&kWeight, axis.GetSMWeightFactor(type, 1)},
                                    {&kWeight, axis.GetSMWeightFactor(type, 2)}},
                                   name);
        if (!refusal.empty())
            return refusal;
    }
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
