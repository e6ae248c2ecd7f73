/*
 * Checks how CGraphLayout maps data values to integer pixels, refuses bad ranges, builds ticks and
 * grid lines, formats numbers, sizes its margins from measured text and places text by alignment
 * and angle. Most tests start from PlotOf, which sets a range and a 600 by 400 plot rectangle
 * whose top-left corner is at (50, 20). The margin test instead derives the rectangle through
 * RecalcRects, with FakeMeasure standing in for font metrics.
 */
#include "views/GraphLayout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Every character 7 units wide; heights by font, as a screen font would give them.
GraphSize FakeMeasure(GraphFont font, int, const std::string& text) {
    // Title 20, axis titles 14, everything else 10 high, so each margin in the tests below can be
    // summed from these numbers.
    const int height = font == GraphFont::kTitle ? 20 : font == GraphFont::kAxisTitle ? 14 : 10;
    return {int(text.size()) * 7, height};
}

CGraphLayout PlotOf(double xMin, double yMin, double xMax, double yMax) {
    CGraphLayout layout;
    EXPECT_EQ(layout.SetRange(xMin, yMin, xMax, yMax), 1);
    layout.SetPlotRect({50, 20, 650, 420});
    return layout;
}

} // namespace

TEST(GraphLayout, DataToPixelTruncatesTowardZero) {
    const CGraphLayout layout = PlotOf(0, -5, 1000, 5);
    // x = 50 + 250 * 600 / 1000 = 200; y counts up from the bottom edge, 420 - (2.5 + 5) * 400 /
    // 10 = 120.
    EXPECT_EQ(layout.DataToPixel(250, 2.5), (GraphPoint{200, 120}));
    // x = 50 + 199.98 = 249.98 and y = 420 - 3.766 * 40 = 269.36, both cut to the integer below.
    EXPECT_EQ(layout.DataToPixel(333.3, -1.234), (GraphPoint{249, 269}));
    EXPECT_EQ(layout.DataToPixel(0, -5), (GraphPoint{50, 420}));
}

TEST(GraphLayout, PointsThatCannotBePixelsAreNotDrawn) {
    const CGraphLayout layout = PlotOf(0, -5, 1000, 5);
    GraphPoint p;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (auto [x, y] :
         {std::pair{nan, 0.0}, {0.0, nan}, {inf, 0.0}, {0.0, -inf}, {0.0, 1e300}, {-1e300, 0.0}})
        EXPECT_FALSE(layout.ToPixel(x, y, p)) << x << ", " << y;
    // Off the plot but finite: 50 + 2000 * 0.6 = 1250 and 420 - 55 * 40 = -1780, so ToPixel still
    // succeeds.
    EXPECT_TRUE(layout.ToPixel(2000, 50, p));
    EXPECT_EQ(p, (GraphPoint{1250, -1780}));
    // The int conversion of a value off every scale stays defined.
    EXPECT_EQ(layout.DataToPixelY(1e300), -int(CGraphLayout::kMaxPixel));
    EXPECT_EQ(layout.DataToPixelX(nan), 0);
}

TEST(GraphLayout, SetRangeRefusesEmptyInvertedAndNanRanges) {
    CGraphLayout layout = PlotOf(-1, -2, 3, 4);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each refused range returns 0; the range read back below is still the -1, -2, 3, 4 set by
    // PlotOf.
    EXPECT_EQ(layout.SetRange(0, 0, 0, 10), 0);
    EXPECT_EQ(layout.SetRange(5, 0, 1, 10), 0);
    EXPECT_EQ(layout.SetRange(0, 10, 1, 10), 0);
    EXPECT_EQ(layout.SetRange(nan, 0, 1, 10), 0);
    double a, b, c, d;
    layout.GetRange(a, b, c, d);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(d, 4);
}

TEST(GraphLayout, TicksAndGridOfASymmetricRange) {
    CGraphLayout layout = PlotOf(-100, -100, 100, 100);
    layout.SetTicksSpacingX(10);
    layout.SetGridTicksSpacingX(10);
    const auto ticks = layout.TicksX();
    // From -100 to 100 in steps of 10 gives 21 ticks, both ends included, with 0 at index 10.
    ASSERT_EQ(ticks.size(), 21u);
    EXPECT_EQ(ticks.front().label, "-100");
    EXPECT_EQ(ticks[10].label, "0");
    EXPECT_EQ(ticks.back().label, "100");
    const auto grid = layout.GridLinesX();
    ASSERT_EQ(grid.size(), 20u);
    EXPECT_EQ(grid.front(), -100);
    EXPECT_EQ(grid.back(), 90); // none at the maximum, where the frame runs
}

TEST(GraphLayout, FineTickSpacingReachesTheRangeEnd) {
    CGraphLayout layout = PlotOf(0, -2.1, 1000, -1.9);
    layout.SetTicksSpacingY(0.02);
    layout.SetYDecimal(2);
    const auto ticks = layout.TicksY();
    // Ten steps of 0.02 give 11 ticks, and the last must be exactly the range end -1.90, printed
    // with the two decimals set above.
    ASSERT_EQ(ticks.size(), 11u);
    EXPECT_EQ(ticks.front().label, "-2.10");
    EXPECT_EQ(ticks.back().label, "-1.90");
}

TEST(GraphLayout, GridAndTicksAreLeftOutWhereTheyWouldMislead) {
    // Both grid spacings below 1.0: no grid, ticks stay.
    CGraphLayout layout = PlotOf(0, 0, 10, 10);
    layout.SetGridTicksSpacingX(0.5);
    layout.SetGridTicksSpacingY(0.2);
    layout.SetTicksSpacingX(1);
    EXPECT_TRUE(layout.GridLinesX().empty());
    EXPECT_TRUE(layout.GridLinesY().empty());
    EXPECT_EQ(layout.TicksX().size(), 11u);
    // A tick spacing larger than the range: no ticks on that axis.
    layout.SetTicksSpacingY(20);
    EXPECT_TRUE(layout.TicksY().empty());
    // 200 ticks or more: none at all.
    layout.SetTicksSpacingX(0.05);
    // 10 / 0.05 = 200 ticks, which reaches the limit, so the axis gets none; a spacing of zero
    // likewise yields none.
    EXPECT_TRUE(layout.TicksX().empty());
    layout.SetTicksSpacingX(0.0);
    EXPECT_TRUE(layout.TicksX().empty());
}

TEST(GraphLayout, FormatStringByDecimals) {
    const struct {
        int decimals;
        double value;
        const char* text;
    } cases[] = {
        {0, -0.0, "0"},
        {2, -0.0, "0.00"},
        {2, -0.001, "0.00"},
        {0, -0.4, "0"},
        {2, -1.234, "-1.23"},
        {1, 12.25, "12.2"},
        {4, double(3000.1f), "3000.1001"},
        {4, -double(0.1f), "-0.1000"},
        {9, 1.5, "1.500000"},
        {-1, 2.0, "2.000000"},
    };
    // Negative zero and negatives that round to zero print without a minus, the halfway 12.25 goes
    // down to 12.2, floats widened to double show their float error, and both 9 and -1 fall back
    // to six decimals.
    for (const auto& c : cases)
        EXPECT_EQ(CGraphLayout::FormatString(c.decimals, c.value), c.text) << c.decimals << " " << c.value;
}

TEST(GraphLayout, MarginsFollowTheTextExtents) {
    CGraphLayout layout;
    layout.SetRange(-100, -10, 100, 10);
    layout.RecalcRects({0, 0, 800, 600}, FakeMeasure);
    // No titles: 2 spacings at the top, tick labels "-100"/"100" and "-10"/"10" at the other sides.
    EXPECT_EQ(layout.PlotRect().top, 6);
    EXPECT_EQ(layout.PlotRect().bottom, 600 - (6 + 6 + 10));
    EXPECT_EQ(layout.PlotRect().left, 6 + 6 + 21);
    EXPECT_EQ(layout.PlotRect().right, 800 - (6 + 28));

    layout.SetTitle("Title");
    layout.SetTitleAxisX("X");
    layout.SetTitleAxisY("Y");
    layout.RecalcRects({0, 0, 800, 600}, FakeMeasure);
    // The title adds its height 20 at the top, the X axis title 14 at the bottom (where the gap
    // also grows from 6 to 9), and the Y axis title 14 on the left.
    EXPECT_EQ(layout.PlotRect().top, 6 + 20);
    EXPECT_EQ(layout.PlotRect().bottom, 600 - (9 + 6 + 10 + 14));
    EXPECT_EQ(layout.PlotRect().left, 6 + 6 + 21 + 14);

    // Without ticks the labels take no room.
    layout.ShowTicks(false);
    layout.RecalcRects({0, 0, 800, 600}, FakeMeasure);
    EXPECT_EQ(layout.PlotRect().right, 800 - 6);
}

TEST(GraphLayout, StringOriginFollowsAlignmentAndAngle) {
    const GraphSize extent{40, 10};
    // Centred: x moves back half the 40 width to 80, and top alignment keeps y at 50.
    EXPECT_EQ(CGraphLayout::StringOrigin(100, 50, 0, GA_CENTRE, GA_TOP, extent), (GraphPoint{80, 50}));
    // Right and middle: 100 - 40 = 60 and 50 - 10 / 2 = 45. Below, the turned text starts at 50 +
    // 40 / 2 = 70, and unknown codes keep x at 100 while lifting y by the height 10 to 40.
    EXPECT_EQ(CGraphLayout::StringOrigin(100, 50, 0, GA_RIGHT, GA_MIDDLE, extent), (GraphPoint{60, 45}));
    // Turned upward, centred on y: the text starts below it.
    EXPECT_EQ(CGraphLayout::StringOrigin(100, 50, 90, GA_CENTRE, GA_TOP, extent), (GraphPoint{100, 70}));
    // Unknown codes count as left and bottom.
    EXPECT_EQ(CGraphLayout::StringOrigin(100, 50, 0, 5, 3, extent), (GraphPoint{100, 40}));
}
