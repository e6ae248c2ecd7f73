#pragma once

#include <initializer_list>

// Checks on the numbers a measuring device or a controller hands over before the program takes
// them as a reading: a value that is not a finite number (a missing sensor, a garbled reply) is no
// reading at all, and a bounded whole number (a humidity, a beam intensity, a signal strength)
// outside its range is none either.
namespace fw {

// True when every value is a finite number.
bool AllFinite(std::initializer_list<double> values);

// The value as a whole number (truncated towards zero) when it is finite and lies within
// low..high; false, with whole left alone, otherwise.
bool ToWholeInRange(double value, int low, int high, int& whole);

} // namespace fw
