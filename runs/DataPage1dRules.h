#pragma once

#include "document/AxisData.h"
#include "runs/DataPageRules.h"

#include <string>
#include <vector>

// What the 1-D data page of the calibration wizard shows and decides without a window: the error
// kind a click in the measurement-order list chooses, the rows of the property list, and when a run
// asks for the direction of measurement first.
class CDataPage1dRules {
public:
    static constexpr const char* kNoSelection = "Click in the axis list to select error to run...";
    static constexpr int kRows = 14;

    // The kind a list click chooses: bits 0 when the click chose nothing.
    struct Kind {
        unsigned bits = 0;
        int laserMode = -1;
        std::string text; // follows the axis name
    };
    static Kind KindOf(int wParam, int rollMethod);
    // "<axis name><kind text>", or the no-selection text.
    static std::string SelectionText(const std::string& axisName, const Kind& kind);

    using Row = CDataPageRules::Row;
    // maxVel and maxAccel: the CMM's maxima along X, Y and Z.
    static std::vector<Row> PropertyRows(const CAxisData& axis, int volCompModel, const float maxVel[3],
                                         const float maxAccel[3], bool verified);
    // Level roll, pitch and yaw always ask; the straightness kinds on a manual CMM.
    static bool AsksDirection(unsigned bits, bool manualCmm);
    // Level roll runs without a laser, and only with a level.
    static bool NeedsLaser(unsigned bits) { return bits != 16; }
    static bool NeedsLevel(unsigned bits) { return bits == 16; }
};
