/*
 * Computes the vertical bridge map with Y-beam flex. D holds, for each Y point, rates per unit X
 * of the beam's errors, taken from a measured second line or from the template's
 * standard-deflection polynomials. SeparateRotations runs first, because CorrectXRotations and the
 * Z roll need D's rotation rates. SeparateTranslations and CorrectXZ follow and read D and Y at
 * each measuring line. A zero distance or bar length that would divide fails with a message, and
 * offsets are removed between steps as D, X and Y change.
 */
#include "errormap/ErrorMapVertFlexY.h"

#include <cmath>

namespace {

// The axis data message of a zero X distance between the D and Y lines of one data type.
std::string ZeroLineDistance(const char* lines) {
    return std::string("X distance between the D-axis and Y-axis ") + lines + " lines";
}

} // namespace

double CErrorMapVertFlexY::GetStartPosition(enAxis axis) const {
    return CErrorMap::GetStartPosition(axis == AXIS_D ? AXIS_Y : axis);
}

double CErrorMapVertFlexY::GetIncrement(enAxis axis) const {
    return CErrorMap::GetIncrement(axis == AXIS_D ? AXIS_Y : axis);
}

// Sums parameters 1 to 5 times the matching powers of y, with no constant term, so each polynomial
// is zero at y = 0. For example, parameters 2 and 0.5 for k = 1, 2 give 6 + 4.5 = 10.5 at y = 3.
double CErrorMapVertFlexY::Polynomial(int type, double y) const {
    double value = 0.0;
    double power = 1.0;
    for (int k = 1; k <= 5; ++k) {
        power *= y;
        value += m_stdDeflection.GetParameter(type, k) * power;
    }
    return value;
}

int CErrorMapVertFlexY::ComputeErrorMap(std::string& message) {
    message.clear();
    // measured is true only when m_useStdDeflections is zero; otherwise D comes from the
    // polynomials.
    const bool measured = m_useStdDeflections == 0;
    Line x;
    Line y;
    Line z;
    Line d(1, "D-axis");
    if (!PrepareAxes(129, x, y, z, message)) {
        return 0;
    }
    if (measured && !PrepareDeflectionLine(d, 1, message)) {
        return 0;
    }
    if (!PrepareRuns(x, y, z, measured ? &d : nullptr, message)) {
        return 0;
    }
    // Only a measured D is matched to Y; a polynomial D is built on Y's own points later.
    if (measured && !MatchDeflectionLine(d, y, message)) {
        return 0;
    }
    // Smoothing has made sure of the six points the extension needs.
    ExtendLine(x, 5);
    ExtendLine(y, 5);
    if (measured) {
        ExtendLine(d, 5);
    }
    ExtendLine(z, 5);

    // D's offsets are removed after each separation, because the next step reads D at other Y
    // positions.
    if (!SeparateRotations(y, d, measured, message) || !RemoveOffsets({&d}, message) ||
        !CorrectXRotations(x, y, d, message)) {
        return 0;
    }
    // Z roll comes after the rotation separation, once Y's rotations have lost the beam's part.
    if (z.axis.GetRollMethod() == RM_FROM_STRAIGHTNESS) {
        RollFromStraightnessZ(z, y);
    }
    if (!SeparateTranslations(y, d, measured, message) || !RemoveOffsets({&d}, message) ||
        !CorrectXZ(x, y, z, d, message)) {
        return 0;
    }
    RemoveFixtureSkew(x, y, z);
    RemoveMisalignment(x, y, z);
    if (!RemoveOffsets({&x, &y, &z}, message)) {
        return 0;
    }
    return StoreLines(x, y, z, &d, message);
}

int CErrorMapVertFlexY::SeparateRotations(Line& y, Line& d, bool measured, std::string& message) const {
    const int mY = y.extended;
    const CCmmPos s3Y = y.axis.GetStartPos(DT_ROLL);
    const CCmmPos s4Y = y.axis.GetStartPos(DT_PITCH);

    // Pitch of D: the polynomial builds the line on the Y positions, one point for each point of
    // Y, so that no point without a position can bracket the origin.
    if (measured) {
        // For example, RX 30 on D and 10 on Y with a distance of 400 give a pitch rate of 0.05 per
        // unit X.
        const double distance = d.axis.GetStartPos(DT_PITCH).x - s4Y.x;
        if (distance == 0.0) {
            message = ZeroValueMessage("axis data", ZeroLineDistance("pitch"));
            return 0;
        }
        for (int i = 0; i < mY; ++i) {
            CStepData& p = d.run[i];
            p.SetError(SC_RX, (p.GetError(SC_RX) - y.run[i].GetError(SC_RX)) / distance);
        }
    } else {
        d.run.assign(static_cast<size_t>(mY), CStepData());
        for (int i = 0; i < mY; ++i) {
            CStepData& p = d.run[i];
            p.SetAOM(AOM_Y);
            p.SetNominal(0.0, y.run[i].GetNominalY(), 0.0);
            p.SetError(SC_RX, Polynomial(DT_PITCH, p.GetNominalY()));
        }
        d.measured = y.measured;
        d.extended = mY;
    }
    for (int i = 0; i < mY; ++i) {
        CStepData& p = y.run[i];
        // Y pitch loses the D pitch rate times the x of the Y pitch line.
        p.SetError(SC_RX, p.GetError(SC_RX) - s4Y.x * d.run[i].GetError(SC_RX));
    }

    // Roll of D.
    if (measured) {
        const double distance = d.axis.GetStartPos(DT_ROLL).x - s3Y.x;
        if (distance == 0.0) {
            message = ZeroValueMessage("axis data", ZeroLineDistance("roll"));
            return 0;
        }
        for (int i = 0; i < mY; ++i) {
            CStepData& p = d.run[i];
            const CStepData& q = y.run[i];
            // The roll rate is the difference of the TZ-minus-RY readings of D and Y over distance
            // times distance. For example, 8 over distance 200 gives 0.0002.
            p.SetError(SC_RY,
                       ((p.GetError(SC_TZ) - p.GetError(SC_RY)) - q.GetError(SC_TZ) + q.GetError(SC_RY)) /
                           (distance * distance));
        }
    } else {
        for (CStepData& p : d.run) {
            p.SetError(SC_RY, p.GetError(SC_RY) + Polynomial(DT_ROLL, p.GetNominalY()));
        }
    }

    // Roll of Y, less the part the beam's twist puts on the Y line.
    if (y.axis.GetRollMethod() != RM_FROM_STRAIGHTNESS) {
        // A directly measured Y roll only loses the D roll rate times the x of the Y roll line.
        for (int i = 0; i < mY; ++i) {
            CStepData& p = y.run[i];
            p.SetError(SC_RY, p.GetError(SC_RY) - s3Y.x * d.run[i].GetError(SC_RY));
        }
        return 1;
    }
    // The Y roll bar length, as the message names it; a zero fails before any Y point is rebuilt.
    const double barLength = Offset(3, 1, 0);
    if (barLength == 0.0) {
        message = ZeroValueMessage("template", "Y roll bar length");
        return 0;
    }
    for (int i = 0; i < mY; ++i) {
        CStepData& p = y.run[i];
        p.SetError(SC_RY,
                   (p.GetError(SC_TZ) - p.GetError(SC_RY)) / barLength - s3Y.x * d.run[i].GetError(SC_RY));
    }
    RemoveRollSlopeY(y);
    return 1;
}

int CErrorMapVertFlexY::CorrectXRotations(Line& x, const Line& y, Line& d, std::string& message) const {
    const CCmmPos s1 = x.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos s2 = x.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    const CCmmPos s3 = x.axis.GetStartPos(DT_ROLL);
    // The D pitch rate at the X roll line's y, read with Y's spacing, is taken off X roll times
    // px.
    const double pitch = RunValue(d, DT_PITCH, s3.y, y.axis);
    if (x.axis.GetRollMethod() != RM_FROM_STRAIGHTNESS) {
        for (CStepData& p : x.run) {
            p.SetError(SC_RX, p.GetError(SC_RX) - p.GetNominalX() * pitch);
        }
    } else {
        // The roll arm across Y or across Z, whichever is longer; equal arms take the one across Z.
        const double a = s3.y - s2.y;
        const double b = s3.z - s1.z;
        const bool acrossY = std::fabs(a) > std::fabs(b);
        // Only the across-Z arm needs a check: across Y is chosen only when |a| > |b|, so a is
        // then nonzero.
        if (!acrossY && b == 0.0) {
            message = ZeroValueMessage("axis data", "Z distance between the X-axis roll and horizontal "
                                                    "straightness lines");
            return 0;
        }
        for (CStepData& p : x.run) {
            const double roll = acrossY ? (p.GetError(SC_TZ) - p.GetError(SC_RX)) / a
                                        : (p.GetError(SC_RX) - p.GetError(SC_TY)) / b;
            p.SetError(SC_RX, roll - p.GetNominalX() * pitch);
        }
    }
    // The D line is zero at the origin already; taking its offset out again only keeps it exact.
    if (!RemoveOffsets({&d}, message)) {
        return 0;
    }
    // The D roll rate at the y of the X pitch line comes off X's RY, times px.
    const double roll = RunValue(d, DT_ROLL, x.axis.GetStartPos(DT_PITCH).y, y.axis);
    for (CStepData& p : x.run) {
        p.SetError(SC_RY, p.GetError(SC_RY) - p.GetNominalX() * roll);
    }
    return 1;
}

// For each component, D is separated first and Y is then corrected with the new D values, so each
// D loop must finish before its Y loop.
int CErrorMapVertFlexY::SeparateTranslations(Line& y, Line& d, bool measured, std::string& message) const {
    const int mY = y.extended;
    const CCmmPos s0Y = y.axis.GetStartPos(DT_LINEAR);
    const CCmmPos s1Y = y.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos s2Y = y.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    const CCmmPos s0D = d.axis.GetStartPos(DT_LINEAR);
    const CCmmPos s1D = d.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos s2D = d.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    struct Divisor {
        double value;
        const char* lines;
    };
    // All three distances are checked before any point changes, so a failure leaves both runs as
    // this method found them.
    if (measured) {
        for (const Divisor& divisor :
             {Divisor{s1D.x - s1Y.x, "horizontal straightness"}, Divisor{s0D.x - s0Y.x, "linear"},
              Divisor{s2D.x - s2Y.x, "vertical straightness"}}) {
            if (divisor.value == 0.0) {
                message = ZeroValueMessage("axis data", ZeroLineDistance(divisor.lines));
                return 0;
            }
        }
    }

    // Horizontal straightness of D, then of Y.
    const double a1 = s1D.x - s1Y.x;
    const double b1 = s1D.z - s1Y.z;
    for (int i = 0; i < mY; ++i) {
        CStepData& p = d.run[i];
        const CStepData& q = y.run[i];
        if (measured) {
            // Measured: the D-minus-Y difference over a1 with D roll and Y yaw lever terms.
            // Otherwise the polynomial is added.
            p.SetError(SC_TX, (p.GetError(SC_TX) - q.GetError(SC_TX)) / a1 -
                                  (s1Y.z + b1 + Offset(1, 3, 2)) * p.GetError(SC_RY) +
                                  (Offset(1, 3, 1) - Offset(1, 1, 1)) * q.GetError(SC_RZ) / a1);
        } else {
            p.SetError(SC_TX, p.GetError(SC_TX) + Polynomial(DT_HOR_STRAIGHTNESS, p.GetNominalY()));
        }
    }
    for (int i = 0; i < mY; ++i) {
        CStepData& q = y.run[i];
        const CStepData& p = d.run[i];
        // Y is referred to x = 0 by subtracting s1Y.x times D's rate, and its RY lever also
        // carries D roll times s1Y.x.
        q.SetError(SC_TX, q.GetError(SC_TX) - s1Y.x * p.GetError(SC_TX) -
                              (s1Y.z + Offset(1, 1, 2)) * (q.GetError(SC_RY) + s1Y.x * p.GetError(SC_RY)) +
                              q.GetError(SC_RZ) * Offset(1, 1, 1));
    }

    // Linear error of D, then of Y, which reads D's at the Y measuring line.
    const double a0 = s0D.x - s0Y.x;
    const double b0 = s0D.z - s0Y.z;
    for (int i = 0; i < mY; ++i) {
        CStepData& p = d.run[i];
        if (measured) {
            p.SetError(SC_TY, (p.GetError(SC_TY) - y.run[i].GetError(SC_TY)) / a0 -
                                  (s0Y.z + Offset(0, 3, 2) - b0) * p.GetError(SC_RX));
        } else {
            p.SetError(SC_TY, p.GetError(SC_TY) + Polynomial(DT_LINEAR, p.GetNominalY()));
        }
    }
    // D's linear and pitch rates at the y of the Y linear line, each times the point's px.
    const double u = RunValue(d, DT_LINEAR, s0Y.y, y.axis);
    const double w = RunValue(d, DT_PITCH, s0Y.y, y.axis);
    const double lever = Offset(0, 1, 2) + s0Y.z;
    for (int i = 0; i < mY; ++i) {
        CStepData& q = y.run[i];
        const double px = q.GetNominalX();
        q.SetError(SC_TY, q.GetError(SC_TY) - px * u + q.GetError(SC_RZ) * (Offset(0, 1, 0) + s0Y.x) -
                              q.GetError(SC_RX) * lever - px * w * lever);
    }

    // Vertical straightness of D, then of Y.
    const double a2 = s2D.x - s2Y.x;
    for (int i = 0; i < mY; ++i) {
        CStepData& p = d.run[i];
        const CStepData& q = y.run[i];
        if (measured) {
            // The vertical rate is D-minus-Y TZ over a2 with pitch and roll lever terms.
            p.SetError(SC_TZ, (p.GetError(SC_TZ) - q.GetError(SC_TZ)) / a2 -
                                  Offset(2, 3, 1) * p.GetError(SC_RX) -
                                  (Offset(2, 3, 1) - Offset(2, 1, 1)) *
                                      (q.GetError(SC_RX) + s2Y.x * p.GetError(SC_RX)) / a2 +
                                  (s2Y.x + Offset(2, 1, 0)) * p.GetError(SC_RY));
        } else {
            p.SetError(SC_TZ, p.GetError(SC_TZ) + Polynomial(DT_VER_STRAIGHTNESS, p.GetNominalY()));
        }
    }
    for (int i = 0; i < mY; ++i) {
        CStepData& q = y.run[i];
        const CStepData& p = d.run[i];
        // Y vertical straightness referred to x = 0, with pitch and roll each raised by s2Y.x
        // times D's rate.
        q.SetError(SC_TZ, q.GetError(SC_TZ) - s2Y.x * p.GetError(SC_TZ) -
                              Offset(2, 1, 1) * (q.GetError(SC_RX) + s2Y.x * p.GetError(SC_RX)) +
                              (s2Y.x + Offset(2, 1, 0)) * (q.GetError(SC_RY) + s2Y.x * p.GetError(SC_RY)));
    }
    return 1;
}

// Corrects X and Z translations with D and Y values at their measuring lines, reading D with Y's
// spacing. Offsets are removed between blocks before the next block reads the line.
int CErrorMapVertFlexY::CorrectXZ(Line& x, Line& y, Line& z, Line& d, std::string& message) const {
    const CCmmPos s0X = x.axis.GetStartPos(DT_LINEAR);
    const CCmmPos s1X = x.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos s2X = x.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    const CCmmPos s1Z = z.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos s2Z = z.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    const CAxisData& spacing = y.axis;

    // X linear error at its measuring line.
    {
        // D roll and horizontal rates at the y of the X linear line, scaled by px.
        const double r = RunValue(d, DT_ROLL, s0X.y, spacing);
        const double h = RunValue(d, DT_HOR_STRAIGHTNESS, s0X.y, spacing);
        for (CStepData& p : x.run) {
            const double px = p.GetNominalX();
            p.SetError(SC_TX, p.GetError(SC_TX) + px * h +
                                  (s0X.z + Offset(0, 0, 2)) * (p.GetError(SC_RY) + px * r) -
                                  Offset(0, 0, 1) * p.GetError(SC_RZ));
        }
    }
    // Y is re-zeroed before its yaw and roll are read below.
    if (!RemoveOffsets({&y}, message)) {
        return 0;
    }
    // X straightnesses at their measuring lines.
    {
        const double l = RunValue(d, DT_LINEAR, s1X.y, spacing);
        const double p1 = RunValue(d, DT_PITCH, s1X.y, spacing);
        const double g = RunValue(y, DT_YAW, s1X.y);
        for (CStepData& p : x.run) {
            const double px = p.GetNominalX();
            p.SetError(SC_TY, p.GetError(SC_TY) + px * l - px * g +
                                  (s1X.z + Offset(1, 0, 2)) * (px * p1 + p.GetError(SC_RX)) -
                                  Offset(1, 0, 0) * p.GetError(SC_RZ));
        }
        const double v = RunValue(d, DT_VER_STRAIGHTNESS, s2X.y, spacing);
        const double p2 = RunValue(d, DT_PITCH, s2X.y, spacing);
        const double r = RunValue(d, DT_ROLL, s2X.y, spacing);
        const double q = RunValue(y, DT_ROLL, s2X.y);
        for (CStepData& p : x.run) {
            const double px = p.GetNominalX();
            // px*(q + px*r) grows with px squared: Y roll plus the D roll rate times px gives the
            // roll at that x.
            p.SetError(SC_TZ, p.GetError(SC_TZ) - px * v - p.GetError(SC_RX) * Offset(2, 0, 1) +
                                  p.GetError(SC_RY) * Offset(2, 0, 0) - px * p2 * Offset(2, 0, 1) +
                                  px * (q + px * r) + Offset(2, 0, 0) * px * r);
        }
    }
    // X is re-zeroed before the Z blocks read its pitch and roll.
    if (!RemoveOffsets({&x}, message)) {
        return 0;
    }
    // Z horizontal straightness: the lever of the D roll is the x of the vertical line.
    {
        const double e = RunValue(x, DT_PITCH, s1Z.x);
        const double q = RunValue(y, DT_ROLL, s1Z.y);
        const double r = RunValue(d, DT_ROLL, s1Z.y, spacing);
        for (CStepData& p : z.run) {
            const double pz = p.GetNominalZ();
            p.SetError(SC_TX, p.GetError(SC_TX) - pz * e - pz * (q + s2Z.x * r) -
                                  Offset(1, 2, 2) * p.GetError(SC_RY) + Offset(1, 2, 1) * p.GetError(SC_RZ));
        }
    }
    if (!RemoveOffsets({&y}, message)) {
        return 0;
    }
    // Z vertical straightness and linear error.
    {
        const double p2 = RunValue(d, DT_PITCH, s2Z.y, spacing);
        const double q = RunValue(y, DT_PITCH, s2Z.y);
        const double e = RunValue(x, DT_ROLL, s2Z.x);
        for (CStepData& p : z.run) {
            const double pz = p.GetNominalZ();
            // Pitch at the Z vertical line is Y pitch plus the D pitch rate times that line's x,
            // times pz.
            p.SetError(SC_TY, p.GetError(SC_TY) + pz * (q + s2Z.x * p2) -
                                  Offset(2, 2, 0) * p.GetError(SC_RZ) + Offset(2, 2, 2) * p.GetError(SC_RX) +
                                  pz * e);
            p.SetError(SC_TZ, p.GetError(SC_TZ) + p.GetError(SC_RX) * Offset(0, 2, 1) -
                                  p.GetError(SC_RY) * Offset(0, 2, 0));
        }
    }
    // All four lines, D included, are re-zeroed last, and that call's result is the method's
    // result.
    return RemoveOffsets({&x, &y, &z, &d}, message);
}
