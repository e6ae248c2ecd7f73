#pragma once

#include "document/AxisData.h"

#include <array>
#include <vector>

class COrvaneDoc;

// The material temperatures stored with the measured runs of the X, Y and Z axes, as the thermal
// model of a controller takes them: only the complete runs of an axis and error kind count.
class CThermalReadings {
public:
    static constexpr int kAxes = 3;
    static constexpr int kKinds = 6;
    static constexpr int kSensors = CAxisData::kNoOfTempSensors;

    // The axes of the X, Y and Z slots of the document.
    explicit CThermalReadings(const COrvaneDoc& doc);
    explicit CThermalReadings(std::array<CAxisData, kAxes> axes);

    // The runs of an axis (0 X, 1 Y, 2 Z) and error kind that hold all their steps.
    std::vector<int> CompleteRuns(int axis, int kind) const;
    // A sensor's (1-based) reading of a run; 0.0 for a sensor the runs do not store.
    double Reading(int axis, int kind, int run, int sensor) const;
    // The sum of a sensor's readings over the complete runs.
    double Sum(int axis, int kind, int sensor) const;

private:
    std::array<CAxisData, kAxes> m_axes;
};
