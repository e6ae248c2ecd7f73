#pragma once

#include "document/FixCorrData.h"

#include <string>

// The cells of the fixture-correction import grid: rows 1..6 the skews X, Y, Z and the squareness
// values XY, YZ, XZ, columns "Current", "Import" and the "Result" of replacing or adding.
struct CImportFcdTable {
    static constexpr int kRows = 7;
    static constexpr int kCols = 4;

    static std::string Header(int col);
    static std::string RowLabel(int row, bool microradians);
    // Value cells as "%.6f" in the chosen unit; choice 0 replace, 1 add.
    static std::string Cell(int row, int col, const CFixCorrData& current, const CFixCorrData& imported,
                            int choice, bool microradians);
};
