/*
 * Tests the numeric building blocks of the error map. They cover CMathCMM's line through two
 * points, CErrorMap's clamped and run-based interpolation, MaxIndex, smoothing, the offset at the
 * origin, validation and averaging of axis data, plus two steps the models share, reached through
 * a subclass that exposes them. The helpers build runs of CStepData along one axis that carry
 * linear values, with pitch set to ten times linear, so each computation can be checked on a
 * second data type with scaled numbers. Axes and runs with more structure come from the shared
 * error-map fixtures, such as MakeAxis, MeasuredAxis, AddRun and Positions.
 */
#include "document/RunStatus.h"
#include "errormap/ErrorMap.h"
#include "errormap/MathCMM.h"
#include "tests/errormap/ErrorMapFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace errormap_test;

namespace {

// A run of steps along X at the positions with linear errors.
CErrorMap::Run LinearRun(const std::vector<double>& positions, const std::vector<double>& values,
                         enAxisOfMeasurement aom = AOM_X) {
    // The axis enum is used as an index into xyz, so the position goes into x, y or z for AOM_X,
    // AOM_Y or AOM_Z. AOM_NONE leaves all three at zero.
    CErrorMap::Run run;
    for (size_t i = 0; i < positions.size(); ++i) {
        double xyz[3] = {0.0, 0.0, 0.0};
        if (aom != AOM_NONE) {
            xyz[aom] = positions[i];
        }
        CStepData step(aom, xyz[0], xyz[1], xyz[2], 0, 0, 0, 0, 0, 0, CWeatherData());
        step.SetData(DT_LINEAR, values[i], 1);
        // Pitch is ten times linear in every step this builds, so a linear result of 2.5 implies a
        // pitch result of 25.
        step.SetData(DT_PITCH, 10.0 * values[i], 1);
        run.push_back(step);
    }
    return run;
}

std::vector<double> Linear(const CErrorMap::Run& run) {
    std::vector<double> values;
    for (const CStepData& step : run) {
        values.push_back(step.GetData(DT_LINEAR));
    }
    return values;
}

// ASSERT_EQ inside a helper ends only the helper on a size mismatch, so the test goes on after it.
void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], kTol) << "at " << i;
    }
}

} // namespace

// Beyond the points the line is extended: through (0,1) and (10,3) the slope is 0.2, so x=20 gives
// 1+0.2·20=5. With both abscissae equal there is no slope, and the mean (1+3)/2=2 is returned.
TEST(MathCMM, LinInterExtraPolateInterpolatesExtrapolatesAndAveragesEqualAbscissae) {
    struct Case {
        double x, x1, x2, y1, y2, expected;
    } cases[] = {
        {5.0, 0.0, 10.0, 1.0, 3.0, 2.0},    // between the points
        {20.0, 0.0, 10.0, 1.0, 3.0, 5.0},   // beyond the second
        {-10.0, 0.0, 10.0, 1.0, 3.0, -1.0}, // before the first
        {7.0, 4.0, 4.0, 1.0, 3.0, 2.0},     // one abscissa: the mean
        {0.0, 10.0, 0.0, 3.0, 1.0, 1.0},    // points given in falling order
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CMathCMM::LinInterExtraPolate(c.x, c.x1, c.x2, c.y1, c.y2), c.expected, kTol) << c.x;
    }
}

// Unlike LinInterExtraPolate, this result is clamped to the end values: x=-1 gives y1=1 and x=11
// gives y2=3. A zero-width interval gives y1.
TEST(ErrorMapBlocks, ClampedInterpolateStaysWithinItsEnds) {
    struct Case {
        double x, x1, x2, y1, y2, expected;
    } cases[] = {
        {5.0, 0.0, 10.0, 1.0, 3.0, 2.0},
        {-1.0, 0.0, 10.0, 1.0, 3.0, 1.0},
        {11.0, 0.0, 10.0, 1.0, 3.0, 3.0},
        {4.0, 4.0, 4.0, 1.0, 3.0, 1.0}, // no interval: the first value
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CErrorMap::Interpolate(c.x, c.x1, c.x2, c.y1, c.y2), c.expected, kTol) << c.x;
    }
}

// A rising run at 150 lies between (100,1) and (200,4), which gives 2.5. A falling run read with
// the negative sense at 50 lies between (100,1) and (0,0), which gives 0.5. Positions outside the
// run, a sense that does not match the run's order, an unset sense and coordinate 3 all give 0.
TEST(ErrorMapBlocks, InterpolateInARunFollowsTheDirectionSenseAndGivesZeroOutside) {
    const CErrorMap::Run rising = LinearRun({0, 100, 200}, {0.0, 1.0, 4.0});
    const CErrorMap::Run falling = LinearRun({200, 100, 0}, {4.0, 1.0, 0.0});
    struct Case {
        const CErrorMap::Run* run;
        enAxisDirectionSense ads;
        double position;
        int type;
        int coordinate;
        double expected;
    } cases[] = {
        {&rising, ADS_POSITIVE, 150.0, DT_LINEAR, 0, 2.5},
        {&rising, ADS_POSITIVE, 200.0, DT_LINEAR, 0, 4.0}, // on a point
        {&rising, ADS_POSITIVE, 150.0, DT_PITCH, 0, 25.0},
        {&rising, ADS_POSITIVE, 250.0, DT_LINEAR, 0, 0.0}, // beyond the last point
        {&rising, ADS_POSITIVE, -10.0, DT_LINEAR, 0, 0.0}, // before the first
        {&falling, ADS_NEGATIVE, 50.0, DT_LINEAR, 0, 0.5},
        {&falling, ADS_NEGATIVE, 150.0, DT_LINEAR, 0, 2.5},
        {&falling, ADS_POSITIVE, 150.0, DT_LINEAR, 0, 0.0}, // wrong sense: outside the run
        {&rising, ADS_UNSET, 150.0, DT_LINEAR, 0, 0.0},
        {&rising, ADS_POSITIVE, 150.0, DT_LINEAR, 3, 0.0}, // no such coordinate
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CErrorMap::Interpolate(*c.run, c.position, 100.0, c.ads, c.type, c.coordinate),
                    c.expected, kTol)
            << c.position << " sense " << c.ads;
    }
    // A zero in the third argument, and an empty run, both give exactly 0.
    EXPECT_EQ(CErrorMap::Interpolate(rising, 150.0, 0.0, ADS_POSITIVE, DT_LINEAR, 0), 0.0);
    EXPECT_EQ(CErrorMap::Interpolate(CErrorMap::Run(), 0.0, 100.0, ADS_POSITIVE, DT_LINEAR, 0), 0.0);
}

// The results fit taking the larger of the first two arguments and, when the last argument is 1,
// raising it to the next multiple of ten: 17 becomes 20, 30 stays 30, and with 0 the value 17 is
// kept.
TEST(ErrorMapBlocks, MaxIndexRaisesToTheNextMultipleOfTen) {
    EXPECT_EQ(CErrorMap::MaxIndex(3, 17, 5, 1), 20);
    EXPECT_EQ(CErrorMap::MaxIndex(3, 17, 5, 0), 17);
    EXPECT_EQ(CErrorMap::MaxIndex(30, 11, 5, 1), 30);
    EXPECT_EQ(CErrorMap::MaxIndex(0, 0, 0, 1), 0);
}

// Each inner point becomes (w0·own + w1·(sum of its neighbours) + w2·(sum of the points two away))
// / (sum of the weights used). Index 2 gives (8+10+8.5)/5=5.3. At index 1 the point two to the
// left does not exist and its weight is dropped: (4+5+4)/4.5. Index 3 is 10.6, not a value built
// on 5.3, so every point is smoothed from the original values.
TEST(ErrorMapBlocks, SmoothUsesUnsmoothedNeighboursAndKeepsTheEnds) {
    CErrorMap::Run run = LinearRun({0, 1, 2, 3, 4, 5}, {1, 2, 4, 8, 16, 32});
    EXPECT_EQ(CErrorMap::Smooth(DT_LINEAR, run, 2.0, 1.0, 0.5), 1);
    ExpectValues(Linear(run), {1.0, 13.0 / 4.5, 5.3, 10.6, 74.0 / 4.5, 32.0});
    // Only the smoothed type changes.
    EXPECT_NEAR(run[2].GetData(DT_PITCH), 40.0, kTol);
    EXPECT_EQ(run[2].GetNominalX(), 2.0);
}

// Three outcomes appear here. Fewer than six points returns 0. Weight sets that give no smoothing,
// or no usable weights, return 1 with the values unchanged. Data type 6 returns 0.
TEST(ErrorMapBlocks, SmoothLeavesRunsItCannotOrNeedNotSmooth) {
    const std::vector<double> five = {1, 2, 4, 8, 16};
    const std::vector<double> seven = {1, 2, 4, 8, 16, 32, 64};
    struct Case {
        std::vector<double> values;
        double w0, w1, w2;
        int result;
    } cases[] = {
        {five, 2.0, 1.0, 0.5, 0},   // fewer than six points
        {seven, 1.0, 0.0, 0.0, 1},  // the weights of no smoothing
        {seven, 0.0, 0.0, 0.0, 1},  // no weight at all
        {seven, 1.0, 0.0, -1.0, 1}, // the end weights cancel
        {seven, 1.0, 0.0, -0.5, 1}, // the middle weights cancel
    };
    for (const Case& c : cases) {
        CErrorMap::Run run = LinearRun(Positions(0, 1, static_cast<int>(c.values.size())), c.values);
        EXPECT_EQ(CErrorMap::Smooth(DT_LINEAR, run, c.w0, c.w1, c.w2), c.result) << c.w0 << c.w1 << c.w2;
        ExpectValues(Linear(run), c.values);
    }
    CErrorMap::Run run = LinearRun(Positions(0, 1, 7), seven);
    EXPECT_EQ(CErrorMap::Smooth(6, run, 1.0, 1.0, 1.0), 0);
    ExpectValues(Linear(run), seven);
}

// Bracketing pair (-100,2),(100,4) gives 3. All positions above zero extrapolate from the first
// two points, (100,2),(200,3) back to 0, giving 1. All below use the end nearer zero,
// (-100,2),(-200,3), giving 1. With several bracketing pairs the last, (-100,10),(100,20), wins
// with 15.
TEST(ErrorMapBlocks, OffsetAtOriginInterpolatesAroundZeroOrExtrapolatesFromTheNearerEnd) {
    struct Case {
        std::vector<double> positions;
        std::vector<double> values;
        double expected;
    } cases[] = {
        {{-200, -100, 100, 200}, {1, 2, 4, 8}, 3.0},    // bracketed, rising
        {{200, 100, -100, -200}, {8, 4, 2, 1}, 3.0},    // bracketed, falling
        {{0, 100, 200}, {5, 6, 9}, 5.0},                // on the first point
        {{100, 200, 300}, {2, 3, 5}, 1.0},              // all above: from the start
        {{-300, -200, -100}, {5, 3, 2}, 1.0},           // all below: from the end nearer to 0
        {{-100, 100, -100, 100}, {0, 2, 10, 20}, 15.0}, // the last bracketing pair wins
    };
    for (const Case& c : cases) {
        const CErrorMap::Run run = LinearRun(c.positions, c.values);
        std::string message;
        CStepData offset;
        ASSERT_EQ(CErrorMap::GetOffsetAtOrg(run, message, offset), 1);
        EXPECT_NEAR(offset.GetData(DT_LINEAR), c.expected, kTol) << c.positions[0];
        EXPECT_NEAR(offset.GetData(DT_PITCH), 10.0 * c.expected, kTol);

        // RemoveOffsetAtOrg subtracts the same offset from every step, so the offset of the result
        // must come out as zero.
        CErrorMap::Run removed = run;
        ASSERT_EQ(CErrorMap::RemoveOffsetAtOrg(removed, message), 1);
        for (size_t i = 0; i < run.size(); ++i) {
            EXPECT_NEAR(removed[i].GetData(DT_LINEAR), c.values[i] - c.expected, kTol);
        }
        CStepData atOrigin;
        ASSERT_EQ(CErrorMap::GetOffsetAtOrg(removed, message, atOrigin), 1);
        EXPECT_NEAR(atOrigin.GetData(DT_LINEAR), 0.0, kTol);
    }
}

// An empty run or a single step counts as improperly initialised, while steps with no axis of
// measurement count as invalid data. In each case RemoveOffsetAtOrg returns the same message and
// leaves the run as it was.
TEST(ErrorMapBlocks, OffsetAtOriginRefusesRunsItCannotUse) {
    const std::string improper =
        "The error map could not be calculated because\nthe offset routine was improperly initialized.";
    const std::string invalid = "The error map could not be calculated because\nthe step data is invalid.";
    struct Case {
        CErrorMap::Run run;
        std::string message;
    } cases[] = {
        {CErrorMap::Run(), improper},
        {LinearRun({100}, {1}), improper},
        {LinearRun({100, 200}, {1, 2}, AOM_NONE), invalid},
    };
    for (Case& c : cases) {
        std::string message;
        CStepData offset;
        EXPECT_EQ(CErrorMap::GetOffsetAtOrg(c.run, message, offset), 0);
        EXPECT_EQ(message, c.message);
        const CErrorMap::Run before = c.run;
        message.clear();
        EXPECT_EQ(CErrorMap::RemoveOffsetAtOrg(c.run, message), 0);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(c.run, before);
    }
}

TEST(ErrorMapBlocks, ValidationBuildsZeroRunsAtTheNominalPositionsOfAnUnmeasuredAxis) {
    // 0.1..999.9 after the limit margin, start offset 50, no stop offset: nine steps of 100 and a
    // remainder of 49.8 for the last point.
    struct Case {
        enAxisOfMeasurement aom;
        double increment;
        double first;
        double last;
    } cases[] = {
        {AOM_X, 100.0, 50.1, 899.9},
        {AOM_Y, -100.0, 949.9, 100.1},
    };
    // The Y case runs downward: 949.9 minus 100 per step reaches 149.9 at the ninth point, and the
    // remainder 49.8 gives 100.1. In the X case 850.1 plus 49.8 gives 899.9.
    for (const Case& c : cases) {
        AxisSpec spec;
        spec.aom = c.aom;
        spec.increment = c.increment;
        spec.startOffset = 50;
        spec.stopOffset = 0;
        CAxisData axis = MakeAxis(spec);
        std::string message;
        // Validation fills an unmeasured slot with ten outward and ten return steps that are
        // equal, with zero data at every nominal position. It sets the start position on the
        // measured axis only and marks every data type as used.
        ASSERT_EQ(CErrorMap::ValidateErrorMap(axis, message), 1);
        ASSERT_EQ(axis.GetCount(0, RUN_OUTWARD), 10);
        ASSERT_EQ(axis.GetCount(0, RUN_RETURN), 10);
        const double step = c.increment;
        for (int i = 0; i < 10; ++i) {
            const CStepData out = axis.GetAt(0, axis.FindIndex(0, i, RUN_OUTWARD), RUN_OUTWARD);
            const CStepData back = axis.GetAt(0, axis.FindIndex(0, i, RUN_RETURN), RUN_RETURN);
            const double expected = i == 9 ? c.last : c.first + i * step;
            EXPECT_EQ(out.GetAOM(), c.aom);
            EXPECT_NEAR(out.GetNominal(), expected, 1e-4) << i;
            EXPECT_EQ(out, back);
            for (int k = 0; k < kNoOfDataTypes; ++k) {
                EXPECT_EQ(out.GetData(k), 0.0);
            }
        }
        const CCmmPos start = axis.GetStartPos(DT_LINEAR);
        EXPECT_NEAR(c.aom == AOM_X ? start.x : start.y, c.first, 1e-4);
        EXPECT_EQ(c.aom == AOM_X ? start.y : start.x, 0.0);
        const CRunStatus status = axis.GetRunStatus();
        for (int k = 0; k < kNoOfDataTypes; ++k) {
            EXPECT_TRUE(status.IsUsedInEM(0, k)) << k;
        }
    }
}

// Every data type except linear is marked unused before validation. Validation then zeroes those
// types and sets their range flag to 1, keeps linear, and afterwards marks all types as used
// again.
TEST(ErrorMapBlocks, ValidationZeroesDataTypesThatNoRunIsUsedFor) {
    CAxisData axis = MeasuredAxis(AOM_X, [](CStepData& step, double x) {
        step.SetData(DT_LINEAR, 1e-5 * x, 1);
        step.SetData(DT_PITCH, 2e-6, 1);
    });
    for (int k = 1; k < kNoOfDataTypes; ++k) {
        axis.SetUsageInEM(0, k, 0);
    }
    std::string message;
    ASSERT_EQ(CErrorMap::ValidateErrorMap(axis, message), 1);
    for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
        for (int i = 0; i < 10; ++i) {
            const CStepData step = axis.GetAt(0, axis.FindIndex(0, i, dir), dir);
            EXPECT_NEAR(step.GetData(DT_LINEAR), 1e-5 * 100.0 * i, kTol);
            EXPECT_EQ(step.GetData(DT_PITCH), 0.0);
            EXPECT_EQ(step.GetRangeFlag(DT_PITCH), 1);
        }
    }
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        EXPECT_TRUE(axis.GetRunStatus().IsUsedInEM(0, k)) << k;
    }
}

// An axis with no data is refused with the incomplete message, and the slot stays empty.
TEST(ErrorMapBlocks, ValidationRefusesAnEmptySlot) {
    CAxisData empty;
    std::string message;
    EXPECT_EQ(CErrorMap::ValidateErrorMap(empty, message), 0);
    EXPECT_EQ(message, CErrorMap::kIncompleteMessage);
    EXPECT_TRUE(empty.IsEmpty(0, RUN_OUTWARD));
}

// Run 0 has linear 1e-5·x and run 1 has 3e-5·x, so the mean is 2e-5·x. Yaw is 0 in run 0 and
// averages (4+8)/2 in run 1, so the result is 3e-6. The nominal is x for run 0 and x+1 for run 1
// across its directions, which averages to x+0.5.
TEST(ErrorMapBlocks, AverageTakesTheMeanOfOutwardReturnAndRuns) {
    CAxisData axis =
        MeasuredAxis(AOM_X, [](CStepData& step, double x) { step.SetData(DT_LINEAR, 1e-5 * x, 1); });
    AddRun(axis, 1, Positions(0.0, 100.0, 10), [](CStepData& step, double x) {
        step.SetData(DT_LINEAR, 3e-5 * x, 1);
        step.SetData(DT_YAW, 4e-6, 1);
    });
    // The return steps of run 1 lie 2 mm further on and carry another yaw.
    for (int i = 0; i < 10; ++i) {
        const CAxisData::Position pos = axis.FindIndex(1, i, RUN_RETURN);
        CStepData step = axis.GetAt(1, pos, RUN_RETURN);
        step.SetNominal(step.GetNominalX() + 2.0, 0.0, 0.0);
        step.SetData(DT_YAW, 8e-6, 1);
        axis.SetAt(1, pos, step, RUN_RETURN, 0, 0, 0);
    }
    CErrorMap::Run out;
    std::string message;
    ASSERT_EQ(CErrorMap::Average(out, axis, message), 1);
    ASSERT_EQ(out.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const double x = 100.0 * i;
        EXPECT_EQ(out[i].GetAOM(), AOM_X);
        EXPECT_NEAR(out[i].GetData(DT_LINEAR), 2e-5 * x, kTol);
        EXPECT_NEAR(out[i].GetData(DT_YAW), 3e-6, kTol); // (0 + (4 + 8) / 2) / 2
        EXPECT_NEAR(out[i].GetNominalX(), x + 0.5, kTol);
    }
}

// Different outward and return counts in a run name the axis in the message. Other failures give
// the incomplete message, except that a deflection line missing linear data, or pitch data along
// Z, gets its own message naming the axis.
TEST(ErrorMapBlocks, AverageRefusesRunsThatDoNotFit) {
    const std::string differ = "The error map could not be calculated because the number\nof measurements of "
                               "out-run and in-run for the ";
    struct Case {
        const char* what;
        std::function<CAxisData()> make;
        std::string message;
    } cases[] = {
        {"point counts differ on X",
         [] {
             CAxisData a = MeasuredAxis(AOM_X);
             AddRun(a, 1, Positions(0.0, 100.0, 11));
             return a;
         },
         differ + "X-axis differ."},
        {"point counts differ on Y",
         [] {
             CAxisData a = MeasuredAxis(AOM_Y);
             AddRun(a, 3, Positions(0.0, 100.0, 9));
             return a;
         },
         differ + "Y-axis differ."},
        {"first run with a short return",
         [] {
             CAxisData a = MeasuredAxis(AOM_Z);
             // One extra outward step on the first run leaves its return short. This is reported
             // as incomplete, not as a count mismatch.
             a.AddTail(0, CStepData(), RUN_OUTWARD, DTB_ALL);
             return a;
         },
         CErrorMap::kIncompleteMessage},
        {"no run used",
         [] {
             CAxisData a = MeasuredAxis(AOM_X);
             a.SetRequiredSteps(0, 4); // a run of fewer than five steps never counts
             a.SetUsageInEM(0, DT_LINEAR, 1);
             return a;
         },
         CErrorMap::kIncompleteMessage},
        {"deflection line without linear data",
         [] {
             CAxisData a = MeasuredAxis(AOM_Y);
             a.SetAxisType(AT_DEFLECTION_LINE);
             a.SetAxisName("D");
             a.SetUsageInEM(0, DT_LINEAR, 0);
             return a;
         },
         "The error map could not be created because\nno Linear data has been found for D.\nPlease make sure "
         "that "
         "data has been collected for all axes,\nand that at least one run is choosen for each data type per "
         "axis."},
        {"deflection line along Z without pitch",
         [] {
             CAxisData a = MeasuredAxis(AOM_Z);
             a.SetAxisType(AT_DEFLECTION_LINE);
             a.SetAxisName("D");
             a.SetUsageInEM(0, DT_PITCH, 0);
             return a;
         },
         "The error map could not be created because\nno Pitch data has been found for D.\nPlease make sure "
         "that "
         "data has been collected for all axes,\nand that at least one run is choosen for each data type per "
         "axis."},
        {"rigid axis without roll",
         [] {
             CAxisData a = MeasuredAxis(AOM_Z);
             a.SetUsageInEM(0, DT_ROLL, 0);
             return a;
         },
         CErrorMap::kIncompleteMessage},
    };
    for (const Case& c : cases) {
        CErrorMap::Run out;
        std::string message;
        EXPECT_EQ(CErrorMap::Average(out, c.make(), message), 0) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
}

namespace {

// The steps the models share, reached the way a model reaches them.
class SharedSteps : public CErrorMap {
public:
    using CErrorMap::CheckStepCounts;
    using CErrorMap::ExtendLine;
    using CErrorMap::Line;
};

} // namespace

// Lines with fewer than five steps are short. With false only the last short line is named; with
// true every short line is named, one after another with nothing added between, so the names bring
// their own trailing spaces. The second call replaces the message rather than appending to it.
TEST(ErrorMapSharedSteps, StepCountCheckNamesTheLastOrEveryShortLine) {
    const std::string head = std::string(CErrorMap::kInsufficientMessage) + "\n\t-> ";
    std::string message;
    EXPECT_EQ(SharedSteps::CheckStepCounts({{4, "X-Axis"}, {10, "Y-Axis"}, {3, "Z-Axis"}}, false, message),
              0);
    EXPECT_EQ(message, head + "Z-Axis");
    EXPECT_EQ(SharedSteps::CheckStepCounts({{4, "X-Axis "}, {10, "Y-Axis "}, {3, "Z-Axis "}}, true, message),
              0);
    EXPECT_EQ(message, head + "X-Axis Z-Axis ");
    message.clear();
    EXPECT_EQ(SharedSteps::CheckStepCounts({{5, "X-Axis"}, {5, "Y-Axis"}}, true, message), 1);
    EXPECT_EQ(message, "");
}

// The last measured interval, from 1 to 3, is continued at 2 per step, giving 5 and 7 at indices 3
// and 4, and pitch follows at ten times. The nominal along the axis steps on by the increment,
// while Y and Z are copied from the last measured point.
TEST(ErrorMapSharedSteps, ExtensionAlongTheLastIntervalContinuesInTheDirectionOfTravel) {
    for (double increment : {100.0, -100.0}) {
        SharedSteps::Line line(0, "X-axis");
        AxisSpec spec;
        spec.increment = increment;
        line.axis = MakeAxis(spec);
        const double first = increment > 0 ? 0.0 : 200.0;
        line.run = LinearRun(Positions(first, increment, 3), {0.0, 1.0, 3.0});
        line.run[2].SetNominal(line.run[2].GetNominalX(), 7.0, 8.0);
        line.measured = 3;
        line.extended = 5;
        ASSERT_EQ(SharedSteps::ExtendLine(line, 1), 1);
        ASSERT_EQ(line.run.size(), 5u);
        for (int i = 3; i < 5; ++i) {
            EXPECT_NEAR(line.run[i].GetData(DT_LINEAR), 3.0 + 2.0 * (i - 2), kTol);
            EXPECT_NEAR(line.run[i].GetData(DT_PITCH), 30.0 + 20.0 * (i - 2), kTol);
            EXPECT_EQ(line.run[i].GetNominalX(), first + increment * i);
            EXPECT_EQ(line.run[i].GetNominalY(), 7.0); // across the axis: from the last measured point
            EXPECT_EQ(line.run[i].GetNominalZ(), 8.0);
            EXPECT_EQ(line.run[i].GetAOM(), AOM_X);
        }
        // Five intervals need six points.
        EXPECT_EQ(SharedSteps::ExtendLine(line, 5), 0);
    }
}
