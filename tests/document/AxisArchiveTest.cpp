#include "document/AxisData.h"
#include "framework/core/ArchiveWriter.h"
#include "tests/document/AxisRecordBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using archive_bytes::AxisFields;
using archive_bytes::AxisRecord;
using archive_bytes::Builder;
using archive_bytes::Bytes;
using archive_bytes::ReadAxis;
using archive_bytes::ReadFailure;
using archive_bytes::TaggedAxis;

namespace {

Bytes Written(const CAxisData& a) {
    fw::ArchiveWriter ar;
    ar.WriteObject(&a);
    return ar.TakeBytes();
}

// A step stored inline by a schema-1 axis: axis, nominal, errors, then the environment.
void UntaggedStep(Builder& b, int32_t axis, double nominal, double linear, double air) {
    b.I32(axis).F64s({nominal, 0, 0, linear, 0, 0, 0, 0, 0}).F64s({air, 40, 1000, 0, 0, 0});
}

CWeatherData Air(double t) {
    CWeatherData w;
    w.SetAirTemperature(t);
    w.SetAirHumidity(45.0);
    w.SetMatTemperature(1, t - 0.5);
    return w;
}

} // namespace

TEST(AxisArchive, DefaultAxisIsWrittenInTheSchema7Layout) {
    const Bytes bytes = Written(CAxisData());
    EXPECT_EQ(bytes, TaggedAxis(AxisFields{}, 7).bytes());
    EXPECT_EQ(Written(ReadAxis(bytes)), bytes);
}

TEST(AxisArchive, FilledAxisRoundTripsByteForByte) {
    CAxisData a(AT_RIGID, std::string(300, 'n')); // a name of 300 needs the longer length prefix
    a.SetId(17);
    a.SetRollMethod(RM_FROM_STRAIGHTNESS);
    a.SetAOM(AOM_Y);
    a.SetAOA(AOA_Z);
    a.SetNominalIncrement(-25.0);
    a.SetNominalLimits(500, -500, 2);
    a.SetLimits(500.9, -499.2);
    a.SetScaleExpCoeff(11.5e-6);
    a.SetStartOffset(5);
    a.SetStopOffset(6);
    a.SetHysteresisIncrement(7);
    a.SetIncrementCorrection(1);
    a.SetLaserAlignedPositive(0);
    a.SetReqNoOfRuns(3);
    a.SetNoOfSamplesPerStep(4);
    a.SetNoOfPreAvg(2);
    a.SetPerVel(50);
    a.SetPerAccel(30);
    a.SetStabilityLinear(0.001);
    a.SetStabilityAngle(0.00002);
    a.SetUsesVolcomp(1);
    a.SetSensorHeadOffset(95.5);
    a.SetAuxRoll(1);
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        a.SetSMWeightFactor(t, 0, 100);
        a.SetSMWeightFactor(t, 1, 10 + t);
        a.SetSMWeightFactor(t, 2, t);
        a.SetStartPos(t, CCmmPos(t, t + 1, t + 2, t + 3));
        a.SetDataTypeText(t, "type " + std::to_string(t));
        a.SetMeasIndex(t, t + 1);
        for (int r = 0; r < kMaxNoOfRuns; ++r)
            for (unsigned s = 0; s < CAxisData::kNoOfTempSensors; ++s)
                a.SetTempReading(r, t, s, 20 + r + t / 10.0 + s / 100.0);
    }
    for (int r : {0, 3, 7}) {
        a.SetRequiredSteps(r, 10);
        for (int i = 0; i < 3; ++i) {
            CStepData step(AOM_Y, 0, 25.0 * i, 0, 0.001 * r, 0.002 * i, 0, 1e-6, 0, 0, Air(20 + i));
            step.SetData(DT_LINEAR, step.GetData(DT_LINEAR), 1);
            a.AddTail(r, step, RUN_OUTWARD, 103);
            a.AddHead(r, step * 2.0, RUN_RETURN, 103);
        }
        a.SetUsageInEM(r, DT_LINEAR, 1);
        a.SetUsageInEM(r, DT_ROLL, 1); // roll has no steps
    }

    const Bytes bytes = Written(a);
    EXPECT_EQ(a.GetRunStatus().IsUsedInEM(3, DT_ROLL), 0); // cleared by the write
    const CAxisData back = ReadAxis(bytes);
    EXPECT_EQ(Written(back), bytes);

    EXPECT_EQ(back.GetAxisName(), std::string(300, 'n'));
    EXPECT_EQ(back.GetId(), 17);
    EXPECT_EQ(back.GetADS(), ADS_NEGATIVE);
    EXPECT_EQ(back.GetCount(7, RUN_RETURN), 3);
    EXPECT_TRUE(back.GetTail(3, RUN_OUTWARD) == a.GetTail(3, RUN_OUTWARD));
    EXPECT_EQ(back.GetHead(3, RUN_RETURN).GetWeatherData().GetMatTemperature(1), 21.5);
    EXPECT_EQ(back.GetHead(0, RUN_OUTWARD).GetRangeFlag(DT_LINEAR), 0); // range flags are not stored
    EXPECT_EQ(back.GetAuxRoll(), 0);                                    // nor is the auxiliary-roll flag
    EXPECT_EQ(back.GetRunStatus().IsUsedInEM(7, DT_LINEAR), 1);
    EXPECT_EQ(back.GetTempReading(7, DT_YAW, 31), 20 + 7 + 0.5 + 0.31);
    EXPECT_EQ(back.GetStartPos(DT_YAW).w, 8.0);
}

TEST(AxisArchive, SmoothingWeightsAreStoredNormalisedToW0) {
    CAxisData a;
    a.SetSMWeightFactor(DT_VER_STRAIGHTNESS, 0, 50);
    a.SetSMWeightFactor(DT_VER_STRAIGHTNESS, 1, 25);
    a.SetSMWeightFactor(DT_VER_STRAIGHTNESS, 2, 10);
    a.SetSMWeightFactor(DT_PITCH, 0, 0); // counts as 100
    a.SetSMWeightFactor(DT_PITCH, 1, 30);
    a.SetSMWeightFactor(DT_PITCH, 2, 5);
    AxisFields f;
    f.weights[6] = 100, f.weights[7] = 50, f.weights[8] = 20;
    f.weights[12] = 100, f.weights[13] = 30, f.weights[14] = 5;
    const Bytes bytes = Written(a);
    EXPECT_EQ(bytes, TaggedAxis(f, 7).bytes());

    const CAxisData back = ReadAxis(bytes);
    EXPECT_EQ(back.GetSMWeightFactor(DT_VER_STRAIGHTNESS, 0), 100.0);
    EXPECT_EQ(back.GetSMWeightFactor(DT_VER_STRAIGHTNESS, 1), 50.0);
    EXPECT_EQ(back.GetSMWeightFactor(DT_VER_STRAIGHTNESS, 2), 20.0);
    EXPECT_EQ(back.GetSMWeightFactor(DT_PITCH, 0), 100.0);
}

TEST(AxisArchive, AxisWithoutRunsStoresNeitherRunsNorStatus) {
    CAxisData a;
    a.SetAOM(AOM_X);
    a.AddTail(0, CStepData(AOM_X, 0, 0, 0, 1, 0, 0, 0, 0, 0, {}), RUN_OUTWARD, DTB_ALL);
    a.SetRunsPresent(0);
    AxisFields f;
    f.aom = AOM_X;
    f.runsPresent = 0;
    const Bytes bytes = Written(a);
    EXPECT_EQ(bytes, TaggedAxis(f, 7).bytes());
    const CAxisData back = ReadAxis(bytes);
    EXPECT_TRUE(back.IsEmpty(0, RUN_OUTWARD));
    EXPECT_EQ(back.GetRunsPresent(), 0);
}

TEST(AxisArchive, Schema1ReadsTheRequiredRunsOfUntaggedSteps) {
    AxisFields f;
    f.aom = AOM_X;
    f.name = "X - Axis";
    f.reqRuns = 2;
    f.weights = {50, 25, 10};
    f.runs = [](Builder& b, unsigned) {
        b.U16(1); // run 0 return
        UntaggedStep(b, AOM_X, 100, 0.003, 20.5);
        b.U16(2); // run 0 outward
        UntaggedStep(b, AOM_X, 0, 0.001, 20.0);
        UntaggedStep(b, AOM_X, 100, 0.002, 20.25);
        b.U16(0); // run 1 return
        b.U16(1); // run 1 outward
        UntaggedStep(b, AOM_X, 0, -0.001, 21.0);
        // The run status, untagged, with a table of two runs.
        b.U32(2).U32(6);
        for (int r = 0; r < 2; ++r) {
            b.U32(6);
            for (int t = 0; t < 6; ++t)
                b.I32(t == 0 && r == 0 ? 1 : 0).U32(t == 0 ? 3 - 2 * r : 0);
        }
    };
    const Bytes tagged = TaggedAxis(f, 1);
    const CAxisData a = ReadAxis(tagged);
    EXPECT_EQ(a.GetAxisName(), "X - Axis");
    EXPECT_EQ(a.GetCount(0, RUN_RETURN), 1);
    EXPECT_EQ(a.GetCount(0, RUN_OUTWARD), 2);
    EXPECT_EQ(a.GetCount(1, RUN_RETURN), 0);
    EXPECT_EQ(a.GetCount(1, RUN_OUTWARD), 1);
    for (int r = 2; r < kMaxNoOfRuns; ++r)
        EXPECT_TRUE(a.IsEmpty(r, RUN_OUTWARD)) << r;
    const CStepData second = a.GetTail(0, RUN_OUTWARD);
    EXPECT_EQ(second.GetNominal(), 100.0);
    EXPECT_EQ(second.GetData(DT_LINEAR), 0.002);
    EXPECT_EQ(second.GetWeatherData().GetAirTemperature(), 20.25);
    EXPECT_EQ(second.GetWeatherData().GetAirPressure(), 1000.0);
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        EXPECT_EQ(a.GetSMWeightFactor(t, 0), 100.0);
        EXPECT_EQ(a.GetSMWeightFactor(t, 1), 50.0);
        EXPECT_EQ(a.GetSMWeightFactor(t, 2), 20.0);
    }
    const CRunStatus s = a.GetRunStatus();
    EXPECT_EQ(s.IsUsedInEM(0, DT_LINEAR), 1);
    EXPECT_EQ(s.GetStatus(0, DT_LINEAR), RUN_INCOMPLETE); // 3 of 6
    EXPECT_EQ(s.GetStatus(1, DT_LINEAR), RUN_INCOMPLETE);
    EXPECT_EQ(s.GetStatus(2, DT_LINEAR), RUN_NOT_REQUIRED);
    EXPECT_EQ(a.GetLaserAlignedPositive(), 1);

    // The untagged record of an old file reads the same way; what schema 1 lacks keeps its value.
    CAxisData kept;
    kept.SetId(42);
    kept.SetLaserAlignedPositive(0);
    kept.SetMeasIndex(DT_ROLL, 3);
    kept.SetUsesVolcomp(1);
    kept.SetTempReading(5, DT_YAW, 2, 21.5);
    const Builder inlineRecord = AxisRecord(f, 1);
    fw::ArchiveReader in(inlineRecord.bytes(), DocumentClasses());
    kept.Read(in, fw::kUntaggedSchema);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(kept.GetCount(0, RUN_OUTWARD), 2);
    EXPECT_EQ(kept.GetId(), 42);
    EXPECT_EQ(kept.GetLaserAlignedPositive(), 0);
    EXPECT_EQ(kept.GetMeasIndex(DT_ROLL), 3u);
    EXPECT_EQ(kept.GetUsesVolcomp(), 1);
    EXPECT_EQ(kept.GetTempReading(5, DT_YAW, 2), 21.5);
}

TEST(AxisArchive, MiddleSchemasReadWhatTheyHoldAndKeepTheRest) {
    const struct {
        unsigned schema;
        int32_t runsPresent;
        int runWithStep; // -1: no runs stored
        int32_t laserAligned, volcomp;
        double temperature;
    } cases[] = {
        {2, 1, 2, 1, 0, 0.0},                         // the required three runs only
        {3, 1, 7, 0, 0, 0.0},                         // all eight runs, the laser-aligned flag
        {4, 1, 7, 0, 1, 0.0},                         // the runs-present and compensation flags
        {4, 0, -1, 0, 1, 0.0},                        // no runs follow
        {5, 1, 7, 0, 1, 0.0},  {6, 1, 7, 0, 1, 19.5}, // the temperature table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("schema " + std::to_string(c.schema) + " runs present " + std::to_string(c.runsPresent));
        AxisFields f;
        f.id = 7;
        f.aom = AOM_Z;
        f.reqRuns = 3;
        f.weights = {0, 25, 5}; // a W0 of 0 counts as 100
        f.laserAligned = 0;
        f.runsPresent = c.runsPresent;
        f.measOrder = {1, 2, 3, 4, 5, 6, 70, 80}; // values beyond six are read and dropped
        f.volcomp = 1;
        f.temperature = 19.5;
        f.runs = [](Builder& b, unsigned schema) {
            const int stored = schema == 2 ? 3 : 8;
            for (int r = 0; r < stored; ++r) {
                b.U16(0);
                if (r + 1 < stored) {
                    b.U16(0);
                    continue;
                }
                b.U16(1).NewClass("CStepData", 2).I32(AOM_Z).F64s({0, 0, 50, 0, 0, 0.004, 0, 0, 0});
                b.NewClass("CWeatherData", 1).F64s({20, 0, 0, 0, 0, 0});
            }
            b.NewClass("CRunStatus", 1).U32(1).U32(1).U32(9).I32(0).U32(0);
        };
        const CAxisData a = ReadAxis(TaggedAxis(f, c.schema));
        EXPECT_EQ(a.GetId(), 7);
        EXPECT_EQ(a.GetLaserAlignedPositive(), c.laserAligned);
        EXPECT_EQ(a.GetUsesVolcomp(), c.volcomp);
        EXPECT_EQ(a.GetTempReading(4, DT_PITCH, 17), c.temperature);
        for (int t = 0; t < kNoOfDataTypes; ++t) {
            EXPECT_EQ(a.GetMeasIndex(t), uint32_t(t + 1));
            EXPECT_EQ(a.GetSMWeightFactor(t, 0), 100.0);
            EXPECT_EQ(a.GetSMWeightFactor(t, 1), 25.0);
            EXPECT_EQ(a.GetSMWeightFactor(t, 2), 5.0);
        }
        for (int r = 0; r < kMaxNoOfRuns; ++r)
            EXPECT_EQ(a.GetCount(r, RUN_OUTWARD), r == c.runWithStep ? 1 : 0) << r;
        if (c.runWithStep >= 0) {
            EXPECT_EQ(a.GetHead(c.runWithStep, RUN_OUTWARD).GetData(DT_LINEAR), 0.004);
        }
        // The stored status requires nine steps of run 0; without runs the new status stays.
        EXPECT_EQ(a.GetRunStatus().GetStatus(0, DT_LINEAR),
                  c.runWithStep >= 0 ? RUN_NO_DATA : RUN_NOT_REQUIRED);
    }
}

TEST(AxisArchive, RequiredRunsAboveEightInALaterSchemaAreHeldAtEight) {
    AxisFields f;
    f.reqRuns = 12;
    EXPECT_EQ(ReadAxis(TaggedAxis(f, 7)).GetReqNoOfRuns(), 8u);
}

TEST(AxisArchive, DamagedAxisRecordsRaiseArchiveErrors) {
    AxisFields nineRuns;
    nineRuns.reqRuns = 9;
    AxisFields oldStepInList;
    oldStepInList.runs = [](Builder& b, unsigned) {
        b.U16(1).NewClass("CStepData", 1).I32(0).Zeros(9).NewClass("CWeatherData", 1).Zeros(6);
    };
    AxisFields statusInList;
    statusInList.runs = [](Builder& b, unsigned) {
        b.U16(1).NewClass("CRunStatus", 1);
        archive_bytes::EmptyStatusTable(b);
    };
    AxisFields manyInline;
    manyInline.reqRuns = 1;
    manyInline.runs = [](Builder& b, unsigned) { b.U16(0xFFFF).I32(0); };
    AxisFields hugeOrder;
    hugeOrder.measOrder = {};
    const Bytes full = TaggedAxis(AxisFields{}, 7);
    Bytes hugeOrderBytes = TaggedAxis(hugeOrder, 2);
    hugeOrderBytes.resize(hugeOrderBytes.size() - 4); // replace the count 0 by a huge one
    const struct {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"axis schema 0", TaggedAxis(AxisFields{}, 0), fw::ArchiveException::BadSchema},
        {"axis schema 8", TaggedAxis(AxisFields{}, 8), fw::ArchiveException::BadSchema},
        {"schema 1 with nine required runs", TaggedAxis(nineRuns, 1), fw::ArchiveException::BadSchema},
        {"schema 2 with nine required runs", TaggedAxis(nineRuns, 2), fw::ArchiveException::BadSchema},
        {"tagged step of schema 1", TaggedAxis(oldStepInList, 7), fw::ArchiveException::BadSchema},
        {"run status in a step list", TaggedAxis(statusInList, 7), fw::ArchiveException::BadClass},
        {"inline step count beyond the file", TaggedAxis(manyInline, 1), fw::ArchiveException::EndOfFile},
        {"truncated", Bytes(full.begin(), full.end() - 1), fw::ArchiveException::EndOfFile},
        {"measurement order count beyond the file", Builder().Append(hugeOrderBytes).U32(0x40000000).bytes(),
         fw::ArchiveException::EndOfFile},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadFailure([&] { ReadAxis(c.bytes); }), c.cause) << c.what;
}

namespace {

// An axis whose run 0 return list holds the steps, all in their short form after the first but
// for those whose environment is a back-reference to weatherRef (a number of the archive).
Builder AxisOfSteps(int steps, const std::vector<int>& referringWeather = {}, uint16_t weatherRef = 6) {
    AxisFields f;
    f.runs = [=](Builder& b, unsigned) {
        b.U16(uint16_t(steps));
        for (int i = 0; i < steps; ++i) {
            if (i == 0)
                b.NewClass("CStepData", 2);
            else
                b.ClassRef(3);
            b.I32(AOM_X).F64s({2.5 * i, 0, 0, 1e-3 * i, 0, 0, 0, 0, 0});
            if (std::find(referringWeather.begin(), referringWeather.end(), i) != referringWeather.end())
                b.U16(weatherRef);
            else if (i == 0)
                b.NewClass("CWeatherData", 1).F64s({20.0 + i, 45, 1013, 0, 0, 0});
            else
                b.ClassRef(5).F64s({20.0 + i, 45, 1013, 0, 0, 0});
        }
        b.U16(0); // the outward list of run 0
        for (int r = 1; r < 8; ++r)
            b.U16(0).U16(0);
        b.NewClass("CRunStatus", 1);
        archive_bytes::EmptyStatusTable(b);
    };
    return TaggedAxis(f, 7);
}

// What reading the axis and the objects after it gives: each step, where the reading stood after
// the axis, what each later object is, and the fault that ended the reading, if any.
std::vector<std::string> ReadAxisAndMore(fw::ArchiveReader& r) {
    std::vector<std::string> seen;
    try {
        const std::shared_ptr<CAxisData> axis = r.ReadObjectAs<CAxisData>();
        for (const CStepData& step : axis->GetSteps(0, RUN_RETURN))
            seen.push_back(std::to_string(step.GetNominalX()) + " " +
                           std::to_string(step.GetWeatherData().GetAirTemperature()));
        seen.push_back("at " + std::to_string(r.Position()));
        while (!r.AtEnd()) {
            const std::shared_ptr<fw::Serializable> object = r.ReadObject();
            if (const auto* step = dynamic_cast<const CStepData*>(object.get()))
                seen.push_back("step at " + std::to_string(step->GetNominalX()));
            else if (const auto* weather = dynamic_cast<const CWeatherData*>(object.get()))
                seen.push_back("weather of " + std::to_string(weather->GetAirTemperature()));
            else
                seen.push_back(object ? object->ClassName() : "null");
        }
    } catch (const fw::ArchiveException& e) {
        seen.push_back("fault " + std::to_string(e.GetCause()) + " at " + std::to_string(r.Position()));
    }
    return seen;
}

} // namespace

// A reader takes the steps of a list straight from their bytes where they follow one another in
// their short form, and one by one otherwise; a reader whose window is too small for a step takes
// every step one by one, and one whose window holds a few steps takes them a few at a time. All
// must give the same steps, the same numbers to back-references, the same size to what a
// back-reference stands for, and the same faults at the same places.
TEST(AxisArchive, StepsReadFromTheirBytesKeepTheirNumbersSizesAndFaults) {
    std::vector<std::pair<std::string, Bytes>> cases;
    // Numbers: the axis's class 1, the axis 2, the step class 3, step 0 is 4, the weather class 5,
    // its weather 6, then step i is 5 + 2i and its weather 6 + 2i.
    Builder refs = AxisOfSteps(300);
    for (uint16_t n : {4, 6, 7, 8, 303, 304, 603, 604, 3, 5})
        refs.U16(n); // the last two name classes: a bad index
    cases.push_back({"back-references into the list", refs});
    cases.push_back({"a reference beyond the objects", AxisOfSteps(300).U16(605)});
    cases.push_back({"steps whose environment refers to another",
                     AxisOfSteps(300, {7, 8, 150, 299}).U16(18).U16(20).U16(305).U16(306)});
    // A step stands for 128 bytes, so 8192 references to one reach the expansion limit of a small
    // file (1 MB) and the next goes beyond.
    Builder expanding = AxisOfSteps(40);
    for (int i = 0; i < 8300; ++i)
        expanding.U16(7);
    cases.push_back({"references expanding beyond the limit", expanding});
    // Cut anywhere in its steps: some cuts fall inside a step that would be taken from its bytes.
    const Bytes whole = AxisOfSteps(200, {60}).bytes();
    std::vector<std::pair<std::string, Bytes>> cuts;
    for (size_t cut = 300; cut < 26500; cut += 131)
        cuts.push_back(
            {"cut at " + std::to_string(cut), Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut))});

    const size_t wholeCases = cases.size();
    cases.insert(cases.end(), cuts.begin(), cuts.end());
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [what, bytes] = cases[i];
        fw::ArchiveReader inMemory(bytes, DocumentClasses());
        const std::vector<std::string> fromBytes = ReadAxisAndMore(inMemory);
        for (const size_t window : {size_t(16), size_t(1000)}) {
            std::unique_ptr<FILE, int (*)(FILE*)> file(tmpfile(), fclose);
            ASSERT_TRUE(file && fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size());
            fflush(file.get());
            lseek(fileno(file.get()), 0, SEEK_SET);
            fw::ArchiveReader fromFile(fileno(file.get()), bytes.size(), DocumentClasses(), window);
            EXPECT_EQ(fromBytes, ReadAxisAndMore(fromFile)) << what << ", window " << window;
        }
        if (i < wholeCases) {
            EXPECT_GT(fromBytes.size(), 300u) << what; // the steps, and more
        }
    }
}
