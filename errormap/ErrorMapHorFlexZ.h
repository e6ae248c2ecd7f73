#pragma once

#include "errormap/ErrorMap.h"

// The error map of a horizontal-arm CMM whose Z arm flexes (machine type 130): a measured
// deflection line D runs along Z at another Y height than the Z line. From the two lines the Z
// errors are separated into the error of the arm at Y = 0 and its rate of change with Y, which the
// D array holds; the X and Y axes are corrected for the positions of their measuring lines, and
// every straightness loses its end-point slope.
class CErrorMapHorFlexZ : public CErrorMap {
public:
    using CErrorMap::GetStartPosition;

    // D reports the start and the increment of the Z axis it runs beside.
    double GetStartPosition(enAxis axis) const override;
    double GetIncrement(enAxis axis) const override;
    int ComputeErrorMap(std::string& message) override;

private:
    // X roll and the X translations at the positions of their measuring lines.
    int CorrectX(Line& x, std::string& message) const;
    // The Z errors at Y = 0 and the D line's rate of change with Y.
    int SeparateZ(Line& z, Line& d, const Line& x, std::string& message) const;
    // Y pitch, roll and translations from the carrying Z arm and the X axis.
    int CorrectY(Line& y, const Line& x, const Line& z, const Line& d, std::string& message) const;
    // Every straightness loses the slope between its first and last measured point; the secondary
    // ones keep the fixture squareness.
    void RemoveEndSlopes(Line& x, Line& y, Line& z) const;
};
