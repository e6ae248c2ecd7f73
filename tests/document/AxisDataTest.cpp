/*
 * Exercises CAxisData, which holds the measured steps of one axis in an outward and a return list
 * for each run, together with per-run completion counts, limits, step geometry, temperatures and
 * statistics built from those steps. The helpers in the anonymous namespace build steps with only
 * a linear (and optional pitch) error and air temperature. They build axes either by adding steps
 * through AddTail and AddHead or by loading an encoded record through TaggedAxis and ReadAxis.
 * Most tests read a list back through head-to-tail position walks and compare it with a plain
 * vector. The last tests check that CStepCheck and the per-list series reflect the current steps.
 */
#include "document/AxisData.h"
#include "document/StepCheck.h"
#include "tests/document/AxisRecordBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using archive_bytes::AxisFields;
using archive_bytes::ReadAxis;
using archive_bytes::TaggedAxis;

namespace {

// A step along X at nominal x whose linear error is `linear` and pitch error `pitch`.
CStepData XStep(double x, double linear, double pitch = 0.0, double air = 0.0) {
    // The second to fourth arguments are the coordinates, as the start-position test shows, so y
    // and z stay 0; the fifth carries the linear error and the ninth the pitch error, and every
    // other error is 0.
    CStepData s(AOM_X, x, 0, 0, linear, 0, 0, 0, pitch, 0, {});
    CWeatherData w;
    // Air temperature defaults to 0, which is why an extra step added in the statistics tests
    // pulls the mean air temperature down.
    w.SetAirTemperature(air);
    s.SetWeatherData(w);
    return s;
}

// The linear errors of one list in list order.
std::vector<double> Linear(const CAxisData& a, int run, int dir) {
    std::vector<double> v;
    // GetNext returns the step at pos and moves pos on; pos turns null after the tail, which ends
    // the loop.
    CAxisData::Position pos = a.GetHeadPosition(run, dir);
    while (!pos.IsNull())
        v.push_back(a.GetNext(run, pos, dir).GetData(DT_LINEAR));
    return v;
}

// Both lists are masked with DTB_LINEAR only and no required steps are set, so only the linear
// count moves; the return values are prepended in reverse so the return list reads in the order
// given.
CAxisData AxisWithRun(int run, std::vector<double> outward, std::vector<double> back) {
    CAxisData a;
    a.SetAOM(AOM_X);
    for (double v : outward)
        a.AddTail(run, XStep(0, v), RUN_OUTWARD, DTB_LINEAR);
    for (auto it = back.rbegin(); it != back.rend(); ++it)
        a.AddHead(run, XStep(0, *it), RUN_RETURN, DTB_LINEAR);
    return a;
}

// An axis with exactly these actual limits, which SetLimits would pull in; loaded from a record.
CAxisData AxisWithLength(double length, double increment, uint32_t startOffset = 0, uint32_t stopOffset = 0,
                         uint32_t hysteresis = 0, int32_t correction = 0) {
    // Actual and nominal limits are both ±length/2, so the axis length equals length; loading
    // keeps the increment exactly as given, so a negative or NaN increment reaches the step check,
    // whereas SetNominalIncrement would store its magnitude.
    AxisFields f;
    f.aom = AOM_X;
    f.ads = ADS_POSITIVE;
    f.actualPos = length / 2;
    f.actualNeg = -length / 2;
    f.nominalPos = length / 2;
    f.nominalNeg = -length / 2;
    f.nominalIncrement = increment;
    f.startOffset = startOffset;
    f.stopOffset = stopOffset;
    f.hysteresis = hysteresis;
    f.incrementCorrection = correction;
    return ReadAxis(TaggedAxis(f, 7));
}

} // namespace

// The comparison must be symmetric and must ignore required steps and temperatures, yet see any
// change to step values, step counts or completed counts.
TEST(AxisData, SameMeasurementsAreTheSameStepsAndMeasuredCounts) {
    const CAxisData measured = AxisWithRun(1, {0.001, 0.002}, {0.003, 0.004});
    struct Case {
        const char* what;
        std::function<void(CAxisData&)> change;
        bool same;
    };
    const Case cases[] = {
        {"a copy", [](CAxisData&) {}, true},
        // What a run that never measured leaves behind.
        {"the plan and the temperatures of another run",
         [](CAxisData& a) {
             // Run 2 holds no steps in the measured record, so a plan and a temperature set there
             // leave the measurements equal.
             a.SetRequiredSteps(2, 10);
             a.SetTempReading(2, DT_LINEAR, 0, 21.5);
         },
         true},
        {"one value",
         [](CAxisData& a) {
             // Replaces the first outward linear value 0.001 with 0.5 in run 1.
             a.SetAt(1, a.FindIndex(1, 0, RUN_OUTWARD), XStep(0, 0.5), RUN_OUTWARD, DTB_LINEAR, 0, 0);
         },
         false},
        {"a step more", [](CAxisData& a) { a.AddTail(2, XStep(0, 0.1), RUN_OUTWARD, DTB_LINEAR); }, false},
        {"the run removed", [](CAxisData& a) { a.RemoveAll(1); }, false},
        {"its count marked complete", [](CAxisData& a) { a.SetCompletedSteps(2, 4, DT_LINEAR); }, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so one change never leaks into the next case.
        CAxisData other = measured;
        c.change(other);
        EXPECT_EQ(measured.HasSameMeasurements(other), c.same) << c.what;
        // Checked in both orders because a one-sided comparison could pass while the other side
        // fails.
        EXPECT_EQ(other.HasSameMeasurements(measured), c.same) << c.what;
    }
}

// The default constructor gives yaw weight index 0 the value 100 and index 1 the value 0, while
// the typed constructor leaves every weight of every type at 0.
TEST(AxisData, ConstructorsGiveTheDefaults) {
    const CAxisData a;
    EXPECT_EQ(a.GetAxisType(), AT_NONE);
    EXPECT_EQ(a.GetRollMethod(), RM_UNSET);
    EXPECT_EQ(a.GetAOM(), AOM_NONE);
    EXPECT_EQ(a.GetAOA(), AOA_NONE);
    EXPECT_EQ(a.GetADS(), ADS_UNSET);
    EXPECT_EQ(a.GetLaserAlignedPositive(), 1);
    EXPECT_EQ(a.GetRunsPresent(), 1);
    EXPECT_EQ(a.GetSensorHeadOffset(), 100.0);
    EXPECT_EQ(a.GetSMWeightFactor(DT_YAW, 0), 100.0);
    EXPECT_EQ(a.GetSMWeightFactor(DT_YAW, 1), 0.0);

    const CAxisData t(AT_DEFLECTION, "Y - Axis");
    EXPECT_EQ(t.GetAxisType(), AT_DEFLECTION);
    EXPECT_EQ(t.GetAxisName(), "Y - Axis");
    for (int type = 0; type < kNoOfDataTypes; ++type)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(t.GetSMWeightFactor(type, k), 0.0);
    EXPECT_EQ(t.GetSensorHeadOffset(), 100.0);
    EXPECT_EQ(t.GetADS(), ADS_UNSET);
}

// Requested runs are capped at 8, so 12 is stored as 8. The increment is stored as its magnitude
// with the sign moved into the direction sense, and 0.0 counts as positive.
TEST(AxisData, RequiredRunsAndIncrementFollowTheirRules) {
    const struct { uint32_t asked, stored; } runs[] = {{0, 0}, {7, 7}, {8, 8}, {12, 8}};
    for (const auto& c : runs) {
        CAxisData a;
        a.SetReqNoOfRuns(c.asked);
        EXPECT_EQ(a.GetReqNoOfRuns(), c.stored) << c.asked;
    }
    const struct {
        double asked, stored;
        enAxisDirectionSense sense;
    } increments[] = {{-25.0, 25.0, ADS_NEGATIVE}, {25.0, 25.0, ADS_POSITIVE}, {0.0, 0.0, ADS_POSITIVE}};
    for (const auto& c : increments) {
        CAxisData a;
        a.SetNominalIncrement(c.asked);
        EXPECT_EQ(a.GetNominalIncrement(), c.stored) << c.asked;
        EXPECT_EQ(a.GetADS(), c.sense) << c.asked;
    }
}

TEST(AxisData, SetLimitsPullsInByTheSinglePrecisionTenth) {
    const struct {
        double positive, negative;
        bool accepted;
    } cases[] = {
        {500.9, -499.2, true},        {501.0, -501.0, true},  {499.0, -499.0, true},
        {501.1, -500.0, false},       {500.0, -498.9, false}, {std::nan(""), -500.0, false},
        {500.0, std::nan(""), false},
    };
    for (const auto& c : cases) {
        CAxisData a;
        a.SetNominalLimits(500.0, -500.0, 2.0);
        EXPECT_EQ(a.CheckLimits(c.positive, c.negative), c.accepted) << c.positive << " " << c.negative;
        EXPECT_EQ(a.SetLimits(c.positive, c.negative), c.accepted) << c.positive << " " << c.negative;
        double pos, neg;
        a.GetLimits(pos, neg);
        if (c.accepted) {
            // For example 500.9 - 0.10000000149011612 is stored, not 500.8 exactly.
            EXPECT_EQ(pos, c.positive - 0.10000000149011612);
            EXPECT_EQ(neg, c.negative + 0.10000000149011612);
        } else {
            EXPECT_EQ(pos, 0.0);
            EXPECT_EQ(neg, 0.0);
        }
    }
    CAxisData a;
    a.SetNominalLimits(500.0, -500.0, 2.0);
    a.SetLimits(500.9, -499.2);
    double pos, neg;
    a.GetLimits(pos, neg);
    // Subtracting the double 0.1 would give a value that differs in the last bits, so the limits
    // must be compared with the float tenth.
    EXPECT_NE(pos, 500.9 - 0.1); // a double tenth would give other limits
    EXPECT_NEAR(pos, 500.8, 1e-8);
    EXPECT_NEAR(neg, -499.1, 1e-8);
}

// Every indexed setter drops a write whose index is out of range, and every getter then reads 0 or
// an empty string rather than touching neighbouring storage.
TEST(AxisData, IndexedFieldsIgnoreIndexesOutOfRange) {
    CAxisData a;
    // Weight index 2 is the last valid one, so index 3 and data type 6 are ignored.
    a.SetSMWeightFactor(DT_ROLL, 2, 7.5);
    a.SetSMWeightFactor(DT_ROLL, 3, 9.0);
    a.SetSMWeightFactor(6, 0, 9.0);
    EXPECT_EQ(a.GetSMWeightFactor(DT_ROLL, 2), 7.5);
    EXPECT_EQ(a.GetSMWeightFactor(DT_ROLL, 3), 0.0);
    EXPECT_EQ(a.GetSMWeightFactor(6, 0), 0.0);

    a.SetMeasIndex(DT_PITCH, 4);
    a.SetMeasIndex(6, 5);
    EXPECT_EQ(a.GetMeasIndex(DT_PITCH), 4u);
    EXPECT_EQ(a.GetMeasIndex(6), 0u);

    // Sensor i reads 20 + i, so the last index, 31, holds 51, and index 32 is ignored.
    double block[CAxisData::kNoOfTempSensors];
    for (int i = 0; i < CAxisData::kNoOfTempSensors; ++i)
        block[i] = 20.0 + i;
    a.SetTempReadings(7, DT_YAW, block);
    a.SetTempReading(7, DT_YAW, 32, 99.0);
    a.SetTempReading(8, DT_YAW, 0, 99.0);
    EXPECT_EQ(a.GetTempReading(7, DT_YAW, 31), 51.0);
    EXPECT_EQ(a.GetTempReading(7, DT_YAW, 32), 0.0);
    EXPECT_EQ(a.GetTempReading(8, DT_YAW, 0), 0.0);

    a.SetDataTypeText(DT_LINEAR, "Lin");
    a.SetDataTypeText(-1, "x");
    EXPECT_EQ(a.GetDataTypeText(DT_LINEAR), "Lin");
    EXPECT_EQ(a.GetDataTypeText(-1), "");

    // GetIndex maps any out-of-range type, above or below, to 0.
    EXPECT_EQ(CAxisData::GetIndex(DT_YAW), DT_YAW);
    EXPECT_EQ(CAxisData::GetIndex(6), 0);
    EXPECT_EQ(CAxisData::GetIndex(-1), 0);
}

TEST(AxisData, StartPositionsPerDataTypeAndFromAStep) {
    CAxisData a;
    // CCmmPos takes x, y, z, w, a, b in that order, so b reads 6.
    a.SetStartPos(DT_ROLL, CCmmPos(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(a.GetStartPos(DT_ROLL).b, 6.0);
    EXPECT_EQ(a.GetStartPos(6).x, 0.0);

    // The five-value position leaves the fourth coordinate at 0.0.
    const CCmmPos five(1, 2, 3, 5, 6);
    EXPECT_EQ(five.w, 0.0);
    EXPECT_EQ(five.a, 5.0);

    // Setting the start from a step writes x, y and z into every data type and zeroes w, a and b.
    a.SetStartPos(CStepData(AOM_Y, 10, 20, 30, 1, 1, 1, 1, 1, 1, {}));
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        const CCmmPos p = a.GetStartPos(t);
        EXPECT_EQ(p.x, 10.0);
        EXPECT_EQ(p.y, 20.0);
        EXPECT_EQ(p.z, 30.0);
        EXPECT_EQ(p.w + p.a + p.b, 0.0);
    }
}

// AddTail and AddHead return the list's new count. The return list is built from its far end at
// the head, which gives it the order 12, 13.
TEST(AxisData, OutwardRunAppendsAndReturnRunPrepends) {
    CAxisData a;
    a.SetRequiredSteps(0, 6);
    EXPECT_EQ(a.AddTail(0, XStep(0, 1), RUN_OUTWARD, DTB_LINEAR), 1);
    EXPECT_EQ(a.AddTail(0, XStep(1, 2), RUN_OUTWARD, DTB_LINEAR), 2);
    EXPECT_EQ(a.AddTail(0, XStep(2, 3), RUN_OUTWARD, DTB_LINEAR | DTB_PITCH), 3);
    EXPECT_EQ(a.AddHead(0, XStep(2, 13), RUN_RETURN, DTB_LINEAR), 1);
    EXPECT_EQ(a.AddHead(0, XStep(1, 12), RUN_RETURN, DTB_LINEAR), 2);
    EXPECT_EQ(Linear(a, 0, RUN_OUTWARD), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Linear(a, 0, RUN_RETURN), (std::vector<double>{12, 13}));

    // The masked types count the run's steps of both directions.
    const CRunStatus status = a.GetRunStatus();
    // Linear was masked on all 5 steps (3 outward, 2 return), so it is complete for 5 but not for
    // the required 6.
    EXPECT_TRUE(status.IsDataComplete(0, DT_LINEAR, 5));
    EXPECT_FALSE(status.IsDataComplete(0, DT_LINEAR, 6));
    EXPECT_EQ(status.GetStatus(0, DT_PITCH), RUN_INCOMPLETE); // 3 of 6
    EXPECT_EQ(status.GetStatus(0, DT_YAW), RUN_NO_DATA);

    EXPECT_EQ(a.GetCount(0, RUN_OUTWARD), 3);
    EXPECT_EQ(a.GetHead(0, RUN_RETURN).GetData(DT_LINEAR), 12.0);
    EXPECT_EQ(a.GetTail(0, RUN_OUTWARD).GetData(DT_LINEAR), 3.0);
    EXPECT_EQ(a.GetAt(0, a.FindIndex(0, 1, RUN_OUTWARD), RUN_OUTWARD).GetData(DT_LINEAR), 2.0);
    // FindIndex is zero-based and gives a null position for any index outside 0 to count - 1.
    EXPECT_TRUE(a.FindIndex(0, 3, RUN_OUTWARD).IsNull());
    EXPECT_TRUE(a.FindIndex(0, -1, RUN_OUTWARD).IsNull());

    // GetPrev returns the step and moves pos towards the head, turning it null before the first
    // step.
    CAxisData::Position pos = a.GetTailPosition(0, RUN_OUTWARD);
    std::vector<double> backwards;
    while (!pos.IsNull())
        backwards.push_back(a.GetPrev(0, pos, RUN_OUTWARD).GetData(DT_LINEAR));
    EXPECT_EQ(backwards, (std::vector<double>{3, 2, 1}));
}

// Runs outside 0 to 7 and directions other than outward and return name no list: adds return 0 and
// every read gives an empty list or a default step.
TEST(AxisData, ListsOutsideTheRunsAndDirectionsAreEmpty) {
    CAxisData a = AxisWithRun(0, {1, 2}, {3, 4});
    const struct { int run, dir; } cases[] = {{-1, RUN_OUTWARD}, {8, RUN_OUTWARD}, {0, 2}, {0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(a.AddTail(c.run, XStep(0, 9), c.dir, DTB_ALL), 0);
        EXPECT_EQ(a.AddHead(c.run, XStep(0, 9), c.dir, DTB_ALL), 0);
        EXPECT_TRUE(a.IsEmpty(c.run, c.dir));
        EXPECT_EQ(a.GetCount(c.run, c.dir), 0);
        EXPECT_TRUE(a.GetHeadPosition(c.run, c.dir).IsNull());
        EXPECT_TRUE(a.GetHead(c.run, c.dir) == CStepData());
        EXPECT_TRUE(a.GetTail(c.run, c.dir) == CStepData());
    }
    // A null position and a position of another list read as an empty step and change nothing.
    CAxisData::Position null;
    EXPECT_TRUE(a.GetAt(0, null, RUN_OUTWARD) == CStepData());
    EXPECT_TRUE(a.GetNext(0, null, RUN_OUTWARD) == CStepData());
    // The head of the return list is a valid position, but not for the outward list, so each call
    // below must reject it.
    const CAxisData::Position returnHead = a.GetHeadPosition(0, RUN_RETURN);
    EXPECT_TRUE(a.GetAt(0, returnHead, RUN_OUTWARD) == CStepData());
    EXPECT_EQ(a.InsertAfter(0, null, XStep(0, 9), RUN_OUTWARD), 0);
    EXPECT_EQ(a.InsertBefore(0, returnHead, XStep(0, 9), RUN_OUTWARD), 0);
    a.SetAt(0, returnHead, XStep(0, 9), RUN_OUTWARD, DTB_ALL, 0, 0);
    const CAxisData copy = a;
    // A copy gets its own steps, so a position taken from the original reads as an empty step in
    // the copy.
    EXPECT_TRUE(copy.GetAt(0, returnHead, RUN_RETURN) == CStepData()); // positions belong to their record
    EXPECT_EQ(Linear(a, 0, RUN_OUTWARD), (std::vector<double>{1, 2}));
    EXPECT_EQ(Linear(a, 0, RUN_RETURN), (std::vector<double>{3, 4}));
    // The rejected SetAt with DTB_ALL left the counts alone, so pitch is not complete even for one
    // step.
    EXPECT_FALSE(a.GetRunStatus().IsDataComplete(0, DT_PITCH, 1));
}

// InsertAfter and InsertBefore return the new count of the list, here 3 and then 4.
TEST(AxisData, InsertAndReplaceKeepTheCountsOfTheirMasks) {
    CAxisData a = AxisWithRun(1, {1, 3}, {});
    a.SetRequiredSteps(1, 3);
    EXPECT_EQ(a.InsertAfter(1, a.GetHeadPosition(1, RUN_OUTWARD), XStep(0, 2), RUN_OUTWARD), 3);
    EXPECT_EQ(a.InsertBefore(1, a.GetHeadPosition(1, RUN_OUTWARD), XStep(0, 0), RUN_OUTWARD), 4);
    EXPECT_EQ(Linear(a, 1, RUN_OUTWARD), (std::vector<double>{0, 1, 2, 3}));
    // The four steps now read 0, 1, 2, 3 after inserting 2 after the head and then 0 before it.
    EXPECT_EQ(a.GetRunStatus().GetDataTypeComplete(1), 111u); // inserts count all types

    // Explicit count first, then the run's total for the total mask.
    a.SetAt(1, a.FindIndex(1, 2, RUN_OUTWARD), XStep(0, 22), RUN_OUTWARD, DTB_LINEAR, DTB_LINEAR | DTB_YAW,
            1);
    EXPECT_EQ(Linear(a, 1, RUN_OUTWARD), (std::vector<double>{0, 1, 22, 3}));
    const CRunStatus s = a.GetRunStatus();
    EXPECT_TRUE(s.IsDataComplete(1, DT_LINEAR, 4));
    EXPECT_TRUE(s.IsDataComplete(1, DT_YAW, 1));
    EXPECT_FALSE(s.IsDataComplete(1, DT_YAW, 2));
    // Pitch was never masked on the two AddTail calls yet reads complete at 4, so only the inserts
    // can have counted it.
    EXPECT_TRUE(s.IsDataComplete(1, DT_PITCH, 4)); // in neither mask: left as it was
}

TEST(AxisData, RemoveAllAndResetAllClearARun) {
    // The added step carries pitch 0.5 under a mask of linear, roll and pitch, so a reset of
    // linear alone can be told apart.
    CAxisData a = AxisWithRun(2, {1, 2}, {3, 4});
    a.AddTail(2, XStep(0, 5, 0.5), RUN_OUTWARD, DTB_LINEAR | DTB_ROLL | DTB_PITCH);
    // ResetAll zeroes the masked type in both directions of the run and clears its count, leaving
    // other types' values and counts in place.
    a.ResetAll(2, DTB_LINEAR);
    EXPECT_EQ(Linear(a, 2, RUN_OUTWARD), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(a.GetTail(2, RUN_OUTWARD).GetData(DT_PITCH), 0.5);
    EXPECT_EQ(a.GetTail(2, RUN_OUTWARD).GetRangeFlag(DT_LINEAR), 1);
    CRunStatus s = a.GetRunStatus();
    EXPECT_FALSE(s.IsDataComplete(2, DT_LINEAR, 1));
    EXPECT_TRUE(s.IsDataComplete(2, DT_PITCH, 5));

    // Roll taken with a level (bit 16) resets roll.
    a.ResetAll(2, DTB_ROLL_LEVEL);
    EXPECT_FALSE(a.GetRunStatus().IsDataComplete(2, DT_ROLL, 1));
    EXPECT_TRUE(a.GetRunStatus().IsDataComplete(2, DT_PITCH, 5));

    // RemoveAll empties both lists and clears every count of the run, including pitch.
    a.RemoveAll(2);
    EXPECT_TRUE(a.IsEmpty(2, RUN_OUTWARD));
    EXPECT_TRUE(a.IsEmpty(2, RUN_RETURN));
    EXPECT_FALSE(a.GetRunStatus().IsDataComplete(2, DT_PITCH, 1));
}

// Each run r gets outward value 10r and return value 10r + 1, so the shifted runs can be
// identified by value.
TEST(AxisData, DeleteRunShiftsLaterRunsDown) {
    CAxisData a;
    a.SetAOM(AOM_X);
    for (int r = 0; r < 3; ++r) {
        a.SetRequiredSteps(r, 2);
        a.AddTail(r, XStep(0, 10.0 * r), RUN_OUTWARD, DTB_LINEAR);
        a.AddHead(r, XStep(0, 10.0 * r + 1), RUN_RETURN, DTB_LINEAR);
        a.SetTempReading(r, DT_LINEAR, 0, 20.0 + r);
    }
    // Run numbers outside 0 to 7 are refused.
    EXPECT_FALSE(a.DeleteRun(8));
    EXPECT_FALSE(a.DeleteRun(-1));
    // Deleting run 0 moves runs 1 and 2 down to 0 and 1 and leaves runs 2 to 7 empty.
    EXPECT_TRUE(a.DeleteRun(0));
    EXPECT_EQ(Linear(a, 0, RUN_OUTWARD), (std::vector<double>{10}));
    EXPECT_EQ(Linear(a, 0, RUN_RETURN), (std::vector<double>{11}));
    EXPECT_EQ(Linear(a, 1, RUN_OUTWARD), (std::vector<double>{20}));
    for (int r = 2; r < kMaxNoOfRuns; ++r) {
        EXPECT_TRUE(a.IsEmpty(r, RUN_OUTWARD)) << r;
        EXPECT_TRUE(a.IsEmpty(r, RUN_RETURN)) << r;
    }
    EXPECT_EQ(a.GetTempReading(0, DT_LINEAR, 0), 20.0); // temperatures stay per run number
    // Run 1 now holds the old run 2 with its counts of 2 against its required 2, so it is
    // complete.
    EXPECT_EQ(a.GetRunStatus().GetStatus(1, DT_LINEAR), RUN_COMPLETE);
    EXPECT_EQ(a.GetRunStatus().GetStatus(2, DT_LINEAR), RUN_NO_DATA); // required 2, counts moved away
}

// DeleteData zeroes one type's values and range flags and clears its count, and once no type of
// the run is complete both lists are emptied.
TEST(AxisData, DeleteDataEmptiesARunWithNoCompleteTypeLeft) {
    CAxisData a;
    a.SetAOM(AOM_X);
    a.SetRequiredSteps(0, 2);
    a.AddTail(0, XStep(0, 1, 0.5), RUN_OUTWARD, DTB_LINEAR | DTB_PITCH);
    a.AddHead(0, XStep(0, 2, 0.25), RUN_RETURN, DTB_LINEAR | DTB_PITCH);
    a.SetUsageInEM(0, DT_LINEAR, 1); // fewer than five required steps: stays 0 anyway
    EXPECT_FALSE(a.DeleteData(8, DT_LINEAR));

    // Pitch is removed but linear stays complete, so the steps survive with pitch at 0.
    EXPECT_TRUE(a.DeleteData(0, DT_PITCH));
    EXPECT_EQ(Linear(a, 0, RUN_OUTWARD), (std::vector<double>{1}));
    EXPECT_EQ(a.GetHead(0, RUN_OUTWARD).GetData(DT_PITCH), 0.0);
    EXPECT_EQ(a.GetHead(0, RUN_OUTWARD).GetRangeFlag(DT_PITCH), 0);
    EXPECT_EQ(a.GetRunStatus().GetStatus(0, DT_PITCH), RUN_NO_DATA);
    EXPECT_EQ(a.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);

    // Linear was the last complete type, so both lists of run 0 are now empty.
    EXPECT_TRUE(a.DeleteData(0, DT_LINEAR));
    EXPECT_TRUE(a.IsEmpty(0, RUN_OUTWARD));
    EXPECT_TRUE(a.IsEmpty(0, RUN_RETURN));
}

// The usable line is the length minus the start, stop and hysteresis offsets. Whole increments
// give the steps and the measured length, and what is left is the remainder. For example 1000 - 5
// - 10 - 15 = 970 gives 32 steps, 960 mm and a remainder of 10.
TEST(AxisData, StepGeometryOfTheMeasuredLine) {
    const struct {
        const char* what;
        double length, increment;
        uint32_t start, stop, hysteresis;
        int32_t correction;
        int steps;
        double measured, stepIncrement, remainder;
    } cases[] = {
        {"1000 mm by 30", 1000, 30, 0, 0, 0, 0, 33, 990, 30, 10},
        {"offsets and hysteresis", 1000, 30, 5, 10, 15, 0, 32, 960, 30, 10},
        // 3.0 is below 0.3 x 10 in single precision (3.0000001192...): no remainder step.
        {"remainder at the threshold", 33, 10, 0, 0, 0, 0, 3, 30, 10, 0},
        {"remainder above the threshold", 33.5, 10, 0, 0, 0, 0, 3, 30, 10, 3.5},
        {"increment correction", 1000, 30, 0, 0, 0, 1, 33, 1000, 30 + 10.0 / 33, 0},
        {"correction without steps", 20, 30, 0, 0, 0, 1, 0, 20, 30, 0},
        {"zero increment", 1000, 0, 0, 0, 0, 0, 0, 0, 0, 1000},
        {"line shorter than its offsets", 100, 10, 60, 60, 0, 0, 0, 0, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CAxisData a =
            AxisWithLength(c.length, c.increment, c.start, c.stop, c.hysteresis, c.correction);
        // The length getter is used under its own spelling.
        EXPECT_EQ(a.GetAxisLenght(), c.length);
        EXPECT_EQ(a.GetNoOfSteps(), c.steps);
        EXPECT_DOUBLE_EQ(a.GetMeasuredAxisLength(), c.measured);
        EXPECT_DOUBLE_EQ(a.GetIncrement(), c.stepIncrement);
        EXPECT_DOUBLE_EQ(a.GetRemainderIncrement(), c.remainder);
    }
}

// Linear and both straightnesses scale by 1000 and angles by 1000000, except roll taken from
// straightness, which scales by 1000. An unset roll method scales like direct, and any type out of
// range gives 1.
TEST(AxisData, UnitFactorsScaleToMicrometresAndMicroradians) {
    const struct {
        enRollMethod roll;
        int type;
        double factor;
    } cases[] = {
        {RM_DIRECT, DT_LINEAR, 1000},
        {RM_DIRECT, DT_HOR_STRAIGHTNESS, 1000},
        {RM_DIRECT, DT_VER_STRAIGHTNESS, 1000},
        {RM_DIRECT, DT_ROLL, 1000000},
        {RM_FROM_STRAIGHTNESS, DT_ROLL, 1000},
        {RM_UNSET, DT_ROLL, 1000000},
        {RM_DIRECT, DT_PITCH, 1000000},
        {RM_DIRECT, DT_YAW, 1000000},
        {RM_DIRECT, 6, 1.0},
        {RM_DIRECT, -1, 1.0},
    };
    for (const auto& c : cases) {
        CAxisData a;
        a.SetRollMethod(c.roll);
        EXPECT_EQ(a.GetUnitFactor(c.type), c.factor) << c.roll << "/" << c.type;
    }
}

TEST(AxisData, NoOfRunsCompleteCountsRunsCompleteInEveryType) {
    CAxisData a;
    a.SetAOM(AOM_X);
    a.SetReqNoOfRuns(3);
    for (int r : {0, 1, 2, 3}) {
        a.SetRequiredSteps(r, 1);
        // Each run needs one step, so one step completes every masked type; run 3 meets that too
        // but lies past the 3 required runs.
        a.AddTail(r, XStep(0, 1), RUN_OUTWARD, r == 1 ? 103u : DTB_ALL); // run 1 lacks roll
    }
    EXPECT_EQ(a.GetNoOfRunsComplete(), 2); // runs 0 and 2; run 3 is beyond the required runs
}

// Two used runs of four pairs with hand-computed results, and a third run that does not take part.
class AxisStatistics : public ::testing::Test {
protected:
    // 400.8 mm at 100 mm gives four steps and 400 mm measured, since the 0.8 mm remainder is under
    // 0.3 of the increment. Each run is appended in both lists by AddTail, so outward and return
    // steps pair by index. Run 2 is left out of EM use, so its values of 1 and air of 99 must
    // never show in the results.
    void SetUp() override {
        a = AxisWithLength(400.8, 100); // four steps of 100 mm: measured length 400
        a.SetRollMethod(RM_DIRECT);
        const double out[3][4] = {{0, 0.001, 0.003, 0.004}, {0, 0.002, 0.002, 0.002}, {0, 0, 0, 0}};
        const double back[3][4] = {{0.002, 0.003, 0.004, 0.006}, {-0.001, 0.004, 0.005, 0.002}, {1, 1, 1, 1}};
        const double air[3] = {20.0, 21.0, 99.0};
        for (int r = 0; r < 3; ++r) {
            a.SetRequiredSteps(r, 8);
            for (int i = 0; i < 4; ++i) {
                // Pitch differs in one pair of run 0, but pitch is used in no run.
                const double pitch = r == 0 && i == 2 ? 2e-6 : 0.0;
                a.AddTail(r, XStep(100.0 * i, out[r][i], 0, air[r]), RUN_OUTWARD, DTB_ALL);
                a.AddTail(r, XStep(100.0 * i, back[r][i], pitch, air[r]), RUN_RETURN, DTB_ALL);
            }
        }
        a.SetUsageInEM(0, DT_LINEAR, 1);
        a.SetUsageInEM(1, DT_LINEAR, 1);
    }
    CAxisData a;
};

TEST_F(AxisStatistics, HysteresisIsTheMeanReturnMinusOutwardDifference) {
    double mean, largest;
    int run;
    // Run means 0.00175 and 0.001; the largest difference 0.003 lies in run 2 (1-based).
    a.GetHysteresis(DT_LINEAR, mean, largest, run);
    EXPECT_NEAR(mean, 1.375, 1e-9);
    EXPECT_NEAR(largest, 3.0, 1e-9);
    EXPECT_EQ(run, 2);
    // A type used in no run has mean 0.0 and an unscaled largest difference.
    a.GetHysteresis(DT_PITCH, mean, largest, run);
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(largest, 2e-6);
    EXPECT_EQ(run, 1);
    a.GetHysteresis(DT_YAW, mean, largest, run);
    EXPECT_EQ(mean + largest, 0.0);
    EXPECT_EQ(run, 0);
}

TEST_F(AxisStatistics, SlopeAndDriftOverTheUsedRuns) {
    // Slope: ends (0.005 + 0.002) minus starts (0.001 - 0.0005), over 2 runs and 400 mm, in um/m.
    EXPECT_NEAR(a.GetSlope(DT_LINEAR), 8.125, 1e-9);
    // Drift over the first two pairs of each run: (0.02 - 0.05) / 2 pairs / 2 runs x 1000.
    EXPECT_NEAR(a.GetDrift(DT_LINEAR), -7.5, 1e-9);
    // Only linear is used in EM, so every other type gives 0.
    for (int t = 1; t < kNoOfDataTypes; ++t) {
        EXPECT_EQ(a.GetSlope(t), 0.0) << t;
        EXPECT_EQ(a.GetDrift(t), 0.0) << t;
    }
}

TEST_F(AxisStatistics, MeanTemperaturesOverTheStepsOfUsedRuns) {
    // Air of 20 in run 0 and 21 in run 1 average to 20.5; run 2's 99 is excluded because the run
    // is unused.
    EXPECT_EQ(a.GetAvgAirTemperature(DT_LINEAR), 20.5);
    EXPECT_EQ(a.GetAvgAirTemperature(DT_YAW), 20.5); // the same for every type
    // The steps carry no material temperature, so its mean is 0.
    EXPECT_EQ(a.GetAvgMatTemperature(DT_LINEAR), 0.0);
    EXPECT_EQ(a.GetAvgAirTemperature(6), 0.0);
}

TEST_F(AxisStatistics, ChangesMakeTheStatisticsStale) {
    double mean, largest;
    int run;
    a.GetHysteresis(DT_LINEAR, mean, largest, run);
    // Taking run 1 out of use must replace the results computed just before, leaving run 0 alone:
    // a hysteresis of 1.75 and air of 20.
    a.SetUsageInEM(1, DT_LINEAR, 0);
    a.GetHysteresis(DT_LINEAR, mean, largest, run);
    EXPECT_NEAR(mean, 1.75, 1e-9);
    EXPECT_EQ(a.GetAvgAirTemperature(DT_LINEAR), 20.0);

    a.AddTail(0, XStep(400, 0.004), RUN_OUTWARD, DTB_ALL);          // the lists of run 0 no longer pair
    // Run 0 now has 9 steps: 8 at 20 and one at 0, giving 160/9.
    EXPECT_DOUBLE_EQ(a.GetAvgAirTemperature(DT_LINEAR), 160.0 / 9); // the new step has air 0
    // Unequal list lengths leave no pairs, so hysteresis and slope fall to 0.
    a.GetHysteresis(DT_LINEAR, mean, largest, run);
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(a.GetSlope(DT_LINEAR), 0.0);
}

TEST_F(AxisStatistics, DegenerateLinesGiveZeroInsteadOfInfinity) {
    CAxisData zeroLength = a;
    // A zero increment gives no steps and no measured length, which would divide by zero in slope
    // and drift.
    zeroLength.SetNominalIncrement(0.0); // no steps, so no measured length and no increment
    EXPECT_EQ(zeroLength.GetSlope(DT_LINEAR), 0.0);
    EXPECT_EQ(zeroLength.GetDrift(DT_LINEAR), 0.0);

    CAxisData single = AxisWithLength(400.8, 100);
    single.SetRequiredSteps(0, 8);
    single.AddTail(0, XStep(0, 0.001), RUN_OUTWARD, DTB_ALL);
    single.AddTail(0, XStep(0, 0.002), RUN_RETURN, DTB_ALL);
    single.SetUsageInEM(0, DT_LINEAR, 1);
    EXPECT_EQ(single.GetDrift(DT_LINEAR), 0.0); // one pair: nothing walked
    EXPECT_EQ(single.GetSlope(DT_LINEAR), 0.0); // start and end are the same pair

    const CAxisData empty;
    double mean, largest;
    int run;
    empty.GetHysteresis(DT_LINEAR, mean, largest, run);
    // An axis with no steps gives 0 for every statistic and 0 as the run.
    EXPECT_EQ(mean + largest + run, 0.0);
    EXPECT_EQ(empty.GetAvgAirTemperature(DT_LINEAR), 0.0);
    EXPECT_EQ(empty.GetSlope(DT_LINEAR), 0.0);
    EXPECT_EQ(empty.GetDrift(DT_LINEAR), 0.0);
}

// Long runs built as the runs arrive (a return run from its far end, at its head), with inserts
// among them: every step keeps its place, through the block's growth at either end, a copy and a
// move, and the steps a copy holds are its own.
TEST(AxisData, LongRunsGrowAtEitherEndAndKeepTheirOrder) {
    CAxisData a;
    a.SetAOM(AOM_X);
    std::vector<double> outward, back;
    // The outward list gets i appended and the return list gets -i prepended, while the two
    // vectors mirror every change. So the return list ends with 0 and the inserts land in the
    // middle of long lists.
    for (int i = 0; i < 1000; ++i) {
        a.AddTail(0, XStep(i, i), RUN_OUTWARD, DTB_LINEAR);
        outward.push_back(i);
        a.AddHead(0, XStep(i, -i), RUN_RETURN, DTB_LINEAR);
        back.insert(back.begin(), -i);
        // True at i = 50, 147, 244 and so on, ten times up to 923.
        if (i % 97 == 50) {
            // Inside both lists, before and after the step at i / 2.
            a.InsertBefore(0, a.FindIndex(0, i / 2, RUN_OUTWARD), XStep(0, 0.5), RUN_OUTWARD);
            outward.insert(outward.begin() + i / 2, 0.5);
            a.InsertAfter(0, a.FindIndex(0, i / 2, RUN_RETURN), XStep(0, -0.5), RUN_RETURN);
            // InsertAfter at index i / 2 puts the new step at i / 2 + 1 in the vector.
            back.insert(back.begin() + i / 2 + 1, -0.5);
        }
    }
    EXPECT_EQ(Linear(a, 0, RUN_OUTWARD), outward);
    EXPECT_EQ(Linear(a, 0, RUN_RETURN), back);
    EXPECT_EQ(a.GetTail(0, RUN_RETURN).GetData(DT_LINEAR), 0.0);

    CAxisData copy = a;
    // Clearing the original must leave the copy's 1000-plus steps intact.
    a.RemoveAll(0);
    EXPECT_EQ(Linear(copy, 0, RUN_RETURN), back);
    copy.AddHead(0, XStep(0, 7), RUN_RETURN, DTB_LINEAR);
    back.insert(back.begin(), 7);
    // The moved-to record must keep both lists, including the head added to the copy just before.
    const CAxisData moved = std::move(copy);
    EXPECT_EQ(Linear(moved, 0, RUN_RETURN), back);
    EXPECT_EQ(Linear(moved, 0, RUN_OUTWARD), outward);
    // A position past the end of a list that shrank is null.
    CAxisData shorter = moved;
    const CAxisData::Position last = shorter.GetTailPosition(0, RUN_OUTWARD);
    shorter.RemoveAll(0);
    // The tail position of the full list no longer names a step once the run is emptied, so reads
    // give a default step and inserts return 0.
    EXPECT_TRUE(shorter.GetAt(0, last, RUN_OUTWARD) == CStepData());
    EXPECT_EQ(shorter.InsertAfter(0, last, XStep(0, 1), RUN_OUTWARD), 0);
}

// A line is run only when it has from one step to as many as a run can take; the operator reads
// which it is, an increment that is negative or not a number named as such rather than as 0 mm.
TEST(AxisData, TheStepCheckRefusesLinesNoRunCanMake) {
    // Each message is checked only as a prefix of the text, so later detail in the text may vary.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct Case {
        const char* what;
        double length, increment;
        const char* says; // empty: the line can be run
    } cases[] = {
        {"an increment of 0.00000001 mm", 400.0, 0.00000001,
         "The axis would take 40000000000 steps in each direction of a run (a travel of 400.000 mm at an "
         "increment of 1e-08 mm); a run takes at most 100000."},
        {"an increment of 1e-300 mm", 400.0, 1e-300, "The axis would take 4e+302 steps"},
        {"a travel of 1e20 mm", 1e20, 25.0, "The axis would take 4e+18 steps"},
        {"one step more than a run takes", 100001.0, 1.0, "The axis would take 100001 steps"},
        {"as many steps as a run takes", 100000.0, 1.0, ""},
        {"a negative increment", 400.0, -25.0, "The increment of the axis is negative (-25 mm)"},
        {"an increment that is no number", 400.0, nan, "The increment of the axis is not a number"},
        {"a travel that is no number", nan, 25.0, "The limits of the axis are not numbers"},
        {"no increment", 400.0, 0.0, "The increment of the axis is 0 mm"},
        {"a travel shorter than the increment", 10.0, 25.0, "The axis has no step to measure"},
        {"a plain line", 400.0, 25.0, ""},
    };
    // NoStepText gives an empty string when the line can be run and otherwise starts with the
    // listed text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CAxisData axis = AxisWithLength(c.length, c.increment);
        const std::string told = CStepCheck::NoStepText(axis);
        if (*c.says == '\0')
            EXPECT_EQ(told, "");
        else
            EXPECT_EQ(told.rfind(c.says, 0), 0u) << told;
    }
}

namespace {

// A list's series as the steps give it at this moment.
std::vector<std::pair<double, double>> StepValues(const CAxisData::StepList& steps, int type) {
    // Reads nominal and value straight from each step, for comparison with the series the list
    // produces.
    std::vector<std::pair<double, double>> v;
    for (const CStepData& s : steps)
        v.emplace_back(s.GetNominal(), s.GetData(type));
    return v;
}

std::vector<std::pair<double, double>> SeriesValues(const CAxisData::StepList& steps, int type) {
    std::vector<std::pair<double, double>> v;
    // Series(type) gives the points of one data type; they must match the steps whenever the
    // series is read.
    for (const CStepSeries::Point& p : steps.Series(type).points)
        v.emplace_back(p.nominal, p.value);
    return v;
}

// Every way the steps of a record change, on a record whose series was taken and on a copy that
// shares it: the series then follows the steps, the copy's and the original's each their own.
TEST(AxisData, TheSeriesOfAListFollowsEveryChangeOfItsSteps) {
    struct Case {
        const char* what;
        std::function<void(CAxisData&)> change;
    };
    const Case cases[] = {
        {"a step replaced",
         [](CAxisData& a) {
             // The two zero masks and the zero count leave the counts alone, so only the values
             // change.
             a.SetAt(0, a.FindIndex(0, 1, RUN_OUTWARD), XStep(5, 9e-3), RUN_OUTWARD, 0, 0, 0);
         }},
        {"a step appended", [](CAxisData& a) { a.AddTail(0, XStep(30, 4e-3), RUN_OUTWARD, DTB_LINEAR); }},
        {"a step prepended", [](CAxisData& a) { a.AddHead(0, XStep(-10, 4e-3), RUN_OUTWARD, DTB_LINEAR); }},
        {"a step inserted",
         [](CAxisData& a) {
             a.InsertBefore(0, a.FindIndex(0, 1, RUN_OUTWARD), XStep(7, 6e-3), RUN_OUTWARD);
         }},
        {"a kind reset", [](CAxisData& a) { a.ResetAll(0, DTB_LINEAR); }},
        {"a kind deleted", [](CAxisData& a) { a.DeleteData(0, DT_LINEAR); }},
        {"the run removed", [](CAxisData& a) { a.RemoveAll(0); }},
        {"the run deleted", [](CAxisData& a) { a.DeleteRun(0); }},
        {"another record assigned",
         [](CAxisData& a) {
             a = AxisWithRun(0, {7e-3, 8e-3}, {1e-3});
         }},
    };
    for (const Case& c : cases) {
        CAxisData original = AxisWithRun(0, {1e-3, 2e-3, 3e-3}, {4e-3, 5e-3, 6e-3});
        // A const reference makes the reads go through the const GetSteps, the path that hands out
        // the series.
        const CAxisData& shown = original;
        // Taking the series before copying means the copy starts out sharing a series that was
        // already built.
        ASSERT_EQ(SeriesValues(shown.GetSteps(0, RUN_OUTWARD), DT_LINEAR).size(), 3u) << c.what;
        CAxisData copy = original;
        c.change(copy);
        for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
            const CAxisData& changed = copy;
            EXPECT_EQ(SeriesValues(changed.GetSteps(0, dir), DT_LINEAR),
                      StepValues(changed.GetSteps(0, dir), DT_LINEAR))
                << c.what << ", the copy, direction " << dir;
            // The original is checked after the copy changed, to show that the copy's change did
            // not reach it.
            EXPECT_EQ(SeriesValues(shown.GetSteps(0, dir), DT_LINEAR),
                      StepValues(shown.GetSteps(0, dir), DT_LINEAR))
                << c.what << ", the original, direction " << dir;
        }
        // Applying the change to the original afterwards shows that its own series follows the
        // change as well.
        c.change(original);
        EXPECT_EQ(SeriesValues(shown.GetSteps(0, RUN_OUTWARD), DT_LINEAR),
                  StepValues(shown.GetSteps(0, RUN_OUTWARD), DT_LINEAR))
            << c.what << ", the original changed";
        // Another kind asked of a list gives that kind's values.
        EXPECT_EQ(SeriesValues(shown.GetSteps(0, RUN_RETURN), DT_PITCH),
                  StepValues(shown.GetSteps(0, RUN_RETURN), DT_PITCH))
            << c.what;
    }
}

} // namespace
