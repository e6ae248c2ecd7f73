/*
 * Builds the text of the fixture-correction import grid from the two data sets, without any
 * widget.
 */
#include "docdialogs/ImportFcdTable.h"

#include "docdialogs/FixCorrUnits.h"
#include "framework/core/Format.h"

namespace {

// Rows 1..3 are the skews, 4 is YX, 5 is YZ and row 6 (the default) is XZ, in the order of
// RowLabel's names.
double Value(const CFixCorrData& d, int row) {
    switch (row) {
    case 1:
        return d.GetSkewX();
    case 2:
        return d.GetSkewY();
    case 3:
        return d.GetSkewZ();
    case 4:
        return d.GetSquareYX();
    case 5:
        return d.GetSquareYZ();
    default:
        return d.GetSquareXZ();
    }
}

} // namespace

std::string CImportFcdTable::Header(int col) {
    static const char* const headers[kCols] = {"", "Current", "Import", "Result"};
    return col >= 0 && col < kCols ? headers[col] : std::string();
}

std::string CImportFcdTable::RowLabel(int row, bool microradians) {
    static const char* const names[kRows] = {"",          "X Skew",    "Y Skew",   "Z Skew",
                                             "XY Square", "YZ Square", "XZ Square"};
    if (row < 1 || row >= kRows)
        return {};
    // UnitLabel counts from 0, so row 1 (X Skew) is unit row 0.
    return std::string(names[row]) + " " + CFixCorrUnits::UnitLabel(row - 1, microradians);
}

std::string CImportFcdTable::Cell(int row, int col, const CFixCorrData& current, const CFixCorrData& imported,
                                  int choice, bool microradians) {
    if (row < 1 || row >= kRows || col < 1 || col >= kCols)
        return {};
    // Values are held in microradians; for arcseconds they are divided by kMicroradPerArcsec.
    const double factor = microradians ? 1.0 : 1.0 / CFixCorrUnits::kMicroradPerArcsec;
    double value = 0.0;
    // In column 3, choice 1 adds the two values, e.g. current 2.0 and imported 0.5 give "2.500000"
    // in microradians; choice 0 repeats the imported value.
    if (col == 1)
        value = Value(current, row);
    else if (col == 2 || choice == 0)
        value = Value(imported, row);
    else
        value = Value(current, row) + Value(imported, row);
    return fw::FormatShown("%.6f", value * factor);
}
