#pragma once

#include <string>
#include <vector>

class CAxisData;

// The rows of the measurement-order list: the (axis, error type) pairs in the order of their
// measurement-order indexes, and the rules that re-order them.
namespace MeasOrderRows {

struct Row {
    std::string text;
    int axis = 0; // position in the axis list
    int type = 0; // error type 0..5
};

// "Y - Axis Pitch (Deflection)": the axis name, the error type and the kind of hidden line.
std::string PairText(const CAxisData& axis, int type);

// One row per index 0 .. 6 x axes - 1 that a pair carries; the first pair found wins an index.
std::vector<Row> Ordered(const std::vector<CAxisData>& axes);

// Takes the selected rows (positions in ascending order) out and puts them, in their order, at the
// drop row (-1: at the end). Answers the new positions of the moved rows.
std::vector<int> Move(std::vector<Row>& rows, const std::vector<int>& selected, int dropRow);

// Row i gives its pair index i.
void Renumber(const std::vector<Row>& rows, std::vector<CAxisData>& axes);

// The number of runs 0..7 that are complete for the error type.
int CompleteRuns(const CAxisData& axis, int type);

// The row to continue with: the first without a complete run, or the row just above it; -1 when
// every row has one.
int Preselect(const std::vector<int>& completeRuns);

} // namespace MeasOrderRows
