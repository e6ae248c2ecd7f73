#pragma once

#include "document/AxisData.h"
#include "views/GraphCurve.h"
#include "views/GraphLayout.h"

#include <cmath>
#include <utility>
#include <vector>

namespace fw {
class TaskPool;
}

// The curves the measured-data graph draws of one error kind: each run used in the error map as
// one curve per direction, and the average line of the runs, mapped to the pixels and thinned as
// the steps are walked. When the runs have equal lengths the kind's data limits are gathered
// beside the curves, so a record that has just changed needs no walk of its own for them.
class CRunCurves {
public:
    // What the curves show: the error type, its unit factor, the colour of each run, and the
    // average line (smoothed with the axis's weights when asked).
    struct Request {
        int type = 0;
        double unitFactor = 1.0;
        const Rgb* runColours = nullptr; // kMaxNoOfRuns of them
        bool averageLine = false;
        bool smoothAverageLine = false;
    };
    // The data limits of the kind over both directions of the runs used for it, in stored units,
    // and whether any value was found.
    struct Limits {
        bool found = false;
        double min = 0.0;
        double max = 0.0;
        void Add(double v) {
            min = !found || v < min ? v : min;
            max = !found || v > max ? v : max;
            found = true;
        }
    };

    // A step's value that is drawn: finite and not the no-value.
    static bool HasValue(double v) { return v != kNoValue && std::isfinite(v); }

    // The curves for the mapping, appended to curves in their drawing order (each run's outward
    // then its return curve, the average line last). With limits, the curves are made only when
    // the limits of the kind are gathered beside them (runs of equal length); false when they
    // cannot be, and then nothing is made. Long runs are walked on the pool's threads, when one is
    // given.
    static bool Make(const CAxisData& axis, const Request& request, const CGraphLayout::PixelMap& map,
                     std::vector<GraphCurve>& curves, Limits* limits = nullptr, fw::TaskPool* pool = nullptr);
    // The mean of the outward and return runs of every run used for the type, of one error kind,
    // step by step at the first such run's positions (a no-value where no run has a value); empty
    // when the runs differ in length.
    static std::vector<std::pair<double, double>> AverageOf(const CAxisData& axis, int type, int kind);
};
