#pragma once

#include "document/AxisData.h"

#include <string>
#include <vector>

// The numbers of the table view: the first run of one axis record, one row per outward step,
// the nominal position and the outward and return value of each error type, as the cells show
// them (micrometres and microradians).
class CDataTable {
public:
    static constexpr int kColumns = 13; // nominal, then outward and return of six error types
    static constexpr double kNoValue = -999.0;

    void SetAxisData(const CAxisData& axis);
    const CAxisData& Axis() const { return m_axis; }
    // The number of outward steps of run 0.
    int RowCount() const { return int(m_outward.size()); }
    // Empty for a cell without a value.
    std::string CellText(int row, int column) const;
    // Header row 0 over column pair p (0..5) with the unit of its cells: "Linear [µm]" ..
    // "Yaw [µrad]", "Roll* [µm]" for roll from straightness.
    std::string PairTitle(int pair) const;
    // Header row 1 over column c (1..12): "OUT" or "IN".
    static const char* DirectionTitle(int column);
    // Header row 1 over the nominal positions.
    static const char* NominalTitle() { return "Nominal [mm]"; }
    // What the data area says of an axis whose first run holds no step; empty while there are
    // steps or no axis is shown.
    std::string NoDataText() const;

private:
    CAxisData m_axis;
    std::vector<CStepData> m_outward;
    std::vector<CStepData> m_return;
};
