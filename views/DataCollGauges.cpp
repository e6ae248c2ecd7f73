/*
 * Turns an axis record's stability windows and a step's stored values into what the
 * data-collection gauges show. The 1-D pane works from a data-type bit mask: TypeOfMask and
 * LowestBit pick the bit, Row1d builds its gauge row, and Reading1d scales the step's value. The
 * 6-D pane works from error types 0..5. StartOf6d fixes the roll factor and roll text once from
 * the roll method and builds all six rows through Row6d, and the caller passes that roll factor
 * back to Reading6d for each step. The layout and pane-height rules need no axis.
 */
#include "views/DataCollGauges.h"

#include "document/AxisData.h"

namespace {

constexpr double kMicro = 1000.0;       // mm to µm
constexpr double kMicroRad = 1000000.0; // rad to µrad
constexpr const char* kTypeTexts[] = {"Linear", "Hor. Str.", "Ver. Str.", "Roll", "Pitch", "Yaw"};
constexpr unsigned kTypeBits[] = {DTB_LINEAR, DTB_HOR_STRAIGHTNESS, DTB_VER_STRAIGHTNESS, DTB_ROLL, DTB_PITCH,
                                  DTB_YAW};

// The hidden reading is the no-value marker times the same factor as the readings, so it matches a
// scaled no-value reading. The bar half is half the window divided by windowFactor: a window of 4
// with factor 1000 gives 0.002.
CDataCollGauges::Row MakeRow(const std::string& text, const char* unit, double factor, double window,
                             double windowFactor) {
    CDataCollGauges::Row row;
    row.title = text + " Error";
    row.unit = unit;
    row.factor = factor;
    row.hiding = kNoValue * factor;
    row.barHalf = window / 2.0 / windowFactor;
    return row;
}

} // namespace

int CDataCollGauges::TypeOfMask(unsigned mask) {
    int type = -1;
    if (mask & DTB_LINEAR)
        type = DT_LINEAR;
    if (mask & DTB_HOR_STRAIGHTNESS)
        type = DT_HOR_STRAIGHTNESS;
    if (mask & DTB_VER_STRAIGHTNESS)
        type = DT_VER_STRAIGHTNESS;
    if (mask & (DTB_ROLL | DTB_ROLL_LEVEL))
        type = DT_ROLL;
    if (mask & DTB_PITCH)
        type = DT_PITCH;
    if (mask & DTB_YAW)
        type = DT_YAW;
    return type;
}

unsigned CDataCollGauges::LowestBit(unsigned mask) {
    mask &= DTB_ALL;
    // Two's complement keeps only the lowest set bit: 0b0110 & 0b1010 gives 0b0010. Bits outside
    // DTB_ALL are dropped first, so they never win.
    return mask & (~mask + 1);
}

CDataCollGauges::Row CDataCollGauges::Row1d(unsigned bit, const CAxisData& axis) {
    const double linear = axis.GetStabilityLinear();
    const double angular = axis.GetStabilityAngle();
    switch (bit) {
    case DTB_LINEAR:
    case DTB_HOR_STRAIGHTNESS:
    case DTB_VER_STRAIGHTNESS:
        return MakeRow(kTypeTexts[TypeOfMask(bit)], "[\xB5m]", kMicro, linear, kMicro);
    // Roll from straightness is a length reading in µm and is marked Roll*; the level bit below
    // gives roll in µrad.
    case DTB_ROLL:
        return MakeRow("Roll*", "[\xB5m]", kMicro, linear, kMicro);
    case DTB_ROLL_LEVEL:
        return MakeRow("Roll", "[\xB5rad]", kMicroRad, angular, kMicroRad);
    case DTB_PITCH:
    case DTB_YAW:
        return MakeRow(kTypeTexts[TypeOfMask(bit)], "[\xB5rad]", kMicroRad, angular, kMicroRad);
    default:
        return Row();
    }
}

double CDataCollGauges::Reading1d(unsigned mask, const CStepData& step) {
    double reading = 0.0;
    for (unsigned bit = 1; bit <= DTB_YAW; bit <<= 1)
        if (mask & bit) {
            // Bits up to DTB_ROLL are scaled to µm and higher ones to µrad. A later set bit
            // overwrites the reading.
            const double factor = bit <= DTB_ROLL ? kMicro : kMicroRad;
            reading = step.GetData(TypeOfMask(bit)) * factor;
        }
    return reading;
}

CDataCollGauges::Row CDataCollGauges::Row6d(int type, const CAxisData& axis, double rollFactor,
                                            const std::string& rollText) {
    const double linear = axis.GetStabilityLinear();
    const double angular = axis.GetStabilityAngle();
    if (type >= DT_LINEAR && type <= DT_VER_STRAIGHTNESS)
        return MakeRow(kTypeTexts[type], "[\xB5m]", kMicro, linear, kMicro);
    if (type == DT_ROLL)
        return MakeRow(rollText, rollFactor == kMicro ? "[\xB5m]" : "[\xB5rad]", rollFactor, angular,
                       rollFactor);
    if (type == DT_PITCH || type == DT_YAW)
        return MakeRow(kTypeTexts[type], "[\xB5rad]", kMicroRad, angular, kMicroRad);
    return Row();
}

double CDataCollGauges::Reading6d(int type, const CStepData& step, double rollFactor) {
    if (type == DT_ROLL)
        return step.GetData(type) * rollFactor;
    return step.GetData(type) * (type <= DT_VER_STRAIGHTNESS ? kMicro : kMicroRad);
}

CDataCollGauges::Start6d CDataCollGauges::StartOf6d(const CAxisData& axis, double& rollFactor,
                                                    std::string& rollText) {
    Start6d start;
    // With the auxiliary roll flag set, every type but roll is blanked; otherwise only roll is.
    if (axis.GetRollMethod() == RM_FROM_STRAIGHTNESS) {
        rollFactor = kMicro;
        rollText = "Roll*";
        for (int t = 0; t < kNoOfDataTypes; ++t)
            start.blanked[size_t(t)] = axis.GetAuxRoll() ? t != DT_ROLL : t == DT_ROLL;
    } else if (axis.GetRollMethod() == RM_DIRECT) {
        rollFactor = kMicroRad;
        rollText = "Roll";
    }
    for (int t = 0; t < kNoOfDataTypes; ++t)
        start.rows[size_t(t)] = Row6d(t, axis, rollFactor, rollText);
    return start;
}

unsigned CDataCollGauges::StabilityBit(int type) {
    return type >= 0 && type < kNoOfDataTypes ? kTypeBits[type] : 0u;
}

PixelRect CDataCollGauges::Layout1d(int cx, int cy) {
    // Uses 10-pixel side margins and 5-pixel top and bottom margins: 400 by 80 gives (10, 5, 390,
    // 75).
    return PixelRect{10, 5, 10 + (cx - 20), 5 + (cy - 10)};
}

std::array<PixelRect, 6> CDataCollGauges::Layout6d(int cx, int cy) {
    std::array<PixelRect, 6> rects;
    // The six gauges share the width left after a 10-pixel margin on each side and five 10-pixel
    // gaps. For example, cx 670 gives a width of 100 and left edges 10, 120, ..., 560.
    const int width = (cx - 70) / 6;
    for (int i = 0; i < 6; ++i) {
        const int x = 10 + i * (width + 10);
        rects[size_t(i)] = PixelRect{x, 5, x + width, 5 + (cy - 10)};
    }
    return rects;
}

unsigned CDataCollGauges::PaneHeight(unsigned stored) {
    // A stored height under the row's minimum opens at the minimum, so the gauges never start
    // squashed.
    if (stored < kDefaultPaneHeight || stored >= 200)
        return kDefaultPaneHeight;
    return stored;
}
