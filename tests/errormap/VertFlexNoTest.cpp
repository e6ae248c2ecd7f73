/*
 * Tests CErrorMapVertFlexNo, which turns the measured runs of three rigid axes into error map
 * blocks, through the XYZMap fixture. Each test edits the X, Y and Z records or the fixture's
 * offsets, skew and squareness, computes, and compares a block with values worked out from the
 * measured formulas. The cases cover averaging and extension of runs, smoothing, zeroing at the
 * origin, roll from a second straightness line, rotations of carrying axes, misalignment handed
 * between axes, and the failure messages. The last test checks that both rotary table models
 * refuse to compute and repeat their notice on each read.
 */
#include "errormap/ErrorMapVertFlexNo.h"
#include "errormap/ErrorMapVertFlexNoTable.h"
#include "errormap/ErrorMapVertFlexYTable.h"
#include "framework/core/MessageBoxStyle.h"
#include "tests/errormap/ErrorMapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace errormap_test;

namespace {

// The rigid bridge with three measured axes; tests change the records before computing.
using Bridge = XYZMap<CErrorMapVertFlexNo>;

// Sets the three smoothing weight factors of one error kind on an axis.
void SetWeights(CAxisData& axis, int type, double w0, double w1, double w2) {
    axis.SetSMWeightFactor(type, 0, w0);
    axis.SetSMWeightFactor(type, 1, w1);
    axis.SetSMWeightFactor(type, 2, w2);
}

} // namespace

TEST(VertFlexNo, AllZeroAxesGiveAnAllZeroMapOfTwentyPoints) {
    PromptScope scope;
    Bridge bridge;
    ASSERT_EQ(bridge.Compute(), 1);
    CErrorMap& map = bridge.map;
    EXPECT_EQ(map.GetMachineType(), 129);
    EXPECT_EQ(map.GetNoOfIncrementsLinear(), 20); // ten points and one to the end, raised to 20
    EXPECT_EQ(map.IsCalculated(), 1);
    EXPECT_EQ(map.GetSerialNo(), "SN1");
    // Only slots 0, 1, 2 and 4 hold values here, all of them zero.
    const size_t sizes[CErrorMap::kNoOfSlots] = {120, 120, 120, 0, 100, 0, 0, 0, 0};
    ExpectZeroArrays(map, sizes);
    std::vector<double> block;
    // The AXIS_D block has a roll entry but no yaw entry.
    EXPECT_EQ(map.GetErrorMap(AXIS_D, DT_ROLL, block), 1);
    EXPECT_EQ(map.GetErrorMap(AXIS_D, DT_YAW, block), 0);
    // A successful compute shows no message.
    EXPECT_TRUE(scope.prompt.Calls().empty());
}

TEST(VertFlexNo, SmoothingWeightsOfTheAxisShapeItsBlocks) {
    Bridge bridge;
    AxisSpec spec;
    spec.stopOffset = 0; // the eleven points reach the end of travel
    // One 0.006 spike at point 3 of the linear error; with weights of 1.0 it is spread over points
    // 1 to 5, and points 6 onward stay zero.
    const double linear[11] = {0, 0, 0, 0.006, 0, 0, 0, 0, 0, 0, 0};
    bridge.x = AxisWithRun(spec, Positions(0.0, 100.0, 11), [&](CStepData& step, double x) {
        step.SetData(DT_LINEAR, linear[int(x / 100)], 1);
    });
    SetWeights(bridge.x, DT_LINEAR, 1.0, 1.0, 1.0);
    ASSERT_EQ(bridge.Compute(), 1);
    const double expected[11] = {0, 0.0015, 0.0012, 0.0012, 0.0012, 0.0012, 0, 0, 0, 0, 0};
    ExpectBlock(bridge.map, AXIS_X, DT_LINEAR, [&](int i) { return i < 11 ? expected[i] : 0.0; });
    // The count stays 20 although the eleven points already reach the end of travel.
    EXPECT_EQ(bridge.map.GetNoOfIncrementsLinear(), 20);
}

TEST(VertFlexNo, ErrorsAreZeroAtTheMachineOrigin) {
    Bridge bridge;
    // The Z run starts at 100, so the constant 0.002 only shows as an offset; the map keeps 1e-5
    // per mm, which is zero at z = 0.
    bridge.z = AxisWithRun(AxisSpec{AOM_Z}, Positions(100.0, 100.0, 10),
                           [](CStepData& step, double z) { step.SetData(DT_LINEAR, 0.002 + 1e-5 * z, 1); });
    ASSERT_EQ(bridge.Compute(), 1);
    ExpectBlock(bridge.map, AXIS_Z, DT_LINEAR, [](int i) { return 1e-5 * At(i, 100.0); });
}

TEST(VertFlexNo, UsedRunsAreAveraged) {
    Bridge bridge;
    bridge.x = MeasuredAxis(AOM_X, [](CStepData& step, double x) { step.SetData(DT_LINEAR, 1e-5 * x, 1); });
    // Run 1 has three times the slope of run 0, so their mean gives 2e-5 per mm.
    AddRun(bridge.x, 1, Positions(0.0, 100.0, 10),
           [](CStepData& step, double x) { step.SetData(DT_LINEAR, 3e-5 * x, 1); });
    ASSERT_EQ(bridge.Compute(), 1);
    ExpectBlock(bridge.map, AXIS_X, DT_LINEAR, [](int i) { return 2e-5 * At(i); });
}

TEST(VertFlexNo, TheAveragedRunDecidesThePointCountWhenRunZeroIsNotUsed) {
    Bridge bridge;
    AxisSpec spec;
    bridge.x = MakeAxis(spec);
    // Run 0 has eight points but is marked unused for every kind, so the ten points of run 1 set
    // both count and values.
    AddRun(bridge.x, 0, Positions(0.0, 100.0, 8));
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        bridge.x.SetUsageInEM(0, k, 0);
    }
    AddRun(bridge.x, 1, Positions(0.0, 100.0, 10),
           [](CStepData& step, double x) { step.SetData(DT_LINEAR, 1e-5 * x, 1); });
    ASSERT_EQ(bridge.Compute(), 1);
    ExpectBlock(bridge.map, AXIS_X, DT_LINEAR, [](int i) { return 1e-5 * At(i); });
}

TEST(VertFlexNo, FailuresGiveTheirMessageAndLeaveTheMapNotCalculated) {
    const std::string shortZ =
        "The error map could not be calculated because the Z-axis\ncontains an insufficient "
        "amount of data.\n(At least 5 steps per axis required)";
    const std::string invalid =
        "The error map could not be calculated because\nthe computation gave an invalid "
        "value for the ";
    const std::string tail =
        ".\nPlease check the axis data, the start positions\nand the optical offsets of the "
        "template.";
    struct Case {
        const char* what;
        std::function<void(Bridge&)> change;
        std::string message;
    } cases[] = {
        {"four points on X and Y",
         [](Bridge& b) {
             // Both X and Y have four points; the expected message names only the Y axis.
             b.x = AxisWithRun(AxisSpec{AOM_X}, Positions(0.0, 100.0, 4), NoErrors);
             b.y = AxisWithRun(AxisSpec{AOM_Y}, Positions(0.0, 100.0, 4), NoErrors);
         },
         std::string(CErrorMap::kInsufficientMessage) + "\n\t-> Y-Axis"},
        {"five points on Z",
         [](Bridge& b) { b.z = AxisWithRun(AxisSpec{AOM_Z}, Positions(0.0, 100.0, 5), NoErrors); }, shortZ},
        {"point counts of the used X runs differ",
         [](Bridge& b) { AddRun(b.x, 1, Positions(0.0, 100.0, 11)); },
         "The error map could not be calculated because the number\nof measurements of out-run and in-run "
         "for the "
         "X-axis differ."},
        {"empty Y slot", [](Bridge& b) { b.y = CAxisData(); }, CErrorMap::kIncompleteMessage},
        {"X without an increment",
         [](Bridge& b) {
             // A zero nominal increment counts as incomplete even after SetADS(ADS_POSITIVE).
             b.x.SetNominalIncrement(0.0);
             b.x.SetADS(ADS_POSITIVE);
         },
         CErrorMap::kIncompleteMessage},
        {"run of X too short to count for the map",
         [](Bridge& b) {
             // Run 0 requires only four steps while marked used for every kind, which the map
             // rejects as incomplete.
             b.x.SetRequiredSteps(0, 4);
             for (int k = 0; k < kNoOfDataTypes; ++k) {
                 b.x.SetUsageInEM(0, k, 1);
             }
         },
         CErrorMap::kIncompleteMessage},
        {"a measured value that is not a number",
         [](Bridge& b) {
             b.z = AxisWithRun(AxisSpec{AOM_Z}, Positions(0.0, 100.0, 10), [](CStepData& step, double z) {
                 // A NaN at z = 500 makes the Z computation invalid.
                 step.SetData(DT_LINEAR, z == 500.0 ? std::numeric_limits<double>::quiet_NaN() : 0.0, 1);
             });
         },
         invalid + "Z-axis" + tail},
        {"Y travel ending where its length is zero",
         [](Bridge& b) {
             // With this spec the Y travel ends where its length is zero; the invalid value is
             // reported for the X axis.
             AxisSpec spec{AOM_Y, -100.0, -1000.0, 0.0};
             b.y = AxisWithRun(spec, Positions(0.0, -100.0, 10), NoErrors);
         },
         invalid + "X-axis" + tail},
    };
    // Each case starts from a map that computed, then breaks one record.
    for (const Case& c : cases) {
        PromptScope scope;
        Bridge bridge;
        ASSERT_EQ(bridge.Compute(), 1) << c.what;
        c.change(bridge);
        std::string message;
        // Compute with a message string returns 0 and fills the text without showing a box.
        EXPECT_EQ(bridge.Compute(message), 0) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(bridge.map.IsCalculated(), 0) << c.what;

        // The map stays modified: a read computes again, fails and shows the message.
        std::vector<double> block = {1.0};
        EXPECT_EQ(bridge.map.GetErrorMap(AXIS_X, DT_LINEAR, block), 0) << c.what;
        // The failed read leaves the caller's block untouched.
        EXPECT_EQ(block, std::vector<double>{1.0});
        const auto calls = scope.prompt.Calls();
        // The failed read shows the message exactly once, with a hand icon.
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_EQ(calls[0].text, c.message);
        EXPECT_EQ(calls[0].style & fw::MB_ICONMASK, fw::MB_ICONHAND);
    }
}

TEST(VertFlexNo, RollOfXFromASecondStraightnessLine) {
    // Measured: roll reading 1e-9 x, horizontal straightness 2e-7 x, vertical straightness 3e-7 x.
    struct Case {
        const char* what;
        enRollMethod method;
        CCmmPos rollLine;
        double rollPerMm;
    } cases[] = {
        {"direct roll", RM_DIRECT, CCmmPos(0, 50, 0), 1e-9},
        {"equal arms", RM_FROM_STRAIGHTNESS, CCmmPos(0, 50, 50), 1e-9},
        {"arm across Y: from the vertical straightness", RM_FROM_STRAIGHTNESS, CCmmPos(0, 50, 0),
         (3e-7 - 1e-9) / 50.0},
        {"arm across Z: from the horizontal straightness", RM_FROM_STRAIGHTNESS, CCmmPos(0, 0, 40),
         (1e-9 - 2e-7) / 40.0},
    };
    for (const Case& c : cases) {
        Bridge bridge;
        bridge.x = MeasuredAxis(AOM_X, [](CStepData& step, double x) {
            step.SetData(DT_ROLL, 1e-9 * x, 1);
            step.SetData(DT_HOR_STRAIGHTNESS, 2e-7 * x, 1);
            step.SetData(DT_VER_STRAIGHTNESS, 3e-7 * x, 1);
        });
        // With RM_FROM_STRAIGHTNESS the roll comes from a straightness of X and the roll-line
        // reading over the arm: at (0, 50, 0) it is 3e-7 less 1e-9 over 50, at (0, 0, 40) 1e-9
        // less 2e-7 over 40. Equal arms of 50 give 1e-9, the same as RM_DIRECT.
        bridge.x.SetRollMethod(c.method);
        bridge.x.SetStartPos(DT_ROLL, c.rollLine);
        ASSERT_EQ(bridge.Compute(), 1) << c.what;
        ExpectBlock(bridge.map, AXIS_X, DT_ROLL, [&](int i) { return c.rollPerMm * At(i); });
    }
}

TEST(VertFlexNo, RollOfYFromASecondStraightnessLineHasNoEndToEndSlope) {
    for (double increment : {100.0, -100.0}) {
        Bridge bridge;
        AxisSpec spec{AOM_Y, increment};
        // A falling run starts at 900, so both directions cover y = 0 to 900.
        const double first = increment > 0 ? 0.0 : 900.0;
        bridge.y = AxisWithRun(spec, Positions(first, increment, 10), [](CStepData& step, double y) {
            step.SetData(DT_VER_STRAIGHTNESS, 1e-6 * y, 1);
            step.SetData(DT_ROLL, 1e-9 * y * y, 1); // the second line's straightness
        });
        bridge.y.SetRollMethod(RM_FROM_STRAIGHTNESS);
        bridge.y.SetStartPos(DT_ROLL, CCmmPos(100, 0, 0));
        ASSERT_EQ(bridge.Compute(), 1);
        // (1e-6 y - 1e-9 y^2) / 100 less its chord between y = 0 and y = 900.
        ExpectBlock(
            bridge.map, AXIS_Y, DT_ROLL,
            [&](int i) {
                // The expected roll is zero at y = 0 and y = 900; the chord slope removed is 1e-8
                // - 9e-9 = 1e-9 per mm.
                const double y = first + increment * i;
                return -1e-11 * y * (y - 900.0);
            },
            10);
    }
}

TEST(VertFlexNo, RollOfZFromASecondStraightnessLine) {
    // Z measured: roll reading 5e-7 z, horizontal straightness 2e-7 z, vertical straightness
    // 4e-7 z; the Y roll is 1e-9 y on the ten measured Y points 0 ... 900.
    struct Case {
        const char* what;
        CCmmPos rollLine;
        double horizontalLineY;
        double rollPerMm;
    } cases[] = {
        {"arm across X: from the vertical straightness", CCmmPos(80, 0, 0), 0.0, (4e-7 - 5e-7) / 80.0},
        // The horizontal line at y = 250: the Y roll is 3.1e-7 at the roll line, 2.5e-7 at it.
        {"arm across Y: from the horizontal straightness", CCmmPos(0, 310, 0), 250.0,
         (5e-7 - 2e-7 - 6e-8) / 60.0},
        // A line beyond the Y run reads the roll of its last point.
        {"arm beyond the Y run", CCmmPos(0, 5000, 0), 0.0, (5e-7 - 2e-7 - 9e-7) / 5000.0},
    };
    for (const Case& c : cases) {
        Bridge bridge;
        // The Y roll 1e-9 y gives the roll difference between the two line positions; a line at y
        // = 5000 takes it from y = 900, giving 9e-7.
        bridge.y = MeasuredAxis(AOM_Y, [](CStepData& step, double y) { step.SetData(DT_ROLL, 1e-9 * y, 1); });
        bridge.z = MeasuredAxis(AOM_Z, [](CStepData& step, double z) {
            step.SetData(DT_ROLL, 5e-7 * z, 1);
            step.SetData(DT_HOR_STRAIGHTNESS, 2e-7 * z, 1);
            step.SetData(DT_VER_STRAIGHTNESS, 4e-7 * z, 1);
        });
        bridge.z.SetRollMethod(RM_FROM_STRAIGHTNESS);
        // On Y the arm runs from the horizontal line to the roll line, 310 - 250 = 60, and the Y
        // roll difference there, 6e-8, is subtracted before dividing.
        bridge.z.SetStartPos(DT_ROLL, c.rollLine);
        bridge.z.SetStartPos(DT_HOR_STRAIGHTNESS, CCmmPos(0, c.horizontalLineY, 0));
        ASSERT_EQ(bridge.Compute(), 1) << c.what;
        ExpectBlock(bridge.map, AXIS_Z, DT_ROLL, [&](int i) { return c.rollPerMm * At(i); });
    }
}

TEST(VertFlexNo, YawOfYAtTheXLineTiltsTheXHorizontalStraightness) {
    // Y yaw 1e-9 y; the Y run is extended by one point to y = 1000 (rising) or y = -100 (falling).
    struct Case {
        double increment;
        double lineY;
        double yaw;
    } cases[] = {
        {100.0, 450.0, 4.5e-7},  {100.0, 2500.0, 1e-6},   {100.0, -300.0, 0.0},
        {-100.0, 450.0, 4.5e-7}, {-100.0, -700.0, -1e-7}, {-100.0, 1500.0, 9e-7},
    };
    for (const Case& c : cases) {
        Bridge bridge;
        AxisSpec spec{AOM_Y, c.increment};
        bridge.y = AxisWithRun(spec, Positions(c.increment > 0 ? 0.0 : 900.0, c.increment, 10),
                               [](CStepData& step, double y) { step.SetData(DT_YAW, 1e-9 * y, 1); });
        // The line's y is read on the extended Y run and held at its ends: rising, 2500 reads y =
        // 1000 and -300 reads y = 0; falling, -700 reads y = -100 and 1500 reads y = 900.
        bridge.x.SetStartPos(DT_HOR_STRAIGHTNESS, CCmmPos(0, c.lineY, 0));
        ASSERT_EQ(bridge.Compute(), 1);
        // The X horizontal straightness gets the negated yaw found there as its slope.
        ExpectBlock(bridge.map, AXIS_X, DT_HOR_STRAIGHTNESS, [&](int i) { return -c.yaw * At(i); });
    }
}

TEST(VertFlexNo, OpticalOffsetsAndStartPositionsEnterTheTranslations) {
    Bridge bridge;
    bridge.x = MeasuredAxis(AOM_X, [](CStepData& step, double x) { step.SetData(DT_PITCH, 1e-8 * x, 1); });
    bridge.x.SetStartPos(DT_LINEAR, CCmmPos(0, 0, 10));
    // X pitch times the arm 50 + 10 enters X linear, the z of the X start position adding to the
    // offset.
    bridge.SetOffset(0, 0, 2, 50.0);
    bridge.y = MeasuredAxis(AOM_Y, [](CStepData& step, double y) { step.SetData(DT_YAW, 2e-8 * y, 1); });
    bridge.y.SetStartPos(DT_LINEAR, CCmmPos(20, 0, 0));
    // Y yaw times 30 + 20 enters Y linear.
    bridge.SetOffset(0, 1, 0, 30.0);
    bridge.z = MeasuredAxis(AOM_Z, [](CStepData& step, double z) { step.SetData(DT_ROLL, 1e-8 * z, 1); });
    // Z roll times 20 enters the Z horizontal straightness.
    bridge.SetOffset(1, 2, 1, 20.0);
    ASSERT_EQ(bridge.Compute(), 1);
    ExpectBlock(bridge.map, AXIS_X, DT_LINEAR, [](int i) { return 1e-8 * (50.0 + 10.0) * At(i); });
    ExpectBlock(bridge.map, AXIS_Y, DT_LINEAR, [](int i) { return 2e-8 * (30.0 + 20.0) * At(i); });
    ExpectBlock(bridge.map, AXIS_Z, DT_HOR_STRAIGHTNESS, [](int i) { return 1e-8 * 20.0 * At(i); });
}

TEST(VertFlexNo, RotationsOfTheCarryingAxesAtTheZLinesTiltTheZStraightnesses) {
    // Both Z lines at x = 300, y = 400: Y pitch 2e-6, Y roll 3e-9 y, X roll 1e-6 and X pitch 5e-9 x.
    Bridge bridge;
    bridge.y = MeasuredAxis(AOM_Y, [](CStepData& step, double y) {
        step.SetData(DT_PITCH, 2e-6, 1);
        step.SetData(DT_ROLL, 3e-9 * y, 1);
    });
    bridge.x = MeasuredAxis(AOM_X, [](CStepData& step, double x) {
        step.SetData(DT_ROLL, 1e-6, 1);
        step.SetData(DT_PITCH, 5e-9 * x, 1);
    });
    bridge.z.SetStartPos(DT_HOR_STRAIGHTNESS, CCmmPos(300, 400, 0));
    bridge.z.SetStartPos(DT_VER_STRAIGHTNESS, CCmmPos(300, 400, 0));
    // The X vertical line at y = 500 is tilted by the Y roll there; the misalignment hands that
    // slope on to the Z horizontal straightness.
    bridge.x.SetStartPos(DT_VER_STRAIGHTNESS, CCmmPos(0, 500, 0));
    ASSERT_EQ(bridge.Compute(), 1);
    // Z vertical straightness rises by the X roll 1e-6 plus the Y pitch 2e-6 per mm.
    ExpectBlock(bridge.map, AXIS_Z, DT_VER_STRAIGHTNESS, [](int i) { return (1e-6 + 2e-6) * At(i); });
    // Z horizontal: minus the X pitch at x = 300 (1.5e-6), minus the Y roll at y = 400 (1.2e-6),
    // plus the Y roll at y = 500 (1.5e-6) handed on from the X vertical line.
    ExpectBlock(bridge.map, AXIS_Z, DT_HOR_STRAIGHTNESS,
                [](int i) { return (-1.5e-6 - 1.2e-6 + 1.5e-6) * At(i); });
    // The X vertical straightness itself is left with no slope.
    ExpectBlock(bridge.map, AXIS_X, DT_VER_STRAIGHTNESS, [](int) { return 0.0; });
}

TEST(VertFlexNo, FixtureSkewLeavesTheRolls) {
    Bridge bridge;
    bridge.fixture.SetSkew(1000.0, 2000.0, 3000.0);
    ASSERT_EQ(bridge.Compute(), 1);
    // A skew of 1000 shows as a roll of -1e-6 per mm, 2000 as -2e-6, 3000 as -3e-6.
    ExpectBlock(bridge.map, AXIS_X, DT_ROLL, [](int i) { return -1e-6 * At(i); });
    ExpectBlock(bridge.map, AXIS_Y, DT_ROLL, [](int i) { return -2e-6 * At(i); });
    ExpectBlock(bridge.map, AXIS_Z, DT_ROLL, [](int i) { return -3e-6 * At(i); });
}

TEST(VertFlexNo, MisalignmentOfThePrimaryStraightnessesMovesToTheOtherAxesLessTheSquareness) {
    // Y horizontal straightness 1e-6 y + 1e-9 y^2, extended by one point past either end; its slope
    // runs from the origin to the end of travel (y = 1000), the vertical ones are straight lines.
    struct Case {
        double increment;
        double slope;
    } cases[] = {
        {100.0, 1.94e-6},  // 1.71e-3 at 900 and a last-five-intervals slope of 2.3e-6 to 1000
        {-100.0, 1.98e-6}, // extrapolated to 1000 from 800 and 900
    };
    for (const Case& c : cases) {
        Bridge bridge;
        AxisSpec spec{AOM_Y, c.increment};
        const double first = c.increment > 0 ? 0.0 : 900.0;
        bridge.y = AxisWithRun(spec, Positions(first, c.increment, 10), [](CStepData& step, double y) {
            step.SetData(DT_HOR_STRAIGHTNESS, 1e-6 * y + 1e-9 * y * y, 1);
            step.SetData(DT_VER_STRAIGHTNESS, 3e-6 * y, 1);
        });
        bridge.x = MeasuredAxis(
            AOM_X, [](CStepData& step, double x) { step.SetData(DT_VER_STRAIGHTNESS, 2e-6 * x, 1); });
        // Squareness 0.5, 1.0 and 0.25 are taken off as 0.5e-6, 1e-6 and 0.25e-6 per mm from the
        // slopes handed to X horizontal, Z vertical and Z horizontal.
        bridge.fixture.SetSquare(0.5, 1.0, 0.25);
        ASSERT_EQ(bridge.Compute(), 1) << c.increment;
        ExpectBlock(
            bridge.map, AXIS_Y, DT_HOR_STRAIGHTNESS,
            [&](int i) {
                const double y = first + c.increment * i;
                // For the falling run, 1.44e-3 at 800 and 1.71e-3 at 900 extrapolate to 1.98e-3 at
                // 1000, hence 1.98e-6.
                return 1e-6 * y + 1e-9 * y * y - c.slope * y;
            },
            10);
        // The vertical slopes of Y (3e-6) and X (2e-6) vanish from their own blocks and reappear
        // in the Z straightnesses.
        ExpectBlock(bridge.map, AXIS_Y, DT_VER_STRAIGHTNESS, [](int) { return 0.0; });
        ExpectBlock(bridge.map, AXIS_X, DT_VER_STRAIGHTNESS, [](int) { return 0.0; });
        ExpectBlock(bridge.map, AXIS_X, DT_HOR_STRAIGHTNESS,
                    [&](int i) { return (c.slope - 0.5e-6) * At(i); });
        ExpectBlock(bridge.map, AXIS_Z, DT_VER_STRAIGHTNESS, [](int i) { return (3e-6 - 1e-6) * At(i); });
        ExpectBlock(bridge.map, AXIS_Z, DT_HOR_STRAIGHTNESS, [](int i) { return (2e-6 - 0.25e-6) * At(i); });
    }
}

TEST(VertFlexNo, RunsAreExtendedAlongTheMeanSlopeOfTheirLastFiveIntervals) {
    // 1e-9 x^2: the last five intervals rise by 0.9e-6 ... 1.7e-6 per mm, 1.3e-6 on average.
    Bridge bridge;
    bridge.x =
        MeasuredAxis(AOM_X, [](CStepData& step, double x) { step.SetData(DT_LINEAR, 1e-9 * x * x, 1); });
    ASSERT_EQ(bridge.Compute(), 1);
    // Point 10 lies one increment past x = 900: 8.1e-4 + 1.3e-6 × 100 = 9.4e-4.
    ExpectBlock(bridge.map, AXIS_X, DT_LINEAR,
                [](int i) { return i < 10 ? 1e-9 * At(i) * At(i) : 8.1e-4 + 1.3e-6 * 100.0; });
}

TEST(VertFlexNo, AnUnmeasuredAxisIsCompletedWithZerosAndReportsItsNominalStart) {
    Bridge bridge;
    AxisSpec spec{AOM_Z};
    // Z has no run; its reported start is expected within 1e-4 of 50.1 with a startOffset of 50.
    spec.startOffset = 50;
    bridge.z = MakeAxis(spec);
    // X reports the x of its linear start position as its start.
    bridge.x.SetStartPos(DT_LINEAR, CCmmPos(5, 0, 0));
    ASSERT_EQ(bridge.Compute(), 1);
    EXPECT_NEAR(bridge.map.GetStartPosition(AXIS_Z), 50.1, 1e-4);
    EXPECT_EQ(bridge.map.GetStartPosition(AXIS_X), 5.0);
    // The unmeasured Z is filled with zeros and the increment count is unaffected.
    ExpectBlock(bridge.map, AXIS_Z, DT_LINEAR, [](int) { return 0.0; });
    EXPECT_EQ(bridge.map.GetNoOfIncrementsLinear(), 20);
}

TEST(RotaryTableModels, TellTheOperatorAndFail) {
    struct Case {
        std::unique_ptr<CErrorMap> map;
        std::string text;
    };
    // Both rotary table models get three measured axes and still refuse.
    Case cases[2];
    cases[0] = {
        std::make_unique<CErrorMapVertFlexNoTable>(),
        "Error Map Creation for vertical CMM's with no\nflexibility and rotary table is not implemented."};
    cases[1] = {
        std::make_unique<CErrorMapVertFlexYTable>(),
        "Error Map Creation for vertical CMM's with flexibility\nof the Y-axis and rotary table is not "
        "implemented."};
    for (Case& c : cases) {
        PromptScope scope;
        c.map->SetAxisDataX(MeasuredAxis(AOM_X));
        c.map->SetAxisDataY(MeasuredAxis(AOM_Y));
        c.map->SetAxisDataZ(MeasuredAxis(AOM_Z));
        std::string message = "old";
        // ComputeErrorMap returns 0 and leaves the message empty; the notice appears in a box
        // instead.
        EXPECT_EQ(c.map->ComputeErrorMap(message), 0);
        EXPECT_EQ(message, "");
        // The map stays at type 0, not calculated, with no increments.
        EXPECT_EQ(c.map->GetMachineType(), 0);
        EXPECT_EQ(c.map->IsCalculated(), 0);
        EXPECT_EQ(c.map->GetNoOfIncrementsLinear(), 0);

        // Every read shows the notice again and finds nothing; no second box follows it.
        std::vector<double> block;
        // The read shows the notice a second time and returns 0, making two exclamation boxes in
        // all.
        EXPECT_EQ(c.map->GetErrorMap(AXIS_X, DT_LINEAR, block), 0);
        const auto calls = scope.prompt.Calls();
        ASSERT_EQ(calls.size(), 2u);
        for (const auto& call : calls) {
            EXPECT_EQ(call.text, c.text);
            EXPECT_EQ(call.style & fw::MB_ICONMASK, fw::MB_ICONEXCLAMATION);
        }
    }
}
