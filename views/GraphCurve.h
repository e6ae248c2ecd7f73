#pragma once

#include "views/GraphGeometry.h"

#include <vector>

// One curve as the painter draws it, in device units.
struct GraphCurve {
    Rgb colour{};
    int width = 1;
    bool dashed = false;
    int marker = -1; // enMarker at every point, or none
    std::vector<GraphPoint> points;
};
