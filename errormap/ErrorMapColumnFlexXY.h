#pragma once

#include "errormap/ErrorMap.h"

// The error map of a column CMM whose horizontal axes flex (machine type 272): X is measured along
// three lines at different Y positions (X, X1, X2) and Y along three lines at different X
// positions (Y, Y1, Y2). Per map point every error of the three lines is fitted by a parabola across
// the line positions; the map holds the primary line and, for each extra line, its difference
// from the primary.
class CErrorMapColumnFlexXY : public CErrorMap {
public:
    int ComputeErrorMap(std::string& message) override;

    using CErrorMap::ValidateErrorMap;

    // 1 when any run of the axis is used in the error map for the data type.
    static int HasData(const CAxisData& axis, enDataType type);
    // 0 with a message when the extra line holds data of a type its primary axis has none of.
    static int ValidateDeflection(const CAxisData& line, const CAxisData& primary, std::string& message);
    // The position of a line across its axis: the mean y (line along X) or x (line along Y) of the
    // start positions of the data types run 0 uses; 0.0 when none counts.
    static double GetDeflectionOffset(const CAxisData& line);
    // Completes an extra line from its primary axis: an unmeasured line becomes a copy of the
    // primary, a data type the line has no run of takes the primary's values. Always 1.
    static int ValidateErrorMap(CAxisData& line, const CAxisData& primary, std::string& message);
    // The parabola y = a x^2 + b x + c through three points (Cramer's rule); 0 with a, b, c
    // untouched when the abscissae do not determine it.
    static int CramerCoefficients(double x1, double y1, double x2, double y2, double x3, double y3, double& a,
                                  double& b, double& c);

private:
    // The three lines of one axis: the first extra line, the primary, the second extra line.
    struct Lines {
        Line& one;
        Line& primary;
        Line& two;
    };

    // The offset of each X line at the machine origin is taken out of it; that of the primary Y line
    // is taken out of all three Y lines alike.
    static int RemoveLineOffsets(const Lines& xLines, const Lines& yLines, std::string& message);
    // The straightness slopes (and the Z roll slope of roll method 1) through the machine origin,
    // between point 0 and the first extended point of each primary run, taken out of its lines.
    static void RemoveOriginSlopes(const Lines& xLines, const Lines& yLines, Line& z);
    // Replaces every error of the lines at each map point but the first by the parabola across the
    // lines (abscissa: coordinate `across` of the points) at the line positions, given in the order
    // of Lines.
    static void FitAcrossLines(const Lines& lines, int across, const double (&positions)[3]);
};
