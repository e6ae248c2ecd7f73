#include "views/DataTable.h"

#include "framework/core/Format.h"

void CDataTable::SetAxisData(const CAxisData& axis) {
    m_axis = axis;
    // Copies in list order, so a paint reaches any row at once.
    const auto& outward = m_axis.GetSteps(0, RUN_OUTWARD);
    const auto& back = m_axis.GetSteps(0, RUN_RETURN);
    m_outward.assign(outward.begin(), outward.end());
    m_return.assign(back.begin(), back.end());
}

std::string CDataTable::CellText(int row, int column) const {
    if (row < 0 || column < 0 || column >= kColumns)
        return {};
    // Column 0 and the even columns show the return run, the odd ones the outward run.
    const bool outward = column % 2 == 1;
    const std::vector<CStepData>& steps = outward ? m_outward : m_return;
    if (row >= int(steps.size()))
        return {};
    const CStepData& step = steps[size_t(row)];
    if (column == 0)
        return fw::FormatShown("%+6.3f", step.GetNominal());
    const int type = (column - 1) / 2;
    // A type the run was to measure and has no data of would otherwise read as a measured zero.
    if (m_axis.GetRunStatus().GetStatus(0, type) == RUN_NO_DATA)
        return CRunStatus::kNotMeasured;
    const double value = step.GetData(type);
    if (value == kNoValue)
        return {};
    double factor = 1000000.0;
    if (type <= DT_VER_STRAIGHTNESS || (type == DT_ROLL && m_axis.GetRollMethod() == RM_FROM_STRAIGHTNESS))
        factor = 1000.0;
    return fw::FormatShown("%+6.4f", value * factor);
}

std::string CDataTable::PairTitle(int pair) const {
    static const char* const kTitles[] = {"Linear [\xB5m]", "Hor. Str. [\xB5m]", "Ver. Str. [\xB5m]",
                                          "Roll [\xB5rad]", "Pitch [\xB5rad]",   "Yaw [\xB5rad]"};
    if (pair < 0 || pair >= kNoOfDataTypes)
        return {};
    if (pair == DT_ROLL && m_axis.GetRollMethod() == RM_FROM_STRAIGHTNESS)
        return "Roll* [\xB5m]";
    return kTitles[pair];
}

std::string CDataTable::NoDataText() const {
    return RowCount() == 0 && !m_axis.GetAxisName().empty() ? "not measured" : std::string();
}

const char* CDataTable::DirectionTitle(int column) {
    if (column < 1 || column >= kColumns)
        return "";
    return column % 2 == 1 ? "OUT" : "IN";
}
