#pragma once

#include "errormap/ErrorMap.h"

// The error map of a column CMM whose axes are rigid bodies (machine type 144): the averaged,
// smoothed X, Y and Z runs extended to full travel along their last measured interval, corrected
// for the optical offsets of the set-ups and the rotations of the carrying axes, the fixture skew
// and the straightness slopes between the measured end points, and zeroed at the machine origin.
// Several failures let the operator choose to go on.
class CErrorMapColumnFlexNo : public CErrorMap {
public:
    int ComputeErrorMap(std::string& message) override;

private:
    // The fixture skew taken out of each roll and, for a Z roll from a second straightness line,
    // its slope between the first and the last point.
    void RemoveSkewAndZRollSlope(Line& x, Line& y, Line& z) const;
    // Each primary straightness loses its slope between its first and last measured points; the
    // secondary ones of X and Z keep the fixture squareness.
    void RemoveEndPointSlopes(Line& x, Line& y, Line& z) const;
};
