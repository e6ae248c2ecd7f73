#pragma once

#include <optional>
#include <utility>
#include <vector>

// A natural cubic spline through measured (x, y) points: the curve the axis-data import reads
// its deviations from at each step's nominal position. It is only defined between the first and
// the last x; a value asked for outside that range has none.
class CCubicSpline {
public:
    // Points in any order; of points with the same x the first one counts. False (and no curve)
    // with fewer than two distinct x.
    bool Calculate(std::vector<std::pair<double, double>> points);
    // The curve's value where the vertical line through x meets it; none outside the points' range.
    std::optional<double> IntersectVertical(double x) const;
    size_t PointCount() const { return m_x.size(); }

private:
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<double> m_m; // second derivatives at the points
};
