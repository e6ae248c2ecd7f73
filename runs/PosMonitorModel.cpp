/*
 * Keeps the target monitor's range, zones, target and zoom, refusing invalid changes and calling
 * the repaint hook on those that show. Percent zones are converted through the current range, so
 * the range must be set before them. TargetZone compares the target with the zone sizes alone, not
 * with the range.
 */
#include "runs/PosMonitorModel.h"

#include <cstdlib>

bool CPosMonitorModel::SetRange(int xMin, int xMax, int yMin, int yMax) {
    // Refused input leaves every bound unchanged; a new range does not repaint.
    if (xMax <= xMin || yMax <= yMin)
        return false;
    m_xMin = xMin, m_xMax = xMax, m_yMin = yMin, m_yMax = yMax;
    return true;
}

bool CPosMonitorModel::SetSensitivityZones(int innerWidth, int innerHeight, int outerWidth, int outerHeight) {
    if (outerWidth <= innerWidth || outerHeight <= innerHeight)
        return false;
    m_innerWidth = innerWidth, m_innerHeight = innerHeight;
    m_outerWidth = outerWidth, m_outerHeight = outerHeight;
    Repaint();
    return true;
}

bool CPosMonitorModel::SetSensitivityZonesPercent(int innerWidth, int innerHeight, int outerWidth,
                                                  int outerHeight) {
    for (int p : {innerWidth, innerHeight, outerWidth, outerHeight})
        if (p < 1 || p > 100)
            return false;
    if (outerWidth <= innerWidth || outerHeight <= innerHeight)
        return false;
    // Integer division truncates: range 200 at 15 percent gives 30, range 150 at 15 gives 22.
    const int w = m_xMax - m_xMin, h = m_yMax - m_yMin;
    // Valid percents may still truncate to equal sizes, e.g. range 20 at 1 and 2 percent gives 0
    // and 0, which SetSensitivityZones refuses.
    return SetSensitivityZones(w * innerWidth / 100, h * innerHeight / 100, w * outerWidth / 100,
                               h * outerHeight / 100);
}

int CPosMonitorModel::SetTargetPosX(int x, bool repaint) {
    m_prevTargetX = m_targetX;
    m_targetX = x;
    if (repaint)
        Repaint();
    return m_prevTargetX;
}

int CPosMonitorModel::SetTargetPosY(int y, bool repaint) {
    m_prevTargetY = m_targetY;
    m_targetY = y;
    if (repaint)
        Repaint();
    return m_prevTargetY;
}

bool CPosMonitorModel::SetTargetPos(int x, int y) {
    // Only the second call repaints, so moving both coordinates paints once.
    SetTargetPosX(x, false);
    SetTargetPosY(y, true);
    return true;
}

int CPosMonitorModel::SetZoomFactor(int percent) {
    const int previous = m_zoom;
    // A zero or negative percent keeps the zoom but still repaints.
    if (percent > 0)
        m_zoom = percent;
    Repaint();
    return previous;
}

CPosMonitorModel::Zone CPosMonitorModel::TargetZone() const {
    // Twice the distance from the centre against the full width keeps the test in integers.
    const int dx = 2 * std::abs(m_targetX), dy = 2 * std::abs(m_targetY);
    if (dx <= m_innerWidth && dy <= m_innerHeight)
        return Zone::kInner;
    if (dx <= m_outerWidth && dy <= m_outerHeight)
        return Zone::kOuter;
    return Zone::kOutside;
}

void CPosMonitorModel::Repaint() const {
    // Without a hook, changes are stored with nothing painted.
    if (m_repaint)
        m_repaint();
}
