#include "document/TemplateRanges.h"

#include "document/CmmCalibrationTemplate.h"
#include "document/DocumentClasses.h"
#include "framework/core/ArchiveReader.h"
#include "tests/document/ArchiveBytes.h"

#include <algorithm>
#include <limits>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using archive_bytes::ArchiveOf;
using archive_bytes::Bytes;
using ::testing::HasSubstr;

// A plan the template editor could have saved: one X axis with every field in its range.
CCmmCalibrationTemplate Plan() {
    CAxisData x;
    x.SetAxisName("X - Axis");
    x.SetAOM(AOM_X);
    x.SetAxisType(AT_RIGID);
    x.SetNominalIncrement(50.0);
    x.SetSensorHeadOffset(65.0);
    x.SetHysteresisIncrement(1);
    x.SetScaleExpCoeff(10.0);
    x.SetStabilityLinear(1.0);
    x.SetStabilityAngle(1.0);
    x.SetReqNoOfRuns(2);
    x.SetNoOfSamplesPerStep(1);
    x.SetNoOfPreAvg(1);
    x.SetNominalLimits(150.0, -250.0, 1.0);
    CCmmCalibrationTemplate plan;
    plan.SetAlignTolerance(6, 2);
    plan.GetAxisList().push_back(x);
    return plan;
}

// The plan as its file holds it, with the X axis's required runs replaced by a value that only a
// damaged or hand-made file holds (the record itself keeps at most eight).
Bytes PlanFileWithRuns(uint32_t runs) {
    Bytes bytes = ArchiveOf(Plan());
    const std::string name = "X - Axis";
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    EXPECT_NE(at, bytes.end());
    // After the name: the increment (8 bytes), then start, stop, hysteresis and increment
    // correction (4 bytes each), then the required runs.
    const auto field = at + long(name.size() + 8 + 16);
    for (int i = 0; i < 4; ++i)
        field[i] = uint8_t(runs >> (8 * i));
    return bytes;
}

CCmmCalibrationTemplate Read(const Bytes& bytes) {
    fw::ArchiveReader ar(bytes, DocumentClasses());
    std::shared_ptr<CCmmCalibrationTemplate> plan = ar.ReadObjectAs<CCmmCalibrationTemplate>();
    EXPECT_TRUE(plan && ar.AtEnd());
    return plan ? *plan : CCmmCalibrationTemplate();
}

} // namespace

// A document's axis holds eight runs, and so may a plan; a file that asks for more is refused with
// what it asks for, not with the eight the record keeps of it.
TEST(TemplateRanges, RequiredRunsOneToEightAndARefusalShowsTheFilesValue) {
    for (uint32_t runs = 1; runs <= 8; ++runs) {
        const CCmmCalibrationTemplate plan = Read(PlanFileWithRuns(runs));
        EXPECT_EQ(plan.GetAxisList().at(0).GetReqNoOfRuns(), runs);
        EXPECT_EQ(CTemplateRanges::Check(plan), "") << runs;
    }
    for (uint32_t runs : {0u, 9u, 2147483647u, 4294967295u}) {
        const CCmmCalibrationTemplate plan = Read(PlanFileWithRuns(runs));
        EXPECT_EQ(CTemplateRanges::Check(plan),
                  "The template's Req. No. of Runs of the X - Axis is " + std::to_string(runs) +
                      "; the template editor takes 1 to 8.\n"
                      "Correct the value in the template editor before the template is used.");
    }
    // Set in memory, the runs are held to eight as ever.
    CCmmCalibrationTemplate plan = Plan();
    plan.GetAxisList()[0].SetReqNoOfRuns(12);
    EXPECT_EQ(plan.GetAxisList()[0].GetReqNoOfRuns(), 8u);
    EXPECT_EQ(CTemplateRanges::Check(plan), "");
}

// A limit that is no number, or lies beyond any machine's travel, is named with its field rather
// than only keeping the template from every CMM.
TEST(TemplateRanges, ALimitThatIsNoTravelIsRefusedNamingItsField) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double positive, negative, tolerance;
        const char* refusal;
    } cases[] = {
        {nan, -250.0, 1.0,
         "Positive Limit of the X - Axis is nan; a travel limit lies within -100000 to 100000 mm"},
        {-1e20, -250.0, 1.0,
         "Positive Limit of the X - Axis is -1e+20; a travel limit lies within -100000 to 100000 mm"},
        {150.0, -1e20, 1.0,
         "Negative Limit of the X - Axis is -1e+20; a travel limit lies within -100000 to 100000 mm"},
        {150.0, 1e20, 1.0,
         "Negative Limit of the X - Axis is 1e+20; a travel limit lies within -100000 to 100000 mm"},
        {150.0, -250.0, nan,
         "Limit Tolerance of the X - Axis is nan; a limit tolerance lies within 0 to 100000 mm"},
        {150.0, -250.0, 1e20,
         "Limit Tolerance of the X - Axis is 1e+20; a limit tolerance lies within 0 to 100000 mm"},
        {150.0, -250.0, -1.0,
         "Limit Tolerance of the X - Axis is -1; a limit tolerance lies within 0 to 100000 mm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        CCmmCalibrationTemplate plan = Plan();
        plan.GetAxisList()[0].SetNominalLimits(c.positive, c.negative, c.tolerance);
        // Through the file, as the wizard reads it.
        EXPECT_THAT(CTemplateRanges::Check(Read(ArchiveOf(plan))),
                    HasSubstr(std::string("The template's ") + c.refusal + ".\n"));
    }
    CCmmCalibrationTemplate wide = Plan();
    wide.GetAxisList()[0].SetNominalLimits(100000.0, -100000.0, 0.0);
    EXPECT_EQ(CTemplateRanges::Check(wide), "") << "the ends of the range are in it";
}
