#include "views/PolylineReducer.h"

#include <algorithm>

void CPolylineReducer::Flush() {
    if (m_count == 0)
        return;
    Keep(m_first);
    // The lowest and the highest point in the order they came.
    if (m_lowAt <= m_highAt) {
        Keep(m_low);
        Keep(m_high);
    } else {
        Keep(m_high);
        Keep(m_low);
    }
    Keep(m_last);
    m_count = 0;
}

std::vector<GraphPoint> CPolylineReducer::Reduce(const std::vector<GraphPoint>& points) {
    std::vector<GraphPoint> out;
    out.reserve(std::min(points.size(), size_t(4096)));
    CPolylineReducer reducer(out);
    for (GraphPoint p : points)
        reducer.Add(p);
    reducer.Finish();
    return out;
}
