#include "errormap/ErrorMapHorFlexZ.h"
#include "tests/errormap/ErrorMapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace errormap_test;

namespace {

// The horizontal arm with a measured D line along Z; the Z roll line lies 50 mm from its vertical
// straightness line in X, which the Z roll needs.
struct Arm : XYZMap<CErrorMapHorFlexZ> {
    Arm() { z.SetStartPos(DT_ROLL, CCmmPos(50, 0, 0)); }

    CAxisData d = DeflectionLine(AOM_Z);
    int useStdDeflections = 0;

    // The Z lines at y = 20 (the roll line 50 mm off in X), the D lines at y = 120. Z reads linear
    // 1e-5 z, pitch 1e-8 z, vertical straightness 1e-6 z; D reads 2e-5 z, 3e-8 z and 3e-6 z.
    void MeasureLinesHundredMillimetresApart() {
        z = MeasuredAxis(AOM_Z, [](CStepData& step, double p) {
            step.SetData(DT_LINEAR, 1e-5 * p, 1);
            step.SetData(DT_PITCH, 1e-8 * p, 1);
            step.SetData(DT_VER_STRAIGHTNESS, 1e-6 * p, 1);
        });
        SetStarts(z, CCmmPos(0, 20, 0));
        z.SetStartPos(DT_ROLL, CCmmPos(50, 20, 0));
        d = DeflectionLine(AOM_Z, [](CStepData& step, double p) {
            step.SetData(DT_LINEAR, 2e-5 * p, 1);
            step.SetData(DT_PITCH, 3e-8 * p, 1);
            step.SetData(DT_VER_STRAIGHTNESS, 3e-6 * p, 1);
        });
        SetStarts(d, CCmmPos(0, 120, 0));
    }

    using XYZMap::Compute;
    int Compute(std::string& message) override {
        map.SetAxisDataD(d);
        map.UseStdDeflections(useStdDeflections);
        return XYZMap::Compute(message);
    }
};

void ExpectAllZero(CErrorMap& map, enAxis axis, int type) {
    std::vector<double> block;
    ASSERT_EQ(map.GetErrorMap(axis, type, block), 1);
    for (size_t i = 0; i < block.size(); ++i) {
        EXPECT_EQ(block[i], 0.0) << "axis " << axis << " type " << type << " point " << i;
    }
}

} // namespace

TEST(HorFlexZ, TheZeroArmGivesAZeroMapOfTypeOneHundredThirty) {
    Arm arm;
    EXPECT_EQ(arm.map.GetMachineType(), 0);
    ASSERT_EQ(arm.Compute(), 1);
    CErrorMap& map = arm.map;
    EXPECT_EQ(map.GetMachineType(), 130);
    EXPECT_EQ(map.GetNoOfIncrementsLinear(), 20);
    EXPECT_EQ(map.IsCalculated(), 1);
    const size_t sizes[CErrorMap::kNoOfSlots] = {120, 120, 120, 0, 100, 0, 0, 0, 0};
    for (int slot = 0; slot < CErrorMap::kNoOfSlots; ++slot) {
        std::vector<double> values;
        ASSERT_EQ(map.GetErrorMap(static_cast<enAxis>(slot), values), 1);
        EXPECT_EQ(values.size(), sizes[slot]) << slot;
    }
    std::vector<double> block;
    EXPECT_EQ(map.GetErrorMap(AXIS_D, DT_YAW, block), 1);
    EXPECT_EQ(map.GetErrorMap(AXIS_D, DT_ROLL, block), 0);
}

TEST(HorFlexZ, AnXAxisWithoutStraightnessDataKeepsZeroStraightness) {
    // X yaw 1e-11 x^2, pitch 1e-11 x^2 and roll 1e-8 x, with offsets and a roll line that would
    // carry them into measured straightnesses; 1e-9 x^2 stands in both straightness readings.
    for (bool straightnessUsed : {false, true}) {
        Arm arm;
        arm.x = MeasuredAxis(AOM_X, [](CStepData& step, double x) {
            step.SetData(DT_YAW, 1e-11 * x * x, 1);
            step.SetData(DT_PITCH, 1e-11 * x * x, 1);
            step.SetData(DT_ROLL, 1e-8 * x, 1);
            step.SetData(DT_HOR_STRAIGHTNESS, 1e-9 * x * x, 1);
            step.SetData(DT_VER_STRAIGHTNESS, 1e-9 * x * x, 1);
        });
        if (!straightnessUsed) {
            arm.x.SetUsageInEM(0, DT_HOR_STRAIGHTNESS, 0);
            arm.x.SetUsageInEM(0, DT_VER_STRAIGHTNESS, 0);
        }
        arm.x.SetStartPos(DT_ROLL, CCmmPos(0, 0, 40));
        arm.SetOffset(1, 0, 0, 10.0);
        arm.SetOffset(2, 0, 0, 10.0);
        ASSERT_EQ(arm.Compute(), 1) << straightnessUsed;
        if (!straightnessUsed) {
            ExpectAllZero(arm.map, AXIS_X, DT_HOR_STRAIGHTNESS);
            ExpectAllZero(arm.map, AXIS_X, DT_VER_STRAIGHTNESS);
            continue;
        }
        // Horizontal: 1e-9 x^2 + 10 * 1e-11 x^2 + 40 * 1e-8 x, vertical 1e-9 x^2 + 10 * 1e-11 x^2;
        // both lose the chord between x = 0 and x = 900.
        ExpectBlock(
            arm.map, AXIS_X, DT_HOR_STRAIGHTNESS, [](int i) { return 1.1e-9 * At(i) * (At(i) - 900.0); }, 10);
        ExpectBlock(
            arm.map, AXIS_X, DT_VER_STRAIGHTNESS, [](int i) { return 1.1e-9 * At(i) * (At(i) - 900.0); }, 10);
    }
}

TEST(HorFlexZ, LinesAtTheSameHeightLeaveTheZErrorsAlone) {
    // Z linear 1e-5 z, the D line 2e-5 z, both at Y = 0: no separation to divide by.
    Arm arm;
    arm.z = MeasuredAxis(AOM_Z, [](CStepData& step, double z) { step.SetData(DT_LINEAR, 1e-5 * z, 1); });
    arm.z.SetStartPos(DT_ROLL, CCmmPos(50, 0, 0));
    arm.d = DeflectionLine(AOM_Z, [](CStepData& step, double z) { step.SetData(DT_LINEAR, 2e-5 * z, 1); });
    ASSERT_EQ(arm.Compute(), 1);
    ExpectBlock(arm.map, AXIS_Z, DT_LINEAR, [](int i) { return 1e-5 * At(i); });
    std::vector<double> values;
    ASSERT_EQ(arm.map.GetErrorMap(AXIS_D, values), 1);
    ASSERT_EQ(values.size(), 100u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_LT(std::fabs(values[2 * 20 + i]), 1e-12) << i;
    }
}

TEST(HorFlexZ, LinesHundredMillimetresApartSeparateTheArmAtYZeroFromItsChangeWithY) {
    Arm arm;
    arm.MeasureLinesHundredMillimetresApart();
    arm.fixture.SetSquare(0.3, 0.1, 0.2);
    ASSERT_EQ(arm.Compute(), 1);
    CErrorMap& map = arm.map;
    // By hand: D pitch g = (3e-8 - 1e-8) / 100 = 2e-10; Z pitch at Y = 0 1e-8 - 20 g = 6e-9;
    // Z roll (0 - 1e-6) / (0 - 50) = 2e-8.
    ExpectBlock(map, AXIS_D, DT_PITCH, [](int i) { return 2e-10 * At(i); });
    ExpectBlock(map, AXIS_Z, DT_PITCH, [](int i) { return 6e-9 * At(i); });
    ExpectBlock(map, AXIS_Z, DT_ROLL, [](int i) { return 2e-8 * At(i); });
    // Linear: D (2e-5 - 1e-5) / 100 + (20 + 100) g; Z 1e-5 * 1.2 - 20 * 2e-5 / 100 + 20 * 6e-9.
    ExpectBlock(map, AXIS_D, DT_LINEAR, [](int i) { return 1.24e-7 * At(i); });
    ExpectBlock(map, AXIS_Z, DT_LINEAR, [](int i) { return 8.12e-6 * At(i); });
    // Vertical: D (3e-6 - 1e-6) / 100; the Z straightnesses (1e-6 * 1.2 - 20 * 3e-6 / 100 and
    // 20 * Z roll) lose their end-point slopes but for the squarenesses.
    ExpectBlock(map, AXIS_D, DT_VER_STRAIGHTNESS, [](int i) { return 2e-8 * At(i); });
    ExpectBlock(map, AXIS_Z, DT_VER_STRAIGHTNESS, [](int i) { return 1e-7 * At(i); });
    ExpectBlock(map, AXIS_Z, DT_HOR_STRAIGHTNESS, [](int i) { return 2e-7 * At(i); });
    ExpectBlock(map, AXIS_Y, DT_HOR_STRAIGHTNESS, [](int i) { return 3e-7 * At(i); });
    ExpectAllZero(map, AXIS_D, DT_HOR_STRAIGHTNESS);
    ExpectAllZero(map, AXIS_D, DT_YAW);
}

TEST(HorFlexZ, SeparationsOfZeroTakeTheDTermsOutWithoutBlowingUpTheMap) {
    // The lines a hundred millimetres apart, with some D lines moved to the height of the Z lines
    // (y = 20). A zero linear separation leaves the D linear rate to the lever of the
    // Z line, 20 g; with the pitch lines at one height too, g itself vanishes.
    struct Case {
        const char* what;
        std::vector<int> atZHeight; // D data types started at y = 20
        bool horizontalUnmeasured;  // S1(D).y = 0
        double dLinearRate;         // D linear per mm of z
    } cases[] = {
        {"linear", {DT_LINEAR}, false, 20 * 2e-10},
        {"linear and pitch", {DT_LINEAR, DT_PITCH}, false, 0.0},
        {"linear, pitch and vertical", {DT_LINEAR, DT_PITCH, DT_VER_STRAIGHTNESS}, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arm arm;
        arm.MeasureLinesHundredMillimetresApart();
        for (int type : c.atZHeight) {
            arm.d.SetStartPos(type, CCmmPos(0, 20, 0));
        }
        if (c.horizontalUnmeasured) {
            arm.d.SetStartPos(DT_HOR_STRAIGHTNESS, CCmmPos(0, 0, 0));
        }
        ASSERT_EQ(arm.Compute(), 1) << c.what;
        ExpectBlock(arm.map, AXIS_D, DT_LINEAR, [&](int i) { return c.dLinearRate * At(i); });
        // Nothing in the map may exceed the largest measured error, 2e-5 * 900 mm.
        for (int slot = 0; slot < CErrorMap::kNoOfSlots; ++slot) {
            std::vector<double> values;
            ASSERT_EQ(arm.map.GetErrorMap(static_cast<enAxis>(slot), values), 1);
            double largest = 0.0;
            for (double v : values) {
                largest = std::max(largest, std::fabs(v));
            }
            EXPECT_LE(largest, 0.018) << "slot " << slot;
        }
    }
}

TEST(HorFlexZ, TheArmsPitchAtTheYLineTiltsTheYPitch) {
    // D 100 mm above Z pitches by 1e-6 z against it: the arm's change 1e-8 z, 5e-6 at z = 500.
    Arm arm;
    arm.d = DeflectionLine(AOM_Z, [](CStepData& step, double z) { step.SetData(DT_PITCH, 1e-6 * z, 1); });
    SetStarts(arm.d, CCmmPos(0, 100, 0));
    arm.y.SetStartPos(DT_PITCH, CCmmPos(0, 0, 500));
    ASSERT_EQ(arm.Compute(), 1);
    ExpectBlock(arm.map, AXIS_Y, DT_PITCH, [](int i) { return -5e-6 * At(i); });
    ExpectBlock(arm.map, AXIS_D, DT_LINEAR, [](int i) { return 1e-6 * At(i); });
}

TEST(HorFlexZ, RollFromASecondStraightnessLine) {
    // X: roll reading 1e-9 x, vertical straightness 3e-7 x, roll bar 40 mm; Y: roll reading
    // 1e-9 y, horizontal straightness 2e-7 y, the roll line 60 mm below the horizontal one.
    Arm arm;
    arm.x = MeasuredAxis(AOM_X, [](CStepData& step, double x) {
        step.SetData(DT_ROLL, 1e-9 * x, 1);
        step.SetData(DT_VER_STRAIGHTNESS, 3e-7 * x, 1);
    });
    arm.x.SetRollMethod(RM_FROM_STRAIGHTNESS);
    arm.SetOffset(3, 0, 2, 40.0);
    arm.y = MeasuredAxis(AOM_Y, [](CStepData& step, double y) {
        step.SetData(DT_ROLL, 1e-9 * y, 1);
        step.SetData(DT_HOR_STRAIGHTNESS, 2e-7 * y, 1);
    });
    arm.y.SetRollMethod(RM_FROM_STRAIGHTNESS);
    arm.y.SetStartPos(DT_HOR_STRAIGHTNESS, CCmmPos(0, 0, 60));
    ASSERT_EQ(arm.Compute(), 1);
    ExpectBlock(arm.map, AXIS_X, DT_ROLL, [](int i) { return (1e-9 - 3e-7) / 40.0 * At(i); });
    ExpectBlock(arm.map, AXIS_Y, DT_ROLL, [](int i) { return (1e-9 - 2e-7) / 60.0 * At(i); });
}

TEST(HorFlexZ, FailuresGiveTheirMessageAndLeaveTheMapNotCalculated) {
    const std::string mismatch = "The error map could not be calculated because the D-axis\nis not measured "
                                 "along the Z-axis with as many steps as the Z-axis.";
    struct Case {
        const char* what;
        std::function<void(Arm&)> change;
        std::string message;
    } cases[] = {
        {"standard deflections instead of the D line", [](Arm& a) { a.useStdDeflections = 1; },
         "The error map could not be calculated because the horizontal arm\nmodel needs the measured D-axis, "
         "but the template uses the\nstandard deflections.\nClear the use of standard deflections in the "
         "template\nand make sure that the D-axis is measured."},
        {"X roll from a second line with no roll bar",
         [](Arm& a) { a.x.SetRollMethod(RM_FROM_STRAIGHTNESS); }, ZeroValue("template", "X roll bar length")},
        {"Z roll line on the vertical line", [](Arm& a) { a.z.SetStartPos(DT_ROLL, CCmmPos(0, 0, 0)); },
         ZeroValue("axis data", "X distance between the Z-axis vertical straightness and roll lines")},
        {"Y roll from a second line with no arm", [](Arm& a) { a.y.SetRollMethod(RM_FROM_STRAIGHTNESS); },
         ZeroValue("axis data", "Z distance between the Y-axis horizontal straightness and roll lines")},
        {"horizontal lines of D and Z at one height",
         [](Arm& a) {
             a.z.SetStartPos(DT_HOR_STRAIGHTNESS, CCmmPos(0, 50, 0));
             a.d.SetStartPos(DT_HOR_STRAIGHTNESS, CCmmPos(0, 50, 0));
         },
         ZeroValue("axis data", "Y distance between the D-axis and Z-axis horizontal straightness lines")},
        {"D of five points",
         [](Arm& a) {
             a.d = MakeAxis(AxisSpec{AOM_Z});
             AddRun(a.d, 0, Positions(0.0, 100.0, 5));
         },
         CErrorMap::kDeflectionLineShortMessage},
        {"D of one point more than Z",
         [](Arm& a) {
             a.d = MakeAxis(AxisSpec{AOM_Z});
             AddRun(a.d, 0, Positions(0.0, 100.0, 11));
         },
         mismatch},
        {"D along Y", [](Arm& a) { a.d = DeflectionLine(AOM_Y); }, mismatch},
        {"no D record", [](Arm& a) { a.d = CAxisData(); }, CErrorMap::kIncompleteMessage},
    };
    for (const Case& c : cases) {
        PromptScope scope;
        Arm arm;
        ASSERT_EQ(arm.Compute(), 1) << c.what;
        c.change(arm);
        std::string message;
        EXPECT_EQ(arm.Compute(message), 0) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(arm.map.IsCalculated(), 0) << c.what;
    }
}

TEST(HorFlexZ, TheDeflectionLineReportsTheStartAndIncrementOfZ) {
    struct Case {
        enAxisDirectionSense sense;
        double expected;
    } cases[] = {{ADS_POSITIVE, 100.0}, {ADS_NEGATIVE, -100.0}, {ADS_UNSET, 0.0}};
    for (const Case& c : cases) {
        CErrorMapHorFlexZ map;
        CAxisData z = MakeAxis(AxisSpec{AOM_Z});
        z.SetADS(c.sense);
        z.SetStartPos(DT_LINEAR, CCmmPos(1, 2, 300));
        CAxisData d = DeflectionLine(AOM_Z);
        d.SetNominalIncrement(-50.0);
        map.SetAxisDataZ(z);
        map.SetAxisDataD(d);
        EXPECT_EQ(map.GetStartPosition(AXIS_D), 300.0);
        EXPECT_EQ(map.GetIncrement(AXIS_D), c.expected);
        EXPECT_EQ(map.GetStartPosition(AXIS_D, AOM_Z), CErrorMap::kNoPosition);
    }
}
