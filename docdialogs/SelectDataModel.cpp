#include "docdialogs/SelectDataModel.h"

namespace {

bool Valid(int type, int run) {
    return type >= 0 && type < CDataSelection::kTypes && run >= 0 && run < CDataSelection::kRuns;
}

} // namespace

CSelectDataModel::CSelectDataModel(const CDataSelection& table, int axis) : m_table(table) {
    // A flag that is none of the known states shows as not used.
    for (auto& types : m_table.flags)
        for (auto& runs : types)
            for (int32_t& flag : runs)
                if (flag > kIndeterminate || flag < CDataSelection::kNoData)
                    flag = kCleared;
    SelectAxis(axis);
}

void CSelectDataModel::SelectAxis(int axis) {
    m_axis = axis >= 0 && axis < CDataSelection::kAxes ? axis : 0;
}

CSelectDataModel::Box CSelectDataModel::TypeBox(int type, int run) const {
    Box box;
    if (!Valid(type, run))
        return box;
    const int32_t flag = m_table.flags[m_axis][type][run];
    box.enabled = flag != CDataSelection::kNoData;
    box.check = box.enabled ? Check(flag) : kCleared;
    return box;
}

CSelectDataModel::Box CSelectDataModel::AllBox(int run) const {
    Box box;
    bool allTicked = true;
    for (int type = 0; type < CDataSelection::kTypes; ++type) {
        const int32_t flag = Valid(type, run) ? m_table.flags[m_axis][type][run] : CDataSelection::kNoData;
        box.enabled = box.enabled || flag != CDataSelection::kNoData;
        // Types without data cannot be ticked; they do not keep "All" from showing ticked, or a
        // ticked "All" could never be cleared again.
        allTicked = allTicked && (flag == kTicked || flag == CDataSelection::kNoData);
    }
    box.check = box.enabled && allTicked ? kTicked : kCleared;
    return box;
}

void CSelectDataModel::SetType(int type, int run, Check check) {
    if (Valid(type, run) && m_table.flags[m_axis][type][run] != CDataSelection::kNoData)
        m_table.flags[m_axis][type][run] = check;
}

void CSelectDataModel::SetAll(int run, bool ticked) {
    for (int type = 0; type < CDataSelection::kTypes; ++type)
        SetType(type, run, ticked ? kTicked : kCleared);
}
