#pragma once

#include <array>
#include <string>

// What the positioning form computes: from the target and the machine's limits, the axis the
// operator has to move, where the green windows lie on the coarse (20 mm) and fine (2 mm) bars, and
// at each reading where the two indicator lines stand and whether OK may be pressed. Positions are
// in the form's pixels.
class PositionGuide {
public:
    struct Bar {
        double left = 0, top = 0, width = 0, height = 0;
    };
    struct Rect {
        double left = 0, top = 0, width = 0, height = 0;
    };
    enum class Setup { AtTarget, Guide, BadLimits };
    struct Indicator {
        double coarseLeft = 0;
        bool coarseGreen = false;
        double fineLeft = 0;
        bool fineGreen = false;
        bool okEnabled = false;
        double value = 0;
    };

    static constexpr double kCoarseRange = 20.0;
    static constexpr double kFineRange = 2.0;
    // Where the fine line goes while the coarse line is outside its window.
    static constexpr double kHidden = -9999.0;

    PositionGuide(Bar coarse, Bar fine, double lineWidth);

    // limits: X plus, Y plus, Z plus, X minus, Y minus, Z minus.
    Setup Start(const std::array<double, 3>& target, const std::array<double, 3>& position,
                const std::array<double, 6>& limits);
    Indicator Update(const std::array<double, 3>& position) const;

    int Axis() const { return m_axis; }
    Rect CoarseWindow() const { return m_coarseWindow; }
    Rect FineWindow() const { return m_fineWindow; }
    // "X=", "Y=" or "Z=" and the value as "###0.0".
    std::string Label(double value) const;
    double AxisTarget() const { return m_target[size_t(m_axis)]; }
    // The message of limits that give no scale.
    std::string BadLimitsText() const;

    static int ChooseAxis(double dx, double dy, double dz);

private:
    Bar m_coarse, m_fine;
    double m_lineWidth;
    std::array<double, 3> m_target{};
    int m_axis = 2;
    double m_coarseScale = 0, m_axisMinimum = 0, m_windowStart = 0, m_fineScale = 0;
    Rect m_coarseWindow, m_fineWindow;
};
