#pragma once

#include <string>
#include <string_view>

namespace fw {

// printf-style formatting in the C locale whatever the process locale is: numbers in files,
// on wires and in texts always use a decimal point.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Numbers shown to the operator (views, dialogs, the report, prints, messages): as Format, but a
// value that its conversion shows as zero reads as zero does ("0.00", "+0.0000", "  0.0"), never
// with a minus sign. Files and wires keep Format, so what they hold stays as it was.
std::string FormatShown(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A number shown with the decimals it carries: rounded to at most `most` decimals, the zeros after
// its last significant decimal dropped down to `fewest` (0.005 with 2..4 reads "0.005", 25 reads
// "25.00"); in the C locale, never "-0".
std::string FormatDecimals(double value, int fewest, int most);

// Reads a number in the C locale the way atof/atoi do: leading blanks skipped, reading stops at
// the first character that does not belong to the number (0 when none does). *whole tells whether
// the text held a number and nothing else but surrounding blanks.
double ToDouble(std::string_view text, bool* whole = nullptr);
int ToInt(std::string_view text, bool* whole = nullptr);

} // namespace fw
