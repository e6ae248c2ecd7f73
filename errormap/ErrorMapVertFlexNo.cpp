/*
 * Computes the rigid vertical bridge map. After the axes and runs are prepared, roll is rebuilt
 * from straightness where an axis's roll method asks for it, and the lines are extended. Transfer,
 * fixture skew removal, misalignment removal and offset removal then run in that order before
 * storage. Roll must be settled before Transfer, which levers translations by each axis's
 * rotations, and nullptr stands for the absent D line throughout.
 */
#include "errormap/ErrorMapVertFlexNo.h"

#include <algorithm>
#include <cmath>

CErrorMapVertFlexNo::CErrorMapVertFlexNo() {
    // ComputeErrorMap passes the same 129 to PrepareAxes.
    m_machineType = 129;
}

int CErrorMapVertFlexNo::ComputeErrorMap(std::string& message) {
    message.clear();
    Line x;
    Line y;
    Line z;
    if (!PrepareAxes(129, x, y, z, message)) {
        return 0;
    }
    if (!PrepareRuns(x, y, z, nullptr, message)) {
        return 0;
    }

    // The roll arm lies across Y or Z for X, across X or Z for Y.
    if (x.axis.GetRollMethod() == RM_FROM_STRAIGHTNESS) {
        RollFromStraightness(x, 1, 2, SC_RX, SC_TZ, SC_TY);
    }
    if (y.axis.GetRollMethod() == RM_FROM_STRAIGHTNESS) {
        RollFromStraightness(y, 0, 2, SC_RY, SC_TZ, SC_TX);
        // Only Y's rebuilt roll also loses its slope.
        RemoveRollSlopeY(y);
    }
    if (z.axis.GetRollMethod() == RM_FROM_STRAIGHTNESS) {
        // Z's roll is computed with the Y line, after Y's own roll has been rebuilt.
        RollFromStraightnessZ(z, y);
    }

    for (Line* line : {&x, &y, &z}) {
        // Smoothing has made sure of the six points the extension needs.
        ExtendLine(*line, 5);
    }
    Transfer(x, y, z);
    RemoveFixtureSkew(x, y, z);
    RemoveMisalignment(x, y, z);
    if (!RemoveOffsets({&x, &y, &z}, message)) {
        return 0;
    }
    return StoreLines(x, y, z, nullptr, message);
}

namespace {

double Along(const CCmmPos& position, int c) {
    return c == 0 ? position.x : c == 1 ? position.y : position.z;
}

} // namespace

void CErrorMapVertFlexNo::RollFromStraightness(Line& line, int armA, int armB, int roll, int vertical,
                                               int horizontal) {
    const CAxisData& axis = line.axis;
    // a is the roll line's position less the vertical line's along armA, and b is the same less
    // the horizontal line's along armB.
    const double a =
        Along(axis.GetStartPos(DT_ROLL), armA) - Along(axis.GetStartPos(DT_VER_STRAIGHTNESS), armA);
    const double b =
        Along(axis.GetStartPos(DT_ROLL), armB) - Along(axis.GetStartPos(DT_HOR_STRAIGHTNESS), armB);
    for (CStepData& p : line.run) {
        // Equal magnitudes, zero included, leave roll as it was. For example, a = 50 and b = -80
        // pick b, giving (roll - horizontal) / -80.
        if (std::fabs(a) > std::fabs(b)) {
            p.SetError(roll, (p.GetError(vertical) - p.GetError(roll)) / a);
        } else if (std::fabs(a) < std::fabs(b)) {
            p.SetError(roll, (p.GetError(roll) - p.GetError(horizontal)) / b);
        }
    }
}

double CErrorMapVertFlexNo::ValueAt(const Line& line, int component, double q) {
    const Run& run = line.run;
    const int c = line.coordinate;
    const double increment = line.axis.GetIncrement();
    const double last = static_cast<double>(run.size() - 1);
    const double c0 = Coordinate(run[0], c);
    // Direction is judged from the first to the last measured point, so extension points past
    // line.measured do not sway it.
    const bool descending = c0 > Coordinate(run[static_cast<size_t>(line.measured - 1)], c);
    double lo;
    double hi;
    if (!descending) {
        // For example, c0 = 0, increment 10 and q = 25 give lo = 2 and hi = 3; a q below c0 clamps
        // lo to 0.
        lo = std::max(0.0, std::floor((q - c0) / increment));
        hi = lo + 1.0;
    } else {
        // Descending: the floor counts steps down from c0, and lo is the point after hi.
        hi = std::max(0.0, std::floor((c0 - q) / increment));
        lo = hi + 1.0;
    }
    const CStepData& a = run[static_cast<size_t>(std::min(lo, last))];
    const CStepData& b = run[static_cast<size_t>(std::min(hi, last))];
    return Interpolate(q, Coordinate(a, c), Coordinate(b, c), a.GetError(component), b.GetError(component));
}

void CErrorMapVertFlexNo::Transfer(Line& x, Line& y, Line& z) const {
    const CCmmPos x0 = x.axis.GetStartPos(DT_LINEAR);
    const CCmmPos x1 = x.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos x2 = x.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    const CCmmPos y0 = y.axis.GetStartPos(DT_LINEAR);
    const CCmmPos y1 = y.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos y2 = y.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    const CCmmPos z1 = z.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos z2 = z.axis.GetStartPos(DT_VER_STRAIGHTNESS);

    // The rotations of the carrying axes where the measuring lines lie; the corrections below
    // change translations only, so they may be read once beforehand.
    const double alphaH = ValueAt(y, SC_RZ, x1.y);
    const double alphaV = ValueAt(y, SC_RY, x2.y);
    const double betaH = ValueAt(y, SC_RY, z1.y);
    const double betaV = ValueAt(y, SC_RX, z2.y);
    const double gammaH = ValueAt(x, SC_RY, z1.x);
    const double gammaV = ValueAt(x, SC_RX, z2.x);

    for (CStepData& p : x.run) {
        const double rx = p.GetError(SC_RX);
        const double ry = p.GetError(SC_RY);
        const double rz = p.GetError(SC_RZ);
        const double px = p.GetNominalX();
        // Each translation gains rotation times the arm of its measuring line. X straightnesses
        // also take Y's rotation at the line's y, times px.
        p.SetError(SC_TX, p.GetError(SC_TX) + (-rz * Offset(0, 0, 1) + ry * (Offset(0, 0, 2) + x0.z)));
        p.SetError(SC_TY,
                   p.GetError(SC_TY) + (-rz * Offset(1, 0, 0) + rx * (Offset(1, 0, 2) + x1.z) - px * alphaH));
        p.SetError(SC_TZ, p.GetError(SC_TZ) + (-rx * Offset(2, 0, 1) + ry * Offset(2, 0, 0) + px * alphaV));
    }
    for (CStepData& p : y.run) {
        const double rx = p.GetError(SC_RX);
        const double ry = p.GetError(SC_RY);
        const double rz = p.GetError(SC_RZ);
        p.SetError(SC_TY,
                   p.GetError(SC_TY) + (rz * (Offset(0, 1, 0) + y0.x) - rx * (Offset(0, 1, 2) + y0.z)));
        p.SetError(SC_TX, p.GetError(SC_TX) + (rz * Offset(1, 1, 1) - ry * (Offset(1, 1, 2) + y1.z)));
        p.SetError(SC_TZ, p.GetError(SC_TZ) + (-rx * Offset(2, 1, 1) + ry * (Offset(2, 1, 0) + y2.x)));
    }
    for (CStepData& p : z.run) {
        const double rx = p.GetError(SC_RX);
        const double ry = p.GetError(SC_RY);
        const double rz = p.GetError(SC_RZ);
        const double pz = p.GetNominalZ();
        p.SetError(SC_TZ, p.GetError(SC_TZ) + (rx * Offset(0, 2, 1) - ry * Offset(0, 2, 0)));
        // Z straightnesses take rotations of both X and Y at the Z lines, times pz.
        p.SetError(SC_TX, p.GetError(SC_TX) +
                              (-ry * Offset(1, 2, 2) + rz * Offset(1, 2, 1) - pz * gammaH - pz * betaH));
        p.SetError(SC_TY, p.GetError(SC_TY) +
                              (rx * Offset(2, 2, 2) - rz * Offset(2, 2, 0) + pz * gammaV + pz * betaV));
    }
}
