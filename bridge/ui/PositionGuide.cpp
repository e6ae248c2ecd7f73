/*
 * Turns a target, a position and the machine's limits into bar geometry for the positioning form.
 * Start fixes the axis with the farthest to go and derives both scales and both green windows.
 * Update then maps each reading onto the bars and colours the lines from where they stand. Label
 * and BadLimitsText need Start to have chosen the axis first.
 */
#include "bridge/ui/PositionGuide.h"

#include "framework/core/Format.h"

#include <cmath>

namespace {
const char* const kAxisNames[3] = {"X", "Y", "Z"};
}

PositionGuide::PositionGuide(Bar coarse, Bar fine, double lineWidth)
    : m_coarse(coarse), m_fine(fine), m_lineWidth(lineWidth) {}

// A tie for the largest distance falls to Z: dx = dy = 5 with dz = 0 returns 2.
int PositionGuide::ChooseAxis(double dx, double dy, double dz) {
    const double ax = std::fabs(dx), ay = std::fabs(dy), az = std::fabs(dz);
    if (ax > ay && ax > az)
        return 0;
    if (ay > ax && ay > az)
        return 1;
    return 2;
}

PositionGuide::Setup PositionGuide::Start(const std::array<double, 3>& target,
                                          const std::array<double, 3>& position,
                                          const std::array<double, 6>& limits) {
    m_target = target;
    const double dx = target[0] - position[0], dy = target[1] - position[1], dz = target[2] - position[2];
    // Within 1 mm by straight-line distance, no guiding is needed.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < kFineRange / 2)
        return Setup::AtTarget;
    m_axis = ChooseAxis(dx, dy, dz);
    // The limits array holds the plus values at 0 to 2 and the minus values at 3 to 5.
    const double plus = limits[size_t(m_axis)], minus = limits[size_t(m_axis) + 3];
    if (plus == minus)
        return Setup::BadLimits;
    const double t = target[size_t(m_axis)];
    // For example, a 400 px bar with plus 500 and minus -100 gives 400 / 600 = 0.667 px per mm, so
    // the 20 mm window is 13.3 px wide.
    m_coarseScale = m_coarse.width / (plus - minus);
    m_axisMinimum = minus;
    m_windowStart = t - kCoarseRange / 2;
    m_coarseWindow = {(t - minus - kCoarseRange / 2) * m_coarseScale + m_coarse.left, m_coarse.top,
                      kCoarseRange * m_coarseScale, m_coarse.height};
    // The fine bar spans the 20 mm around the target: 400 / 20 = 20 px per mm. Its 2 mm window
    // starts 9 mm in, at left + 180, and is 40 px wide.
    m_fineScale = m_fine.width / kCoarseRange;
    m_fineWindow = {(kCoarseRange - kFineRange) / 2 * m_fineScale + m_fine.left, m_fine.top,
                    kFineRange * m_fineScale, m_fine.height};
    return Setup::Guide;
}

PositionGuide::Indicator PositionGuide::Update(const std::array<double, 3>& position) const {
    Indicator r;
    r.value = position[size_t(m_axis)];
    // The line's width is subtracted from the mapped position.
    r.coarseLeft = (r.value - m_axisMinimum) * m_coarseScale + m_coarse.left - m_lineWidth;
    const auto inside = [](double x, const Rect& w) { return w.left <= x && x <= w.left + w.width; };
    if (!inside(r.coarseLeft, m_coarseWindow)) {
        // The fine line is hidden, and both green flags and OK stay false.
        r.fineLeft = kHidden;
        return r;
    }
    r.coarseGreen = true;
    // The fine position is measured from m_windowStart, which is 10 mm below the target.
    r.fineLeft = (r.value - m_windowStart) * m_fineScale + m_fine.left;
    r.fineGreen = r.okEnabled = inside(r.fineLeft, m_fineWindow);
    return r;
}

std::string PositionGuide::Label(double value) const {
    return std::string(kAxisNames[m_axis]) + "=" + fw::FormatShown("%.1f", value);
}

std::string PositionGuide::BadLimitsText() const {
    return std::string("The plus and minus limits for ") + kAxisNames[m_axis] +
           " are equal: enter the machine's limits in the Cmm Parameters form.";
}
