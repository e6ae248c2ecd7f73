#pragma once

// The numerical base shared by the error-map models and the compensation-file writers.
class CMathCMM {
public:
    virtual ~CMathCMM() = default;

    // The straight line through (x1, y1) and (x2, y2) evaluated at x, also outside [x1, x2];
    // for x1 == x2 the mean of y1 and y2.
    static double LinInterExtraPolate(double x, double x1, double x2, double y1, double y2);
};
