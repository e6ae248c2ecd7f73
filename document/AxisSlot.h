#pragma once

#include <cstdint>

// The axis slots of a machine's error map, which the views also use as the displayed axis:
// the CMM axes, the deflection line D and the extra lines of the column model with X/Y flex.
enum enAxis : int32_t {
    AXIS_X = 0,
    AXIS_Y = 1,
    AXIS_Z = 2,
    AXIS_W = 3,
    AXIS_D = 4,
    AXIS_X1 = 5,
    AXIS_X2 = 6,
    AXIS_Y1 = 7,
    AXIS_Y2 = 8,
    AXIS_NONE = 10, // nothing displayed
};
