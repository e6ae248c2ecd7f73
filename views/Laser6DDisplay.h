#pragma once

#include "views/LaserGaugeSetup.h"

#include <array>
#include <string>

// What the 6-D laser monitor's presenter changes on the screen; the view implements it on its
// gauges and statics, tests record it. Gauges are numbered as the presenter's gauge table.
class CLaser6DDisplay {
public:
    using Gauge = LaserGaugeSetup;

    virtual ~CLaser6DDisplay() = default;
    virtual void SetupGauge(int gauge, const Gauge& setup) = 0;
    virtual void SetGaugeTitle(int gauge, const std::string& title, const std::string& unit) = 0;
    virtual void SetIntensity(int gauge, int percent) = 0;
    virtual void SetReading(int gauge, double value, bool valid) = 0;
    virtual void SetErrorText(int gauge, const std::string& text) = 0;
    // Air temperature, air pressure, humidity, material temperature, expansion coefficient, dead path.
    virtual void SetEnvironment(const std::array<std::string, 6>& texts) = 0;
    // The environment panel's title, which says whether its values are simulated.
    virtual void SetEnvironmentTitle(const std::string& title) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void InfoAreaChanged() = 0;
    virtual void UpdateCommLog() = 0;
    // The alignment wizard's target monitor, in µm (axis 0 XX, 1 YY).
    virtual void SetMonitorTarget(int axis, int micrometres) = 0;
};
