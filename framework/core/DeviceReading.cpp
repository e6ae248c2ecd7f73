/*
 * Range checks on device values: each function tests that a value is finite and within its bounds
 * before writing its output, and leaves the output untouched when the value is refused, so a
 * caller can keep its previous reading.
 */
#include "framework/core/DeviceReading.h"

#include <cmath>
#include <limits>

namespace fw {

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool FitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= double(std::numeric_limits<float>::max());
}

bool ToConvertedReading(double raw, double factor, double low, double high, double& value) {
    const double converted = raw * factor;
    if (!std::isfinite(converted) || converted < low || converted > high)
        return false;
    value = converted;
    return true;
}

bool FractionToPercent(double fraction, int& percent) {
    // Written as a negated test so that NaN, for which every comparison is false, is refused as
    // well.
    if (!(fraction >= 0.0 && fraction <= kMaxSignalFraction))
        return false;
    // Truncated towards zero: 0.456 gives 45, 0.999 gives 99, and 1.2 gives 100.
    percent = fraction >= 1.0 ? 100 : int(100.0 * fraction);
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
