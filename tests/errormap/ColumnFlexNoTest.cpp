/*
 * Tests CErrorMapColumnFlexNo through the XYZMap fixture. Each test starts from a Column whose X,
 * Y and Z axes hold all-zero records, then changes runs, usage flags, roll methods, start
 * positions, fixture skew or squareness, or optical offsets before calling Compute. It checks the
 * returned flag, the message, the machine type and single blocks of the map through ExpectBlock.
 * Where a failure lets the operator go on, a PromptScope holds the scripted prompt; its queued
 * answers decide whether Compute continues, and its recorded calls show which questions were asked
 * and in what order.
 */
#include "errormap/ErrorMapColumnFlexNo.h"
#include "framework/core/MessageBoxStyle.h"
#include "tests/errormap/ErrorMapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace errormap_test;

namespace {

// Heads every question that follows a failed origin offset; the tests append a question to it.
const std::string kInvalidStep = "The error map could not be calculated because\nthe step data is invalid.";
// Reported when the runs of the X axis hold different numbers of points, either alone or followed
// by kQuestion.
const std::string kDifferX = "The error map could not be calculated because the number\nof measurements of "
                             "out-run and in-run for the X-axis differ.";

// The rigid column with three measured axes; tests change the records before computing.
using Column = XYZMap<CErrorMapColumnFlexNo>;

// Collects the prompt texts in the order they were asked, and checks that each call was a Yes/No
// box with an exclamation icon; a failing check prints that call's text.
std::vector<std::string> PromptTexts(const fw::ScriptedPrompt& prompt) {
    std::vector<std::string> texts;
    for (const auto& call : prompt.Calls()) {
        EXPECT_EQ(call.style, unsigned(fw::MB_YESNO | fw::MB_ICONEXCLAMATION)) << call.text;
        texts.push_back(call.text);
    }
    return texts;
}

} // namespace

// Before Compute the machine type is 0; a successful Compute sets it to 144, with 20 linear
// increments, and leaves every checked slot at its expected size and filled with zeros.
TEST(ColumnFlexNo, AllZeroAxesGiveAnAllZeroMapOfType144) {
    PromptScope scope;
    Column column;
    EXPECT_EQ(column.map.GetMachineType(), 0);
    ASSERT_EQ(column.Compute(), 1);
    CErrorMap& map = column.map;
    EXPECT_EQ(map.GetMachineType(), 144);
    EXPECT_EQ(map.GetNoOfIncrementsLinear(), 20);
    EXPECT_EQ(map.IsCalculated(), 1);
    const size_t sizes[CErrorMap::kNoOfSlots] = {120, 120, 120, 0, 100, 0, 0, 0, 0};
    // Four slots hold data (three of 120 values and one of 100); every other slot is empty.
    ExpectZeroArrays(map, sizes);
    // The D blocks of a column: no roll, but yaw.
    std::vector<double> block;
    EXPECT_EQ(map.GetErrorMap(AXIS_D, DT_ROLL, block), 0);
    EXPECT_EQ(map.GetErrorMap(AXIS_D, DT_YAW, block), 1);
    // A computation that succeeds asks nothing.
    EXPECT_TRUE(scope.prompt.Calls().empty());
}

// X linear error is 0.001 at x = 800 and 0.003 at x = 900, and zero elsewhere. Indices 0 to 9 hold
// the measured points. Index 10 continues the last interval's rise of 0.002 to reach 0.005, and
// the expectation keeps 0.005 for every later index.
TEST(ColumnFlexNo, RunsAreExtendedAlongTheirLastMeasuredInterval) {
    Column column;
    column.x = MeasuredAxis(AOM_X, [](CStepData& step, double x) {
        step.SetData(DT_LINEAR, x == 800.0 ? 0.001 : x == 900.0 ? 0.003 : 0.0, 1);
    });
    ASSERT_EQ(column.Compute(), 1);
    ExpectBlock(column.map, AXIS_X, DT_LINEAR, [](int i) {
        return i < 8 ? 0.0 : i == 8 ? 0.001 : i == 9 ? 0.003 : 0.005;
    });
}

// Four points on X and Z list both axes after the shared insufficient message. Five points on Y
// give a message of their own. An empty Z slot gives the incomplete message. None of these asks a
// question.
TEST(ColumnFlexNo, FailuresThatEndTheComputationWithoutAQuestion) {
    ExpectFailuresWithoutQuestion<Column>({
        {"four points on X and Z",
         [](Column& c) {
             c.x = AxisWithRun(AxisSpec{AOM_X}, Positions(0.0, 100.0, 4), NoErrors);
             c.z = AxisWithRun(AxisSpec{AOM_Z}, Positions(0.0, 100.0, 4), NoErrors);
         },
         std::string(CErrorMap::kInsufficientMessage) + "\n\t-> X-Axis Z-Axis "},
        {"five points on Y",
         [](Column& c) { c.y = AxisWithRun(AxisSpec{AOM_Y}, Positions(0.0, 100.0, 5), NoErrors); },
         "The error map could not be calculated because the Y-axis\ncontains an insufficient amount of "
         "data.\n(At least 5 steps per axis required)"},
        {"empty Z slot", [](Column& c) { c.z = CAxisData(); }, CErrorMap::kIncompleteMessage},
    });
}

// Each pass queues a single answer. Yes must produce a computed map, and No must produce result 0
// with an uncalculated map.
TEST(ColumnFlexNo, AfterAFailedAveragingTheOperatorMayGoOnWithTheMeanOfTheSummedRuns) {
    // Runs 0 and 1 are summed; run 2 has a point more and stops the averaging.
    for (int answer : {fw::IDYES, fw::IDNO}) {
        PromptScope scope;
        scope.prompt.QueueAnswer(answer);
        Column column;
        // Run 0 reads 1e-5 per mm and run 1 reads 3e-5 per mm, so their mean is 2e-5 per mm.
        column.x =
            MeasuredAxis(AOM_X, [](CStepData& step, double x) { step.SetData(DT_LINEAR, 1e-5 * x, 1); });
        AddRun(column.x, 1, Positions(0.0, 100.0, 10),
               [](CStepData& step, double x) { step.SetData(DT_LINEAR, 3e-5 * x, 1); });
        AddRun(column.x, 2, Positions(0.0, 100.0, 11));
        std::string message;
        const int result = column.Compute(message);
        // Both answers see exactly one question: the X-differ text with kQuestion appended.
        EXPECT_EQ(PromptTexts(scope.prompt), std::vector<std::string>{kDifferX + kQuestion});
        if (answer == fw::IDYES) {
            ASSERT_EQ(result, 1);
            EXPECT_EQ(column.map.IsCalculated(), 1);
            ExpectBlock(column.map, AXIS_X, DT_LINEAR, [](int i) { return 2e-5 * At(i); });
        } else {
            EXPECT_EQ(result, 0);
            // After No, the message holds the failure alone, without the question.
            EXPECT_EQ(message, kDifferX);
            EXPECT_EQ(column.map.IsCalculated(), 0);
        }
    }
}

TEST(ColumnFlexNo, GoingOnAfterATypeWithoutRunsAveragesTheTypesAfterIt) {
    // Roll was never measured, and run 0 plans four steps, so it cannot stand in with zeros: the
    // averaging reports the missing roll, and after Yes pitch and yaw still hold their means.
    PromptScope scope;
    scope.prompt.QueueAnswer(fw::IDYES);
    Column column;
    column.x = MeasuredAxis(AOM_X, [](CStepData& step, double x) {
        step.SetData(DT_LINEAR, 1e-5 * x, 1);
        step.SetData(DT_ROLL, 5e-6, 1);
        step.SetData(DT_PITCH, 2e-9 * x, 1);
        step.SetData(DT_YAW, 3e-9 * x, 1);
    });
    // Roll is switched off for run 0, so it has no run to average.
    column.x.SetUsageInEM(0, DT_ROLL, 0);
    // Run 0 plans four steps while it holds ten.
    column.x.SetRequiredSteps(0, 4);
    std::string message;
    ASSERT_EQ(column.Compute(message), 1);
    // The missing roll is reported with the incomplete message plus the question; that is the only
    // prompt.
    EXPECT_EQ(PromptTexts(scope.prompt),
              std::vector<std::string>{std::string(CErrorMap::kIncompleteMessage) + kQuestion});
    ExpectBlock(column.map, AXIS_X, DT_LINEAR, [](int i) { return 1e-5 * At(i); });
    ExpectBlock(column.map, AXIS_X, DT_ROLL, [](int) { return 0.0; });
    ExpectBlock(column.map, AXIS_X, DT_PITCH, [](int i) { return 2e-9 * At(i); });
    ExpectBlock(column.map, AXIS_X, DT_YAW, [](int i) { return 3e-9 * At(i); });
}

// Setting an axis to AOM_NONE spoils its origin offset. Y then leads to four questions, X to three
// and Z to two; the first one or two questions carry a RemOff label. Each pass runs twice: once
// with every question answered Yes, and once with the first question answered No.
TEST(ColumnFlexNo, EveryFailedOriginOffsetAsksWithItsOwnQuestion) {
    // Steps of no axis cannot be zeroed at the origin.
    struct Case {
        const char* what;
        std::function<void(Column&)> spoil;
        std::vector<std::string> questions;
    } cases[] = {
        {"Y",
         [](Column& c) { c.y.SetAOM(AOM_NONE); },
         {"\nRemOff(y) Would you like to continue anyway?", "\nRemOff(y2) Would you like to continue anyway?",
          kQuestion, kQuestion}},
        {"X",
         [](Column& c) { c.x.SetAOM(AOM_NONE); },
         {"\nRemOff(x) Would you like to continue anyway?", kQuestion, kQuestion}},
        {"Z", [](Column& c) { c.z.SetAOM(AOM_NONE); }, {kQuestion, kQuestion}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (const std::string& question : c.questions) {
            // Each expected prompt is kInvalidStep followed by its own question.
            texts.push_back(kInvalidStep + question);
        }
        {
            PromptScope scope; // every question answered Yes
            Column column;
            c.spoil(column);
            std::string message;
            ASSERT_EQ(column.Compute(message), 1) << c.what;
            EXPECT_EQ(message, kInvalidStep) << c.what; // the last failure stays in the message
            EXPECT_EQ(PromptTexts(scope.prompt), texts) << c.what;
            EXPECT_EQ(column.map.IsCalculated(), 1) << c.what;
        }
        {
            PromptScope scope;
            // The first No stops the computation, so exactly one prompt is recorded (checked
            // below).
            scope.prompt.QueueAnswer(fw::IDNO);
            Column column;
            c.spoil(column);
            std::string message;
            EXPECT_EQ(column.Compute(message), 0) << c.what;
            EXPECT_EQ(message, kInvalidStep) << c.what;
            EXPECT_EQ(PromptTexts(scope.prompt), std::vector<std::string>{texts[0]}) << c.what;
            EXPECT_EQ(column.map.IsCalculated(), 0) << c.what;
        }
    }
}

// Traced arms: X with its roll line at y = 50 against its vertical line gives (1e-9 - 3e-7) / 50
// per mm. With both lines at the same y, the roll is zero. For Z, a roll line at y = 0 against a
// horizontal line at y = 40 gives -2.5e-11 z^2.
TEST(ColumnFlexNo, RollOfXAndZFromASecondStraightnessLine) {
    // X measured: roll reading 1e-9 x, vertical straightness 3e-7 x. Z measured: roll reading
    // 1e-9 z^2, horizontal straightness 0.
    struct Case {
        const char* what;
        enAxis axis;
        enRollMethod method;
        CCmmPos rollLine;
        std::function<double(int)> roll;
    } cases[] = {
        {"X direct roll", AXIS_X, RM_DIRECT, CCmmPos(0, 50, 0), [](int i) { return 1e-9 * At(i); }},
        {"X roll and vertical line at the same y", AXIS_X, RM_FROM_STRAIGHTNESS, CCmmPos(0, 0, 50),
         [](int) { return 0.0; }},
        {"X arm of 50 across Y", AXIS_X, RM_FROM_STRAIGHTNESS, CCmmPos(0, 50, 0),
         [](int i) { return (1e-9 - 3e-7) / 50.0 * At(i); }},
        {"Z roll and horizontal line at the same y", AXIS_Z, RM_FROM_STRAIGHTNESS, CCmmPos(0, 40, 0),
         [](int) { return 0.0; }},
        // -2.5e-11 z^2 over the measured points, extended to -2.45e-5 at z = 1000, less the slope
        // between the first and the last point.
        {"Z arm of 40 across Y", AXIS_Z, RM_FROM_STRAIGHTNESS, CCmmPos(0, 0, 0),
         [](int i) {
             const double z = At(i);
             // At z = 1000 the extended value is -2.45e-5, and the removed slope adds 2.45e-8 *
             // 1000 = 2.45e-5 back, so every extended index is zero.
             return i < 10 ? -2.5e-11 * z * z + 2.45e-8 * z : 0.0;
         }},
    };
    for (const Case& c : cases) {
        PromptScope scope;
        Column column;
        column.x = MeasuredAxis(AOM_X, [](CStepData& step, double x) {
            step.SetData(DT_ROLL, 1e-9 * x, 1);
            step.SetData(DT_VER_STRAIGHTNESS, 3e-7 * x, 1);
        });
        column.z =
            MeasuredAxis(AOM_Z, [](CStepData& step, double z) { step.SetData(DT_ROLL, 1e-9 * z * z, 1); });
        // The roll method and roll line go only to the axis under test; X and Z are both measured
        // in every case.
        CAxisData& axis = c.axis == AXIS_X ? column.x : column.z;
        axis.SetRollMethod(c.method);
        axis.SetStartPos(DT_ROLL, c.rollLine);
        // Z's horizontal line always lies at y = 40, so the Z case with its roll line at y = 40
        // has a zero arm.
        column.z.SetStartPos(DT_HOR_STRAIGHTNESS, CCmmPos(0, 40, 0));
        ASSERT_EQ(column.Compute(), 1) << c.what;
        // The tolerance of 1e-15 is needed because the rolls are tiny and derived values.
        ExpectBlock(column.map, c.axis, DT_ROLL, c.roll, -1, 1e-15);
        // None of these cases asks a question, not even the zero-arm ones.
        EXPECT_TRUE(scope.prompt.Calls().empty()) << c.what;
    }
}

// The Y run is measured forward from 0 and backward from 900. Both directions cover the same
// positions and must give the same roll.
TEST(ColumnFlexNo, RollOfYFromASecondStraightnessLineHasNoEndToEndSlope) {
    for (double increment : {100.0, -100.0}) {
        Column column;
        const double first = increment > 0 ? 0.0 : 900.0;
        column.y = AxisWithRun(AxisSpec{AOM_Y, increment}, Positions(first, increment, 10),
                               [](CStepData& step, double y) {
                                   step.SetData(DT_VER_STRAIGHTNESS, 1e-6 * y, 1);
                                   step.SetData(DT_ROLL, 1e-9 * y * y, 1);
                               });
        column.y.SetRollMethod(RM_FROM_STRAIGHTNESS);
        column.y.SetStartPos(DT_ROLL, CCmmPos(100, 0, 0));
        ASSERT_EQ(column.Compute(), 1);
        // (1e-6 y - 1e-9 y^2) / 100 less its chord between y = 0 and y = 900.
        ExpectBlock(
            column.map, AXIS_Y, DT_ROLL,
            [&](int i) {
                const double y = first + increment * i;
                // The traced value is 1e-8 y - 1e-11 y^2, which is 9e-7 at y = 900, a chord slope
                // of 1e-9. Removing that slope leaves -1e-11 y^2 + 9e-9 y. Only the ten measured
                // indices are checked.
                return -1e-11 * y * (y - 900.0);
            },
            10, 1e-15);
    }
}

// The Y roll line and vertical line share x = 0, so the arm is zero and Compute asks once whether
// to go on. Yes leaves the Y roll at zero. No fails with the same message.
TEST(ColumnFlexNo, AZeroYRollArmAsksWhetherToGoOnWithoutYRoll) {
    for (int answer : {fw::IDYES, fw::IDNO}) {
        PromptScope scope;
        scope.prompt.QueueAnswer(answer);
        Column column;
        column.y = MeasuredAxis(AOM_Y, [](CStepData& step, double y) { step.SetData(DT_ROLL, 1e-9 * y, 1); });
        column.y.SetRollMethod(RM_FROM_STRAIGHTNESS); // roll and vertical line both at x = 0
        std::string message;
        const int result = column.Compute(message);
        EXPECT_EQ(PromptTexts(scope.prompt), std::vector<std::string>{kZeroYArm + kQuestion});
        if (answer == fw::IDYES) {
            ASSERT_EQ(result, 1);
            EXPECT_EQ(message, kZeroYArm); // the last failure stays in the message
            ExpectBlock(column.map, AXIS_Y, DT_ROLL, [](int) { return 0.0; });
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(message, kZeroYArm);
            EXPECT_EQ(column.map.IsCalculated(), 0);
        }
    }
}

// Both cases apply skews of 1000, 2000 and 3000. X and Y rolls are expected at -1e-6 and -2e-6 per
// mm for either Z roll method, while the Z skew enters with the opposite sign.
TEST(ColumnFlexNo, FixtureSkewLeavesTheRollsAndAZRollFromStraightnessItsSlope) {
    struct Case {
        enRollMethod zMethod;
        double zRollPerMm;
    } cases[] = {
        {RM_DIRECT, 2e-8 + 3e-6},     // the Z skew enters against the X and Y skews
        {RM_FROM_STRAIGHTNESS, 3e-6}, // a straight Z roll loses all of its slope
    };
    for (const Case& c : cases) {
        Column column;
        column.fixture.SetSkew(1000.0, 2000.0, 3000.0);
        // With roll method 1 the reading is turned into a roll by the arm of 50 across Y.
        column.z = MeasuredAxis(AOM_Z, [](CStepData& step, double z) { step.SetData(DT_ROLL, 2e-8 * z, 1); });
        column.z.SetRollMethod(c.zMethod);
        // The Z horizontal straightness line at y = 50 supplies the arm used by the straightness
        // roll method.
        column.z.SetStartPos(DT_HOR_STRAIGHTNESS, CCmmPos(0, 50, 0));
        ASSERT_EQ(column.Compute(), 1);
        ExpectBlock(column.map, AXIS_X, DT_ROLL, [](int i) { return -1e-6 * At(i); });
        ExpectBlock(column.map, AXIS_Y, DT_ROLL, [](int i) { return -2e-6 * At(i); });
        ExpectBlock(
            column.map, AXIS_Z, DT_ROLL, [&](int i) { return c.zRollPerMm * At(i); }, -1, 1e-15);
    }
}

// Runs Y both forward and backward. Straight readings (Y and X vertical, Z horizontal) end with no
// slope at all. Squareness 0.5, 1.0 and 0.25 then reappear as slopes of 0.5e-6, 1e-6 and 0.25e-6
// per mm on X horizontal, Z vertical and Z horizontal.
TEST(ColumnFlexNo, StraightnessesLoseTheirEndPointSlopesAndTheSecondaryOnesKeepTheSquareness) {
    // Y horizontal straightness 1e-6 y + 1e-9 y^2, 1.71e-3 at y = 900: its chord rises by 1.9e-6.
    for (double increment : {100.0, -100.0}) {
        Column column;
        const double first = increment > 0 ? 0.0 : 900.0;
        column.y = AxisWithRun(AxisSpec{AOM_Y, increment}, Positions(first, increment, 10),
                               [](CStepData& step, double y) {
                                   step.SetData(DT_HOR_STRAIGHTNESS, 1e-6 * y + 1e-9 * y * y, 1);
                                   step.SetData(DT_VER_STRAIGHTNESS, 3e-6 * y, 1);
                               });
        column.x = MeasuredAxis(
            AOM_X, [](CStepData& step, double x) { step.SetData(DT_VER_STRAIGHTNESS, 2e-6 * x, 1); });
        column.z = MeasuredAxis(
            AOM_Z, [](CStepData& step, double z) { step.SetData(DT_HOR_STRAIGHTNESS, 5e-6 * z, 1); });
        column.fixture.SetSquare(0.5, 1.0, 0.25);
        ASSERT_EQ(column.Compute(), 1) << increment;
        ExpectBlock(
            column.map, AXIS_Y, DT_HOR_STRAIGHTNESS,
            [&](int i) {
                const double y = first + increment * i;
                return 1e-6 * y + 1e-9 * y * y - 1.9e-6 * y;
            },
            10);
        ExpectBlock(column.map, AXIS_Y, DT_VER_STRAIGHTNESS, [](int) { return 0.0; });
        ExpectBlock(column.map, AXIS_X, DT_VER_STRAIGHTNESS, [](int) { return 0.0; });
        ExpectBlock(column.map, AXIS_X, DT_HOR_STRAIGHTNESS, [](int i) { return 0.5e-6 * At(i); });
        ExpectBlock(column.map, AXIS_Z, DT_VER_STRAIGHTNESS, [](int i) { return 1e-6 * At(i); });
        ExpectBlock(column.map, AXIS_Z, DT_HOR_STRAIGHTNESS, [](int i) { return 0.25e-6 * At(i); });
    }
}

// Each linear slope is a rotation times an arm. In this setup the arm is the sum of the start
// position's coordinate and the offset set for that axis.
TEST(ColumnFlexNo, OpticalOffsetsAndStartPositionsEnterTheTranslations) {
    Column column;
    column.x = MeasuredAxis(AOM_X, [](CStepData& step, double x) {
        step.SetData(DT_PITCH, 1e-8 * x, 1);
        step.SetData(DT_YAW, 2e-8 * x, 1);
    });
    column.x.SetStartPos(DT_LINEAR, CCmmPos(0, 5, 10));
    // For X, pitch uses an arm of 60 (start z 10 plus offset 50) and yaw an arm of 20 (start y 5
    // plus offset 15). The result is 1e-8 * 60 - 2e-8 * 20 per mm.
    column.SetOffset(0, 0, 1, 15.0);
    column.SetOffset(0, 0, 2, 50.0);
    column.y = MeasuredAxis(AOM_Y, [](CStepData& step, double y) { step.SetData(DT_YAW, 2e-8 * y, 1); });
    column.SetOffset(0, 1, 0, 30.0);
    column.z = MeasuredAxis(AOM_Z, [](CStepData& step, double z) {
        step.SetData(DT_PITCH, 1e-8 * z, 1);
        step.SetData(DT_ROLL, 1e-11 * z * z, 1);
    });
    // An offset of 20 for Z gives the pitch arm (1e-8 * 20) and scales the Z roll into horizontal
    // straightness.
    column.SetOffset(0, 2, 1, 20.0);
    column.SetOffset(1, 2, 1, 20.0);
    ASSERT_EQ(column.Compute(), 1);
    ExpectBlock(column.map, AXIS_X, DT_LINEAR, [](int i) { return (1e-8 * 60.0 - 2e-8 * 20.0) * At(i); });
    ExpectBlock(column.map, AXIS_Y, DT_LINEAR, [](int i) { return 2e-8 * 30.0 * At(i); });
    ExpectBlock(column.map, AXIS_Z, DT_LINEAR, [](int i) { return 1e-8 * 20.0 * At(i); });
    // 20 times the Z roll, less its chord between the measured end points.
    ExpectBlock(
        column.map, AXIS_Z, DT_HOR_STRAIGHTNESS,
        [](int i) {
            const double z = At(i);
            // 20 * 1e-11 z^2 is 1.62e-4 at z = 900, a chord slope of 1.8e-7 that is removed over
            // the ten measured points.
            return 2e-10 * z * z - 1.8e-7 * z;
        },
        10);
}
