/*
 * Tests the calibration template record: its 763-byte default file, round trips, reads of schemas
 * 1 and 2, rejection of damaged or out-of-range input, the operator's error text, Empty, setters
 * with limits, and the checks that compare a template against a CMM's travel limits, speeds,
 * accelerations and temperature compensation model. Templates and axes come from shared fixtures.
 * Archives are read back through the document classes. Older, newer or damaged forms are made by
 * editing bytes directly: the schema byte at offset 2, erased int32 fields, truncation, or an
 * appended count.
 */
#include "document/CmmCalibrationTemplate.h"
#include "document/DocumentClasses.h"
#include "document/RecordFile.h"

#include "framework/core/AppContext.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/FileIO.h"
#include "framework/core/ScriptedPrompt.h"
#include "tests/common/TestHome.h"
#include "tests/document/ArchiveBytes.h"
#include "tests/document/RecordFixtures.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using archive_bytes::ArchiveOf;

std::shared_ptr<CCmmCalibrationTemplate> ReadBack(const std::vector<uint8_t>& bytes) {
    fw::ArchiveReader ar(bytes, DocumentClasses());
    auto t = ar.ReadObjectAs<CCmmCalibrationTemplate>();
    // Leftover bytes after the template are reported as a test failure, but the template is still
    // returned.
    EXPECT_TRUE(ar.AtEnd());
    return t;
}

void AppendInt32(std::vector<uint8_t>& b, int32_t v) {
    // The value is written low byte first, whatever the host's byte order.
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

tagCMMLIMITS Travel(float plus, float minus) {
    // The same plus limit is used on X, Y and Z, and likewise the same minus limit.
    tagCMMLIMITS l;
    l.xPlus = l.yPlus = l.zPlus = plus;
    l.xMinus = l.yMinus = l.zMinus = minus;
    return l;
}

} // namespace

TEST(CalibrationTemplate, DefaultTemplateFileIs763Bytes) {
    const std::string path = testing_support::MakeTempFolder("cct") + "/default.cct";
    ASSERT_TRUE(doc::WriteRecordFile(path, CCmmCalibrationTemplate()));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(path, bytes));
    ASSERT_EQ(bytes.size(), 763u);
    using namespace std::string_literals;
    // The s suffix keeps the embedded zero bytes in the std::string. Splitting the literals stops
    // \x00 from absorbing the hex digits "CC" of the class name. 0x17 is 23, the length of
    // "CCmmCalibrationTemplate".
    const std::string head = "\xFF\xFF\x03\x00\x17\x00"
                             "CCmmCalibrationTemplate"s;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + long(head.size())), head);
    // No axes, models -1, -1, compensation off.
    const std::vector<uint8_t> next = {0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(head.size()), bytes.begin() + long(head.size() + 16)),
              next);

    std::shared_ptr<fw::Serializable> read;
    ASSERT_TRUE(doc::ReadRecordFile(path, read));
    auto t = std::dynamic_pointer_cast<CCmmCalibrationTemplate>(read);
    ASSERT_TRUE(t);
    uint32_t p1, p2, p3;
    // After a default template is read back, the high-speed values are 1000, 300 and 350, the
    // dwell time is 2000, and both use flags are set.
    t->GetHighSpeedParams(p1, p2, p3);
    EXPECT_EQ(p1, 1000u);
    EXPECT_EQ(p2, 300u);
    EXPECT_EQ(p3, 350u);
    EXPECT_EQ(t->GetDwellTime(), 2000u);
    EXPECT_EQ(t->IsHighSpeedParmsUsed(), 1);
    EXPECT_EQ(t->IsStdDeflectionUsed(), 1);
}

TEST(CalibrationTemplate, FilledTemplateRoundTripsAndItsAxesLoseTheirRuns) {
    CCmmCalibrationTemplate t = fixtures::FilledTemplate();
    // The first axis is replaced with a measured one that holds runs, so the test can show that
    // the template does not store them.
    t.GetAxisList()[0] = fixtures::MeasuredAxis(AOM_X, AT_RIGID, "X - Axis", 2, 5);
    const std::vector<uint8_t> bytes = ArchiveOf(t);
    std::shared_ptr<CCmmCalibrationTemplate> back = ReadBack(bytes);
    ASSERT_TRUE(back);
    // Writing the read-back template again gives byte-identical output, which is a stronger check
    // than comparing the records for equality.
    EXPECT_EQ(ArchiveOf(*back), bytes);

    ASSERT_EQ(back->GetAxisList().size(), 2u);
    const CAxisData& x = back->GetAxisList()[0];
    EXPECT_EQ(x.GetAxisName(), "X - Axis");
    for (int run = 0; run < 8; ++run) {
        // Every one of the 8 runs comes back empty in both directions, and every status for all 6
        // types is RUN_NOT_REQUIRED.
        EXPECT_TRUE(x.IsEmpty(run, RUN_OUTWARD));
        EXPECT_TRUE(x.IsEmpty(run, RUN_RETURN));
        for (int type = 0; type < 6; ++type)
            EXPECT_EQ(x.GetRunStatus().GetStatus(run, type), RUN_NOT_REQUIRED);
    }
    // The template in memory keeps the runs it was given.
    EXPECT_EQ(t.GetAxisList()[0].GetCount(1, RUN_OUTWARD), 5);

    EXPECT_EQ(back->GetVolCompModel(), 1);
    EXPECT_EQ(back->GetTempCompModel(), 2);
    EXPECT_EQ(back->GetTempCompEnabled(), 1);
    EXPECT_EQ(back->GetFamily(), "Series 5");
    EXPECT_EQ(back->GetCmmConst(1), 800.0);
    EXPECT_EQ(back->GetAlignTolAng(), 7u);
    EXPECT_EQ(back->IsStdDeflectionUsed(), 0);
    EXPECT_EQ(back->GetParMapCal().at("PROBE"), "PIN1");
    EXPECT_EQ(back->GetStdDeflection().GetParameter(1, 2), 0.5);
    EXPECT_EQ(back->GetOpticalOffsetData().GetAdapterDescription(), "adapter 7");
}

TEST(CalibrationTemplate, OlderSchemasRead) {
    // Schema 2 is schema 3 without the compensation flag (the third int32 after the axis count).
    CCmmCalibrationTemplate t = fixtures::FilledTemplate();
    t.GetAxisList().clear();
    std::vector<uint8_t> bytes = ArchiveOf(t);
    // The tag is 29 bytes: the 6-byte header plus the 23-character name. The compensation flag
    // follows the axis count and the two models, so it sits at tag + 12 up to tag + 16.
    const size_t tag = 6 + 23;
    bytes[2] = 2;
    bytes.erase(bytes.begin() + long(tag + 12), bytes.begin() + long(tag + 16));
    std::shared_ptr<CCmmCalibrationTemplate> two = ReadBack(bytes);
    ASSERT_TRUE(two);
    // With the flag gone, temperature compensation reads as disabled.
    EXPECT_EQ(two->GetTempCompEnabled(), 0);
    EXPECT_EQ(two->GetDescription(), "Bridge 10-12-8");
    EXPECT_EQ(two->GetParMapAlign().at("SPEED"), "10");

    // Schema 1, as the first version wrote it untagged: a 16-bit axis count, a sixth text that is
    // dropped, no high-speed values, no maps, the offsets untagged.
    fw::ArchiveWriter w;
    // The schema 1 stream, in order: a 16-bit axis count, the volumetric model 3, a second int32,
    // six texts, two CMM constants, five uint32 values (the second of which is the acceleration
    // percent), then the untagged offsets.
    w.WriteUInt16(0);
    w.WriteInt32(3);
    w.WriteInt32(0);
    for (const char* s : {"desc", "comm", "conf", "fam", "creator", "dropped"})
        w.WriteString(s);
    w.WriteDouble(400.0);
    w.WriteDouble(900.0);
    for (uint32_t v : {10u, 20u, 3u, 4u, 9u})
        w.WriteUInt32(v);
    COpticalOffsetData offsets;
    offsets.SetOffsetData(2.5, 0);
    offsets.Write(w);
    // The target is a filled template, so the test can show which fields schema 1 leaves
    // unchanged.
    CCmmCalibrationTemplate one = fixtures::FilledTemplate();
    fw::ArchiveReader r(w.Bytes(), DocumentClasses());
    one.Read(r, fw::kUntaggedSchema);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(one.GetAxisList().empty());
    EXPECT_EQ(one.GetVolCompModel(), 3);
    EXPECT_EQ(one.GetCreator(), "creator");
    EXPECT_EQ(one.GetCmmConst(0), 400.0);
    EXPECT_EQ(one.GetAlignPerAccel(), 20u);
    EXPECT_EQ(one.GetOpticalOffsetData().GetOffsetData(0), 2.5);
    // What schema 1 does not hold stays as it was.
    EXPECT_EQ(one.GetParMapCal().size(), 2u);
    EXPECT_EQ(one.GetDwellTime(), 1500u);

    // The schema byte is set to 0 and then to 4, one below and one above the range this test
    // reads, and both must throw.
    for (uint8_t schema : {0, 4}) {
        std::vector<uint8_t> other = ArchiveOf(CCmmCalibrationTemplate());
        other[2] = schema;
        fw::ArchiveReader bad(other, DocumentClasses());
        EXPECT_THROW(bad.ReadObject(), fw::ArchiveException) << int(schema);
    }
}

TEST(CalibrationTemplate, DamagedTemplateRaisesInsteadOfStoppingHalfway) {
    const std::vector<uint8_t> good = ArchiveOf(fixtures::FilledTemplate());
    // The archive is cut at 40 bytes, at half its length and one byte short. Each cut must throw
    // instead of returning a partly filled template.
    for (size_t cut : {size_t(40), good.size() / 2, good.size() - 1}) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + long(cut));
        fw::ArchiveReader r(bytes, DocumentClasses());
        EXPECT_THROW(r.ReadObject(), fw::ArchiveException) << cut;
    }
    // A count that the file cannot hold.
    std::vector<uint8_t> bytes(good.begin(), good.begin() + 29);
    AppendInt32(bytes, 1000000);
    fw::ArchiveReader r(bytes, DocumentClasses());
    EXPECT_THROW(r.ReadObject(), fw::ArchiveException);
}

TEST(CalibrationTemplate, ReadErrorTextForTheOperator) {
    fw::ScriptedPrompt prompt;
    fw::AppContext context;
    context.prompt = &prompt;
    fw::ScopedContext scope(context);
    // Reporting a schema error shows one prompt. The prompt starts with the fixed heading and
    // includes the hint that the template may be newer than the program.
    CCmmCalibrationTemplate::ReportReadError(fw::ArchiveException(fw::ArchiveException::BadSchema, "x"));
    ASSERT_EQ(prompt.Calls().size(), 1u);
    const std::string text = prompt.Calls()[0].text;
    EXPECT_EQ(text.rfind("Failed to read calibration template.\nThe following error occurred:", 0), 0u);
    EXPECT_NE(
        text.find("\n\nIt is possible that this template is newer than the version of Orvane that you are "
                  "using."),
        std::string::npos);
}

TEST(CalibrationTemplate, EmptyKeepsTheUseFlags) {
    CCmmCalibrationTemplate t = fixtures::FilledTemplate();
    // Empty clears the axes, maps, texts, models (to -1), the compensation flag, the dwell time
    // and both sub-records. The two use flags keep their values: deflection stays 0, as the filled
    // template had it, and high speed stays 1.
    t.Empty();
    EXPECT_TRUE(t.GetAxisList().empty());
    EXPECT_TRUE(t.GetParMapAlign().empty());
    EXPECT_EQ(t.GetVolCompModel(), -1);
    EXPECT_EQ(t.GetTempCompEnabled(), 0);
    EXPECT_EQ(t.GetDwellTime(), 0u);
    EXPECT_EQ(t.GetDescription(), "");
    EXPECT_EQ(t.GetStdDeflection(), CStdDeflection());
    EXPECT_EQ(t.GetOpticalOffsetData(), COpticalOffsetData());
    EXPECT_EQ(t.IsStdDeflectionUsed(), 0); // as it was
    EXPECT_EQ(t.IsHighSpeedParmsUsed(), 1);
}

TEST(CalibrationTemplate, SettersWithRules) {
    CCmmCalibrationTemplate t;
    // The percent setters store values from 0 to 100 as given, and store 0 for anything above 100,
    // for example 101 becomes 0.
    for (auto [given, stored] : {std::pair{0u, 0u}, {1u, 1u}, {100u, 100u}, {101u, 0u}}) {
        t.SetAlignPerVel(given);
        t.SetAlignPerAccel(given);
        EXPECT_EQ(t.GetAlignPerVel(), stored) << given;
        EXPECT_EQ(t.GetAlignPerAccel(), stored) << given;
    }
    // Only CMM constant indices 0 and 1 exist. Setting index 2 is ignored, and reading it gives
    // -1, while the unset index 1 reads 0.
    t.SetCmmConst(0, 1.5);
    t.SetCmmConst(2, 9.0);
    EXPECT_EQ(t.GetCmmConst(0), 1.5);
    EXPECT_EQ(t.GetCmmConst(1), 0.0);
    EXPECT_EQ(t.GetCmmConst(2), -1.0);

    // The machine type follows the volumetric model alone: models 0, 1 and 7 give 129, model 3
    // gives 130, models 4 and 5 give 144, and any other model gives 0.
    const std::pair<int, int> machineTypes[] = {{0, 129}, {1, 129}, {7, 129}, {3, 130}, {4, 144},
                                                {5, 144}, {2, 0},   {6, 0},   {8, 0},   {-1, 0}};
    for (auto [model, type] : machineTypes) {
        t.SetCompModels(model, 0);
        EXPECT_EQ(t.GetMachineType(), type) << model;
    }
}

TEST(CalibrationTemplate, PercentsOfTheLastAxisPerCmmAxis) {
    CCmmCalibrationTemplate t;
    CAxisData x = fixtures::PlannedAxis(AOM_X, AT_RIGID, "X");
    CAxisData z = fixtures::PlannedAxis(AOM_Z, AT_RIGID, "Z");
    CAxisData x2 = fixtures::PlannedAxis(AOM_X, AT_DEFLECTION, "X2");
    CAxisData none = fixtures::PlannedAxis(AOM_NONE, AT_RIGID, "none");
    x.SetPerVel(10);
    x2.SetPerVel(20);
    z.SetPerVel(35);
    z.SetPerAccel(45);
    t.GetAxisList() = {x, z, x2, none};
    // For each CMM axis, the value comes from the last axis in the list that measures it, and -1
    // is used where no axis does. X gets 20 from x2, not 10 from x. The AOM_NONE axis is skipped.
    const tagCMMAXES vel = t.GetPerMaxVel();
    EXPECT_EQ(vel.x, 20.0f);
    EXPECT_EQ(vel.y, -1.0f);
    EXPECT_EQ(vel.z, 35.0f);
    EXPECT_EQ(vel.w, -1.0f);
    EXPECT_EQ(vel.a5, -1.0f);
    EXPECT_EQ(vel.a6, -1.0f);
    const tagCMMAXES accel = t.GetPerMaxAccel();
    // Neither X axis had its acceleration set, so 30 is the fixture's default, taken from x2, the
    // last X axis.
    EXPECT_EQ(accel.x, 30.0f);
    EXPECT_EQ(accel.z, 45.0f);
}

TEST(CalibrationTemplate, CmmLimitsAndCompatibility) {
    CCmmCalibrationTemplate t;
    t.GetAxisList() = {fixtures::PlannedAxis(AOM_X, AT_RIGID, "X"),
                       fixtures::PlannedAxis(AOM_Y, AT_RIGID, "Y"),
                       fixtures::PlannedAxis(AOM_NONE, AT_RIGID, "none")};
    // The axis that measures nothing gets zero nominal limits, so it cannot block the
    // compatibility check.
    t.GetAxisList()[2].SetNominalLimits(0, 0, 0);
    t.SetCompModels(0, 1);
    t.SetCmmConst(0, 520.0);
    t.SetCmmConst(1, 800.0);

    tagCMMAXES vel, accel;
    vel.x = 520.4f;
    accel.x = 800.0f;
    // The fixture limits of ±500 with a tolerance of 1 accept 500.5 but not 502. A velocity of
    // 520.4 against the constant 520 passes, while 521 fails, and an acceleration of 801 against
    // 800 fails. The compensation model must match exactly.
    EXPECT_TRUE(t.IsCmmCompatible(Travel(500.5f, -500.5f), vel, accel, 1));
    EXPECT_FALSE(t.IsCmmCompatible(Travel(500.5f, -500.5f), vel, accel, 2)); // other compensation
    EXPECT_FALSE(t.IsCmmCompatible(Travel(502.0f, -500.0f), vel, accel, 1)); // X travel does not fit
    vel.x = 521.0f;
    EXPECT_FALSE(t.IsCmmCompatible(Travel(500.5f, -500.5f), vel, accel, 1));
    vel.x = 520.0f;
    accel.x = 801.0f;
    EXPECT_FALSE(t.IsCmmCompatible(Travel(500.5f, -500.5f), vel, accel, 1));

    // One axis outside its tolerance: nothing changes.
    tagCMMLIMITS travel = Travel(500.5f, -500.5f);
    travel.yPlus = 520.0f;
    // SetCmmLimits is all or nothing: Y's 520 is outside its tolerance, so X's limits also stay at
    // 0.
    EXPECT_FALSE(t.SetCmmLimits(travel));
    double pos, neg;
    t.GetAxisList()[0].GetLimits(pos, neg);
    EXPECT_EQ(pos, 0.0);
    // When the limits are accepted, each measured axis stores the CMM travel moved 0.1 inward:
    // 500.5 becomes 500.4 and -499.5 becomes -499.4.
    EXPECT_TRUE(t.SetCmmLimits(Travel(500.5f, -499.5f)));
    t.GetAxisList()[1].GetLimits(pos, neg);
    EXPECT_NEAR(pos, 500.4, 1e-6);
    EXPECT_NEAR(neg, -499.4, 1e-6);
    t.GetAxisList()[2].GetLimits(pos, neg);
    EXPECT_EQ(pos, 0.0); // an axis measuring none is left alone
}

TEST(CalibrationTemplate, EachPropertyThatKeepsTheCmmOutIsNamedWithBothValues) {
    CCmmCalibrationTemplate t;
    // The deflection line repeats the Y axis's limits; its mismatch is named once.
    t.GetAxisList() = {fixtures::PlannedAxis(AOM_X, AT_RIGID, "X"),
                       fixtures::PlannedAxis(AOM_Y, AT_DEFLECTION, "Y"),
                       fixtures::PlannedAxis(AOM_Y, AT_DEFLECTION_LINE, "Y")};
    t.SetCompModels(0, 1);
    t.SetCmmConst(0, 520.0);
    t.SetCmmConst(1, 800.0);
    tagCMMAXES vel, accel;
    vel.x = 520.0f;
    accel.x = 800.0f;
    const struct {
        tagCMMLIMITS travel;
        float vel, accel;
        int32_t tempComp;
        std::vector<std::string> lines;
    } cases[] = {
        {Travel(500.5f, -500.5f), 520.4f, 800.0f, 1, {}},
        {Travel(502.0f, -500.0f),
         520.0f,
         800.0f,
         1,
         {"Pos. SW Limit X: template 500.00 (+/- 1.00), CMM 502.00",
          "Pos. SW Limit Y: template 500.00 (+/- 1.00), CMM 502.00"}},
        {Travel(500.0f, -498.0f),
         520.0f,
         800.0f,
         2,
         {"Neg. SW Limit X: template -500.00 (+/- 1.00), CMM -498.00",
          "Neg. SW Limit Y: template -500.00 (+/- 1.00), CMM -498.00",
          "TempComp Model: template Linear, CMM Parametric"}},
        {Travel(500.0f, -500.0f),
         521.0f,
         798.5f,
         7,
         {"TempComp Model: template Linear, CMM ?", "Max. Velocity X: template 520.00, CMM 521.00 mm/s",
          "Max. Accel X: template 800.00, CMM 798.50 mm/s\xB2"}},
        {Travel(std::nanf(""), -500.0f),
         std::nanf(""),
         800.0f,
         1,
         {"Pos. SW Limit X: template 500.00 (+/- 1.00), CMM nan",
          "Pos. SW Limit Y: template 500.00 (+/- 1.00), CMM nan",
          "Max. Velocity X: template 520.00, CMM nan mm/s"}},
    };
    // The mismatch lines come in axis order and name the limits, then the compensation model (1 is
    // Linear, 2 is Parametric, an unknown model is "?"), then velocity and acceleration. A NaN
    // prints as "nan" and counts as a mismatch. IsCmmCompatible holds exactly when the list is
    // empty.
    for (const auto& c : cases) {
        vel.x = c.vel;
        accel.x = c.accel;
        EXPECT_EQ(t.CmmMismatches(c.travel, vel, accel, c.tempComp), c.lines);
        EXPECT_EQ(t.IsCmmCompatible(c.travel, vel, accel, c.tempComp), c.lines.empty());
    }
}
