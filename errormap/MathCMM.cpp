/*
 * Straight-line interpolation and extrapolation.
 */
#include "errormap/MathCMM.h"

double CMathCMM::LinInterExtraPolate(double x, double x1, double x2, double y1, double y2) {
    if (x1 == x2) {
        return (y1 + y2) / 2.0;
    }
    // E.g. x=3 through (1,10) and (2,20): 10 + 2·10 = 30.
    return y1 + (x - x1) / (x2 - x1) * (y2 - y1);
}
