/*
 * Tests CAxisDataGraph, which turns an axis record and a data type into a prepared plot and the
 * pieces drawn from it. Each paint here runs in the same order: SetAxisData and SetDataType, then
 * Prepare, which fills a CGraphLayout with ranges, ticks and titles and returns a Plot holding the
 * shown record, its unit factor and a status. A plot rectangle is then set on the layout before
 * ErrorCurves, EnvCurves or OffsetBands map that plot to pixels. The static helpers for tick
 * spacing, limits, slope and hysteresis removal, averages and titles are also checked on their
 * own. EveryStepCurves rebuilds the expected curves from every step, so the graph's thinned output
 * can be compared with it.
 */
#include "views/AxisDataGraph.h"

#include "errormap/ErrorMap.h"
#include "framework/core/Format.h"
#include "tests/views/AxisFixture.h"
#include "views/PolylineReducer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using axis_fixture::Axis;
using axis_fixture::RunValues;

namespace {

// Feeds a fresh graph a record, a serial and a data type. An empty serial gives a title without
// the bracketed serial, as checked further down.
CAxisDataGraph GraphOf(const CAxisData& axis, int type = DT_LINEAR, const std::string& serial = "") {
    CAxisDataGraph graph;
    graph.SetAxisData(axis, serial);
    graph.SetDataType(type);
    return graph;
}

// The plotted value (display units) of step k of a run and direction after the paint's removals.
double Plotted(const CAxisDataGraph::Plot& plot, int run, int dir, int k, int type = DT_LINEAR) {
    // FindIndex turns step number k into a position in that run's list. The stored value is in mm
    // and unitFactor scales it for display, so 0.006 mm of a linear error reads 6.0.
    return plot.Axis().GetAt(run, plot.Axis().FindIndex(run, k, dir), dir).GetData(type) * plot.unitFactor;
}

// Ten nominal positions from 0 to 900 mm, 100 mm apart, used as a run's steps.
const std::vector<double> kTenSteps = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900};

} // namespace

TEST(AxisDataGraph, TickSpacingSnapsToOneTwoFive) {
    const struct {
        double min, max, spacing;
    } cases[] = {{0, 25, 5}, {-0.3, 0.3, 0.05}, {-300, 300, 50}, {2, 2, 1.0}, {-500, 500, 100}, {25, 0, 5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CAxisDataGraph::GetTickSpacing(12, c.min, c.max), c.spacing)
            << c.min << ".." << c.max;
    // A range that is not a number gives a usable spacing instead of a loop without end.
    EXPECT_EQ(CAxisDataGraph::GetTickSpacing(12, 0, std::numeric_limits<double>::infinity()), 1.0);
    // A NaN end falls back to the same spacing of 1 as an infinite one.
    EXPECT_EQ(CAxisDataGraph::GetTickSpacing(12, 0, std::numeric_limits<double>::quiet_NaN()), 1.0);
}

// For a 3000 mm axis the ticks are 200 mm apart, and for 2500 mm they are 100 mm apart. In both
// cases the grid lines are a quarter of the tick spacing.
TEST(AxisDataGraph, XRangeAndTicksFollowTheActualLimits) {
    const struct {
        double length;
        const char* max;
        double tick, grid;
    } cases[] = {{3000, "3000.1000", 200, 50}, {2500, "2500.1000", 100, 25}};
    for (const auto& c : cases) {
        // One run with errors of zero at the start, middle and end of the axis, so only the X
        // range matters.
        CAxisData axis = Axis({{{0, c.length / 2, c.length}, {0, 0, 0}, {0, 0, 0}}}, c.length);
        double positive, negative;
        // Checks first that the record's own limits are the length and zero, so that the layout's
        // ends below can be compared with them.
        axis.GetLimits(positive, negative);
        ASSERT_NEAR(positive, c.length, 1e-9);
        ASSERT_NEAR(negative, 0.0, 1e-9);
        CGraphLayout layout;
        ASSERT_TRUE(GraphOf(axis).Prepare({}, layout).drawn);
        // Both ends of the layout lie 0.1 beyond the record's limits. Comparing them as
        // four-decimal text leaves room for tiny binary differences in those ends.
        EXPECT_EQ(fw::Format("%.4f", layout.XMin()), "-0.1000");
        EXPECT_EQ(fw::Format("%.4f", layout.XMax()), c.max);
        EXPECT_EQ(layout.TicksSpacingX(), c.tick);
        EXPECT_EQ(layout.GridSpacingX(), c.grid);
    }
}

TEST(AxisDataGraph, YRangeOfAConstantCurveAndOfNoUsedRun) {
    // Every step is −0.002 mm, which is −2 µm once scaled. The expected range is −2.1 to −1.9, a
    // margin of 5 % of the value on each side. The tick spacing is 0.2/12 ≈ 0.017, which snaps up
    // to 0.02.
    CAxisData axis = Axis({{kTenSteps, std::vector<double>(10, -0.002), std::vector<double>(10, -0.002)}});
    CGraphLayout layout;
    GraphOf(axis).Prepare({}, layout);
    EXPECT_NEAR(layout.YMin(), -2.1, 1e-9);
    EXPECT_NEAR(layout.YMax(), -1.9, 1e-9);
    EXPECT_DOUBLE_EQ(layout.TicksSpacingY(), 0.02);

    // Clearing run 0's use for every type leaves no used run. The range then falls back to
    // −500..500, whose 1000/12 ≈ 83.3 snaps to a tick of 100.
    for (int t = 0; t < kNoOfDataTypes; ++t)
        axis.SetUsageInEM(0, t, 0);
    GraphOf(axis).Prepare({}, layout);
    EXPECT_DOUBLE_EQ(layout.YMin(), -500);
    EXPECT_DOUBLE_EQ(layout.YMax(), 500);
    EXPECT_DOUBLE_EQ(layout.TicksSpacingY(), 100);
}

TEST(AxisDataGraph, NoValueIsNeitherRangeNorPointNorRemoved) {
    // Steps of a constant 0.001 mm with kNoValue at step 4.
    std::vector<double> values(10, 0.001);
    values[4] = kNoValue;
    CAxisData axis = Axis({{kTenSteps, values, values}});
    double min, max;
    // GetDataLimits works in mm, without the unit factor. The no-value step adds nothing to the
    // range, which is 0.001 ± 5 %, i.e. 0.00095..0.00105.
    CAxisDataGraph::GetDataLimits(axis, DT_LINEAR, min, max);
    EXPECT_NEAR(min, 0.00095, 1e-12);
    EXPECT_NEAR(max, 0.00105, 1e-12);

    CGraphLayout layout;
    CAxisDataGraph graph = GraphOf(axis);
    AxisDataGraphFlags flags;
    // With all three removals and the average line turned on, step 4 must still hold kNoValue
    // afterwards instead of a shifted number.
    flags.removeSlope = flags.removeHysteresis = flags.averageLine = true;
    const CAxisDataGraph::Plot plot = graph.Prepare(flags, layout);
    EXPECT_EQ(plot.Axis().GetAt(0, plot.Axis().FindIndex(0, 4, RUN_OUTWARD), RUN_OUTWARD).GetData(DT_LINEAR),
              kNoValue);
    // RecalcRects sets the plot rectangle from an 800×600 area. The text measurer counts 7 px per
    // character and 10 px of height.
    layout.RecalcRects({0, 0, 800, 600}, [](GraphFont, int, const std::string& s) {
        return GraphSize{int(s.size()) * 7, 10};
    });
    const auto curves = graph.ErrorCurves(plot, flags, layout);
    ASSERT_EQ(curves.size(), 3u); // outward, return, average
    for (const GraphCurve& curve : curves) {
        // Ten steps less the no-value one leave nine points, and each must lie within the plot's
        // height.
        EXPECT_EQ(curve.points.size(), 9u);
        for (GraphPoint p : curve.points)
            EXPECT_TRUE(p.y >= layout.PlotRect().top && p.y <= layout.PlotRect().bottom);
    }
}

TEST(AxisDataGraph, RemoveSlopeSubtractsTheReferenceLine) {
    // The reference line runs through the ends of run 0: 0 at 0 mm and 0.010 at 1000 mm, so it is
    // 0.004 at 400 mm. Run 0 at 400 mm gives 0.006 − 0.004 = 2 µm, and its end gives 0. Run 1
    // gives 0.007 − 0.004 = 3 µm, so the same line is taken off run 1 rather than a line through
    // run 1's own ends.
    CAxisData axis = Axis({{{0, 400, 1000}, {0, 0.006, 0.010}, {0.0, 0.006, 0.010}},
                           {{0, 400, 1000}, {0.001, 0.007, 0.011}, {0.001, 0.007, 0.011}}});
    CGraphLayout layout;
    AxisDataGraphFlags flags;
    flags.removeSlope = true;
    const CAxisDataGraph::Plot plot = GraphOf(axis).Prepare(flags, layout);
    // A successful removal leaves the status text empty.
    EXPECT_TRUE(plot.status.empty());
    EXPECT_NEAR(Plotted(plot, 0, RUN_OUTWARD, 1, DT_LINEAR), 2.0, 1e-9);
    EXPECT_NEAR(Plotted(plot, 0, RUN_OUTWARD, 2, DT_LINEAR), 0.0, 1e-9);
    EXPECT_NEAR(Plotted(plot, 0, RUN_RETURN, 1, DT_LINEAR), 2.0, 1e-9);
    EXPECT_NEAR(Plotted(plot, 1, RUN_OUTWARD, 1, DT_LINEAR), 3.0, 1e-9);
    // While a collection runs the raw runs are shown.
    flags.collecting = true;
    // With collecting set, the same step reads its raw 0.006 mm, which is 6 µm.
    EXPECT_NEAR(Plotted(GraphOf(axis).Prepare(flags, layout), 0, RUN_OUTWARD, 1, DT_LINEAR), 6.0, 1e-9);
    // The document's record stays as it was.
    EXPECT_DOUBLE_EQ(axis.GetAt(0, axis.FindIndex(0, 1, RUN_OUTWARD), RUN_OUTWARD).GetData(DT_LINEAR), 0.006);
}

// RemoveSlope must fail without touching values when the reference run gives no length to divide
// by.
TEST(AxisDataGraph, RemoveSlopeWithoutALengthLeavesTheDataAndSaysWhy) {
    // A one-step reference run, and one whose ends share a position.
    for (const RunValues& reference :
         {RunValues{{500}, {0.004}, {0.004}}, RunValues{{500, 500}, {0.004, 0.006}, {}}}) {
        CAxisData axis = Axis({reference});
        CAxisData copy = axis;
        std::string why;
        // RemoveSlope alters the copy in place. It returns 0 on failure and puts the reason in
        // why.
        EXPECT_EQ(CAxisDataGraph::RemoveSlope(copy, DT_LINEAR, why), 0);
        EXPECT_FALSE(why.empty());
        for (int k = 0; k < copy.GetCount(0, RUN_OUTWARD); ++k) {
            const double v = copy.GetAt(0, copy.FindIndex(0, k, RUN_OUTWARD), RUN_OUTWARD).GetData(DT_LINEAR);
            // Each value must stay finite and equal to the unaltered record's value, so nothing
            // from a division by zero leaks in.
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_EQ(v, axis.GetAt(0, axis.FindIndex(0, k, RUN_OUTWARD), RUN_OUTWARD).GetData(DT_LINEAR));
        }
        CGraphLayout layout;
        AxisDataGraphFlags flags;
        flags.removeSlope = true;
        // Prepare reports the same reason as the plot's status text.
        EXPECT_EQ(GraphOf(axis).Prepare(flags, layout).status, why);
    }
}

TEST(AxisDataGraph, RemoveHysteresisShiftsTheReturnRunOntoTheOutwardRun) {
    // The return run lies 0.003 mm above the outward run at every step.
    CAxisData axis = Axis({{{0, 500, 1000}, {0.001, 0.002, 0.003}, {0.004, 0.005, 0.006}}});
    CGraphLayout layout;
    AxisDataGraphFlags flags;
    flags.removeHysteresis = true;
    const CAxisDataGraph::Plot plot = GraphOf(axis).Prepare(flags, layout);
    // After removal both runs read 1, 2 and 3 µm. The return run moved onto the outward run, and
    // the outward run kept its values.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(Plotted(plot, 0, RUN_RETURN, k), k + 1.0, 1e-9);
        EXPECT_NEAR(Plotted(plot, 0, RUN_OUTWARD, k), k + 1.0, 1e-9);
    }
}

TEST(AxisDataGraph, TitlesAndUnitsByErrorTypeAndRollMethod) {
    // A flat three-step run, so only titles and units are checked.
    CAxisData axis = Axis({{{0, 500, 1000}, {0, 0, 0}, {0, 0, 0}}});
    // Roll derived from straightness changes the roll graph's unit and marks its title with an
    // asterisk.
    axis.SetRollMethod(RM_FROM_STRAIGHTNESS);
    CGraphLayout layout;
    const CAxisDataGraph::Plot plot = GraphOf(axis, DT_ROLL, "SN1").Prepare({}, layout);
    EXPECT_EQ(layout.Title(), "(SN1) X, Measured Data: Roll*");
    EXPECT_EQ(layout.TitleAxisY(), "Error [\xB5m]");
    EXPECT_EQ(layout.TitleAxisX(), "Measured Axis (Nominal) [mm]");
    // Roll from straightness is scaled like a linear error, by 1000. Direct roll, in the table
    // below, uses 1e6.
    EXPECT_EQ(plot.unitFactor, 1000.0);

    const struct {
        int type;
        enRollMethod roll;
        double factor;
        const char* title;
        const char* yTitle;
    } cases[] = {{DT_LINEAR, RM_DIRECT, 1000, "Linear", "Error [\xB5m]"},
                 {DT_ROLL, RM_DIRECT, 1e6, "Roll", "Error [\xB5rad]"},
                 {DT_YAW, RM_FROM_STRAIGHTNESS, 1e6, "Yaw", "Error [\xB5rad]"},
                 {6, RM_DIRECT, 1, "Environment Data",
                  "Temperature [\xB0"
                  "C]"},
                 {7, RM_DIRECT, 0, "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(CAxisDataGraph::UnitFactor(c.type, c.roll), c.factor);
        EXPECT_STREQ(CAxisDataGraph::TypeTitle(c.type, c.roll), c.title);
        EXPECT_STREQ(CAxisDataGraph::AxisTitleY(c.type, c.roll), c.yTitle);
    }
    // No serial: no brackets; an unknown type draws nothing.
    GraphOf(axis, DT_LINEAR).Prepare({}, layout);
    EXPECT_EQ(layout.Title(), "X, Measured Data: Linear");
    EXPECT_FALSE(GraphOf(axis, 7).Prepare({}, layout).drawn);
    // A record with no runs is not drawn either.
    EXPECT_FALSE(GraphOf(CAxisData(), DT_LINEAR).Prepare({}, layout).drawn);
}

TEST(AxisDataGraph, AverageOfRunsAndItsFailures) {
    // Step 3 of the average is (0.001 + 0.003 + 0.002 + 0.006) / 4 = 0.003 mm. It is the mean of
    // both directions of both runs, and it keeps the step's nominal of 300 mm.
    CAxisData axis = Axis({{kTenSteps, std::vector<double>(10, 0.001), std::vector<double>(10, 0.003)},
                           {kTenSteps, std::vector<double>(10, 0.002), std::vector<double>(10, 0.006)}});
    std::vector<CStepData> average;
    // CreateAverage returns 1 when it built an average and 0 when it did not.
    ASSERT_EQ(CAxisDataGraph::CreateAverage(axis, DT_LINEAR, average), 1);
    ASSERT_EQ(average.size(), 10u);
    EXPECT_DOUBLE_EQ(average[3].GetData(DT_LINEAR), 0.003);
    EXPECT_DOUBLE_EQ(average[3].GetNominal(), 300);

    // A return run shorter than its outward run: no average, and hysteresis removal is disabled.
    CAxisData shorter = Axis({{kTenSteps, std::vector<double>(10, 0.001), std::vector<double>(9, 0.003)}});
    // Nine return steps against ten outward ones: no average is built, and hysteresis removal is
    // refused.
    EXPECT_EQ(CAxisDataGraph::CreateAverage(shorter, DT_LINEAR, average), 0);
    EXPECT_FALSE(CAxisDataGraph::CanRemoveHysteresis(shorter));
    // A return run 0 is still reported as present even though it is short.
    EXPECT_TRUE(CAxisDataGraph::HasReturnRun0(shorter));
    EXPECT_TRUE(CAxisDataGraph::CanRemoveHysteresis(axis));
    // Runs of unequal length.
    CAxisData unequal = Axis({{kTenSteps, std::vector<double>(10, 0.001), std::vector<double>(10, 0.001)},
                              {{0, 100}, {0.001, 0.001}, {0.001, 0.001}}});
    // Run 1 has two steps against run 0's ten, so their lengths do not match and no average is
    // built.
    EXPECT_EQ(CAxisDataGraph::CreateAverage(unequal, DT_LINEAR, average), 0);
    CAxisData none = Axis({});
    EXPECT_EQ(CAxisDataGraph::CreateAverage(none, DT_LINEAR, average), 0);
    // With no runs at all there is neither an average nor a return run 0.
    EXPECT_FALSE(CAxisDataGraph::HasReturnRun0(none));
}

TEST(AxisDataGraph, SmoothedAverageUsesTheAxisWeights) {
    // Steps alternate between 0 and 0.002 mm, so any smoothing visibly changes the inner points.
    std::vector<double> zigzag;
    for (int i = 0; i < 10; ++i)
        zigzag.push_back(i % 2 ? 0.002 : 0.0);
    CAxisData axis = Axis({{kTenSteps, zigzag, zigzag}});
    // Builds the graph fresh each time with the average line on. It returns the last curve, which
    // is the average line.
    auto averageLine = [](const CAxisData& a, bool smooth) {
        CGraphLayout layout;
        CAxisDataGraph graph = GraphOf(a);
        AxisDataGraphFlags flags;
        flags.averageLine = true;
        flags.smoothAverageLine = smooth;
        const CAxisDataGraph::Plot plot = graph.Prepare(flags, layout);
        layout.SetPlotRect({0, 0, 1000, 1000});
        return graph.ErrorCurves(plot, flags, layout).back();
    };
    const GraphCurve raw = averageLine(axis, false);
    // The average line is drawn 3 px wide.
    EXPECT_EQ(raw.width, 3);
    axis.SetSMWeightFactor(DT_LINEAR, 0, 1.0);
    axis.SetSMWeightFactor(DT_LINEAR, 1, 1.0);
    // Weights 1, 1 and 0 smooth the line enough to move the inner point 4, while the end points
    // stay where they were.
    axis.SetSMWeightFactor(DT_LINEAR, 2, 0.0);
    const GraphCurve smoothed = averageLine(axis, true);
    ASSERT_EQ(smoothed.points.size(), raw.points.size());
    EXPECT_EQ(smoothed.points[0], raw.points[0]); // the ends keep their values
    EXPECT_NE(smoothed.points[4], raw.points[4]);
    // Weights that sum to zero leave the line unsmoothed.
    axis.SetSMWeightFactor(DT_LINEAR, 0, 1.0);
    axis.SetSMWeightFactor(DT_LINEAR, 1, -0.5);
    axis.SetSMWeightFactor(DT_LINEAR, 2, 0.0);
    EXPECT_EQ(averageLine(axis, true).points, raw.points);
}

// Covers two rules: values that cannot be drawn are skipped, and a run's curve stops once it
// passes its completed steps.
TEST(AxisDataGraph, CurvesJoinOnlyCompletedStepsAndSkipUndrawableValues) {
    std::vector<double> values(10, 0.001);
    // Step 2 is NaN and step 3 is huge but finite. Neither may become a point.
    values[2] = std::numeric_limits<double>::quiet_NaN();
    values[3] = 1e300;
    // Run 0 has no return values, so only one curve results.
    CAxisData axis = Axis({{kTenSteps, values, {}}});
    CGraphLayout layout;
    CAxisDataGraph graph = GraphOf(axis);
    CAxisDataGraph::Plot plot = graph.Prepare({}, layout);
    // The huge value widened the range; on a range of the other values it lies off every page.
    layout.SetRange(0, -10, 1000, 10);
    layout.SetPlotRect({0, 0, 1000, 1000});
    auto curves = graph.ErrorCurves(plot, {}, layout);
    ASSERT_EQ(curves.size(), 1u);
    // Ten steps less the two undrawable ones give eight points.
    EXPECT_EQ(curves[0].points.size(), 8u);
    // Run 0 is drawn in solid red.
    EXPECT_EQ(curves[0].colour, (Rgb{255, 0, 0}));
    EXPECT_FALSE(curves[0].dashed);

    // A run that has completed four steps of the type: its curve joins four steps to the first.
    auto completed = std::make_shared<CAxisData>(plot.Axis());
    completed->SetCompletedSteps(0, 4, DT_LINEAR);
    plot.shown = completed;
    curves = graph.ErrorCurves(plot, {}, layout);
    EXPECT_EQ(curves[0].points.size(), 5u); // steps 0, 1, then 4, 5, 6 after the two undrawable ones
}

TEST(AxisDataGraph, OffsetBandsFollowTheDirectionSense) {
    CAxisData axis = Axis({{kTenSteps, std::vector<double>(10, 0.001), std::vector<double>(10, 0.001)}});
    // Start and stop offsets of 20 and 51 mm, so the two labels tell the ends apart.
    axis.SetStartOffset(20);
    axis.SetStopOffset(51);
    const struct {
        enAxisDirectionSense sense;
        const char* left;
        const char* right;
    } cases[] = {
        {ADS_POSITIVE, "20 mm", "51 mm"}, {ADS_NEGATIVE, "51 mm", "20 mm"}, {ADS_UNSET, "0 mm", "0 mm"}};
    for (const auto& c : cases) {
        axis.SetADS(c.sense);
        CGraphLayout layout;
        CAxisDataGraph graph = GraphOf(axis);
        const CAxisDataGraph::Plot plot = graph.Prepare({}, layout);
        layout.SetPlotRect({100, 50, 1100, 550});
        const auto bands = graph.OffsetBands(plot, layout);
        ASSERT_EQ(bands.size(), 2u);
        EXPECT_EQ(bands[0].label, c.left);
        EXPECT_EQ(bands[1].label, c.right);
        // The bands reach the plot's left and right edges and its full height.
        EXPECT_EQ(bands[0].rect.left, 100);
        EXPECT_EQ(bands[1].rect.right, 1100);
        EXPECT_EQ(bands[0].rect.top, 50);
        EXPECT_EQ(bands[0].rect.bottom, 550);
        // The left label stands one spacing above the right one.
        EXPECT_EQ(bands[1].labelAt.y - bands[0].labelAt.y, layout.Spacing());
    }
    axis.SetADS(ADS_POSITIVE);
    CGraphLayout layout;
    CAxisDataGraph graph = GraphOf(axis);
    const CAxisDataGraph::Plot plot = graph.Prepare({}, layout);
    layout.SetPlotRect({0, 0, 1000, 500});
    // Range -0.1..1000.1 mm on 1000 units: 20 mm is just under 20 units wide.
    EXPECT_EQ(graph.OffsetBands(plot, layout)[0].rect.right, layout.DataToPixelX(layout.XMin() + 20));
}

TEST(AxisDataGraph, EnvironmentCurvesOfEveryRunWithMarkers) {
    // Three steps in each direction, whose weather readings are filled in below.
    CAxisData axis = Axis({{{0, 500, 1000}, {0, 0, 0}, {0, 0, 0}}});
    for (int dir : {RUN_OUTWARD, RUN_RETURN})
        for (int k = 0; k < 3; ++k) {
            const CAxisData::Position at = axis.FindIndex(0, k, dir);
            CStepData step = axis.GetAt(0, at, dir);
            CWeatherData weather;
            // Air temperatures are 20, none, and 22. Material temperatures are 19.5, 20.5 and
            // 21.5.
            weather.SetAirTemperature(k == 1 ? 0.0 : 20.0 + k); // step 1 without an air reading
            weather.SetMatTemperature(0, 19.5 + k);
            step.SetWeatherData(weather);
            // Writes the changed step back at the same position of run 0 in that direction.
            axis.SetAt(0, at, step, dir, 0, 0, 0);
        }
    // Runs that are not used in the error map still show their temperatures.
    for (int t = 0; t < kNoOfDataTypes; ++t)
        axis.SetUsageInEM(0, t, 0);
    double min, max;
    CAxisDataGraph::GetDataLimits(axis, CAxisDataGraph::kEnvironment, min, max);
    // The missing air reading of 0 is left out, so the range runs from the lowest material reading
    // of 19.5 to the highest air reading of 22. Runs unused in the error map still count.
    EXPECT_DOUBLE_EQ(min, 19.5);
    EXPECT_DOUBLE_EQ(max, 22.0);

    CGraphLayout layout;
    CAxisDataGraph graph = GraphOf(axis, CAxisDataGraph::kEnvironment);
    const CAxisDataGraph::Plot plot = graph.Prepare({}, layout);
    ASSERT_TRUE(plot.drawn);
    layout.SetPlotRect({0, 0, 1000, 500});
    const auto curves = graph.EnvCurves(plot, layout);
    ASSERT_EQ(curves.size(), 4u); // air and material, outward and return
    EXPECT_EQ(curves[0].marker, MK_DIAGONAL_CROSS);
    EXPECT_EQ(curves[1].marker, MK_UPRIGHT_CROSS);
    // The air curve has two points because step 1 has no reading. The material curve has all
    // three.
    EXPECT_EQ(curves[0].points.size(), 2u);
    EXPECT_EQ(curves[1].points.size(), 3u);
    // Curves 2 and 3 belong to the return run and are dashed.
    EXPECT_TRUE(curves[2].dashed);
    // The return run is walked from its last step.
    EXPECT_GT(curves[3].points.front().x, curves[3].points.back().x);
    // An environment graph gives no error curves.
    EXPECT_TRUE(graph.ErrorCurves(plot, {}, layout).empty());
}

TEST(AxisDataGraph, ARepaintShowsTheRecordAndKindSetSinceTheLastOne) {
    CAxisData axis = Axis({{kTenSteps, std::vector<double>(10, 0.001), std::vector<double>(10, 0.001)}});
    CAxisDataGraph graph = GraphOf(axis);
    CGraphLayout layout;
    // Each call repaints into the same layout and returns the top of its Y range.
    auto yMax = [&] {
        graph.Prepare({}, layout);
        return layout.YMax();
    };
    const double before = yMax();
    EXPECT_EQ(yMax(), before) << "an unchanged record paints the same";
    CAxisData higher = Axis({{kTenSteps, std::vector<double>(10, 0.004), std::vector<double>(10, 0.004)}});
    graph.SetAxisData(higher, "");
    // After a new record is set, the next paint's range reflects the larger 0.004 mm values.
    EXPECT_GT(yMax(), before);
    graph.SetDataType(DT_PITCH); // the fixture's pitch values differ from its linear ones
    CGraphLayout pitch;
    graph.Prepare({}, pitch);
    CAxisDataGraph fresh = GraphOf(higher, DT_PITCH);
    CGraphLayout expected;
    fresh.Prepare({}, expected);
    // The paint after a type change must match a graph built fresh for that type. A range left
    // over from the linear paint would differ.
    EXPECT_EQ(pitch.YMax(), expected.YMax());
    EXPECT_EQ(pitch.YMin(), expected.YMin());
}

namespace {

// Many steps to each pixel column, with the noise of a real reading, so the curves are thinned.
CAxisData NoisyAxis(int runs, int steps, int shorterReturn = 0) {
    // Steps lie 2.5 mm apart, so 3000 steps make a 7500 mm axis. On a 300 px plot that is about
    // ten steps to each pixel column.
    CAxisData axis(AT_RIGID, "X");
    axis.SetAOM(AOM_X);
    axis.SetNominalLimits(2.5 * steps, 0.0, 1.0);
    axis.SetLimits(2.5 * steps, 0.0);
    axis.SetReqNoOfRuns(uint32_t(runs));
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < steps; ++i) {
            CStepData step(AOM_X, 2.5 * i, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
            for (int t = 0; t < kNoOfDataTypes; ++t)
                step.SetData(t, 1e-3 * (std::sin(0.003 * i + t + run) + 0.2 * std::sin(7.3 * i * (run + 1))),
                             1);
            axis.AddTail(run, step, RUN_OUTWARD, DTB_ALL);
            // Only run 1's return run is shortened, by shorterReturn steps at its far end.
            if (i < steps - (run == 1 ? shorterReturn : 0)) {
                // Only the linear value of the return step gets the extra cosine, so the return
                // run differs from the outward one.
                step.SetData(DT_LINEAR, step.GetData(DT_LINEAR) + 2e-4 * std::cos(0.01 * i), 1);
                axis.AddTail(run, step, RUN_RETURN, DTB_ALL);
            }
        }
        // Requires every step, so a run counts as complete unless a test lowers its completed
        // steps.
        axis.SetRequiredSteps(run, uint32_t(steps));
        for (int t = 0; t < kNoOfDataTypes; ++t)
            axis.SetUsageInEM(run, t, 1);
    }
    return axis;
}

// The curves as the graph's rules make them of every step, thinned only afterwards: each used run
// with data (and the last run, whatever it holds), outward and then return from its last step,
// joined while the run has completed the steps; then the mean of the used runs, smoothed when
// asked.
std::vector<GraphCurve> EveryStepCurves(const CAxisData& axis, const AxisDataGraphFlags& flags,
                                        const CGraphLayout& layout) {
    const int t = DT_LINEAR;
    const double factor = 1000.0;
    // A value is drawable when it is neither kNoValue nor NaN or infinite.
    auto drawable = [](double v) { return v != kNoValue && std::isfinite(v); };
    std::vector<GraphCurve> curves;
    const CRunStatus status = axis.GetRunStatus();
    std::vector<const CAxisData::StepList*> lists;
    for (int run = 0; run < kMaxNoOfRuns; ++run) {
        if (!status.IsUsedInEM(run, t))
            continue;
        // Both lists of every used run enter the average before the check below, so a run without
        // data still counts in the mean.
        lists.push_back(&axis.GetSteps(run, RUN_OUTWARD));
        lists.push_back(&axis.GetSteps(run, RUN_RETURN));
        const enRunStatus state = status.GetStatus(run, t);
        // A run with no data or not required is not drawn, except the last run, which is always
        // drawn.
        if (run < kMaxNoOfRuns - 1 && (state == RUN_NO_DATA || state == RUN_NOT_REQUIRED))
            continue;
        // The count of joined steps is shared by both directions, so the return run continues the
        // outward run's count. Run 2's 4500 completed steps therefore cover its 3000 outward steps
        // and cut its return run part way.
        uint32_t joined = 0;
        for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
            const CAxisData::StepList& steps = axis.GetSteps(run, dir);
            if (steps.empty())
                continue;
            std::vector<GraphPoint> points;
            bool started = false;
            for (size_t i = 0; i < steps.size(); ++i) {
                // The return run is walked from its last stored step back to its first.
                const CStepData& step = steps[dir == RUN_RETURN ? steps.size() - 1 - i : i];
                GraphPoint p;
                if (!drawable(step.GetData(t)) ||
                    !layout.ToPixel(step.GetNominal(), step.GetData(t) * factor, p))
                    continue;
                // Before each point after the first, the count of joined steps is checked against
                // the completed steps. The first point past them ends the curve. With four
                // completed steps and steps 2 and 3 undrawable, steps 1, 4, 5 and 6 take counts 1
                // to 4, and step 7 stops the curve.
                if (started && !status.IsDataComplete(run, t, ++joined))
                    break;
                started = true;
                points.push_back(p);
            }
            GraphCurve curve;
            curve.colour = CAxisDataGraph::kRunColours[run];
            curve.dashed = dir == RUN_RETURN;
            // The points are thinned only after every step has been mapped.
            curve.points = CPolylineReducer::Reduce(points);
            curves.push_back(curve);
        }
    }
    // The average is built only if every collected list has the same non-zero length.
    const size_t n = lists.empty() ? 0 : lists.front()->size();
    const bool equal = std::all_of(lists.begin(), lists.end(), [&](auto* l) { return l->size() == n; });
    if (!flags.averageLine || !equal || n == 0)
        return curves;
    std::vector<CStepData> mean;
    bool gaps = false;
    // For each step, the mean of the drawable values across all lists. A step with none gets
    // kNoValue and marks the line as having gaps.
    for (size_t k = 0; k < n; ++k) {
        double sum = 0.0;
        int values = 0;
        for (const CAxisData::StepList* list : lists)
            if (drawable((*list)[k].GetData(t))) {
                sum += (*list)[k].GetData(t);
                ++values;
            }
        // Each mean step takes its nominal position from the first list.
        CStepData step(AOM_X, (*lists.front())[k].GetNominal(), 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
        step.SetData(t, values ? sum / values : kNoValue, 0);
        gaps = gaps || !values;
        mean.push_back(step);
    }
    // Smoothing uses the axis's three weights, and only when no step of the mean is missing.
    if (flags.smoothAverageLine && !gaps)
        CErrorMap::Smooth(t, mean, axis.GetSMWeightFactor(t, 0), axis.GetSMWeightFactor(t, 1),
                          axis.GetSMWeightFactor(t, 2));
    std::vector<GraphPoint> points;
    for (const CStepData& step : mean) {
        GraphPoint p;
        if (drawable(step.GetData(t)) && layout.ToPixel(step.GetNominal(), step.GetData(t) * factor, p))
            points.push_back(p);
    }
    // The average line is black, 3 px wide, and always the last curve.
    GraphCurve line;
    line.colour = Rgb{0, 0, 0};
    line.width = 3;
    line.points = CPolylineReducer::Reduce(points);
    curves.push_back(line);
    return curves;
}

void ExpectSameCurves(const std::vector<GraphCurve>& got, const std::vector<GraphCurve>& wanted,
                      const std::string& what) {
    // Stops at once if the counts differ, since the loop below indexes both lists.
    ASSERT_EQ(got.size(), wanted.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].colour, wanted[i].colour) << what << ", curve " << i;
        EXPECT_EQ(got[i].dashed, wanted[i].dashed) << what << ", curve " << i;
        EXPECT_EQ(got[i].width, wanted[i].width) << what << ", curve " << i;
        EXPECT_EQ(got[i].points, wanted[i].points) << what << ", curve " << i;
    }
}

} // namespace

// However the graph walks the steps (every run together, each list on its own, a return run cut
// short by its completed steps), and whether it maps a record it has just been given from the
// paint before, the curves are those of every step thinned afterwards.
TEST(AxisDataGraph, CurvesAreThoseOfEveryStepThinnedAfterwards) {
    // Each case is a record plus whether the average line is smoothed.
    struct Case {
        const char* what;
        CAxisData axis;
        bool smooth;
    };
    std::vector<Case> cases;
    cases.push_back({"runs of equal length", NoisyAxis(3, 3000), false});
    cases.push_back({"a return run shorter", NoisyAxis(3, 3000, 7), false});
    CAxisData cut = NoisyAxis(3, 3000);
    cut.SetCompletedSteps(0, 2000, DT_LINEAR); // the outward run ends early
    cut.SetCompletedSteps(2, 4500, DT_LINEAR); // the return run ends early
    cases.push_back({"runs cut by their completed steps", cut, false});
    // Eight runs, with every 37th outward step of run 0 set to no value.
    CAxisData gaps = NoisyAxis(8, 900);
    for (int k = 0; k < 900; k += 37) {
        const CAxisData::Position at = gaps.FindIndex(0, k, RUN_OUTWARD);
        CStepData step = gaps.GetAt(0, at, RUN_OUTWARD);
        step.SetData(DT_LINEAR, kNoValue, 1);
        gaps.SetAt(0, at, step, RUN_OUTWARD, 0, 0, 0);
    }
    gaps.SetCompletedSteps(3, 0, DT_LINEAR); // no data: not drawn, yet in the average
    gaps.SetCompletedSteps(7, 0, DT_LINEAR); // the last run is drawn all the same
    cases.push_back({"no-values and runs without data", gaps, false});
    // Large weights that do not sum to zero, so the average really is smoothed.
    CAxisData smooth = NoisyAxis(2, 2500);
    smooth.SetSMWeightFactor(DT_LINEAR, 0, 100);
    smooth.SetSMWeightFactor(DT_LINEAR, 1, 50);
    smooth.SetSMWeightFactor(DT_LINEAR, 2, 25);
    cases.push_back({"a smoothed average", smooth, true});

    // A 300 × 200 px plot, so thousands of steps fall on each column.
    const PixelRect plotRect{20, 10, 320, 210};
    for (const Case& c : cases) {
        AxisDataGraphFlags flags;
        flags.averageLine = true;
        flags.smoothAverageLine = c.smooth;
        CAxisDataGraph graph = GraphOf(c.axis);
        CGraphLayout layout;
        CAxisDataGraph::Plot plot = graph.Prepare(flags, layout);
        layout.SetPlotRect(plotRect);
        const std::vector<GraphCurve> first = graph.ErrorCurves(plot, flags, layout);
        // The first paint must equal the curves rebuilt from every step.
        ExpectSameCurves(first, EveryStepCurves(c.axis, flags, layout), c.what);
        // The record once more, as the document hands it over after a change.
        graph.SetAxisData(c.axis, "");
        CGraphLayout again;
        plot = graph.Prepare(flags, again);
        again.SetPlotRect(plotRect);
        // The same record given again must give the same range and curves as the first paint.
        EXPECT_EQ(again.YMin(), layout.YMin()) << c.what;
        EXPECT_EQ(again.YMax(), layout.YMax()) << c.what;
        ExpectSameCurves(graph.ErrorCurves(plot, flags, again), first, std::string(c.what) + ", again");
    }
}

// One Plot is reused for several curve calls, changing only the flags and the plot rectangle.
TEST(AxisDataGraph, KeptCurvesFollowThePlotsPlaceAndTheToggles) {
    const CAxisData axis = NoisyAxis(2, 2000);
    CAxisDataGraph graph = GraphOf(axis);
    AxisDataGraphFlags flags;
    CGraphLayout layout;
    const CAxisDataGraph::Plot plot = graph.Prepare(flags, layout);
    layout.SetPlotRect({0, 0, 400, 300});
    // Every call must match a rebuild made with the same flags and rectangle.
    ExpectSameCurves(graph.ErrorCurves(plot, flags, layout), EveryStepCurves(axis, flags, layout), "no line");
    flags.averageLine = true;
    ExpectSameCurves(graph.ErrorCurves(plot, flags, layout), EveryStepCurves(axis, flags, layout), "line");
    layout.SetPlotRect({50, 20, 250, 220});
    // After the plot moves, the curves map to the new rectangle without another Prepare.
    ExpectSameCurves(graph.ErrorCurves(plot, flags, layout), EveryStepCurves(axis, flags, layout), "moved");
    // While a collection runs, the raw runs only.
    flags.collecting = true;
    AxisDataGraphFlags raw;
    // With collecting set, the expected curves come from flags without the average line.
    ExpectSameCurves(graph.ErrorCurves(plot, flags, layout), EveryStepCurves(axis, raw, layout),
                     "collecting");
}
