/*
 * Builds the 6-D data page's axes-list rows, property rows and button states from an axis's run
 * status and settings. AxisRowOf counts complete runs per error kind, and FinishOffered reuses it
 * for the last axis of the list. PropertyRows builds on the 1-D page's rows. ButtonStates uses
 * HoldsNoData to decide the Offsets button.
 */
#include "runs/DataPage6dRules.h"

CDataPage6dRules::AxisRow CDataPage6dRules::AxisRowOf(const CAxisData& axis) {
    AxisRow row;
    const CRunStatus status = axis.GetRunStatus();
    // Runs beyond the maximum the axis data keeps are not counted, even when more were requested;
    // with none requested every count is 0 and the row is not complete.
    const int runs = std::min(int(axis.GetReqNoOfRuns()), CAxisData::GetMaxNoOfRuns());
    row.complete = true;
    for (int kind = 0; kind < 6; ++kind) {
        int count = 0;
        for (int r = 0; r < runs; ++r)
            if (status.GetStatus(r, kind) == RUN_COMPLETE)
                ++count;
        row.completeRuns[size_t(kind)] = count;
        // One kind without a complete run makes the whole row incomplete, e.g. counts
        // {2,2,2,0,2,2} give complete false.
        row.complete = row.complete && count > 0;
    }
    // An axis of measurement outside X..Z falls back to 0, the first image pair; a value of 2 with
    // the row incomplete gives image 5.
    const int aom = axis.GetAOM() >= AOM_X && axis.GetAOM() <= AOM_Z ? int(axis.GetAOM()) : 0;
    row.image = 2 * aom + (row.complete ? 0 : 1);
    return row;
}

bool CDataPage6dRules::FinishOffered(const std::vector<CAxisData>& axes) {
    // An empty list offers no finish, and only the last axis is checked, not the ones before it.
    return !axes.empty() && AxisRowOf(axes.back()).complete;
}

std::vector<CDataPageRules::Row> CDataPage6dRules::PropertyRows(const CAxisData& axis, const float maxVel[3],
                                                                const float maxAccel[3], bool aligned) {
    // The rows from the increment on are those of the 1-D page.
    std::vector<CDataPageRules::Row> shared =
        CDataPage1dRules::PropertyRows(axis, 0, maxVel, maxAccel, false);
    const char* type = axis.GetAxisType() == AT_RIGID        ? "Rigid"
                       : axis.GetAxisType() == AT_DEFLECTION ? "Deflection"
                                                             : "";
    std::vector<CDataPageRules::Row> rows = {{"Alignment", aligned ? "Verified" : "Not Verified", "-"},
                                             {"Type", type, "-"}};
    // begin() + 1 skips the first 1-D row, whose place the Alignment and Type rows take.
    rows.insert(rows.end(), shared.begin() + 1, shared.end());
    return rows;
}

bool CDataPage6dRules::HoldsNoData(const CAxisData& axis) {
    for (int r = 0; r < CAxisData::GetMaxNoOfRuns(); ++r)
        for (int dir : {RUN_OUTWARD, RUN_RETURN})
            if (!axis.IsEmpty(r, dir))
                return false;
    return true;
}

CDataPage6dRules::Buttons CDataPage6dRules::ButtonStates(const CAxisData& axis, bool busy, int alignedAom) {
    Buttons b;
    b.auxRollShown = axis.GetRollMethod() == RM_FROM_STRAIGHTNESS;
    // While busy only the auxiliary roll's visibility is set: every button stays off and
    // runRefused stays empty.
    if (busy)
        return b;
    b.run = int(axis.GetAOM()) == alignedAom;
    if (!b.run)
        b.runRefused = kRunNeedsAlignment;
    // Offsets is enabled only while no run of the axis holds a step in either direction.
    b.offsets = HoldsNoData(axis);
    b.alignment = b.views = b.auxRoll = true;
    return b;
}
