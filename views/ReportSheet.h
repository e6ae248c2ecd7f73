#pragma once

#include "document/AxisData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class COrvaneDoc;

// What the calibration report says and where it goes, in report units (hundredths of an inch,
// measured down from the top of the drawing area): the header texts, one block per axis record
// with its set-up values and statistics, and how the blocks fall on the sheet and on printed pages.
class CReportSheet {
public:
    static constexpr int kHeaderHeight = 180; // the first block starts this far below the top
    static constexpr int kBlockHeight = 272;  // title band (72) and statistics table (200)
    static constexpr int kBlockStep = 287;    // the next block starts 15 below the table
    static constexpr int kFirstColumn = 100;
    static constexpr int kTableHeader = 50;
    static constexpr int kTableRow = 25;

    struct Header {
        std::string title = "CMM Calibration Report";
        std::string today;
        std::string calDate;              // "Calibration Date: Monday, March 04, 2024"
        std::string calTime;              // "Calibration Time: 14:05"
        std::array<std::string, 3> lines; // "Calibrator\t: ...", "Serial No.\t: ...", "Description\t: ..."
    };
    struct Block {
        std::string name;
        std::array<std::string, 4> setup;  // "Start Offset\t: 10 mm", ...
        std::array<std::string, 4> labels; // "Negative Software Limit", ...
        std::array<std::string, 4> values; // ": -0.10 mm", ...
        // Per data type: air, material, mean hysteresis, largest hysteresis (run), slope, drift.
        std::array<std::array<std::string, 6>, kNoOfDataTypes> stats;
        // Optical offsets X, Y, Z of linear and both straightnesses.
        std::array<std::array<std::string, 3>, 3> offsets;
    };
    // Where a block goes: its page (0 on screen) and its top below the page's drawing top.
    struct Place {
        int page = 0;
        int top = 0;
    };

    static Header MakeHeader(const COrvaneDoc& document);
    static Block MakeBlock(const CAxisData& axis, const COrvaneDoc& document);
    // The blocks of n axis records on pages of that drawing height; the header is on page 0 only.
    // A height of 0 or less puts every block on page 0 (the sheet on screen).
    static std::vector<Place> Places(int blocks, int pageHeight);
    // The height the sheet on screen needs: a letter sheet, or more when the blocks need it.
    static int SheetHeight(int blocks, int letterHeight);
};
