/*
 * Builds the spline's second derivatives from sorted, de-duplicated points and evaluates the curve
 * between them. Calculate must succeed before IntersectVertical returns values.
 */
#include "runs/CubicSpline.h"

#include <algorithm>

bool CCubicSpline::Calculate(std::vector<std::pair<double, double>> points) {
    m_x.clear();
    m_y.clear();
    m_m.clear();
    // A stable sort keeps points with equal x in their given order, so the loop below keeps the
    // first of them.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [x, y] : points)
        if (m_x.empty() || x != m_x.back()) {
            m_x.push_back(x);
            m_y.push_back(y);
        }
    const size_t n = m_x.size();
    if (n < 2) {
        m_x.clear();
        m_y.clear();
        return false;
    }
    // Natural end conditions (zero curvature at both ends); the tridiagonal system is solved with
    // the Thomas algorithm.
    m_m.assign(n, 0.0);
    std::vector<double> c(n, 0.0), d(n, 0.0);
    // Forward sweep over the inner points only. c[0] and d[0] stay zero because of the natural
    // end.
    for (size_t i = 1; i + 1 < n; ++i) {
        const double h0 = m_x[i] - m_x[i - 1];
        const double h1 = m_x[i + 1] - m_x[i];
        const double rhs = 6.0 * ((m_y[i + 1] - m_y[i]) / h1 - (m_y[i] - m_y[i - 1]) / h0);
        const double diag = 2.0 * (h0 + h1) - h0 * c[i - 1];
        c[i] = h1 / diag;
        d[i] = (rhs - h0 * d[i - 1]) / diag;
    }
    // Back substitution from n-2 down to 1. m_m[0] and m_m[n-1] stay zero.
    for (size_t i = n - 1; i-- > 1;)
        m_m[i] = d[i] - c[i] * m_m[i + 1];
    return true;
}

std::optional<double> CCubicSpline::IntersectVertical(double x) const {
    if (m_x.size() < 2 || x < m_x.front() || x > m_x.back())
        return std::nullopt;
    size_t i = size_t(std::upper_bound(m_x.begin(), m_x.end(), x) - m_x.begin());
    // x equal to the last point makes upper_bound return the size, so the clamp picks the last
    // segment.
    i = std::clamp<size_t>(i, 1, m_x.size() - 1);
    const double h = m_x[i] - m_x[i - 1];
    const double a = (m_x[i] - x) / h;
    const double b = (x - m_x[i - 1]) / h;
    return a * m_y[i - 1] + b * m_y[i] +
           ((a * a * a - a) * m_m[i - 1] + (b * b * b - b) * m_m[i]) * h * h / 6.0;
}
