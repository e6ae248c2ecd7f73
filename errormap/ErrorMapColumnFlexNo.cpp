#include "errormap/ErrorMapColumnFlexNo.h"

namespace {

const char* const kRemOffY = "\nRemOff(y) Would you like to continue anyway?";
const char* const kRemOffX = "\nRemOff(x) Would you like to continue anyway?";
const char* const kRemOffY2 = "\nRemOff(y2) Would you like to continue anyway?";

} // namespace

int CErrorMapColumnFlexNo::ComputeErrorMap(std::string& message) {
    message.clear();
    Line x;
    Line y;
    Line z;
    if (!PrepareAxes(144, x, y, z, message)) {
        return 0;
    }
    if (!CheckStepCounts(
            {{CountOfRun0(x), "X-Axis "}, {CountOfRun0(y), "Y-Axis "}, {CountOfRun0(z), "Z-Axis "}}, true,
            message)) {
        return 0;
    }
    if (!AverageLines({&x, &y, &z}, message, kContinueQuestion)) {
        return 0;
    }
    if (!CountAndSmooth(x, y, z, nullptr, message)) {
        return 0;
    }
    for (Line* line : {&x, &y, &z}) {
        // Smoothing has made sure of the two points the extension needs.
        ExtendLine(*line, 1);
    }
    for (Line* line : {&x, &y, &z}) {
        if (!ColumnRollFromStraightness(*line, message)) {
            return 0;
        }
    }

    // The X corrections use its own rotations only, which the removal of the Y offset leaves alone.
    TransferColumnX(x);
    if (!RemoveOffsets({&y}, message, kRemOffY)) {
        return 0;
    }
    const CCmmPos y1 = y.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos y2 = y.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    TransferColumnY(y, RunValue(x, DT_YAW, y1.x), RunValue(x, DT_ROLL, y2.x));
    if (!RemoveOffsets({&x}, message, kRemOffX)) {
        return 0;
    }
    // Z is corrected once both tilts are known; the offset removals in between touch X and Y only.
    const CCmmPos z1 = z.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos z2 = z.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    const double tiltH = RunValue(x, DT_PITCH, z1.x) + RunValue(y, DT_ROLL, z1.y);
    if (!RemoveOffsets({&y}, message, kRemOffY2)) {
        return 0;
    }
    const double tiltV = RunValue(y, DT_PITCH, z2.y) + RunValue(x, DT_ROLL, z2.x);
    TransferColumnZ(z, tiltH, tiltV);
    if (!RemoveOffsets({&x, &y, &z}, message, kContinueQuestion)) {
        return 0;
    }

    RemoveSkewAndZRollSlope(x, y, z);
    RemoveEndPointSlopes(x, y, z);
    if (!RemoveOffsets({&x, &y, &z}, message, kContinueQuestion)) {
        return 0;
    }
    return StoreLines(x, y, z, nullptr, message);
}

void CErrorMapColumnFlexNo::RemoveSkewAndZRollSlope(Line& x, Line& y, Line& z) const {
    const CFixCorrData& f = m_fixtureCorrection;
    double zRollSlope = 0.0;
    if (z.axis.GetRollMethod() == RM_FROM_STRAIGHTNESS) {
        const CStepData& first = z.run.front();
        const CStepData& last = z.run.back();
        zRollSlope =
            (last.GetError(SC_RZ) - first.GetError(SC_RZ)) / (last.GetNominalZ() - first.GetNominalZ());
    }
    // The Z skew enters with the sense opposite to that of the X and Y skews.
    const struct {
        Line& line;
        int roll;
        double slope;
    } rolls[] = {
        {x, SC_RX, f.GetSkewX() * 1e-9},
        {y, SC_RY, f.GetSkewY() * 1e-9},
        {z, SC_RZ, zRollSlope - f.GetSkewZ() * 1e-9},
    };
    for (const auto& r : rolls) {
        const int c = r.line.coordinate;
        AddSlope(r.line.run, r.roll, c, -r.slope, 1, static_cast<int>(r.line.run.size()),
                 Coordinate(r.line.run.front(), c));
    }
}

void CErrorMapColumnFlexNo::RemoveEndPointSlopes(Line& x, Line& y, Line& z) const {
    const CFixCorrData& f = m_fixtureCorrection;
    // Every slope is read before any is taken out; each changes another component or run.
    const struct {
        Line& line;
        int component;
        double slope;
    } slopes[] = {
        {y, SC_TX, EndPointSlope(y, SC_TX)}, {x, SC_TY, EndPointSlope(x, SC_TY) - f.GetSquareYX() * 1e-6},
        {y, SC_TZ, EndPointSlope(y, SC_TZ)}, {z, SC_TY, EndPointSlope(z, SC_TY) - f.GetSquareYZ() * 1e-6},
        {x, SC_TZ, EndPointSlope(x, SC_TZ)}, {z, SC_TX, EndPointSlope(z, SC_TX) - f.GetSquareXZ() * 1e-6},
    };
    for (const auto& s : slopes) {
        const int c = s.line.coordinate;
        AddSlope(s.line.run, s.component, c, -s.slope, 1, static_cast<int>(s.line.run.size()),
                 Coordinate(s.line.run.front(), c));
    }
}
