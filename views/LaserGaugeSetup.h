#pragma once

#include <string>

// How a laser monitor's gauge is set up for the quantity it shows: title, unit, decimals and the
// span of its range bar.
struct LaserGaugeSetup {
    std::string title;
    std::string unit;
    unsigned readingDecimals = 0;
    unsigned rangeDecimals = 0;
    double range = 1.0; // the gauge spans -range .. range
};
