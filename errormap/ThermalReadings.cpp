/*
 * Holds the X, Y and Z axis data of a document and answers from them which runs are complete and
 * what a sensor read. Sums are taken over complete runs only.
 */
#include "errormap/ThermalReadings.h"

#include "document/OrvaneDoc.h"

namespace {
// A run of fewer steps never counts as measured.
constexpr uint32_t kMinSteps = 5;
} // namespace

CThermalReadings::CThermalReadings(const COrvaneDoc& doc)
    : CThermalReadings({doc.GetAxis(AXIS_X), doc.GetAxis(AXIS_Y), doc.GetAxis(AXIS_Z)}) {}

CThermalReadings::CThermalReadings(std::array<CAxisData, kAxes> axes) : m_axes(std::move(axes)) {}

// An out-of-range axis gives no runs. Each run up to the maximum is tested with kMinSteps as its
// step threshold.
std::vector<int> CThermalReadings::CompleteRuns(int axis, int kind) const {
    std::vector<int> runs;
    if (axis < 0 || axis >= kAxes)
        return runs;
    const CRunStatus status = m_axes[axis].GetRunStatus();
    for (int run = 0; run < CAxisData::GetMaxNoOfRuns(); ++run)
        if (status.IsDataComplete(run, kind, kMinSteps))
            runs.push_back(run);
    return runs;
}

double CThermalReadings::Reading(int axis, int kind, int run, int sensor) const {
    if (axis < 0 || axis >= kAxes || sensor < 1)
        return 0.0;
    // Sensors are 1-based for callers and 0-based in the axis data. Sensor 0 or below, or an
    // invalid axis, reads as 0.0.
    return m_axes[axis].GetTempReading(run, kind, unsigned(sensor - 1));
}

double CThermalReadings::Sum(int axis, int kind, int sensor) const {
    double sum = 0.0;
    for (int run : CompleteRuns(axis, kind))
        sum += Reading(axis, kind, run, sensor);
    return sum;
}
