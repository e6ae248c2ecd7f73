#include "errormap/ErrorMapVertFlexY.h"
#include "tests/errormap/ErrorMapFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace errormap_test;

namespace {

// The bridge with a flexing Y beam; polynomial mode and an empty D slot unless a test measures D.
struct FlexBridge : XYZMap<CErrorMapVertFlexY> {
    // D line handed to the map; left empty, which polynomial mode accepts, while measured mode
    // refuses an empty record or a line that is not along Y with as many steps as Y.
    CAxisData d;
    // Mode flag: false asks the map for the standard deflection polynomials, true for the measured
    // D line.
    bool measured = false;
    // Polynomial coefficients, set by data type and power with SetParameter; each case of the
    // first test sets a single term.
    CStdDeflection deflection;

    using XYZMap::Compute;
    // Copies the fields into the map before each computation, so changes made between two Compute
    // calls, as the failure cases make, reach the second one. The using declaration keeps the
    // base's other Compute overloads visible beside this override.
    int Compute(std::string& message) override {
        map.SetAxisDataD(d);
        map.SetStdDeflection(deflection);
        // UseStdDeflections takes the inverse of measured: 1 for the polynomials, 0 for the
        // measured line.
        map.UseStdDeflections(measured ? 0 : 1);
        return XYZMap::Compute(message);
    }
    // Measured mode with every Y line at x = 20 and every D line 100 mm beside it.
    void MeasureBeside(const ErrorFunction& yErrors, const ErrorFunction& dErrors) {
        measured = true;
        y = MeasuredAxis(AOM_Y, yErrors);
        SetStarts(y, CCmmPos(20, 0, 0));
        d = DeflectionLine(AOM_Y, dErrors);
        // x = 120 puts D 100 mm from the Y line at x = 20; every D value in the measured tests is
        // divided by this spacing, and a zero spacing is refused (see the line-moving failure
        // cases).
        SetStarts(d, CCmmPos(120, 0, 0));
    }
};

} // namespace

// Each case sets one power term of one standard deflection and expects it alone in the D slot.
// Element k of D lies in block k / 20 at point k % 20. For DT_LINEAR, power 2, 1e-9, point i of
// block 1 must equal 1e-9 * At(i)^2, while every element of X, Y, Z and the other D blocks must be
// exactly 0.0.
TEST(VertFlexY, PolynomialsOfTheStandardDeflectionsFillTheirDBlocksAlone) {
    struct Case {
        int type;
        int power;
        double coefficient;
        int block; // the bridge's D layout
    } cases[] = {
        {DT_HOR_STRAIGHTNESS, 1, 1e-6, 0},
        {DT_LINEAR, 1, 1e-6, 1},
        {DT_VER_STRAIGHTNESS, 1, 1e-6, 2},
        {DT_PITCH, 1, 1e-6, 3},
        {DT_ROLL, 1, 1e-6, 4},
        {DT_LINEAR, 2, 1e-9, 1},
        {DT_VER_STRAIGHTNESS, 5, 1e-18, 2},
    };
    for (const Case& c : cases) {
        FlexBridge bridge;
        bridge.deflection.SetParameter(c.type, c.power, c.coefficient);
        ASSERT_EQ(bridge.Compute(), 1) << c.type;
        CErrorMap& map = bridge.map;
        EXPECT_EQ(map.GetMachineType(), 129);
        // The indexing below divides by 20, so the test stops here if the point count differs.
        ASSERT_EQ(map.GetNoOfIncrementsLinear(), 20);
        EXPECT_EQ(map.IsCalculated(), 1);
        for (int slot = 0; slot < CErrorMap::kNoOfSlots; ++slot) {
            std::vector<double> values;
            ASSERT_EQ(map.GetErrorMap(static_cast<enAxis>(slot), values), 1);
            for (size_t k = 0; k < values.size(); ++k) {
                const int i = static_cast<int>(k % 20);
                const bool inBlock = slot == AXIS_D && static_cast<int>(k / 20) == c.block;
                const double expected = inBlock ? c.coefficient * std::pow(At(i), c.power) : 0.0;
                if (inBlock) {
                    EXPECT_NEAR(values[k], expected, kTol) << c.type << " point " << i;
                } else {
                    EXPECT_EQ(values[k], 0.0) << c.type << " slot " << slot << " element " << k;
                }
            }
        }
    }
}

// Trace of the offset: 1e-9 y^2 is 2.5e-6 at y = 50 and 2.25e-5 at y = 150, a slope of 2e-7 per
// mm, so the line extrapolates to 2.5e-6 - 50 * 2e-7 = -7.5e-6 at y = 0; removing it adds 7.5e-6
// to every expected point.
TEST(VertFlexY, PolynomialLineHasNoPointsThatBracketTheOriginFalsely) {
    // Y measured from 50 to 950: the offset at the origin is extrapolated from y = 50 and 150,
    // 1e-9 y^2 giving -7.5e-6 there, which every point of the line loses.
    FlexBridge bridge;
    // A single run whose first point is 50, so the origin lies outside the measured range and must
    // be extrapolated.
    bridge.y = MakeAxis(AxisSpec{AOM_Y});
    AddRun(bridge.y, 0, Positions(50.0, 100.0, 10));
    bridge.deflection.SetParameter(DT_HOR_STRAIGHTNESS, 2, 1e-9);
    ASSERT_EQ(bridge.Compute(), 1);
    ExpectBlock(bridge.map, AXIS_D, DT_HOR_STRAIGHTNESS, [](int i) {
        const double y = At(i, 50.0);
        return 1e-9 * y * y + 7.5e-6;
    });
}

TEST(VertFlexY, MeasuredLinesHundredMillimetresApartGiveTheBeamsChangeAcrossX) {
    // The Y line at x = 20 pitches by 1e-8 y; 100 mm beside it the D line reads the pitch 3e-8 y,
    // the straightnesses 5e-6 y (horizontal) and 2e-6 y (vertical) and the linear error 4e-6 y.
    FlexBridge bridge;
    bridge.MeasureBeside([](CStepData& step, double y) { step.SetData(DT_PITCH, 1e-8 * y, 1); },
                         [](CStepData& step, double y) {
                             step.SetData(DT_PITCH, 3e-8 * y, 1);
                             step.SetData(DT_HOR_STRAIGHTNESS, 5e-6 * y, 1);
                             step.SetData(DT_VER_STRAIGHTNESS, 2e-6 * y, 1);
                             step.SetData(DT_LINEAR, 4e-6 * y, 1);
                         });
    ASSERT_EQ(bridge.Compute(), 1);
    CErrorMap& map = bridge.map;
    // By hand: D pitch (3e-8 - 1e-8) / 100 = 2e-10; D roll 2e-6 / 100^2 = 2e-10; D horizontal
    // 5e-6 / 100; D linear 4e-6 / 100; D vertical 2e-6 / 100 + 20 * D roll.
    ExpectBlock(map, AXIS_D, DT_PITCH, [](int i) { return 2e-10 * At(i); });
    ExpectBlock(map, AXIS_D, DT_ROLL, [](int i) { return 2e-10 * At(i); });
    ExpectBlock(map, AXIS_D, DT_HOR_STRAIGHTNESS, [](int i) { return 5e-8 * At(i); });
    ExpectBlock(map, AXIS_D, DT_LINEAR, [](int i) { return 4e-8 * At(i); });
    // 2e-6 / 100 = 2e-8, plus 20 * 2e-10 = 4e-9, gives 2.4e-8.
    ExpectBlock(map, AXIS_D, DT_VER_STRAIGHTNESS, [](int i) { return 2.4e-8 * At(i); });
    // The Y line keeps what the beam does not put on it at x = 20: pitch 1e-8 - 20 * 2e-10, roll
    // -20 * 2e-10; its horizontal straightness -20 * 5e-8 y and its vertical one
    // -20 * 2.4e-8 y + 20 * (roll + 20 * D roll) = -4.8e-7 y lose their slopes to X and Z.
    ExpectBlock(map, AXIS_Y, DT_PITCH, [](int i) { return 6e-9 * At(i); });
    ExpectBlock(map, AXIS_Y, DT_ROLL, [](int i) { return -4e-9 * At(i); });
    // Both Y straightnesses are linear in y, so all of them moves out: X horizontal straightness
    // gets -20 * 5e-8 = -1e-6 per mm, and Z vertical straightness gets -4.8e-7, where the roll
    // -4e-9 and 20 * D roll = 4e-9 cancel.
    ExpectBlock(map, AXIS_Y, DT_HOR_STRAIGHTNESS, [](int) { return 0.0; });
    ExpectBlock(map, AXIS_Y, DT_VER_STRAIGHTNESS, [](int) { return 0.0; });
    ExpectBlock(map, AXIS_X, DT_HOR_STRAIGHTNESS, [](int i) { return -1e-6 * At(i); });
    ExpectBlock(map, AXIS_Z, DT_VER_STRAIGHTNESS, [](int i) { return -4.8e-7 * At(i); });
}

// The planned D line is copied and completed with ValidateErrorMap only to learn its nominal Y
// positions. Y is then rebuilt on exactly those positions so both lines share their steps, and the
// bridge receives the uncompleted copy.
TEST(VertFlexY, AnUnmeasuredDeflectionLineIsCompletedWithZeros) {
    // The planned D line becomes zeros at its nominal positions, where Y is measured too; the
    // completed line starts at its first nominal point, x = 0, 20 mm from the Y line.
    CAxisData planned = MakeAxis(AxisSpec{AOM_Y});
    planned.SetAxisType(AT_DEFLECTION_LINE);
    SetStarts(planned, CCmmPos(120, 0, 0));
    CAxisData completed = planned;
    std::string message;
    ASSERT_EQ(CErrorMap::ValidateErrorMap(completed, message), 1);
    std::vector<double> positions;
    // Walks run 0 outward from its head and collects the nominal Y of each step.
    for (CAxisData::Position pos = completed.GetHeadPosition(0, RUN_OUTWARD); !pos.IsNull();) {
        positions.push_back(completed.GetNext(0, pos, RUN_OUTWARD).GetNominalY());
    }
    // The failure cases refuse a D line of five points, so at least six are required here.
    ASSERT_GE(positions.size(), 6u);

    FlexBridge bridge;
    // Only switches to measured mode and sets the starts; y and d are replaced right after.
    bridge.MeasureBeside(NoErrors, NoErrors);
    bridge.y = MakeAxis(AxisSpec{AOM_Y});
    AddRun(bridge.y, 0, positions, [](CStepData& step, double y) { step.SetData(DT_PITCH, 1e-8 * y, 1); });
    SetStarts(bridge.y, CCmmPos(20, 0, 0));
    bridge.d = planned;
    ASSERT_EQ(bridge.Compute(), 1);
    const int n = static_cast<int>(positions.size());
    // With the D line all zeros, D pitch is (0 - 1e-8) / 100 = -1e-10 per mm, and Y keeps 1e-8 -
    // 20 * (-1e-10) = 1.2e-8; both are checked at the n collected positions.
    ExpectBlock(
        bridge.map, AXIS_D, DT_PITCH, [&](int i) { return -1e-10 * positions[i]; }, n);
    ExpectBlock(
        bridge.map, AXIS_Y, DT_PITCH, [&](int i) { return 1.2e-8 * positions[i]; }, n);
    // Y carries no linear error and the completed line reads zero, so D linear stays zero.
    ExpectBlock(bridge.map, AXIS_D, DT_LINEAR, [](int) { return 0.0; });
}

// Each case measures the same X line and varies how roll is taken, where the roll and pitch lines
// lie and which beam rotation is 1e-8 y. The beam's rotation at a line's y is taken off: in the
// first case the beam pitch at y = 500 is 5e-6, so X roll is 1e-9 - 5e-6 per mm; in the last, the
// beam roll at y = 300 gives X pitch -3e-6 per mm.
TEST(VertFlexY, RollAndPitchOfXLoseTheBeamsRotationAtTheirLines) {
    // X measured: roll reading 1e-9 x, horizontal straightness 2e-7 x, vertical 3e-7 x; the beam
    // pitches and rolls by the polynomials' 1e-8 y.
    struct Case {
        const char* what;
        enRollMethod method;
        CCmmPos rollLine;
        double pitchLineY;
        int beamType;
        double rollPerMm;
        double pitchPerMm;
    } cases[] = {
        {"direct roll less the beam's pitch at y = 500", RM_DIRECT, CCmmPos(0, 500, 0), 0.0, DT_PITCH,
         1e-9 - 5e-6, 0.0},
        {"equal arms: from the horizontal straightness", RM_FROM_STRAIGHTNESS, CCmmPos(0, 50, 50), 0.0,
         DT_ROLL, (1e-9 - 2e-7) / 50.0, 0.0},
        {"arm across Y less the beam's pitch at y = 50", RM_FROM_STRAIGHTNESS, CCmmPos(0, 50, 0), 0.0,
         DT_PITCH, (3e-7 - 1e-9) / 50.0 - 5e-7, 0.0},
        {"pitch less the beam's roll at y = 300", RM_DIRECT, CCmmPos(0, 0, 0), 300.0, DT_ROLL, 1e-9, -3e-6},
    };
    for (const Case& c : cases) {
        FlexBridge bridge;
        bridge.x = MeasuredAxis(AOM_X, [](CStepData& step, double x) {
            step.SetData(DT_ROLL, 1e-9 * x, 1);
            step.SetData(DT_HOR_STRAIGHTNESS, 2e-7 * x, 1);
            step.SetData(DT_VER_STRAIGHTNESS, 3e-7 * x, 1);
        });
        // With RM_FROM_STRAIGHTNESS, the roll line's offset picks the straightness: (0, 50, 50)
        // pairs the roll reading with horizontal straightness, and (0, 50, 0) pairs it with
        // vertical straightness, each over a 50 mm arm.
        bridge.x.SetRollMethod(c.method);
        bridge.x.SetStartPos(DT_ROLL, c.rollLine);
        // Only the Y coordinate of the pitch line varies; it sets where the beam roll is sampled.
        bridge.x.SetStartPos(DT_PITCH, CCmmPos(0, c.pitchLineY, 0));
        bridge.deflection.SetParameter(c.beamType, 1, 1e-8);
        ASSERT_EQ(bridge.Compute(), 1) << c.what;
        ExpectBlock(bridge.map, AXIS_X, DT_ROLL, [&](int i) { return c.rollPerMm * At(i); });
        ExpectBlock(bridge.map, AXIS_X, DT_PITCH, [&](int i) { return c.pitchPerMm * At(i); });
    }
}

TEST(VertFlexY, RollOfZFromASecondLineCoversTheExtendedPoints) {
    FlexBridge bridge;
    bridge.z = MeasuredAxis(AOM_Z, [](CStepData& step, double z) {
        step.SetData(DT_ROLL, 5e-7 * z, 1);
        step.SetData(DT_VER_STRAIGHTNESS, 4e-7 * z, 1);
    });
    bridge.z.SetRollMethod(RM_FROM_STRAIGHTNESS);
    bridge.z.SetStartPos(DT_ROLL, CCmmPos(80, 0, 0));
    ASSERT_EQ(bridge.Compute(), 1);
    ExpectBlock(bridge.map, AXIS_Z, DT_ROLL, [](int i) { return (4e-7 - 5e-7) / 80.0 * At(i); });
}

// Every case starts from a bridge that computes successfully, so a zero result together with
// IsCalculated of 0 shows that a failed Compute resets the calculated state after an earlier
// success.
TEST(VertFlexY, FailuresGiveTheirMessageAndLeaveTheMapNotCalculated) {
    // Shared start of the five messages for a D line placed onto the Y line.
    const std::string lines = "X distance between the D-axis and Y-axis ";
    // Moves the D line of one data type to x = 20, onto the Y line, so their X distance becomes
    // zero.
    auto moveLine = [](int type) {
        return [type](FlexBridge& b) { b.d.SetStartPos(type, CCmmPos(20, 0, 0)); };
    };
    struct Case {
        const char* what;
        std::function<void(FlexBridge&)> change;
        std::string message;
    } cases[] = {
        {"Y roll from a second line with a zero roll bar",
         [](FlexBridge& b) {
             // Polynomial mode with Y roll taken from straightness; the expected message reports a
             // zero Y roll bar length in the template.
             b.measured = false;
             b.y.SetRollMethod(RM_FROM_STRAIGHTNESS);
         },
         "The error map could not be calculated because the template\ncontains a zero value for the Y roll "
         "bar "
         "length\n"},
        {"pitch lines together", moveLine(DT_PITCH), ZeroValue("axis data", lines + "pitch lines")},
        {"roll lines together", moveLine(DT_ROLL), ZeroValue("axis data", lines + "roll lines")},
        {"horizontal lines together", moveLine(DT_HOR_STRAIGHTNESS),
         ZeroValue("axis data", lines + "horizontal straightness lines")},
        {"linear lines together", moveLine(DT_LINEAR), ZeroValue("axis data", lines + "linear lines")},
        {"vertical lines together", moveLine(DT_VER_STRAIGHTNESS),
         ZeroValue("axis data", lines + "vertical straightness lines")},
        {"X roll from a second line with no arm",
         [](FlexBridge& b) { b.x.SetRollMethod(RM_FROM_STRAIGHTNESS); },
         ZeroValue("axis data", "Z distance between the X-axis roll and horizontal straightness lines")},
        {"D of five points",
         [](FlexBridge& b) {
             b.d = MakeAxis(AxisSpec{AOM_Y});
             AddRun(b.d, 0, Positions(0.0, 100.0, 5));
         },
         CErrorMap::kDeflectionLineShortMessage},
        {"D of one point more than Y",
         [](FlexBridge& b) {
             b.d = MakeAxis(AxisSpec{AOM_Y});
             AddRun(b.d, 0, Positions(0.0, 100.0, 11));
         },
         "The error map could not be calculated because the D-axis\nis not measured along the Y-axis with as "
         "many steps as the Y-axis."},
        {"D along X", [](FlexBridge& b) { b.d = DeflectionLine(AOM_X); },
         "The error map could not be calculated because the D-axis\nis not measured along the Y-axis with as "
         "many steps as the Y-axis."},
        {"no D record", [](FlexBridge& b) { b.d = CAxisData(); }, CErrorMap::kIncompleteMessage},
    };
    for (const Case& c : cases) {
        PromptScope scope;
        FlexBridge bridge;
        bridge.MeasureBeside(NoErrors, NoErrors);
        ASSERT_EQ(bridge.Compute(), 1) << c.what;
        c.change(bridge);
        std::string message;
        EXPECT_EQ(bridge.Compute(message), 0) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(bridge.map.IsCalculated(), 0) << c.what;
    }
}

// D takes its start from the y coordinate of Y's linear start, which is 40 from (3, 40, 5). Its
// increment is Y's increment signed by Y's direction sense: 100, -100, or 0 when the sense is
// unset.
TEST(VertFlexY, TheDeflectionLineReportsTheStartAndIncrementOfY) {
    struct Case {
        double increment;
        enAxisDirectionSense sense;
        double expected;
    } cases[] = {{100.0, ADS_POSITIVE, 100.0}, {100.0, ADS_NEGATIVE, -100.0}, {100.0, ADS_UNSET, 0.0}};
    for (const Case& c : cases) {
        CErrorMapVertFlexY map;
        CAxisData y = MakeAxis(AxisSpec{AOM_Y, c.increment});
        y.SetADS(c.sense);
        y.SetStartPos(DT_LINEAR, CCmmPos(3, 40, 5));
        map.SetAxisDataY(y);
        map.SetAxisDataD(DeflectionLine(AOM_Y));
        EXPECT_EQ(map.GetStartPosition(AXIS_D), 40.0);
        EXPECT_EQ(map.GetIncrement(AXIS_D), c.expected);
        // Asked with the Y axis of measurement, D reports kNoPosition, while its plain start is
        // 40.
        EXPECT_EQ(map.GetStartPosition(AXIS_D, AOM_Y), CErrorMap::kNoPosition);
        EXPECT_EQ(map.GetStartPosition(AXIS_Y), 40.0);
    }
}
