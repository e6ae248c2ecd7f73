/*
 * Judges whether step errors are plausible. Each measured value must be finite and within a bound:
 * one for angles, another for lengths. A length value may also change from its neighbouring step
 * only by a share of the travel plus a floor. RunRefusal checks a step during a run and returns
 * the text of a refusal, or an empty string when the step passes. FindStored walks the stored runs
 * and reports the first value that fails. Whether roll counts as an angle depends on the axis's
 * roll method.
 */
#include "document/StepPlausibility.h"

#include "document/AxisData.h"
#include "document/StepData.h"
#include "framework/core/Format.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

#include <cmath>

namespace {

// Arguments in order: step number, direction name, one-based run number, value text, place text,
// linear-reading line, cause.
const char kRunRefusal[] = "Step %i of the %s of run %i gave %s at %s.\n%s%s\n"
                           "The run was stopped and not kept. Check the beam and the alignment of "
                           "the laser,\nthen measure the run again.";
const char kLinearReading[] = "The laser's reading changed by %.4f mm while the CMM moved %.3f mm.\n";

const char* DirectionName(enRunDir dir) {
    return dir == RUN_OUTWARD ? "out-run" : "in-run";
}

// "X = 498.900 mm"; a step without an axis has no place along one.
std::string PlaceText(enAxisOfMeasurement aom, double position) {
    // Indexed by axis, which is why the range is checked before it is used.
    static const char* const kLetters[] = {"X", "Y", "Z"};
    if (aom < AOM_X || aom > AOM_Z)
        return "its position";
    return fw::FormatShown("%s = %.3f mm", kLetters[aom], position);
}

} // namespace

bool CStepPlausibility::Holds(bool angle, double value) {
    // NaN and infinity fail, because isfinite is false for them.
    return std::isfinite(value) && std::fabs(value) <= (angle ? kMaxAngleError : kMaxLengthError);
}

bool CStepPlausibility::HoldsChange(double change, double travel) {
    // The sign of the travel does not matter. Example: 10 mm of travel allows a change of 10 times
    // kMaxChangePerTravel plus kChangeFloor, and zero travel allows only the floor.
    return std::fabs(change) <= kMaxChangePerTravel * std::fabs(travel) + kChangeFloor;
}

const char* CStepPlausibility::ErrorName(int type) {
    static const char* const kNames[kNoOfDataTypes] = {
        "linear error", "horizontal straightness", "vertical straightness", "roll", "pitch", "yaw"};
    // A type outside 0..5 gets an empty name.
    return type >= 0 && type < kNoOfDataTypes ? kNames[type] : "";
}

CStepPlausibility::CStepPlausibility(const CAxisData& axis) : m_axis(axis) {}

bool CStepPlausibility::IsAngle(int type) const {
    // Roll taken from straightness is a length, so it is held to the length bound and checked for
    // change.
    if (type == DT_ROLL)
        return m_axis.GetRollMethod() != RM_FROM_STRAIGHTNESS;
    return type == DT_PITCH || type == DT_YAW;
}

std::string CStepPlausibility::ValueText(int type, double value) const {
    if (!std::isfinite(value))
        return fw::Format("a %s that is not a number", ErrorName(type));
    return fw::FormatShown(IsAngle(type) ? "a %s of %.6f rad" : "a %s of %.4f mm", ErrorName(type), value);
}

std::string CStepPlausibility::RunRefusal(const CStepData& step, const CStepData& reference,
                                          const CStepData* previous, unsigned mask, int run, int k,
                                          enRunDir dir) const {
    // Data types the mask leaves out are never checked.
    const auto measured = [&](int type) { return (mask & DataTypeBit(type)) != 0; };
    for (int type = 0; type < kNoOfDataTypes; ++type) {
        if (!measured(type) || Holds(IsAngle(type), step.GetData(type)))
            continue;
        // The linear error is the CMM's travel less the laser's: a laser that stopped following
        // the machine shows as a reading that hardly changed.
        std::string reading;
        // The laser's reading is the travel less the linear error. Example: the CMM moved 500.000
        // mm with a linear error of 499.990 mm, so the laser changed only 0.0100 mm.
        if (type == DT_LINEAR && std::isfinite(step.GetData(type))) {
            const double travel = step.GetNominal() - reference.GetNominal();
            reading = fw::FormatShown(kLinearReading, travel - step.GetData(type), travel);
        }
        // The run number is shown one-based; k is shown as given.
        return fw::Format(kRunRefusal, k, DirectionName(dir), run + 1,
                          ValueText(type, step.GetData(type)).c_str(),
                          PlaceText(step.GetAOM(), step.GetNominal()).c_str(), reading.c_str(), kCause);
    }
    // Without a previous step, only the bounds above apply.
    if (!previous)
        return {};
    const double travel = step.GetNominal() - previous->GetNominal();
    for (int type = 0; type < kNoOfDataTypes; ++type) {
        // Angles are never checked for change between steps.
        if (!measured(type) || IsAngle(type))
            continue;
        const double change = step.GetData(type) - previous->GetData(type);
        if (HoldsChange(change, travel))
            continue;
        const std::string reading =
            type == DT_LINEAR ? fw::FormatShown(kLinearReading, travel - change, travel) : std::string();
        // An out-run step follows step k-1, while a return run arrives from the far end, so its
        // neighbour is k+1.
        const int neighbour = dir == RUN_OUTWARD ? k - 1 : k + 1;
        return fw::FormatShown(fw::LoadString(ids::kStrStepChangeRefusal).c_str(), k, DirectionName(dir),
                               run + 1, ValueText(type, step.GetData(type)).c_str(),
                               PlaceText(step.GetAOM(), step.GetNominal()).c_str(), change, neighbour,
                               std::fabs(travel), reading.c_str(),
                               fw::LoadString(ids::kStrStepChangeCause).c_str());
    }
    return {};
}

bool CStepPlausibility::FindStored(Finding& found) const {
    const CRunStatus status = m_axis.GetRunStatus();
    const auto used = [&](int run, int type, double value) {
        // A value equal to kNoValue, or one of a type not used in the error map, is skipped, both
        // as a step value and as the previous value.
        return status.IsUsedInEM(run, type) && value != kNoValue;
    };
    // The search goes by run, then out-run before return, then step, then data type; the first
    // failure found is the one reported.
    for (int run = 0; run < CRunStatus::GetMaxRuns(); ++run) {
        for (enRunDir dir : {RUN_OUTWARD, RUN_RETURN}) {
            int k = 0;
            const CStepData* previous = nullptr;
            for (const CStepData& step : m_axis.GetSteps(run, dir)) {
                for (int type = 0; type < kNoOfDataTypes; ++type) {
                    const double value = step.GetData(type);
                    if (!used(run, type, value))
                        continue;
                    if (!Holds(IsAngle(type), value)) {
                        found = {run, k, dir, type, value, step.GetNominal()};
                        return true;
                    }
                    if (!previous || IsAngle(type) || !used(run, type, previous->GetData(type)))
                        continue;
                    const double change = value - previous->GetData(type);
                    const double travel = step.GetNominal() - previous->GetNominal();
                    if (!HoldsChange(change, travel)) {
                        found = {
                            run, k, dir, type, value, step.GetNominal(), k - 1, change, std::fabs(travel)};
                        return true;
                    }
                }
                // previous moves on at every step, even one whose values were all skipped.
                previous = &step;
                ++k;
            }
        }
    }
    return false;
}
