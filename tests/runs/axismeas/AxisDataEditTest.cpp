// The axis data editor's texts and its import of a measured curve, without a window.
#include "runs/AxisDataImport.h"
#include "runs/AxisDataText.h"
#include "runs/CubicSpline.h"

#include "document/AxisData.h"
#include "framework/core/FileIO.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Run 0 with steps at 0, 100, 200 and 250 mm along X, both directions, linear and pitch values.
CAxisData StepsAt(std::vector<double> positions, enRollMethod rollMethod = RM_DIRECT) {
    // Builds run 0 with an outward and a return step at every given position, so the required
    // count is twice the number of positions.
    CAxisData axis(AT_RIGID, "X-Axis");
    axis.SetAOM(AOM_X);
    axis.SetRollMethod(rollMethod);
    axis.SetRequiredSteps(0, uint32_t(2 * positions.size()));
    for (size_t i = 0; i < positions.size(); ++i) {
        CStepData step(AOM_X, positions[i], 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
        for (int t = 0; t < kNoOfDataTypes; ++t)
            step.SetData(t, 0.001 * double(i + 1) * (t + 1), 1);
        axis.AddTail(0, step, RUN_OUTWARD, DTB_ALL);
        // Only the return linear value is replaced, here by −0.5 × (step + 1). The other kinds
        // keep the outward values, because the same step object is added again.
        step.SetData(DT_LINEAR, -0.5 * double(i + 1), 1);
        axis.AddTail(0, step, RUN_RETURN, DTB_ALL);
    }
    return axis;
}

double Value(const CAxisData& axis, int dir, int index, int kind) {
    // FindIndex turns the step number into a position in that direction's list. GetAt reads the
    // step there.
    return axis.GetAt(0, axis.FindIndex(0, index, dir), dir).GetData(kind);
}

TEST(AxisDataText, ShowsEachKindInItsFormat) {
    const CAxisData axis = StepsAt({0.0, 100.25});
    // Positions are written with three decimals and linear values with five. Every line ends in CR
    // LF.
    const CAxisDataText::Texts linear = CAxisDataText::Write(axis, 0, DT_LINEAR);
    EXPECT_EQ(linear.nominal, "0.000\r\n100.250\r\n");
    EXPECT_EQ(linear.outRun, "0.00100\r\n0.00200\r\n");
    EXPECT_EQ(linear.inRun, "-0.50000\r\n-1.00000\r\n");
    EXPECT_EQ(linear.startX, "0.000");
    // Thirty-two temperature lines are always written. The sensor lines are numbered up to 32.
    EXPECT_EQ(CAxisDataText::Lines(linear.temperatures).size(), 32u);
    EXPECT_EQ(CAxisDataText::Lines(linear.sensors).back(), "32");

    // Pitch uses eight decimals, like roll by level. Roll from straightness uses five, like
    // lengths.
    EXPECT_EQ(CAxisDataText::Write(axis, 0, DT_PITCH).outRun, "0.00500000\r\n0.01000000\r\n");
    EXPECT_EQ(CAxisDataText::Write(axis, 0, DT_ROLL).outRun, "0.00400000\r\n0.00800000\r\n")
        << "roll by level is an angle";
    EXPECT_EQ(CAxisDataText::Write(StepsAt({0.0}, RM_FROM_STRAIGHTNESS), 0, DT_ROLL).outRun, "0.00400\r\n")
        << "roll from straightness is a length";
    EXPECT_TRUE(CAxisDataText::Write(axis, -1, DT_LINEAR).outRun.empty()) << "no run chosen";

    // Of the eight runs, only run 0 holds linear data.
    const std::array<bool, 8> runs = CAxisDataText::RunsEnabled(axis, DT_LINEAR);
    EXPECT_TRUE(runs[0]);
    EXPECT_FALSE(runs[1]);
}

TEST(AxisDataText, ColumnCaptionsCarryTheUnitOfTheValues) {
    const CAxisData byLevel = StepsAt({0.0});
    const CAxisData fromStraightness = StepsAt({0.0}, RM_FROM_STRAIGHTNESS);
    const struct {
        const CAxisData* axis;
        int kind;
        bool outRun;
        const char* caption;
    } cases[] = {
        {&byLevel, DT_LINEAR, true, "Out-Run [mm]"},
        {&byLevel, DT_HOR_STRAIGHTNESS, false, "In-Run [mm]"},
        {&byLevel, DT_PITCH, true, "Out-Run [rad]"},
        {&byLevel, DT_YAW, false, "In-Run [rad]"},
        {&byLevel, DT_ROLL, true, "Out-Run [rad]"},
        {&fromStraightness, DT_ROLL, true, "Out-Run [mm]"},
        {&byLevel, -1, true, "Out-Run"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAxisDataText::ValueCaption(*c.axis, c.kind, c.outRun), c.caption) << "kind " << c.kind;
}

TEST(AxisDataText, EditedTextsGoBackAndABadLineChangesNothing) {
    CAxisData axis = StepsAt({0.0, 100.0, 200.0});
    CAxisDataText::Texts texts = CAxisDataText::Write(axis, 0, DT_LINEAR);
    texts.outRun = "1.5\r\n2.5"; // the last line has no line end; the third step keeps its value
    texts.inRun = "7\r\n8\r\n9\r\n10\r\n";
    texts.startY = "12.5";
    texts.temperatures = "21.5\r\n";
    std::string error;
    // Read fills as many steps as each text has lines. Missing lines leave the old values, and
    // surplus lines are dropped. A successful read marks the run complete.
    ASSERT_TRUE(CAxisDataText::Read(axis, 0, DT_LINEAR, texts, error)) << error;
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 0, DT_LINEAR), 1.5);
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 1, DT_LINEAR), 2.5);
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 2, DT_LINEAR), 0.003);
    EXPECT_EQ(Value(axis, RUN_RETURN, 2, DT_LINEAR), 9.0) << "surplus lines are ignored";
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 0, DT_PITCH), 0.005) << "other kinds untouched";
    EXPECT_EQ(axis.GetStartPos(DT_LINEAR).y, 12.5);
    EXPECT_EQ(axis.GetTempReading(0, DT_LINEAR, 0), 21.5);
    EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);

    const CAxisData before = axis;
    CAxisDataText::Texts bad = CAxisDataText::Write(axis, 0, DT_LINEAR);
    bad.outRun = "3\r\n4,5\r\n6\r\n";
    // A decimal comma is not a number. The error names the line and the list, and the axis is left
    // as it was.
    EXPECT_FALSE(CAxisDataText::Read(axis, 0, DT_LINEAR, bad, error));
    EXPECT_EQ(error, "Line 2 of the out-run values is not a number: \"4,5\"\nNothing was changed.");
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 0, DT_LINEAR), Value(before, RUN_OUTWARD, 0, DT_LINEAR));
}

TEST(AxisDataText, WhatWasNotRecordedIsAnEmptyLineAndStaysUnrecorded) {
    CAxisData axis = StepsAt({0.0, 100.0, 200.0});
    // The second out-run step has no linear value, as a 6-D run leaves a kind it did not measure;
    // of the run's sensors only number 3 gave a reading.
    const CAxisData::Position second = axis.FindIndex(0, 1, RUN_OUTWARD);
    CStepData step = axis.GetAt(0, second, RUN_OUTWARD);
    step.SetData(DT_LINEAR, kNoValue, 0);
    axis.SetAt(0, second, step, RUN_OUTWARD, 0, 0, 0);
    axis.SetTempReading(0, DT_LINEAR, 2, 20.25);

    CAxisDataText::Texts texts = CAxisDataText::Write(axis, 0, DT_LINEAR);
    // The missing value becomes an empty line between its neighbours.
    EXPECT_EQ(texts.outRun, "0.00100\r\n\r\n0.00300\r\n");
    std::vector<std::string> temperatures(32);
    temperatures[2] = "20.25000";
    EXPECT_EQ(CAxisDataText::Lines(texts.temperatures), temperatures);

    // Taken back as shown, or with lines the operator emptied, nothing becomes a measurement.
    std::string error;
    ASSERT_TRUE(CAxisDataText::Read(axis, 0, DT_LINEAR, texts, error)) << error;
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 1, DT_LINEAR), kNoValue);
    // An empty temperature line reads back as 0, and is not left unchanged.
    EXPECT_EQ(axis.GetTempReading(0, DT_LINEAR, 0), 0.0);
    EXPECT_EQ(axis.GetTempReading(0, DT_LINEAR, 2), 20.25);
    // A line holding only blanks counts as empty, like a line with nothing at all.
    texts.outRun = "0.5\r\n  \r\n\r\n";
    texts.temperatures = "21\r\n\r\n\r\n";
    ASSERT_TRUE(CAxisDataText::Read(axis, 0, DT_LINEAR, texts, error)) << error;
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 0, DT_LINEAR), 0.5);
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 1, DT_LINEAR), kNoValue) << "a line of blanks";
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 2, DT_LINEAR), kNoValue) << "an emptied line";
    EXPECT_EQ(axis.GetTempReading(0, DT_LINEAR, 0), 21.0);
    EXPECT_EQ(axis.GetTempReading(0, DT_LINEAR, 2), 0.0);

    // Inverted, a step without a value keeps none rather than becoming a measured 999 mm.
    CAxisDataText::Invert(axis, 0, DT_LINEAR);
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 0, DT_LINEAR), -0.5);
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 1, DT_LINEAR), kNoValue);
}

TEST(AxisDataText, InvertTwiceRestoresTheValues) {
    CAxisData axis = StepsAt({0.0, 100.0});
    const CAxisData before = axis;
    CAxisDataText::Invert(axis, 0, DT_PITCH);
    // Inversion negates the chosen kind in both directions: pitch 0.01 becomes −0.01, and the
    // return pitch 0.005 becomes −0.005.
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 1, DT_PITCH), -0.01);
    EXPECT_EQ(Value(axis, RUN_RETURN, 0, DT_PITCH), -0.005);
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 1, DT_LINEAR), 0.002) << "only the chosen kind";
    CAxisDataText::Invert(axis, 0, DT_PITCH);
    for (int dir : {RUN_OUTWARD, RUN_RETURN})
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Value(axis, dir, i, DT_PITCH), Value(before, dir, i, DT_PITCH));
}

TEST(CubicSpline, PassesThroughItsPointsAndHasNoValueOutside) {
    CCubicSpline spline;
    // Repeated positions leave a single distinct x, and the calculation fails.
    EXPECT_FALSE(spline.Calculate({{1.0, 2.0}, {1.0, 3.0}})) << "one distinct position is no curve";
    // The points are given out of order, yet the curve passes through each of them.
    ASSERT_TRUE(spline.Calculate({{200.0, 1.0}, {0.0, 0.0}, {100.0, 4.0}, {300.0, 0.0}}));
    for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 4.0}, {200.0, 1.0}, {300.0, 0.0}})
        EXPECT_NEAR(*spline.IntersectVertical(x), y, 1e-12);
    // Natural end conditions: symmetric data give a symmetric curve.
    ASSERT_TRUE(spline.Calculate({{0.0, 0.0}, {1.0, 1.0}, {2.0, 0.0}}));
    EXPECT_NEAR(*spline.IntersectVertical(0.5), *spline.IntersectVertical(1.5), 1e-12);
    // Worked example: natural ends force M0 = M2 = 0, and 4·M1 = 6·(0 − 2 + 0) gives M1 = −3. On
    // [0, 1] the curve is −0.5x³ + 1.5x, which is 0.6875 at 0.5.
    EXPECT_NEAR(*spline.IntersectVertical(0.5), 0.6875, 1e-12);
    // Outside the first and last positions the optional result is empty.
    EXPECT_FALSE(spline.IntersectVertical(-0.001));
    EXPECT_FALSE(spline.IntersectVertical(2.001));
}

std::string Refusal(int line, const char* field, const char* text, const std::string& file = {}) {
    // The expected message: a fixed heading, the file name when given, and the line and field that
    // failed.
    return std::string(CAxisDataImport::kFormatInvalid) + "\n\n" + (file.empty() ? "" : file + "\n") +
           "Line " + std::to_string(line) + ", " + field + ": \"" + text +
           "\" is not a finite number.\nNothing was imported.";
}

TEST(AxisDataImport, ReadsPairsIgnoringBlanksAndRefusesAFieldThatIsNoFiniteNumber) {
    struct Case {
        const char* file;
        std::vector<std::pair<double, double>> points;
        std::string message;
    };
    // Blanks within a field are removed, so "1 0" is 10. Reading stops at the first empty line,
    // which drops 20,3 in the third case. A semicolon is no separator.
    const Case cases[] = {
        {"0, 0.001\n100,0.002\n200 ,0.003\n", {{0, 0.001}, {100, 0.002}, {200, 0.003}}, ""},
        {"1 0,5\r\n", {{10, 5}}, ""},
        {"0,1\n\n20,3\n", {{0, 1}}, ""},
        // A word, "nan" or a number beyond double precision is never taken for a deviation.
        {"0,1\n10,2\nabc\n20,3\n", {}, Refusal(3, "position", "abc")},
        {"0,1\n10,nan\n", {}, Refusal(2, "deviation", "nan")},
        {"0,1\n10,1e400\n", {}, Refusal(2, "deviation", "1e400")},
        {"inf,1\n", {}, Refusal(1, "position", "inf")},
        {"0;1\n", {}, Refusal(1, "position", "0;1")},
    };
    for (const Case& c : cases) {
        const CAxisDataImport::Points read = CAxisDataImport::Read(c.file, 1.0);
        EXPECT_EQ(read.points, c.points) << c.file;
        EXPECT_EQ(read.message, c.message) << c.file;
        EXPECT_EQ(read.refused(), !c.message.empty()) << c.file;
    }
    // The factor multiplies only the deviation: 2 × 1000 = 2000.
    EXPECT_EQ(CAxisDataImport::Read("5,2\n", 1000.0).points.front().second, 2000.0);
    // Surrounding blanks are allowed in the factor. Trailing text and an empty field are refused.
    EXPECT_EQ(CAxisDataImport::ParseFactor(" 1000 "), 1000.0);
    EXPECT_FALSE(CAxisDataImport::ParseFactor("2x"));
    EXPECT_FALSE(CAxisDataImport::ParseFactor(""));
}

TEST(AxisDataImport, TheFileIsReadThroughTheReaderOfWholeFiles) {
    const std::string folder = testing_support::MakeTempFolder("curve");
    const std::string curve = folder + "/curve.txt";
    ASSERT_TRUE(fw::WriteFileAtomic(curve, std::string("0,1\n10,x\n")));
    EXPECT_EQ(CAxisDataImport::ReadFile(curve, 1.0).message, Refusal(2, "deviation", "x", curve))
        << "the message names the file";
    ASSERT_TRUE(fw::WriteFileAtomic(curve, std::string("0,1\n10,2\n")));
    EXPECT_EQ(CAxisDataImport::ReadFile(curve, 1.0).points.size(), 2u);

    // A FIFO without a writer would block a plain open for ever.
    const std::string fifo = folder + "/pipe.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const CAxisDataImport::Points fromFifo = CAxisDataImport::ReadFile(fifo, 1.0);
    EXPECT_TRUE(fromFifo.points.empty());
    EXPECT_EQ(fromFifo.message,
              std::string(CAxisDataImport::kFileReadError) + "\n\n" + fifo + "\n\nIt is not a regular file.");

    const std::string large = folder + "/large.txt";
    ASSERT_TRUE(fw::WriteFileAtomic(large, std::string("0,1\n")));
    // (16 << 20) | 1 gives 16 MiB plus one byte, just past the limit. The content written earlier
    // is irrelevant at that size.
    ASSERT_EQ(truncate(large.c_str(), off_t(16) << 20 | 1), 0);
    EXPECT_EQ(CAxisDataImport::ReadFile(large, 1.0).message, std::string(CAxisDataImport::kFileReadError) +
                                                                 "\n\n" + large +
                                                                 "\n\nThe file is larger than 16 MB.");
}

TEST(AxisDataImport, StoresMicronsAsMillimetresAndKeepsStepsOutsideTheCurve) {
    CAxisData axis = StepsAt({0.0, 100.0, 200.0, 250.0});
    const CAxisDataImport::Points points = CAxisDataImport::Read("0, 0.001\n100,0.002\n200 ,0.003\n", 1.0);
    bool notCovered = false;
    std::string error;
    // Values given in micrometres are stored as millimetres: 0.001 becomes 0.000001, in both
    // directions.
    ASSERT_TRUE(CAxisDataImport::Apply(axis, 0, DT_LINEAR, points, RM_DIRECT, notCovered, error));
    EXPECT_TRUE(notCovered);
    for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
        EXPECT_NEAR(Value(axis, dir, 0, DT_LINEAR), 0.000001, 1e-15);
        EXPECT_NEAR(Value(axis, dir, 1, DT_LINEAR), 0.000002, 1e-15);
        EXPECT_NEAR(Value(axis, dir, 2, DT_LINEAR), 0.000003, 1e-15);
    }
    // The curve ends at 200, so the step at 250 keeps both of its values, and notCovered reports
    // it.
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 3, DT_LINEAR), 0.004) << "the step at 250 keeps its value";
    EXPECT_EQ(Value(axis, RUN_RETURN, 3, DT_LINEAR), -2.0);
    // The imported run counts as complete and is used.
    EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    EXPECT_EQ(axis.GetRunStatus().IsUsedInEM(0, DT_LINEAR), 1);

    // Angles stay radians; a roll import by level switches the axis's roll method.
    CAxisData roll = StepsAt({0.0, 100.0}, RM_FROM_STRAIGHTNESS);
    ASSERT_TRUE(CAxisDataImport::Apply(roll, 0, DT_ROLL,
                                       CAxisDataImport::Read("0,0.00001\n100,0.00003\n", 1.0), RM_DIRECT,
                                       notCovered, error));
    EXPECT_FALSE(notCovered);
    // Angles are stored as given, with no micrometre scaling.
    EXPECT_NEAR(Value(roll, RUN_OUTWARD, 1, DT_ROLL), 0.00003, 1e-15);
    EXPECT_EQ(roll.GetRollMethod(), RM_DIRECT);
}

TEST(AxisDataImport, FewerThanTwoPointsImportNothing) {
    CAxisData axis = StepsAt({0.0, 100.0});
    bool notCovered = false;
    std::string error;
    EXPECT_FALSE(CAxisDataImport::Apply(axis, 0, DT_LINEAR, CAxisDataImport::Read("50,1\n", 1.0), RM_DIRECT,
                                        notCovered, error));
    EXPECT_EQ(error, CAxisDataImport::kTooFewPoints);
    EXPECT_EQ(Value(axis, RUN_OUTWARD, 0, DT_LINEAR), 0.001);
}

} // namespace
