#pragma once

#include "document/AxisData.h"

#include <string>
#include <vector>

// Axis records for the graph tests: runs of linear errors (mm) at nominal positions along X.
namespace axis_fixture {

struct RunValues {
    std::vector<double> positions;
    std::vector<double> outward; // mm, one per position
    std::vector<double> back;    // mm, stored in the same position order
};

inline CStepData Step(double nominal, double value, int type = DT_LINEAR) {
    CStepData step(AOM_X, nominal, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
    step.SetData(type, value, 1);
    return step;
}

// Every run used in the error map for every type; five required steps at least, so it counts.
inline CAxisData Axis(const std::vector<RunValues>& runs, double length = 1000.0,
                      const std::string& name = "X") {
    CAxisData axis(AT_RIGID, name);
    axis.SetAOM(AOM_X);
    axis.SetNominalLimits(length, 0.0, 1.0);
    axis.SetLimits(length + double(0.1f), -double(0.1f));
    axis.SetReqNoOfRuns(uint32_t(runs.size()));
    for (size_t r = 0; r < runs.size(); ++r) {
        const int run = int(r);
        const RunValues& v = runs[r];
        for (size_t i = 0; i < v.positions.size(); ++i) {
            if (i < v.outward.size())
                axis.AddTail(run, Step(v.positions[i], v.outward[i]), RUN_OUTWARD, DTB_ALL);
            if (i < v.back.size())
                axis.AddTail(run, Step(v.positions[i], v.back[i]), RUN_RETURN, DTB_ALL);
        }
        axis.SetRequiredSteps(run, uint32_t(std::max<size_t>(5, v.positions.size())));
        for (int t = 0; t < kNoOfDataTypes; ++t)
            axis.SetUsageInEM(run, t, 1);
    }
    return axis;
}

} // namespace axis_fixture
