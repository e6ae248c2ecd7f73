/*
 * Helpers for the measurement-order list, in which each row is one axis and data type, ordered by
 * the pair's measurement index. Ordered builds the rows, Move shifts the selected rows to a drop
 * row, and Renumber writes the new positions back as indexes. CompleteRuns and Preselect pick a
 * starting row from run completion.
 */
#include "docdialogs/MeasOrderRows.h"

#include "document/AxisData.h"

#include <algorithm>

namespace MeasOrderRows {

std::string PairText(const CAxisData& axis, int type) {
    const char* types[] = {" Linear", " Straightness Hor", " Straightness Ver", " Roll", " Pitch", " Yaw"};
    std::string text = axis.GetAxisName();
    if (type >= 0 && type < kNoOfDataTypes)
        text += types[type];
    switch (axis.GetAxisType()) {
    case AT_DEFLECTION_LINE:
        text += " (Deflection)";
        break;
    case AT_DEFLECTION_1:
        text += " (Deflection 1)";
        break;
    case AT_DEFLECTION_2:
        text += " (Deflection 2)";
        break;
    default:
        break;
    }
    return text;
}

std::vector<Row> Ordered(const std::vector<CAxisData>& axes) {
    std::vector<Row> rows;
    const uint32_t count = uint32_t(axes.size() * kNoOfDataTypes);
    // For each index k, the first pair carrying it, searched axis first and then type, becomes the
    // next row. An index that no pair carries leaves no row, and a second pair with the same index
    // is left out.
    for (uint32_t k = 0; k < count; ++k) {
        bool found = false;
        for (size_t a = 0; a < axes.size() && !found; ++a) {
            for (int type = 0; type < kNoOfDataTypes && !found; ++type) {
                if (axes[a].GetMeasIndex(type) != k)
                    continue;
                rows.push_back({PairText(axes[a], type), int(a), type});
                found = true;
            }
        }
    }
    return rows;
}

std::vector<int> Move(std::vector<Row>& rows, const std::vector<int>& selected, int dropRow) {
    std::vector<Row> moved;
    int before = 0; // moved rows that lay above the drop row
    // Walks the selection from the end so that each erase leaves the lower indexes valid; selected
    // must be ascending. E.g. with 5 rows, selected {1, 3} and drop 4, both lie above, so before =
    // 2 and at = 2, giving rows 0, 2, 1, 3, 4 and positions {2, 3}.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (*it < 0 || *it >= int(rows.size()))
            continue;
        // Inserted at the front, so moved keeps the original order.
        moved.insert(moved.begin(), rows[*it]);
        if (dropRow >= 0 && *it < dropRow)
            ++before;
        rows.erase(rows.begin() + *it);
    }
    // A negative drop row appends at the end.
    int at = dropRow < 0 ? int(rows.size()) : std::min(dropRow - before, int(rows.size()));
    std::vector<int> positions;
    for (const Row& row : moved) {
        rows.insert(rows.begin() + at, row);
        positions.push_back(at++);
    }
    return positions;
}

void Renumber(const std::vector<Row>& rows, std::vector<CAxisData>& axes) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].axis >= 0 && rows[i].axis < int(axes.size()))
            axes[rows[i].axis].SetMeasIndex(rows[i].type, uint32_t(i));
}

int CompleteRuns(const CAxisData& axis, int type) {
    const CRunStatus status = axis.GetRunStatus();
    int complete = 0;
    for (int run = 0; run < kMaxNoOfRuns; ++run)
        if (status.GetStatus(run, type) == RUN_COMPLETE)
            ++complete;
    return complete;
}

int Preselect(const std::vector<int>& completeRuns) {
    // Returns the row before the first entry with no complete run, or 0 if that is the first
    // entry; e.g. {3, 2, 0, 1} gives 1. The result is -1 when every entry has complete runs.
    for (size_t i = 0; i < completeRuns.size(); ++i)
        if (completeRuns[i] == 0)
            return i == 0 ? 0 : int(i) - 1;
    return -1;
}

} // namespace MeasOrderRows
