#pragma once

#include <cmath>

// The report's coordinates: one unit is a hundredth of an inch and y grows upward, so a point n
// units below the top has y = -n. This converts them to a device's pixels (y down) at its
// resolution, with the device point that logical (0, 0) falls on; text is drawn upright in device
// pixels, so it never comes out mirrored.
class CLowEnglish {
public:
    CLowEnglish(int dpiX, int dpiY, double originX = 0.0, double originY = 0.0)
        : m_dpiX(dpiX > 0 ? dpiX : 96), m_dpiY(dpiY > 0 ? dpiY : 96), m_originX(originX), m_originY(originY) {
    }

    int X(double x) const { return int(std::lround(m_originX + x * m_dpiX / 100.0)); }
    int Y(double y) const { return int(std::lround(m_originY - y * m_dpiY / 100.0)); }
    // Lengths: units to pixels and back.
    int Width(double units) const { return int(std::lround(units * m_dpiX / 100.0)); }
    int Height(double units) const { return int(std::lround(units * m_dpiY / 100.0)); }
    double UnitsX(double pixels) const { return pixels * 100.0 / m_dpiX; }
    double UnitsY(double pixels) const { return pixels * 100.0 / m_dpiY; }
    int DpiX() const { return m_dpiX; }
    int DpiY() const { return m_dpiY; }

private:
    int m_dpiX;
    int m_dpiY;
    double m_originX;
    double m_originY;
};
