#include "views/PolylineReducer.h"

#include <algorithm>

namespace {

// Appends a point unless it repeats the one before it.
void Keep(std::vector<GraphPoint>& out, GraphPoint p) {
    if (out.empty() || !(out.back() == p))
        out.push_back(p);
}

} // namespace

std::vector<GraphPoint> CPolylineReducer::Reduce(const std::vector<GraphPoint>& points) {
    std::vector<GraphPoint> out;
    out.reserve(std::min(points.size(), size_t(4096)));
    size_t i = 0;
    while (i < points.size()) {
        // One run of points in the same column: the segments between them are vertical, so the
        // column shows its lowest to its highest point whatever the order in between.
        size_t end = i + 1;
        size_t low = i;
        size_t high = i;
        while (end < points.size() && points[end].x == points[i].x) {
            if (points[end].y < points[low].y)
                low = end;
            if (points[end].y > points[high].y)
                high = end;
            ++end;
        }
        Keep(out, points[i]);
        Keep(out, points[std::min(low, high)]);
        Keep(out, points[std::max(low, high)]);
        Keep(out, points[end - 1]);
        i = end;
    }
    return out;
}
