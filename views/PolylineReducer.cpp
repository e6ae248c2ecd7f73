/*
 * Collapses runs of points sharing a pixel column into at most four kept points, appended to the
 * caller's vector. Flush writes out a finished column; AddAll does what repeated Add does but
 * keeps the column's state in locals; Reduce thins a whole vector in one call.
 */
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

void CPolylineReducer::AddAll(const GraphPoint* points, size_t n) {
    size_t i = 0;
    while (i < n) {
        if (m_count == 0 || points[i].x != m_first.x) {
            Add(points[i++]); // a new column
            continue;
        }
        const int x = m_first.x;
        GraphPoint low = m_low;
        GraphPoint high = m_high;
        size_t lowAt = m_lowAt;
        size_t highAt = m_highAt;
        size_t count = m_count;
        for (; i < n && points[i].x == x; ++i, ++count)
            Extend(points[i], m_backward, low, lowAt, high, highAt, count);
        m_low = low;
        m_high = high;
        m_lowAt = lowAt;
        m_highAt = highAt;
        // i - 1 is valid: the loop above took at least the point that matched x.
        m_last = points[i - 1];
        m_count = count;
    }
}

std::vector<GraphPoint> CPolylineReducer::Reduce(const std::vector<GraphPoint>& points) {
    std::vector<GraphPoint> out;
    // The reservation is capped at 4096 however long the input.
    out.reserve(std::min(points.size(), size_t(4096)));
    CPolylineReducer reducer(out);
    for (GraphPoint p : points)
        reducer.Add(p);
    // The last column is written into out before it is returned.
    reducer.Finish();
    return out;
}
