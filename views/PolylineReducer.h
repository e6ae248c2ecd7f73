#pragma once

#include "views/GraphGeometry.h"

#include <cstddef>
#include <vector>

// Thins a polyline in device units to what the pixels can show: of the points that fall into one
// pixel column only the first, the lowest, the highest and the last stay, in their order, so a
// curve of many thousand steps paints as fast as one of a few hundred and keeps every peak. The
// points are taken one at a time, so a curve is thinned while it is walked, without a list of
// all its points.
class CPolylineReducer {
public:
    // Whether the points come in the curve's own order, or from its end back to its start (a return
    // run walked the other way): then out, reversed, is exactly what the curve in its own order
    // thins to.
    enum class Walk { kForward, kBackward };

    // The thinned curve goes to out (appended).
    explicit CPolylineReducer(std::vector<GraphPoint>& out, Walk walk = Walk::kForward)
        : m_out(out), m_backward(walk == Walk::kBackward) {}
    ~CPolylineReducer() { Finish(); }
    CPolylineReducer(const CPolylineReducer&) = delete;
    CPolylineReducer& operator=(const CPolylineReducer&) = delete;

    void Add(GraphPoint p) {
        if (m_count == 0 || p.x != m_first.x) {
            Flush();
            m_first = m_low = m_high = m_last = p;
            m_lowAt = m_highAt = 0;
            m_count = 1;
            return;
        }
        Extend(p, m_backward, m_low, m_lowAt, m_high, m_highAt, m_count);
        m_last = p;
        ++m_count;
    }
    // The points in their order, as Add takes them one by one; a column's points are compared in
    // registers rather than in the reducer's fields.
    void AddAll(const GraphPoint* points, size_t n);
    // Writes out the last column; later points start a new one.
    void Finish() { Flush(); }

    static std::vector<GraphPoint> Reduce(const std::vector<GraphPoint>& points);

private:
    // One run of points in the same column: the segments between them are vertical, so the column
    // shows its lowest to its highest point whatever the order in between.
    void Flush();
    // Takes p as point number count of a column whose extremes so far are low and high.
    static void Extend(GraphPoint p, bool backward, GraphPoint& low, size_t& lowAt, GraphPoint& high,
                       size_t& highAt, size_t count) {
        // The curve keeps the first of equal extremes in its own order: walked backward, the last.
        const bool lower = p.y < low.y || (backward && p.y == low.y);
        const bool higher = p.y > high.y || (backward && p.y == high.y);
        low = lower ? p : low;
        lowAt = lower ? count : lowAt;
        high = higher ? p : high;
        highAt = higher ? count : highAt;
    }
    // Appends a point unless it repeats the one before it.
    void Keep(GraphPoint p) {
        if (m_out.empty() || !(m_out.back() == p))
            m_out.push_back(p);
    }

    std::vector<GraphPoint>& m_out;
    bool m_backward;
    GraphPoint m_first;
    GraphPoint m_low;
    GraphPoint m_high;
    GraphPoint m_last;
    size_t m_lowAt = 0;
    size_t m_highAt = 0;
    size_t m_count = 0; // points in the present column
};
