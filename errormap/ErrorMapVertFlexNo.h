#pragma once

#include "errormap/ErrorMap.h"

// The error map of a vertical bridge CMM whose axes are rigid bodies (machine type 129): the
// averaged, smoothed X, Y and Z runs extended to full travel, corrected for the optical offsets of
// the set-ups and the rotations of the carrying axes, the fixture skew and the misalignment of the
// straightness measurements, and zeroed at the machine origin.
class CErrorMapVertFlexNo : public CErrorMap {
public:
    CErrorMapVertFlexNo();

    int ComputeErrorMap(std::string& message) override;

private:
    // Roll from a second straightness line (roll method 1), over the measured points: the arm
    // between the roll line and the vertical straightness line along coordinate armA, or the one
    // to the horizontal line along armB, whichever is longer; nothing for equal arms.
    static void RollFromStraightness(Line& line, int armA, int armB, int roll, int vertical, int horizontal);
    // Value of a machine-frame component of a line's run at coordinate q, between the two points
    // around q; an index beyond the run reads its first or last point.
    static double ValueAt(const Line& line, int component, double q);
    // The set-up corrections of each axis: optical offsets and the rotations of the carrying axes.
    void Transfer(Line& x, Line& y, Line& z) const;
};
