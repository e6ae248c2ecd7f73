#pragma once

#include "views/LaserGaugeSetup.h"

#include <array>
#include <string>

// What the 1-D laser monitor's presenter changes on the screen; the view implements it on its
// controls, tests record it.
class CLaser1DDisplay {
public:
    // The set-up of the gauge for the selected measurement mode and units.
    using Gauge = LaserGaugeSetup;

    virtual ~CLaser1DDisplay() = default;
    // Air temperature, air pressure, relative humidity, material temperature, expansion
    // coefficient; empty texts clear the fields.
    virtual void SetEnvironment(const std::array<std::string, 5>& texts) = 0;
    // The environment panel's title, which says whether its values are simulated.
    virtual void SetEnvironmentTitle(const std::string& title) = 0;
    virtual void SetIntensity(int percent) = 0;
    virtual void SetReading(double value, bool valid) = 0;
    virtual void SetErrorText(const std::string& text) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetupGauge(const Gauge& gauge) = 0;
    // The radio buttons, group texts or the information-area mode changed.
    virtual void ButtonsChanged() = 0;
    virtual void InfoAreaChanged() = 0;
    // The communication window takes a fresh copy of the CMM log.
    virtual void UpdateCommLog() = 0;
};
