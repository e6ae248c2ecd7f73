/*
 * Turns a 1-D data page's choices into what it shows: a selection index, with the roll method,
 * becomes the kind's data bits, a second value and a label suffix that is joined to the axis name.
 * An axis and the machine's volumetric model and limits become name, value and unit rows. The data
 * bits decide whether the page asks for a direction.
 */
#include "runs/DataPage1dRules.h"

#include "framework/core/Format.h"

namespace {

// Millimetres with the decimals they carry: two at least, as many as the template editor keeps
// (four for an increment, three for a limit), so a fine increment is not shown as 0.00.
std::string IncrementText(double increment) {
    return fw::FormatDecimals(increment, 2, 4);
}

std::string LimitText(double limit) {
    return fw::FormatDecimals(limit, 2, 3);
}

} // namespace

// An index outside 0..5 returns a default-built Kind; SelectionText shows kNoSelection for any
// kind whose bits are zero.
CDataPage1dRules::Kind CDataPage1dRules::KindOf(int wParam, int rollMethod) {
    switch (wParam) {
    case 0:
        return {1, 0, " Linear"};
    case 1:
        return {2, 4, " Horizontal Straightness"};
    case 2:
        return {4, 4, " Vertical Straightness"};
    case 3:
        // Roll is taken from straightness (bits 8) only when the roll method is 1; any other
        // method gives roll by levels (bits 16).
        if (rollMethod == 1)
            return {8, 4, " Roll (using Straightness)"};
        return {16, 1, " Roll (using Levels)"};
    case 4:
        return {32, 1, " Pitch"};
    case 5:
        return {64, 1, " Yaw"};
    default:
        return {};
    }
}

std::string CDataPage1dRules::SelectionText(const std::string& axisName, const Kind& kind) {
    return kind.bits ? axisName + kind.text : std::string(kNoSelection);
}

std::vector<CDataPage1dRules::Row> CDataPage1dRules::PropertyRows(const CAxisData& axis, int volCompModel,
                                                                  const float maxVel[3],
                                                                  const float maxAccel[3], bool verified) {
    std::string type;
    // Model codes not listed here leave the type empty; a verified axis shows "Verified" whatever
    // its model.
    switch (volCompModel) {
    case 0:
    case 4:
    case 7:
        type = "Rigid";
        break;
    case 1:
    case 3:
    case 5:
        type = "Deflection";
        break;
    default:
        break;
    }
    if (verified)
        type = "Verified";
    const int aom = int(axis.GetAOM());
    // An axis of measurement outside 0..2 shows speed and acceleration 0. For example, 50 % of 200
    // mm/s shows "50 (100.00)".
    const float vel = aom >= 0 && aom < 3 ? maxVel[aom] : 0.0f;
    const float accel = aom >= 0 && aom < 3 ? maxAccel[aom] : 0.0f;
    double increment = axis.GetIncrement();
    // A negative direction of travel shows the increment negated, so 0.5 is shown as -0.5.
    if (axis.GetADS() == ADS_NEGATIVE)
        increment = -increment;
    double upper = 0.0, lower = 0.0;
    axis.GetLimits(upper, lower);
    return {
        {"Type", type, "-"},
        {"Increment", IncrementText(increment), "[mm]"},
        {"Start Offset", fw::Format("%i", int(axis.GetStartOffset())), "[mm]"},
        {"Stop Offset", fw::Format("%i", int(axis.GetStopOffset())), "[mm]"},
        {"Req. Runs", fw::Format("%i", int(axis.GetReqNoOfRuns())), "-"},
        {"Samples", fw::Format("%i", int(axis.GetNoOfSamplesPerStep())), "-"},
        {"Roll Method", axis.GetRollMethod() == RM_FROM_STRAIGHTNESS ? "Auxiliary" : "Levels", "-"},
        {"% Vel.",
         fw::FormatShown("%i (%3.2f)", int(axis.GetPerVel()), double(vel) * axis.GetPerVel() / 100.0),
         "[% (mm/s)]"},
        {"% Accel.",
         fw::FormatShown("%i (%3.2f)", int(axis.GetPerAccel()), double(accel) * axis.GetPerAccel() / 100.0),
         "[% (mm/s\xB2)]"},
        {"+ Lim.", LimitText(upper), "[mm]"},
        {"- Lim.", LimitText(lower), "[mm]"},
        {"Lin. Wnd.", fw::FormatShown("%.3f", axis.GetStabilityLinear()), "[\xB5m]"},
        {"Ang. Wnd.", fw::FormatShown("%.3f", axis.GetStabilityAngle()), "[\xB5rad]"},
        {"Scl. Exp. Coeff.", fw::FormatShown("%.3f", axis.GetScaleExpCoeff()),
         "[ppm/\xB0"
         "C]"},
    };
}

bool CDataPage1dRules::AsksDirection(unsigned bits, bool manualCmm) {
    // Roll by levels, pitch and yaw always ask. Straightness asks only on a manual CMM. A
    // combination of bits matches none of these values, so it never asks.
    if (bits == 16 || bits == 32 || bits == 64)
        return true;
    return (bits == 2 || bits == 4) && manualCmm;
}
