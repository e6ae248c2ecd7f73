#include "framework/core/DeviceReading.h"

#include <cmath>

namespace fw {

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool ToWholeInRange(double value, int low, int high, int& whole) {
    // Compared as doubles first: converting a number outside the int range is undefined.
    if (!std::isfinite(value) || value < double(low) || value > double(high))
        return false;
    whole = int(value);
    return true;
}

} // namespace fw
