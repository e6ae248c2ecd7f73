/*
 * Checks the static helpers of CErrorMapGraph without any widget: trimming repeated tail values,
 * the X range of a series, the titles, ticks and Y range a series and error type produce, the
 * annotation text under a graph, and which map axis an axis record is shown on. The Series helper
 * fills count values of 0.001, so the range tests depend only on start, increment and count.
 */
#include "views/ErrorMapGraph.h"
#include "views/GraphLayout.h"

#include <gtest/gtest.h>

namespace {

CErrorMapGraph::Series Series(enAxis axis, double start, double increment, size_t count, int component = 0) {
    CErrorMapGraph::Series s;
    s.axis = axis;
    s.component = component;
    s.start = start;
    s.increment = increment;
    s.values.assign(count, 0.001);
    return s;
}

} // namespace

TEST(ErrorMapGraph, TruncateTailKeepsTheFirstOfTheTrailingRepeats) {
    struct Case {
        std::vector<double> in, out;
    };
    // A run of equal values at the end is reduced to its first. In {3, 3, 4} the last value
    // differs from the one before it, so nothing is cut.
    const Case cases[] = {
        {{1, 2, 3, 3, 3}, {1, 2, 3}},
        {{5, 5, 5}, {5}},
        {{3, 3, 4}, {3, 3, 4}},
        {{7}, {7}},
        {{}, {}},
        {{2, 2}, {2}},
    };
    for (const Case& c : cases) {
        std::vector<double> v = c.in;
        CErrorMapGraph::TruncateTail(v);
        EXPECT_EQ(v, c.out) << "size " << c.in.size();
    }
}

TEST(ErrorMapGraph, XRangeFollowsTheIncrementAndSnapsToTheGrid) {
    struct Case {
        double start, increment;
        size_t count;
        double min, max;
    };
    // The last position is start + (count - 1) × increment. For example, 1000 + 20 × (-50) = 0,
    // and -12 + 20 × 50 = 988, which is raised to the grid at 1000.
    const Case cases[] = {
        {1000, -50, 21, 0, 1000}, // negative increment: from the last position to the start
        {-12, 50, 21, -25, 1000}, // start off the 25 mm grid is lowered to it
        {0, 0, 21, -25, 25},      // no increment: -1..1 widened to the grid
        {0, 50, 1, 0, 0},         // one value
    };
    for (const Case& c : cases) {
        double min = 0, max = 0;
        CErrorMapGraph::GetAxisLimits(Series(AXIS_X, c.start, c.increment, c.count), 25.0, min, max);
        EXPECT_DOUBLE_EQ(min, c.min) << c.start << " " << c.increment;
        EXPECT_DOUBLE_EQ(max, c.max) << c.start << " " << c.increment;
    }
}

TEST(ErrorMapGraph, SetupGraphGivesTicksTitlesAndDecimals) {
    CGraphLayout layout;
    // On the W axis the ticks follow the increment of 0.785, and the grid is a quarter of it,
    // 0.19625. W uses an angle title for X and the angular unit for the error.
    ASSERT_TRUE(CErrorMapGraph::SetupGraph(Series(AXIS_W, 0.0, 0.785, 9), DT_LINEAR, layout));
    EXPECT_DOUBLE_EQ(layout.TicksSpacingX(), 0.785);
    EXPECT_DOUBLE_EQ(layout.GridSpacingX(), 0.19625);
    EXPECT_EQ(layout.TitleAxisX(), "Measured Angle (Nominal) [\xB0]");
    EXPECT_EQ(layout.Title(), "Errormap W-Axis: Linear");
    EXPECT_EQ(layout.TitleAxisY(), "Error [\xB5rad]");
    EXPECT_EQ(CGraphLayout::FormatString(3, 0.785), "0.785");

    // Linear errors of a few hundredths of a micrometre get three decimals.
    CErrorMapGraph::Series small = Series(AXIS_Y2, 0.0, 100.0, 11);
    small.values = {0.0, 0.00002, 0.00004};
    // AXIS_Y2 is titled as the Y axis.
    ASSERT_TRUE(CErrorMapGraph::SetupGraph(small, DT_LINEAR, layout));
    EXPECT_EQ(layout.Title(), "Errormap Y-Axis: Linear");
    EXPECT_EQ(layout.TitleAxisY(), "Error [\xB5m]");
    EXPECT_EQ(layout.TitleAxisX(), "Measured Axis (Nominal) [mm]");
    EXPECT_DOUBLE_EQ(layout.TicksSpacingX(), 100.0);
    // The values scale to 0, 0.02 and 0.04, and the Y range stays under 0.1.
    EXPECT_LT(layout.YMax() - layout.YMin(), 0.1);
    CErrorMapGraph::Series yaw = Series(AXIS_D, 0.0, 100.0, 11, DT_YAW);
    yaw.values = {0.0, 0.00002, -0.00001};
    ASSERT_TRUE(CErrorMapGraph::SetupGraph(yaw, DT_YAW, layout));
    EXPECT_EQ(layout.Title(), "Errormap D-Axis: Yaw");
    // Yaw values are scaled by 1000000, so 0.00002 and -0.00001 become 20 and -10, which here are
    // exactly the Y limits.
    EXPECT_DOUBLE_EQ(layout.YMin(), -10.0);
    EXPECT_DOUBLE_EQ(layout.YMax(), 20.0);

    // An unknown type stops after the X ticks and leaves the title as it was.
    EXPECT_FALSE(CErrorMapGraph::SetupGraph(Series(AXIS_X, 0, 50, 3), 6, layout));
    EXPECT_EQ(layout.Title(), "Errormap D-Axis: Yaw");
}

TEST(ErrorMapGraph, AnnotationNamesTheFixtureCorrectionOrTheDeflectionPolynomial) {
    // The fixture correction has skew 1.5 in its second place and square -2.25 in its third. The
    // deflection has coefficients only for powers 1 and 2 of the linear component.
    CFixCorrData fixture;
    fixture.SetSkew(0.0, 1.5, 0.0);
    fixture.SetSquare(0.0, 0.0, -2.25);
    CStdDeflection deflection;
    deflection.SetParameter(DT_LINEAR, 1, 1.5e-3);
    deflection.SetParameter(DT_LINEAR, 2, -2.0e-6);
    struct Case {
        enAxis axis;
        int component;
        bool stdUsed;
        int machineType;
        const char* text;
    };
    // Y roll reads the skew and Z horizontal straightness reads the square; Y pitch, and D linear
    // without the standard deflection, give no text. With the standard deflection the polynomial
    // lists five coefficients from the component's own parameters, so D roll is all zeros. Machine
    // type 129 writes the polynomial in y, type 3 in x.
    const Case cases[] = {
        {AXIS_Y, DT_ROLL, false, 129, "Y Fixture Corr. = 1.50 \xB5rad/m"},
        {AXIS_Z, DT_HOR_STRAIGHTNESS, false, 129, "XZ Fixture Corr. = -2.25 \xB5m/m"},
        {AXIS_Y, DT_PITCH, false, 129, ""},
        {AXIS_D, DT_LINEAR, false, 129, ""},
        {AXIS_D, DT_LINEAR, true, 129,
         "Error = +1.5e-03\xB7y - 2.0e-06\xB7y^2 + 0.0e+00\xB7y^3 + 0.0e+00\xB7y^4 + "
         "0.0e+00\xB7y^5"},
        {AXIS_D, DT_ROLL, true, 3, // bit 1 wins
         "Error = +0.0e+00\xB7x + 0.0e+00\xB7x^2 + 0.0e+00\xB7x^3 + 0.0e+00\xB7x^4 + "
         "0.0e+00\xB7x^5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            CErrorMapGraph::Annotation(c.axis, c.component, fixture, c.stdUsed, deflection, c.machineType),
            c.text);
}

TEST(ErrorMapGraph, AxisRecordsAlongYShadeTheBridgeDeflectionLine) {
    // For an axis measured along Y, the D record stays on D for machine type 129 but moves to the
    // Y map for 130. Measured along Z it moves to Z, and with no measured axis there is no map
    // axis.
    EXPECT_EQ(CErrorMapGraph::MapAxisOf(AOM_Y, AXIS_D, 129), AXIS_D);
    EXPECT_EQ(CErrorMapGraph::MapAxisOf(AOM_Y, AXIS_D, 130), AXIS_Y);
    EXPECT_EQ(CErrorMapGraph::MapAxisOf(AOM_Y, AXIS_Y, 129), AXIS_Y);
    EXPECT_EQ(CErrorMapGraph::MapAxisOf(AOM_Z, AXIS_D, 129), AXIS_Z);
    EXPECT_EQ(CErrorMapGraph::MapAxisOf(AOM_NONE, AXIS_X, 129), std::nullopt);
}
