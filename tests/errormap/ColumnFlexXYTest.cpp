/*
 * Tests CErrorMapColumnFlexXY, which beside the primary X and Y axes keeps two extra lines for
 * each (X1, X2, Y1, Y2). ColumnXY hands these lines to the map before every Compute. The map
 * stores each extra line as its difference from its primary, so lines that copy their primary come
 * out all zero. Several tests call the class's static helpers (CramerCoefficients,
 * GetDeflectionOffset, HasData, ValidateErrorMap) directly. Others compute a whole map and check
 * the machine type, failure messages, the parabola fit of each error across the three lines,
 * straightness slopes, and the Yes/No question on a zero roll arm.
 */
#include "errormap/ErrorMapColumnFlexXY.h"
#include "framework/core/MessageBoxStyle.h"
#include "tests/errormap/ErrorMapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace errormap_test;

namespace {

// Prefix of the mismatch message; each offending axis name follows with a trailing space.
const std::string kDifferent = "The error map could not be calculated because\nthe following axes contains a "
                               "different amount of data\nthan the primary axis:\n\t-> ";

// The column with X/Y flex: measured X, Y and Z, the extra lines not measured unless a test says.
struct ColumnXY : XYZMap<CErrorMapColumnFlexXY> {
    // Extra lines default to empty records, which the map fills from their primaries.
    CAxisData x1, x2, y1, y2;

    using XYZMap::Compute;
    // The lines are set on every call, so edits a test makes after construction still reach the
    // map. The base Compute then runs as for the other columns.
    int Compute(std::string& message) override {
        map.SetAxisDataX1(x1);
        map.SetAxisDataX2(x2);
        map.SetAxisDataY1(y1);
        map.SetAxisDataY2(y2);
        return XYZMap::Compute(message);
    }
};

// Sets the same usage flag for several data types of one run.
void SetUsage(CAxisData& axis, int run, std::initializer_list<int> types, int flag) {
    for (int k : types) {
        axis.SetUsageInEM(run, k, flag);
    }
}

// Returns true when every value of the axis's whole map is zero, and also when the map is empty.
// The fetch itself must succeed.
bool AllZero(CErrorMap& map, enAxis axis) {
    std::vector<double> values;
    EXPECT_EQ(map.GetErrorMap(axis, values), 1);
    return std::all_of(values.begin(), values.end(), [](double v) { return v == 0.0; });
}

} // namespace

// The machine type is 272. The four extra-line slots hold 120 values each, two slots stay empty,
// and no data type has a D block.
TEST(ColumnFlexXY, AllZeroAxesGiveAnAllZeroMapOfType272WithoutDeflectionBlocks) {
    PromptScope scope;
    ColumnXY column;
    ASSERT_EQ(column.Compute(), 1);
    CErrorMap& map = column.map;
    EXPECT_EQ(map.GetMachineType(), 272);
    EXPECT_EQ(map.GetNoOfIncrementsLinear(), 20);
    EXPECT_EQ(map.IsCalculated(), 1);
    const size_t sizes[CErrorMap::kNoOfSlots] = {120, 120, 120, 0, 0, 120, 120, 120, 120};
    ExpectZeroArrays(map, sizes);
    for (int type = 0; type < kNoOfDataTypes; ++type) {
        std::vector<double> block;
        EXPECT_EQ(map.GetErrorMap(AXIS_D, type, block), 0) << type;
    }
    EXPECT_TRUE(scope.prompt.Calls().empty());
}

// Only the primaries are measured; X's linear block keeps its measured slope, while the copied
// extra lines differ from their primaries by nothing.
TEST(ColumnFlexXY, UnmeasuredExtraLinesAreCopiesOfTheirPrimaries) {
    ColumnXY column;
    column.x = MeasuredAxis(AOM_X, [](CStepData& step, double x) { step.SetData(DT_LINEAR, 1e-5 * x, 1); });
    column.y = MeasuredAxis(AOM_Y, [](CStepData& step, double y) { step.SetData(DT_PITCH, 3e-9 * y, 1); });
    ASSERT_EQ(column.Compute(), 1);
    ExpectBlock(column.map, AXIS_X, DT_LINEAR, [](int i) { return 1e-5 * At(i); });
    for (enAxis line : {AXIS_X1, AXIS_X2, AXIS_Y1, AXIS_Y2}) {
        EXPECT_TRUE(AllZero(column.map, line)) << line;
    }
}

TEST(ColumnFlexXY, CramerCoefficientsGiveTheParabolaThroughThreePoints) {
    struct Case {
        double x1, y1, x2, y2, x3, y3;
        int result;
        double a, b, c;
    } cases[] = {
        {-1, 6, 2, 3, 5, 36, 1, 2, -3, 1},          // y = 2x^2 - 3x + 1
        {0, 1, 200, 5, 400, 1, 1, -1e-4, 0.04, 1},  // y = -1e-4 x^2 + 0.04 x + 1
        {10, 1, 10, 2, 30, 3, 0, 7, 7, 7},          // two equal abscissae
        {253.2, 1, 253.2, 2, 109.6, 3, 0, 7, 7, 7}, // two equal abscissae that are no whole numbers
        {253.2, 1, 109.6, 2, 253.2, 3, 0, 7, 7, 7}, {50, 1, 50, 2, 50, 3, 0, 7, 7, 7}, // all on one abscissa
    };
    for (const Case& c : cases) {
        // Outputs are seeded with 7, so the failing cases show that a return of 0 leaves all three
        // untouched.
        double a = 7.0;
        double b = 7.0;
        double k = 7.0;
        EXPECT_EQ(CErrorMapColumnFlexXY::CramerCoefficients(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, a, b, k),
                  c.result);
        EXPECT_NEAR(a, c.a, 1e-15) << c.x1;
        EXPECT_NEAR(b, c.b, 1e-13) << c.x1;
        EXPECT_NEAR(k, c.c, 1e-12) << c.x1;
    }
    // Small whole numbers are solved exactly.
    double a = 0.0;
    double b = 0.0;
    double k = 0.0;
    ASSERT_EQ(CErrorMapColumnFlexXY::CramerCoefficients(-1, 6, 2, 3, 5, 36, a, b, k), 1);
    EXPECT_EQ(a, 2.0);
    EXPECT_EQ(b, -3.0);
    EXPECT_EQ(k, 1.0);
}

// Each case fails with its own message and asks nothing.
TEST(ColumnFlexXY, FailuresGiveTheirMessageWithoutAQuestion) {
    ExpectFailuresWithoutQuestion<ColumnXY>({
        {"X1 with a point more than X",
         [](ColumnXY& c) { c.x1 = AxisWithRun(AxisSpec{AOM_X}, Positions(0.0, 100.0, 11), NoErrors); },
         kDifferent + "X-Axis (defl 1) "},
        {"X1 longer and Y2 shorter than their primaries",
         [](ColumnXY& c) {
             c.x1 = AxisWithRun(AxisSpec{AOM_X}, Positions(0.0, 100.0, 11), NoErrors);
             c.y2 = AxisWithRun(AxisSpec{AOM_Y}, Positions(0.0, 100.0, 9), NoErrors);
         },
         kDifferent + "X-Axis (defl 1) Y-Axis (defl 2) "},
        {"X1 and Z with four points",
         [](ColumnXY& c) {
             c.x1 = AxisWithRun(AxisSpec{AOM_X}, Positions(0.0, 100.0, 4), NoErrors);
             c.z = AxisWithRun(AxisSpec{AOM_Z}, Positions(0.0, 100.0, 4), NoErrors);
         },
         std::string(CErrorMap::kInsufficientMessage) + "\n\t-> X-Axis (defl 1) Z-Axis "},
        {"roll on X1 while X has none",
         [](ColumnXY& c) {
             // X's roll is switched off while X1 is measured with roll, giving the
             // unsupported-deflection failure; Y2 yaw repeats the same failure for Y below.
             SetUsage(c.x, 0, {DT_ROLL}, 0);
             c.x1 = MeasuredAxis(AOM_X);
         },
         "There is measured deflection data present without supporting primary data!"},
        {"yaw on Y2 while Y has none",
         [](ColumnXY& c) {
             SetUsage(c.y, 0, {DT_YAW}, 0);
             c.y2 = MeasuredAxis(AOM_Y);
         },
         "There is measured deflection data present without supporting primary data!"},
        {"used runs of X1 of different lengths",
         [](ColumnXY& c) {
             // Run 1 holds eleven points against run 0's ten, so X1's runs differ, and the message
             // names the X axis.
             c.x1 = MeasuredAxis(AOM_X);
             AddRun(c.x1, 1, Positions(0.0, 100.0, 11));
         },
         "The error map could not be calculated because the number\nof measurements of out-run and in-run "
         "for "
         "the X-axis differ."},
        // Run 0 counts as long as X's, but the run X1 averages holds a point more.
        {"averaged X1 longer than X",
         [](ColumnXY& c) {
             c.x1 = MeasuredAxis(AOM_X);
             AddRun(c.x1, 1, Positions(0.0, 100.0, 11));
             // Every type of run 0 is switched off, so only the eleven-point run 1 is averaged.
             SetUsage(c.x1, 0, {0, 1, 2, 3, 4, 5}, 0);
         },
         kDifferent + "X-Axis (defl 1) "},
        {"five points on Y",
         [](ColumnXY& c) { c.y = AxisWithRun(AxisSpec{AOM_Y}, Positions(0.0, 100.0, 5), NoErrors); },
         "The error map could not be calculated because the Y-axis\ncontains an insufficient amount of "
         "data.\n(At least 5 steps per axis required)"},
    });
}

// For the X lines at 200, 0 and 400, the parabola through g at those points is evaluated at the
// starts 250, 50 and 450. The primary then holds g(50), and each extra line holds its value less
// g(50). When no parabola can be fitted, each line keeps its measured slope, again as a difference
// for the extra lines: 1e-6, 1e-6 and 3e-6 give 0, 1e-6 and 2e-6.
TEST(ColumnFlexXY, EachErrorIsFittedByAParabolaAcrossTheLinesAtTheirPositions) {
    // The linear error of a line whose points lie at p across the axis is g(p) times the own
    // coordinate, g quadratic; the start positions put the lines `shift` beyond their points.
    auto g = [](double p) { return 1e-6 + 1e-9 * p + 1e-12 * p * p; };
    struct Case {
        const char* what;
        enAxisOfMeasurement aom;
        double across[3]; // first extra line, primary, second extra line
        double factor[3];
        double shift;
        double expected[3]; // the primary's slope, the extra lines' differences from it
    } cases[] = {
        {"X lines",
         AOM_X,
         {200, 0, 400},
         {g(200), g(0), g(400)},
         50.0,
         {g(250) - g(50), g(50), g(450) - g(50)}},
        {"Y lines",
         AOM_Y,
         {-300, 100, 600},
         {g(-300), g(100), g(600)},
         50.0,
         {g(-250) - g(150), g(150), g(650) - g(150)}},
        // Three lines at one position determine no parabola: the measurement stays.
        {"X lines at one position", AOM_X, {0, 0, 0}, {2e-6, 1e-6, 3e-6}, 0.0, {1e-6, 1e-6, 2e-6}},
        // Two lines at one position that is no whole number (as an unmeasured line copied from its
        // primary is) determine no parabola either, whatever rounding does.
        {"X lines, two at 253.2", AOM_X, {253.2, 253.2, 109.6}, {1e-6, 1e-6, 3e-6}, 0.0, {0.0, 1e-6, 2e-6}},
        {"Y lines, two at 253.2",
         AOM_Y,
         {253.2, 109.6, 253.2},
         {1e-6, 3e-6, 1e-6},
         0.0,
         {-2e-6, 3e-6, -2e-6}},
    };
    for (const Case& c : cases) {
        ColumnXY column;
        const bool alongX = c.aom == AOM_X;
        CAxisData* lines[3] = {alongX ? &column.x1 : &column.y1, alongX ? &column.x : &column.y,
                               alongX ? &column.x2 : &column.y2};
        const enAxis slots[3] = {alongX ? AXIS_X1 : AXIS_Y1, alongX ? AXIS_X : AXIS_Y,
                                 alongX ? AXIS_X2 : AXIS_Y2};
        for (int l = 0; l < 3; ++l) {
            const double p = c.across[l];
            const double factor = c.factor[l];
            *lines[l] = MeasuredAxis(c.aom, [&](CStepData& step, double own) {
                // The nominal position places the line at p on the across coordinate and at its
                // own value along the axis.
                step.SetNominal(alongX ? own : p, alongX ? p : own, 0.0);
                step.SetData(DT_LINEAR, factor * own, 1);
            });
            const double start = p + c.shift;
            // Every data type of the line starts `shift` beyond its points across the axis.
            SetStarts(*lines[l], alongX ? CCmmPos(0, start, 0) : CCmmPos(start, 0, 0));
        }
        ASSERT_EQ(column.Compute(), 1) << c.what;
        for (int l = 0; l < 3; ++l) {
            ExpectBlock(
                column.map, slots[l], DT_LINEAR, [&](int i) { return c.expected[l] * At(i); }, -1, 1e-15);
        }
    }
}

// The slope removed depends on the stop offset: 1.98e-3 / 1000 = 1.98e-6 when the run is extended
// to y = 1000, and 1.71e-3 / 900 = 1.9e-6 when the run ends at 900.
TEST(ColumnFlexXY, StraightnessSlopesThroughTheOriginReachTheFirstExtendedPoint) {
    // Y horizontal straightness 1e-6 y + 1e-9 y^2 on 0 ... 900. Extended by one point to y = 1000
    // (1.98e-3) it loses the slope up to there; a run that reaches the end of travel (stop offset
    // 0) loses the slope up to its last point (1.71e-3 at 900).
    struct Case {
        uint32_t stopOffset;
        double slope;
    } cases[] = {{100, 1.98e-6}, {0, 1.9e-6}};
    for (const Case& c : cases) {
        ColumnXY column;
        AxisSpec spec{AOM_Y};
        spec.stopOffset = c.stopOffset;
        column.y = AxisWithRun(spec, Positions(0.0, 100.0, 10), [](CStepData& step, double y) {
            step.SetData(DT_HOR_STRAIGHTNESS, 1e-6 * y + 1e-9 * y * y, 1);
        });
        ASSERT_EQ(column.Compute(), 1) << c.stopOffset;
        ExpectBlock(
            column.map, AXIS_Y, DT_HOR_STRAIGHTNESS,
            [&](int i) {
                const double y = 100.0 * std::min(i, 9);
                return 1e-6 * y + 1e-9 * y * y - c.slope * y;
            },
            10);
        // Y1 and Y2 are copies of Y, so their differences stay zero.
        EXPECT_TRUE(AllZero(column.map, AXIS_Y1));
        EXPECT_TRUE(AllZero(column.map, AXIS_Y2));
    }
}

// Only Y1 uses the straightness roll method, with a zero arm, so exactly one question is asked and
// the message keeps kZeroYArm for both answers. After Yes, Y1's roll becomes zero, and Y1's block
// is stored as its difference from Y's 1e-9 y, which is -1e-9 y.
TEST(ColumnFlexXY, AZeroRollArmOfAYLineAsksWhetherToGoOnWithoutItsRoll) {
    for (int answer : {fw::IDYES, fw::IDNO}) {
        PromptScope scope;
        scope.prompt.QueueAnswer(answer);
        ColumnXY column;
        auto roll = [](CStepData& step, double y) { step.SetData(DT_ROLL, 1e-9 * y, 1); };
        column.y = MeasuredAxis(AOM_Y, roll);
        column.y1 = MeasuredAxis(AOM_Y, roll);
        column.y1.SetRollMethod(RM_FROM_STRAIGHTNESS); // roll and vertical line both at x = 0
        std::string message;
        const int result = column.Compute(message);
        ASSERT_EQ(scope.prompt.Calls().size(), 1u);
        EXPECT_EQ(scope.prompt.Calls()[0].text, kZeroYArm + kQuestion);
        EXPECT_EQ(scope.prompt.Calls()[0].style, unsigned(fw::MB_YESNO | fw::MB_ICONEXCLAMATION));
        EXPECT_EQ(message, kZeroYArm);
        if (answer == fw::IDYES) {
            ASSERT_EQ(result, 1);
            ExpectBlock(column.map, AXIS_Y, DT_ROLL, [](int i) { return 1e-9 * At(i); });
            ExpectBlock(column.map, AXIS_Y1, DT_ROLL, [](int i) { return -1e-9 * At(i); });
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(column.map.IsCalculated(), 0);
        }
    }
}

// The offset averages the across coordinate of the starts over the types run 0 uses: y for an X
// line, x for a Y line. The X case uses types 0 and 1 at 100 and 300, so the offset is 200. The Y
// case averages 10 to 110, giving 60. A Z line, or a line with no used type, gives 0.
TEST(ColumnFlexXY, DeflectionOffsetIsTheMeanStartAcrossTheLineOfTheTypesRunZeroUses) {
    struct Case {
        const char* what;
        enAxisOfMeasurement aom;
        std::vector<int> unused;
        double expected;
    } cases[] = {
        {"X line: mean y of linear and horizontal straightness", AOM_X, {2, 3, 4, 5}, 200.0},
        {"Y line: mean x of all six", AOM_Y, {}, (10.0 + 30.0 + 50.0 + 70.0 + 90.0 + 110.0) / 6.0},
        {"Z line counts nothing", AOM_Z, {}, 0.0},
        {"no type used", AOM_X, {0, 1, 2, 3, 4, 5}, 0.0},
    };
    for (const Case& c : cases) {
        CAxisData line = MeasuredAxis(c.aom);
        for (int k = 0; k < kNoOfDataTypes; ++k) {
            // Only types 0 and 1 get a nonzero y start; for Y lines the x start grows by 20 per
            // type.
            const double across = k == 0 ? 100.0 : k == 1 ? 300.0 : 0.0;
            line.SetStartPos(k, c.aom == AOM_X ? CCmmPos(5, across, 7) : CCmmPos(10.0 + 20.0 * k, 3, 7));
        }
        for (int k : c.unused) {
            line.SetUsageInEM(0, k, 0);
        }
        EXPECT_NEAR(CErrorMapColumnFlexXY::GetDeflectionOffset(line), c.expected, 1e-12) << c.what;
    }
}

// A line lacking a type takes that type's data from the primary and keeps its own data for the
// other types. The check covers both run directions and all ten steps.
TEST(ColumnFlexXY, ALineIsCompletedFromItsPrimary) {
    CAxisData primary = MeasuredAxis(AOM_X, [](CStepData& step, double x) {
        step.SetData(DT_YAW, 4e-6, 1);
        step.SetData(DT_LINEAR, 1e-5 * x, 1);
    });
    std::string message;

    // A line without yaw takes the primary's yaw and keeps its own linear errors.
    CAxisData line =
        MeasuredAxis(AOM_X, [](CStepData& step, double x) { step.SetData(DT_LINEAR, 2e-5 * x, 1); });
    SetUsage(line, 0, {DT_YAW}, 0);
    EXPECT_EQ(CErrorMapColumnFlexXY::HasData(line, DT_YAW), 0);
    EXPECT_EQ(CErrorMapColumnFlexXY::ValidateErrorMap(line, primary, message), 1);
    EXPECT_EQ(CErrorMapColumnFlexXY::HasData(line, DT_YAW), 1);
    for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
        ASSERT_EQ(line.GetCount(0, dir), 10);
        for (int i = 0; i < 10; ++i) {
            const CStepData step = line.GetAt(0, line.FindIndex(0, i, dir), dir);
            EXPECT_EQ(step.GetData(DT_YAW), 4e-6) << i;
            EXPECT_EQ(step.GetData(DT_LINEAR), 2e-5 * (100.0 * i)) << i;
        }
    }

    // A line never measured becomes the primary, and uses every complete type of its run 0.
    SetUsage(primary, 0, {DT_YAW}, 0);
    CAxisData empty;
    EXPECT_EQ(CErrorMapColumnFlexXY::ValidateErrorMap(empty, primary, message), 1);
    EXPECT_EQ(empty.GetAOM(), AOM_X);
    ASSERT_EQ(empty.GetCount(0, RUN_OUTWARD), 10);
    EXPECT_EQ(empty.GetTail(0, RUN_OUTWARD), primary.GetTail(0, RUN_OUTWARD));
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        EXPECT_EQ(CErrorMapColumnFlexXY::HasData(empty, static_cast<enDataType>(k)), 1) << k;
    }
    // A completion that succeeds writes no message.
    EXPECT_EQ(message, "");
}
