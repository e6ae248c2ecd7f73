#pragma once

#include "views/GraphGeometry.h"

#include <vector>

// Thins a polyline in device units to what the pixels can show: of the points that fall into one
// pixel column only the first, the lowest, the highest and the last stay, in their order, so a
// curve of many thousand steps paints as fast as one of a few hundred and keeps every peak.
class CPolylineReducer {
public:
    static std::vector<GraphPoint> Reduce(const std::vector<GraphPoint>& points);
};
