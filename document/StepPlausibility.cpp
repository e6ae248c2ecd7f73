#include "document/StepPlausibility.h"

#include "document/AxisData.h"
#include "document/StepData.h"
#include "framework/core/Format.h"

#include <cmath>

namespace {

const char kRunRefusal[] = "Step %i of the %s of run %i gave %s at %s.\n%s%s\n"
                           "The run was stopped and not kept. Check the beam and the alignment of "
                           "the laser,\nthen measure the run again.";
const char kLinearReading[] = "The laser's reading changed by %.4f mm while the CMM moved %.3f mm.\n";

const char* DirectionName(enRunDir dir) {
    return dir == RUN_OUTWARD ? "out-run" : "in-run";
}

// "X = 498.900 mm"; a step without an axis has no place along one.
std::string PlaceText(enAxisOfMeasurement aom, double position) {
    static const char* const kLetters[] = {"X", "Y", "Z"};
    if (aom < AOM_X || aom > AOM_Z)
        return "its position";
    return fw::FormatShown("%s = %.3f mm", kLetters[aom], position);
}

} // namespace

bool CStepPlausibility::Holds(bool angle, double value) {
    return std::isfinite(value) && std::fabs(value) <= (angle ? kMaxAngleError : kMaxLengthError);
}

const char* CStepPlausibility::ErrorName(int type) {
    static const char* const kNames[kNoOfDataTypes] = {
        "linear error", "horizontal straightness", "vertical straightness", "roll", "pitch", "yaw"};
    return type >= 0 && type < kNoOfDataTypes ? kNames[type] : "";
}

CStepPlausibility::CStepPlausibility(const CAxisData& axis) : m_axis(axis) {}

bool CStepPlausibility::IsAngle(int type) const {
    if (type == DT_ROLL)
        return m_axis.GetRollMethod() != RM_FROM_STRAIGHTNESS;
    return type == DT_PITCH || type == DT_YAW;
}

std::string CStepPlausibility::ValueText(int type, double value) const {
    if (!std::isfinite(value))
        return fw::Format("a %s that is not a number", ErrorName(type));
    return fw::FormatShown(IsAngle(type) ? "a %s of %.6f rad" : "a %s of %.4f mm", ErrorName(type), value);
}

std::string CStepPlausibility::RunRefusal(const CStepData& step, const CStepData& reference, unsigned mask,
                                          int run, int k, enRunDir dir) const {
    for (int type = 0; type < kNoOfDataTypes; ++type) {
        if (!(mask & DataTypeBit(type)) || Holds(IsAngle(type), step.GetData(type)))
            continue;
        // The linear error is the CMM's travel less the laser's: a laser that stopped following
        // the machine shows as a reading that hardly changed.
        std::string reading;
        if (type == DT_LINEAR && std::isfinite(step.GetData(type))) {
            const double travel = step.GetNominal() - reference.GetNominal();
            reading = fw::FormatShown(kLinearReading, travel - step.GetData(type), travel);
        }
        return fw::Format(kRunRefusal, k, DirectionName(dir), run + 1,
                          ValueText(type, step.GetData(type)).c_str(),
                          PlaceText(step.GetAOM(), step.GetNominal()).c_str(), reading.c_str(), kCause);
    }
    return {};
}

bool CStepPlausibility::FindStored(Finding& found) const {
    const CRunStatus status = m_axis.GetRunStatus();
    for (int run = 0; run < CRunStatus::GetMaxRuns(); ++run) {
        for (enRunDir dir : {RUN_OUTWARD, RUN_RETURN}) {
            int k = 0;
            for (const CStepData& step : m_axis.GetSteps(run, dir)) {
                for (int type = 0; type < kNoOfDataTypes; ++type) {
                    const double value = step.GetData(type);
                    if (!status.IsUsedInEM(run, type) || value == kNoValue || Holds(IsAngle(type), value))
                        continue;
                    found = {run, k, dir, type, value, step.GetNominal()};
                    return true;
                }
                ++k;
            }
        }
    }
    return false;
}
