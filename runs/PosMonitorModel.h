#pragma once

#include <functional>

// The target monitor of the 6-D alignment: where the beam hits the sensor head (the two
// straightness readings, in µm) within a square field, with an inner and an outer sensitivity zone
// centred on zero, and the zoom of the picture. The window paints it; every change that shows
// calls the repaint hook.
class CPosMonitorModel {
public:
    enum class Zone { kInner, kOuter, kOutside };

    // Refused unless max > min on both axes. The zones stay as they are; callers set them next.
    bool SetRange(int xMin, int xMax, int yMin, int yMax);
    // Full widths and heights of the zones; refused unless outer > inner on both.
    bool SetSensitivityZones(int innerWidth, int innerHeight, int outerWidth, int outerHeight);
    // The same in percent (1..100) of the ranges.
    bool SetSensitivityZonesPercent(int innerWidth, int innerHeight, int outerWidth, int outerHeight);
    // Each returns the previous value.
    int SetTargetPosX(int x, bool repaint);
    int SetTargetPosY(int y, bool repaint);
    bool SetTargetPos(int x, int y);
    int SetZoomFactor(int percent);

    int RangeXMin() const { return m_xMin; }
    int RangeXMax() const { return m_xMax; }
    int RangeYMin() const { return m_yMin; }
    int RangeYMax() const { return m_yMax; }
    int InnerWidth() const { return m_innerWidth; }
    int InnerHeight() const { return m_innerHeight; }
    int OuterWidth() const { return m_outerWidth; }
    int OuterHeight() const { return m_outerHeight; }
    int TargetX() const { return m_targetX; }
    int TargetY() const { return m_targetY; }
    int Zoom() const { return m_zoom; }
    // Which zone the target lies in (a target on a zone's edge belongs to it).
    Zone TargetZone() const;

    void SetRepaint(std::function<void()> repaint) { m_repaint = std::move(repaint); }

private:
    void Repaint() const;

    int m_xMin = -100, m_xMax = 100, m_yMin = -100, m_yMax = 100;
    int m_innerWidth = 20, m_outerWidth = 50, m_innerHeight = 20, m_outerHeight = 50;
    int m_targetX = 0, m_targetY = 0;
    int m_prevTargetX = 0, m_prevTargetY = 0;
    int m_zoom = 100;
    std::function<void()> m_repaint;
};
