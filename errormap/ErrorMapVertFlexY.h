#pragma once

#include "errormap/ErrorMap.h"

// The error map of a vertical bridge CMM whose Y beam flexes (machine type 129): besides X, Y and Z
// a deflection line D runs along Y beside the Y line, measured or described by the standard
// deflection polynomials. How pitch, roll, straightness and linear error change across X is taken
// from D, removed from the Y line and applied to X and Z at the X positions of their measuring
// lines; the D array holds that change along Y.
class CErrorMapVertFlexY : public CErrorMap {
public:
    using CErrorMap::GetStartPosition;

    // D reports the start and the increment of the Y axis it runs beside.
    double GetStartPosition(enAxis axis) const override;
    double GetIncrement(enAxis axis) const override;
    int ComputeErrorMap(std::string& message) override;

private:
    // The standard deflection polynomial of a data type at y (no constant term).
    double Polynomial(int type, double y) const;
    // The D pitch and roll, then the Y pitch and roll they leave.
    int SeparateRotations(Line& y, Line& d, bool measured, std::string& message) const;
    // The X roll and pitch from the D line at the X measuring lines (the D offset taken out between).
    int CorrectXRotations(Line& x, const Line& y, Line& d, std::string& message) const;
    // The D straightnesses and linear error, then those of the Y line.
    int SeparateTranslations(Line& y, Line& d, bool measured, std::string& message) const;
    // The X and Z translations at the positions of their measuring lines.
    int CorrectXZ(Line& x, Line& y, Line& z, Line& d, std::string& message) const;
};
