#pragma once

#include "document/AxisData.h"
#include "runs/DataPage1dRules.h"

#include <array>
#include <string>
#include <vector>

// What the 6-D data page of the calibration wizard shows and decides without a window: the axes
// list with its complete runs per error kind, the property list, the data bits of a run and which
// buttons the page offers.
class CDataPage6dRules {
public:
    static constexpr int kRows = 15;
    static constexpr unsigned kRunDelayMaxMinutes = 60;

    // One row of the axes list.
    struct AxisRow {
        std::array<int, 6> completeRuns{}; // linear, horizontal, vertical, roll, pitch, yaw
        bool complete = false;             // at least one complete run of every kind
        int image = 1;                     // X 0 complete, 1 not; Y 2, 3; Z 4, 5
    };
    static AxisRow AxisRowOf(const CAxisData& axis);
    // The finish is offered when the last axis of the list is complete.
    static bool FinishOffered(const std::vector<CAxisData>& axes);

    // aligned: the axis of measurement is the one the last alignment verified.
    static std::vector<CDataPageRules::Row> PropertyRows(const CAxisData& axis, const float maxVel[3],
                                                         const float maxAccel[3], bool aligned);
    // The kinds a 6-D run measures: roll from the auxiliary line (roll method 1) or from the levels.
    static unsigned DataBits(int rollMethod) {
        return 103u + (rollMethod == RM_FROM_STRAIGHTNESS ? 8u : 16u);
    }
    // No run of the axis holds a step.
    static bool HoldsNoData(const CAxisData& axis);

    struct Buttons {
        bool run = false, offsets = false, alignment = false, views = false, auxRoll = false;
        bool auxRollShown = false;
        // Why Run is refused while the page is idle; empty when it is offered.
        std::string runRefused;
    };
    static constexpr const char* kRunNeedsAlignment =
        "Run... starts once the alignment of this axis is verified: press Alignment... first.";
    static Buttons ButtonStates(const CAxisData& axis, bool busy, int alignedAom);
};
