// What the data-collection gauges show and where they stand, without a window.
#include "views/DataCollGauges.h"

#include "document/AxisData.h"

#include <gtest/gtest.h>

namespace {

// Builds a rigid X axis with the linear stability window from the first argument and the angular
// window from the second. The bar half-widths expected below are derived from these two numbers.
CAxisData Windows(double linear, double angular, enRollMethod method = RM_DIRECT) {
    CAxisData axis(AT_RIGID, "X-Axis");
    axis.SetAOM(AOM_X);
    axis.SetStabilityLinear(linear);
    axis.SetStabilityAngle(angular);
    axis.SetRollMethod(method);
    return axis;
}

// Builds a step on AOM_X that stores one value of the given data type. All other constructor
// arguments are zero.
CStepData Step(int type, double value) {
    CStepData step(AOM_X, 10, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
    step.SetData(type, value, 1);
    return step;
}

TEST(DataCollGauges, TheHighestMaskBitNamesTheType) {
    // Each pair is a mask and the type expected from its highest set bit. Bits 8 and 16 both give
    // 3, so from 16 upward the type is one less than the bit's index. 1|32 gives 4 from bit 32
    // alone, and an empty mask gives -1.
    const std::pair<unsigned, int> cases[] = {{1, 0},  {2, 1},  {4, 2},      {8, 3}, {16, 3},
                                              {32, 4}, {64, 5}, {1 | 32, 4}, {0, -1}};
    for (auto [mask, type] : cases)
        EXPECT_EQ(CDataCollGauges::TypeOfMask(mask), type) << mask;
    // LowestBit returns the value of the lowest set bit, not its index, and 0 for an empty mask.
    EXPECT_EQ(CDataCollGauges::LowestBit(1 | 32), 1u);
    EXPECT_EQ(CDataCollGauges::LowestBit(0), 0u);
}

TEST(DataCollGauges, OneDimensionalRowsAndReadings) {
    const CAxisData axis = Windows(2.0, 4.0);
    struct Case {
        unsigned bit;
        const char* title;
        const char* unit;
        double hiding;
        double barHalf;
    };
    // The expected half-widths are half the window scaled to the stored unit: linear 2.0 / 2 ×
    // 0.001 = 0.001 and angular 4.0 / 2 × 0.000001 = 0.000002. The hiding value is -999 times the
    // display factor of 1000 or 1000000. Here the roll row follows the bit, not the axis's roll
    // method.
    const Case cases[] = {{DTB_LINEAR, "Linear Error", "[\xB5m]", -999000.0, 0.001},
                          {DTB_HOR_STRAIGHTNESS, "Hor. Str. Error", "[\xB5m]", -999000.0, 0.001},
                          {DTB_ROLL, "Roll* Error", "[\xB5m]", -999000.0, 0.001},
                          {DTB_ROLL_LEVEL, "Roll Error", "[\xB5rad]", -999000000.0, 0.000002},
                          {DTB_YAW, "Yaw Error", "[\xB5rad]", -999000000.0, 0.000002}};
    for (const Case& c : cases) {
        const CDataCollGauges::Row row = CDataCollGauges::Row1d(c.bit, axis);
        EXPECT_EQ(row.title, c.title);
        EXPECT_EQ(row.unit, c.unit);
        EXPECT_DOUBLE_EQ(row.hiding, c.hiding);
        EXPECT_DOUBLE_EQ(row.barHalf, c.barHalf) << c.title;
    }
    // Readings are scaled to the display unit: 0.0004 × 1000 = 0.4 for the roll bit, and 0.0000025
    // × 1000000 = 2.5 for pitch.
    EXPECT_DOUBLE_EQ(CDataCollGauges::Reading1d(DTB_ROLL, Step(DT_ROLL, 0.0004)), 0.4);
    EXPECT_DOUBLE_EQ(CDataCollGauges::Reading1d(DTB_PITCH, Step(DT_PITCH, 0.0000025)), 2.5);
    CStepData both = Step(DT_LINEAR, 0.002);
    both.SetData(DT_PITCH, 0.000001, 1);
    EXPECT_DOUBLE_EQ(CDataCollGauges::Reading1d(DTB_LINEAR | DTB_PITCH, both), 1.0)
        << "pitch, the highest bit";
}

TEST(DataCollGauges, SixDimensionalStartFollowsTheRollMethod) {
    // StartOf6d writes the roll display factor into this variable. The value carries over between
    // the calls below, which the RM_UNSET case depends on.
    double factor = 1.0;
    std::string text = "Roll";
    CAxisData straightness = Windows(2.0, 4.0, RM_FROM_STRAIGHTNESS);
    CDataCollGauges::Start6d start = CDataCollGauges::StartOf6d(straightness, factor, text);
    EXPECT_EQ(factor, 1000.0);
    EXPECT_EQ(start.rows[DT_ROLL].title, "Roll* Error");
    EXPECT_EQ(start.rows[DT_ROLL].unit, "[\xB5m]");
    EXPECT_DOUBLE_EQ(start.rows[DT_ROLL].hiding, -999000.0);
    // With roll from straightness, the roll bar is the angular window in linear scale: 4.0 / 2 ×
    // 0.001 = 0.002.
    EXPECT_DOUBLE_EQ(start.rows[DT_ROLL].barHalf, 0.002);
    // For this method only the fourth gauge is blanked. Setting aux roll below inverts the
    // pattern, so that gauge alone stays.
    EXPECT_EQ(start.blanked, (std::array<bool, 6>{false, false, false, true, false, false}));

    straightness.SetAuxRoll(1);
    start = CDataCollGauges::StartOf6d(straightness, factor, text);
    EXPECT_EQ(start.blanked, (std::array<bool, 6>{true, true, true, false, true, true})) << "roll alone";

    start = CDataCollGauges::StartOf6d(Windows(2.0, 4.0, RM_DIRECT), factor, text);
    EXPECT_EQ(factor, 1000000.0);
    EXPECT_EQ(start.rows[DT_ROLL].title, "Roll Error");
    EXPECT_EQ(start.rows[DT_ROLL].unit, "[\xB5rad]");
    EXPECT_EQ(start.blanked, (std::array<bool, 6>{}));
    EXPECT_DOUBLE_EQ(start.rows[DT_LINEAR].barHalf, 0.001);
    EXPECT_DOUBLE_EQ(start.rows[DT_PITCH].barHalf, 0.000002);

    CDataCollGauges::StartOf6d(Windows(2.0, 4.0, RM_UNSET), factor, text);
    EXPECT_EQ(factor, 1000000.0) << "an unknown method keeps the factor";
    // Roll uses the passed factor, so 0.000003 × 1000000 = 3.0. Vertical straightness is still
    // scaled by 1000, so 0.0005 gives 0.5.
    EXPECT_DOUBLE_EQ(CDataCollGauges::Reading6d(DT_ROLL, Step(DT_ROLL, 0.000003), factor), 3.0);
    EXPECT_DOUBLE_EQ(
        CDataCollGauges::Reading6d(DT_VER_STRAIGHTNESS, Step(DT_VER_STRAIGHTNESS, 0.0005), factor), 0.5);
}

TEST(DataCollGauges, GaugesShareThePaneWidth) {
    // Six gauges of width 155 with gaps of 10 start at x = 10 + 165·i. Since 6 × 155 + 5 × 10 =
    // 980, that leaves a margin of 10 on each side of 1000, and 5 above and below in height 200.
    const auto rects = CDataCollGauges::Layout6d(1000, 200);
    const int xs[] = {10, 175, 340, 505, 670, 835};
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].left, xs[i]);
        EXPECT_EQ(rects[i].top, 5);
        EXPECT_EQ(rects[i].Width(), 155);
        EXPECT_EQ(rects[i].Height(), 190);
    }
    // The single gauge fills the pane inside the same margins, from (10,5) to (990,195).
    EXPECT_EQ(CDataCollGauges::Layout1d(1000, 200), (PixelRect{10, 5, 990, 195}));
}

TEST(DataCollGauges, StoredPaneHeightsBelowTheMinimumOrTooTallOpenAt80) {
    // Stored heights from 80 to 199 are kept; anything under 80 or from 200 up opens at 80.
    const std::pair<unsigned, unsigned> cases[] = {{0, 80},  {1, 80},    {2, 80},    {50, 80},  {79, 80},
                                                   {80, 80}, {150, 150}, {199, 199}, {200, 80}, {250, 80}};
    for (auto [stored, opened] : cases)
        EXPECT_EQ(CDataCollGauges::PaneHeight(stored), opened) << stored;
}

} // namespace
