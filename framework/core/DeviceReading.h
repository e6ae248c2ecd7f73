#pragma once

#include <initializer_list>

// Checks on the numbers a measuring device or a controller hands over before the program takes
// them as a reading: a value that is not a finite number (a missing sensor, a garbled reply) is no
// reading at all, and a bounded whole number (a humidity, a beam intensity, a signal strength)
// outside its range is none either.
namespace fw {

// True when every value is a finite number.
bool AllFinite(std::initializer_list<double> values);

// True when the value is a finite number that a 32-bit float holds as a finite number too: a
// reading passed on as a float (1e39 is finite only as a double) must not become an infinity.
bool FitsFloat(double value);

// The value as a whole number (truncated towards zero) when it is finite and lies within
// low..high; false, with whole left alone, otherwise.
bool ToWholeInRange(double value, int low, int high, int& whole);

// A value a device hands over in its own unit, as the program's: raw times factor, taken when the
// converted value is finite and lies within low..high, so that a raw value the conversion turns
// into an infinity (1e308 m as mm) is no reading either; false, with value left alone, otherwise.
bool ToConvertedReading(double raw, double factor, double low, double high, double& value);

// A signal fraction (1 = full strength) beyond this is no reading; one a little above full is.
inline constexpr double kMaxSignalFraction = 1.5;
// A signal given as a fraction of full strength, as a whole percentage: a fraction above 1 (up to
// kMaxSignalFraction) counts as full; a negative one, one beyond kMaxSignalFraction or one that
// is not a number is no reading (false, percent left alone).
bool FractionToPercent(double fraction, int& percent);

} // namespace fw
