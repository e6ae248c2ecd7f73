/*
 * Computes the error map of the horizontal-arm model from the X, Y and Z lines and the measured
 * deflection line D. ComputeErrorMap prepares and extends all four lines and removes their
 * offsets. It then runs CorrectX, SeparateZ and CorrectY in that order, because SeparateZ reads X
 * pitch and roll and CorrectY reads values of X, Z and D. End-point slopes come out of the
 * straightnesses and offsets are removed again before storing. Each step returns 0 with a message
 * when a distance or bar length it divides by is zero, and that stops the chain.
 */
#include "errormap/ErrorMapHorFlexZ.h"

#include <algorithm>

namespace {

// A D line at the same height as the Z line carries no separation; this divisor makes its terms
// vanish instead.
constexpr double kNoSeparation = 1e101;

// Only an exact zero is replaced. For example, 250.0 stays 250.0, while 0.0 becomes 1e101, so a
// term like (dy - ty) / d2 comes out near zero instead of infinite.
double SeparationOrNone(double separation) {
    return separation == 0.0 ? kNoSeparation : separation;
}

// True when any point of the run has a nonzero error in the component; an empty run gives false.
bool HasValues(const CErrorMap::Run& run, int component) {
    return std::any_of(run.begin(), run.end(),
                       [&](const CStepData& p) { return p.GetError(component) != 0.0; });
}

} // namespace

double CErrorMapHorFlexZ::GetStartPosition(enAxis axis) const {
    return CErrorMap::GetStartPosition(axis == AXIS_D ? AXIS_Z : axis);
}

double CErrorMapHorFlexZ::GetIncrement(enAxis axis) const {
    return CErrorMap::GetIncrement(axis == AXIS_D ? AXIS_Z : axis);
}

int CErrorMapHorFlexZ::ComputeErrorMap(std::string& message) {
    message.clear();
    Line x;
    Line y;
    Line z;
    Line d;
    // On failure the message set by PrepareAxes is returned with 0.
    if (!PrepareAxes(130, x, y, z, message)) {
        return 0;
    }
    // The arm's flex is separated from the measured D line only; there is no polynomial form.
    if (m_useStdDeflections) {
        message = "The error map could not be calculated because the horizontal arm\nmodel needs the "
                  "measured D-axis, but the template uses the\nstandard deflections.\nClear the use of "
                  "standard deflections in the template\nand make sure that the D-axis is measured.";
        return 0;
    }
    // The order matters: D must be prepared before PrepareRuns takes it and is then matched to the
    // prepared Z run. SeparateZ later walks D index by index alongside Z, so D must reach at least
    // as far as z.extended.
    if (!PrepareDeflectionLine(d, 2, message) || !PrepareRuns(x, y, z, &d, message) ||
        !MatchDeflectionLine(d, z, message)) {
        return 0;
    }
    // Smoothing has made sure of the six points the extension needs.
    for (Line* line : {&x, &y, &z, &d}) {
        // D is extended the same way as the axes, so it can keep step with Z in SeparateZ.
        ExtendLine(*line, 5);
    }
    // The first offset removal comes before the corrections, because each correction reads other
    // lines' values at set positions. The chain stops at the first step that fails.
    if (!RemoveOffsets({&x, &y, &z, &d}, message) || !CorrectX(x, message) || !SeparateZ(z, d, x, message) ||
        !CorrectY(y, x, z, d, message)) {
        return 0;
    }
    // Runs after the corrections, so the slopes removed are those of the corrected lines.
    RemoveEndSlopes(x, y, z);
    // Slope removal changes the straightnesses, so offsets are taken out once more before storing.
    if (!RemoveOffsets({&x, &y, &z, &d}, message)) {
        return 0;
    }
    return StoreLines(x, y, z, &d, message);
}

// Corrects every X point in place. Its only failure is a zero roll bar length when roll comes from
// straightness.
int CErrorMapHorFlexZ::CorrectX(Line& x, std::string& message) const {
    const bool rollFromLine = x.axis.GetRollMethod() == RM_FROM_STRAIGHTNESS;
    // The X roll bar length, as the message below names it; it divides only when roll is taken
    // from straightness.
    const double barLength = Offset(3, 0, 2);
    if (rollFromLine && barLength == 0.0) {
        message = ZeroValueMessage("template", "X roll bar length");
        return 0;
    }
    const CCmmPos s0 = x.axis.GetStartPos(DT_LINEAR);
    const CCmmPos s1 = x.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos s2 = x.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    const CCmmPos s3 = x.axis.GetStartPos(DT_ROLL);
    // With roll from straightness, the lever arms use the positions of the straightness lines plus
    // template offsets; otherwise they use the roll line's position with no offset.
    const double z1 = rollFromLine ? s1.z : s3.z;
    const double o1 = rollFromLine ? Offset(1, 0, 2) : 0.0;
    const double y2 = rollFromLine ? s2.y : s3.y;
    const double o2 = rollFromLine ? Offset(2, 0, 1) : 0.0;
    // A straightness that was never measured stays zero rather than taking the corrections.
    const bool horizontal = HasValues(x.run, SC_TY);
    const bool vertical = HasValues(x.run, SC_TZ);
    for (CStepData& p : x.run) {
        const double tx = p.GetError(SC_TX);
        const double ty = p.GetError(SC_TY);
        const double tz = p.GetError(SC_TZ);
        const double ry = p.GetError(SC_RY);
        const double rz = p.GetError(SC_RZ);
        // Roll from straightness is the RX reading less the raw TZ over the bar length. For
        // example, RX 0.004 and TZ 0.001 over a bar of 100 give 0.00003. Otherwise RX is the roll
        // as it stands.
        const double r = rollFromLine ? (p.GetError(SC_RX) - tz) / barLength : p.GetError(SC_RX);
        // The corrected roll r, not the raw RX, feeds both straightness corrections.
        p.SetError(SC_TX, tx + (s0.z + Offset(0, 0, 2)) * ry - (s0.y + Offset(0, 0, 1)) * rz);
        p.SetError(SC_TY, horizontal ? ty + Offset(1, 0, 0) * rz + (z1 + o1) * r : 0.0);
        p.SetError(SC_TZ, vertical ? tz - (y2 + o2) * r + Offset(2, 0, 0) * ry : 0.0);
        // RX is written last, after every translation has used r.
        p.SetError(SC_RX, r);
    }
    return 1;
}

// Pairs Z point i with D point i over the extended Z points. It differences the readings of the
// two lines over their Y separation to get the Z error at Y = 0 and D's rate per unit Y. Every
// read in the loop is of raw values, so the order of the writes does not matter.
int CErrorMapHorFlexZ::SeparateZ(Line& z, Line& d, const Line& x, std::string& message) const {
    const CCmmPos s0 = z.axis.GetStartPos(DT_LINEAR);
    const CCmmPos s1 = z.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos s2 = z.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    const CCmmPos s3 = z.axis.GetStartPos(DT_ROLL);
    const CCmmPos s4 = z.axis.GetStartPos(DT_PITCH);
    // Roll divides by this X distance, so a zero fails before any point changes.
    const double rollArm = s2.x - s3.x;
    if (rollArm == 0.0) {
        message = ZeroValueMessage("axis data",
                                   "X distance between the Z-axis vertical straightness and roll lines");
        return 0;
    }
    // A D line without horizontal straightness data starts at y = 0.0 and takes no part; one
    // measured at the height of the Z line cannot be told apart from it.
    const double s1D = d.axis.GetStartPos(DT_HOR_STRAIGHTNESS).y;
    // For example, D at 300 with Z at 300 fails, while D at 0.0 passes whatever Z's height.
    if (s1D != 0.0 && s1D - s1.y == 0.0) {
        message = ZeroValueMessage("axis data",
                                   "Y distance between the D-axis and Z-axis horizontal straightness lines");
        return 0;
    }
    // Here s1D itself is tested, not the difference as SeparationOrNone does. So with D at 0.0 the
    // terms y1/d1 and y1*dx/d1 vanish even when Z lies elsewhere.
    const double d1 = s1D == 0.0 ? kNoSeparation : s1D - s1.y;
    const double d4 = SeparationOrNone(d.axis.GetStartPos(DT_PITCH).y - s4.y);
    const double d2 = SeparationOrNone(d.axis.GetStartPos(DT_VER_STRAIGHTNESS).y - s2.y);
    // The divisor stands in for a zero separation only where it divides; the D linear term that
    // carries the separation as a lever keeps its true value.
    const double separation0 = d.axis.GetStartPos(DT_LINEAR).y - s0.y;
    const double d0 = SeparationOrNone(separation0);
    const double y0 = s0.y;
    const double y1 = s1.y;
    const double y2 = s2.y;
    // X pitch at the Z horizontal line's x and X roll at the Z vertical line's x, read once since
    // the loop changes only Z and D.
    const double pitchX = RunValue(x, DT_PITCH, s1.x);
    const double rollX = RunValue(x, DT_ROLL, s2.x);
    // Offset differences between the D and Z set-ups; they act as lever arms on ry, roll and u.
    const double dLinear = Offset(0, 3, 0) - Offset(0, 2, 0);
    const double dVerticalX = Offset(2, 3, 0) - Offset(2, 2, 0);
    const double dVerticalZ = Offset(2, 3, 2) - Offset(2, 2, 2);

    const int mZ = z.extended;
    for (int i = 0; i < mZ; ++i) {
        CStepData& p = z.run[i];
        CStepData& q = d.run[i];
        const double tx = p.GetError(SC_TX);
        const double ty = p.GetError(SC_TY);
        const double tz = p.GetError(SC_TZ);
        const double rx = p.GetError(SC_RX);
        const double ry = p.GetError(SC_RY);
        const double rz = p.GetError(SC_RZ);
        const double pz = p.GetNominalZ();
        const double dx = q.GetError(SC_TX);
        const double dy = q.GetError(SC_TY);
        const double dz = q.GetError(SC_TZ);

        // g is the D-minus-Z pitch per unit Y of their pitch lines, and pitch takes back the part
        // g puts at the Z pitch line. For example, RX 20 on D and 10 on Z with d4 = 500 give g =
        // 0.02; with s4.y = 100, pitch = 10 - 2 = 8.
        const double g = (q.GetError(SC_RX) - rx) / d4;
        const double pitch = rx - s4.y * g;
        const double roll = (rz - ty) / rollArm;
        // tx*(1 + y1/d1) - y1*dx/d1 extrapolates the Z and D readings linearly back to Y = 0. For
        // example, Z at y1 = 100 and D at 300 give d1 = 200; tx = 4 and dx = 6 then give 6 - 3 =
        // 3.
        const double horizontal = tx * (1.0 + y1 / d1) - y1 * dx / d1 + (y1 + Offset(1, 2, 1)) * roll -
                                  pz * pitchX - Offset(1, 2, 2) * ry;
        const double u = pitch + y2 * g;
        // D's vertical rate is the D-minus-Z difference over d2 with lever terms. The vertical
        // value below extrapolates the same readings to Y = 0 and takes y2 times those lever terms
        // back.
        const double dVertical =
            (dy - ty) / d2 - dVerticalX * roll / d2 + dVerticalZ * u / d2 + Offset(2, 3, 2) * g;
        const double vertical = ty * (1.0 + y2 / d2) - y2 * dy / d2 + y2 * dVerticalX * roll / d2 -
                                y2 * dVerticalZ * u / d2 - y2 * Offset(2, 3, 2) * g - Offset(2, 2, 0) * roll +
                                Offset(2, 2, 2) * u + pz * rollX;
        // The g lever is y0 + separation0 + offset, the D linear line's height, so a zero
        // separation still leaves y0 as lever.
        const double dLinearError =
            (dz - tz) / d0 - dLinear * ry / d0 + (y0 + separation0 + Offset(0, 3, 1)) * g;
        const double linear = tz * (1.0 + y0 / d0) - y0 * dz / d0 + y0 * dLinear * ry / d0 -
                              Offset(0, 2, 0) * ry + (y0 + Offset(0, 2, 1)) * pitch;

        p.SetError(SC_TX, horizontal);
        p.SetError(SC_TY, vertical);
        p.SetError(SC_TZ, linear);
        p.SetError(SC_RX, pitch);
        p.SetError(SC_RZ, roll);
        // D's TX and RY are zeroed; the horizontal part has gone into Z, and D keeps only
        // vertical, linear and pitch rates.
        q.SetError(SC_TX, 0.0);
        q.SetError(SC_TY, dVertical);
        q.SetError(SC_TZ, dLinearError);
        q.SetError(SC_RX, g);
        q.SetError(SC_RY, 0.0);
    }
    return 1;
}

// Corrects each Y point with values of D, Z and X read once at the Y measuring lines' z or x.
// Terms carried by the arm grow with the nominal py.
int CErrorMapHorFlexZ::CorrectY(Line& y, const Line& x, const Line& z, const Line& d,
                                std::string& message) const {
    const CCmmPos s0 = y.axis.GetStartPos(DT_LINEAR);
    const CCmmPos s1 = y.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos s2 = y.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    const CCmmPos s3 = y.axis.GetStartPos(DT_ROLL);
    const CCmmPos s4 = y.axis.GetStartPos(DT_PITCH);
    const bool rollFromLine = y.axis.GetRollMethod() == RM_FROM_STRAIGHTNESS;
    // Checked only when roll comes from straightness, the only case in which it divides.
    const double rollArm = s1.z - s3.z;
    if (rollFromLine && rollArm == 0.0) {
        message = ZeroValueMessage("axis data",
                                   "Z distance between the Y-axis horizontal straightness and roll lines");
        return 0;
    }
    // D values are rates per unit Y and are multiplied by py in the loop. For example, a pitch
    // rate of 0.001 at py = 200 takes 0.2 off the pitch.
    const double pitchD4 = RunValue(d, DT_PITCH, s4.z);
    const double h = RunValue(d, DT_HOR_STRAIGHTNESS, s1.z);
    const double w = RunValue(d, DT_YAW, s1.z);
    const double q = RunValue(z, DT_ROLL, s1.z);
    const double c = RunValue(x, DT_YAW, s1.x);
    const double v = RunValue(d, DT_VER_STRAIGHTNESS, s0.z);
    const double p0 = RunValue(d, DT_PITCH, s0.z);
    const double l = RunValue(d, DT_LINEAR, s2.z);
    const double w2 = RunValue(d, DT_YAW, s2.z);
    const double p2 = RunValue(d, DT_PITCH, s2.z);
    const double zp = RunValue(z, DT_PITCH, s2.z);
    const double e = RunValue(x, DT_ROLL, s2.x);
    for (CStepData& p : y.run) {
        const double py = p.GetNominalY();
        const double tx = p.GetError(SC_TX);
        // Pitch is corrected first, because the TY and TZ corrections below use the corrected
        // pitch rather than the raw RX.
        const double pitch = p.GetError(SC_RX) - py * pitchD4;
        // Roll from straightness is RY less the raw TX over rollArm; otherwise RY is the roll.
        const double r = rollFromLine ? (p.GetError(SC_RY) - tx) / rollArm : p.GetError(SC_RY);
        const double rz = p.GetError(SC_RZ);
        p.SetError(SC_TX, tx - py * h - Offset(1, 1, 2) * r + Offset(1, 1, 1) * rz -
                              Offset(1, 1, 2) * py * w + py * q + py * c);
        p.SetError(SC_TY, p.GetError(SC_TY) + py * v + Offset(0, 1, 0) * rz - Offset(0, 1, 2) * pitch -
                              Offset(0, 1, 2) * py * p0);
        // py*(zp + py*p2) grows with py squared: Z pitch plus the D pitch rate times py gives the
        // pitch at that Y, which then levers over py again.
        p.SetError(SC_TZ, p.GetError(SC_TZ) + py * l + Offset(2, 1, 0) * py * w2 - py * (zp + py * p2) -
                              Offset(2, 1, 1) * py * p2 - Offset(2, 1, 1) * pitch + Offset(2, 1, 0) * r -
                              py * e);
        p.SetError(SC_RX, pitch);
        p.SetError(SC_RY, r);
    }
    return 1;
}

void CErrorMapHorFlexZ::RemoveEndSlopes(Line& x, Line& y, Line& z) const {
    const CFixCorrData& f = m_fixtureCorrection;
    auto remove = [](Line& line, int component, double squareness) {
        // An empty run is skipped before EndPointSlope or run[0] is read.
        if (line.run.empty()) {
            return;
        }
        // The added slope is -(k - squareness), with fixture squareness scaled by 1e-6. For
        // example, k = 0.00001 with squareness 5 (0.000005) adds -0.000005.
        const double k = EndPointSlope(line, component);
        AddSlope(line.run, component, line.coordinate, -(k - squareness), 1, line.extended,
                 Coordinate(line.run[0], line.coordinate));
    };
    remove(x, SC_TY, 0.0);
    remove(y, SC_TX, f.GetSquareYX() * 1e-6);
    remove(y, SC_TZ, 0.0);
    remove(z, SC_TY, f.GetSquareYZ() * 1e-6);
    remove(x, SC_TZ, 0.0);
    remove(z, SC_TX, f.GetSquareXZ() * 1e-6);
}
