// The calibration wizard's rules without a window: the information page's checks and templates,
// the data page's kind table and property rows, the run-parameter and range rules, and the
// machine side of the wizard start.
#include "app/AppData.h"
#include "app/CommandIds.h"
#include "document/DocumentCommands.h"
#include "document/OrvaneDoc.h"
#include "equipment/BuiltInDrivers.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/ScriptedPrompt.h"
#include "framework/core/StringTable.h"
#include "instruments/Laser6D.h"
#include "resources/StringIds.h"
#include "runs/AxisParameterRules.h"
#include "runs/CalInfoChecks.h"
#include "runs/CalWizardStart.h"
#include "runs/DataPage1dRules.h"
#include "runs/DataPage6dRules.h"
#include "runs/DataPageRules.h"
#include "runs/LocalTimeText.h"
#include "runs/RangeVerifyRules.h"
#include "tests/common/TestHome.h"
#include "tests/instruments/TestDevices.h"
#include "tests/runs/WizardTemplates.h"

#include <fstream>
#include <functional>
#include <unistd.h>

#include <gmock/gmock.h>

using Checks = CCalInfoChecks;
using ::testing::HasSubstr;
using wizard_test::OfflineTemplate;

namespace {

// Reads the facts of an offline CMM that lives only for this call and returns them by value. Each
// caller gets its own copy as the baseline, above all its limits, for the short-axis and template
// checks.
CCalInfoChecks::CmmFacts OfflineFacts() {
    CProtocolOffline cmm;
    return Checks::ReadCmm(&cmm);
}

// Each row gives a text and whether it must pass the personnel check and the serial-number check,
// and the two checks often disagree. "Smith" passes only as a serial number and "a/b c" only as a
// name. "AB" fails both while "ABC" passes as a serial number. Texts with a slash, "../x" and "a/b
// c", never pass as serial numbers.
TEST(CalInfoChecks, CalibratorAndSerialNumber) {
    const struct {
        const char* text;
        bool personel;
        bool serial;
    } cases[] = {
        {"Smith", false, true}, {"J Smith", true, true}, {"Jo ", false, true},
        {"AB", false, false},   {"ABC", false, true},    {"../x", false, false},
        {"a/b c", true, false}, {"SN123", false, true},  {"Jo Smith  ", true, true},
    };
    for (const auto& c : cases) {
        // Streaming the row's text into each expectation names the row that failed.
        EXPECT_EQ(Checks::Personel(c.text), c.personel) << c.text;
        EXPECT_EQ(Checks::SerialNo(c.text), c.serial) << c.text;
    }
    // A humidity of 0 is refused. MakeCalInfo's last argument is a position, not a percentage: 10
    // yields a humidity of 50. The wizard start below shows the same pairing, and 45 % measured
    // becomes position 9 there.
    EXPECT_FALSE(Checks::Humidity(0));
    EXPECT_EQ(Checks::MakeCalInfo("J Smith", "SN123", "Plan.cct", 10).GetHumidity(), 50);
}

TEST(CalInfoChecks, ShortAxesAreListedAfterTheIntroduction) {
    CCmmCalibrationTemplate plan = OfflineTemplate();
    // X 400.5 mm long against a travel of 400 mm; still within the limit tolerance.
    plan.GetAxisList()[0].SetNominalLimits(150.25, -250.25, 1.0);
    EXPECT_TRUE(Checks::IsCompatible(plan, OfflineFacts()));
    // The difference is travel minus nominal, 400 - 400.5 = -0.500, printed to three decimals
    // after the introduction text.
    EXPECT_EQ(Checks::ShortAxes(plan, OfflineFacts().limits),
              std::string(Checks::kShortAxesIntro) +
                  "X-Axis: Nominal = 400.500 mm, Difference = -0.500 mm\n");
    // With no short axis the result is empty, introduction included, so callers can test for "" to
    // skip the message.
    EXPECT_EQ(Checks::ShortAxes(OfflineTemplate(), OfflineFacts().limits), "");
}

TEST(CalInfoChecks, TheTemplateListKeepsCompatibleFilesAndNamesUnreadableOnes) {
    const std::string folder = testing_support::MakeTempFolder("templates");
    // The folder holds five entries: a good template, and one whose CMM constant 0 is set to 250
    // so the offline CMM no longer matches it. It also holds a file of plain text, a .txt file
    // whose content is a template's name, and a folder named like a template. Only the good file
    // is compatible and only the plain-text .cct file counts as unreadable, so the mismatched
    // template, the .txt file and the folder appear in neither list.
    ASSERT_TRUE(wizard_test::WriteTemplate(folder + "/Good.cct", OfflineTemplate()));
    CCmmCalibrationTemplate far = OfflineTemplate();
    far.SetCmmConst(0, 250.0);
    ASSERT_TRUE(wizard_test::WriteTemplate(folder + "/Fast.cct", far));
    std::ofstream(folder + "/Broken.cct") << "not a template";
    std::ofstream(folder + "/Notes.txt") << "Good.cct";
    fw::Paths::MakeFolders(folder + "/Folder.cct");
    // The working folder is read before and after the search. A failed getcwd, for example a path
    // longer than the buffer, stops the test instead of comparing empty buffers.
    char before[4096] = {};
    ASSERT_NE(getcwd(before, sizeof before), nullptr);

    const Checks::TemplateList list = Checks::FindTemplates(folder, OfflineFacts());
    EXPECT_EQ(list.compatible, std::vector<std::string>{"Good.cct"});
    EXPECT_EQ(list.unreadable, std::vector<std::string>{"Broken.cct"});
    char after[4096] = {};
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after) << "the search leaves the working folder alone";

    CCmmCalibrationTemplate read;
    std::string error;
    // Each failure has its own code. Content that is not a template gives kDamaged and fills the
    // error text, and a file that is not there gives kOpenFailed. The multiple-templates marker
    // and a name leaving the folder through "../" give kNotATemplateName, not an open failure.
    EXPECT_EQ(Checks::LoadTemplate(folder, "Broken.cct", read, error), Checks::kDamaged);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Checks::LoadTemplate(folder, "Missing.cct", read, error), Checks::kOpenFailed);
    EXPECT_EQ(Checks::LoadTemplate(folder, Checks::kMultipleTemplates, read, error),
              Checks::kNotATemplateName);
    EXPECT_EQ(Checks::LoadTemplate(folder, "../Good.cct", read, error), Checks::kNotATemplateName);
}

// The offline CMM whose limits read fails as a late answer does, for as many reads as the count says
// (-1: every time).
class LateLimitsCmm : public CProtocolOffline {
public:
    // With failures at 0 the offline limits come through unchanged. A positive count drops by one
    // per failed read, while a negative count never changes, so every read fails. Each failed read
    // adds "Timeout" to the error list and answers CMM_COMM_WARNING.
    enCMMStatus GetLimits(tagCMMLIMITS& limits, enLimitsType type) override {
        if (failures == 0)
            return CProtocolOffline::GetLimits(limits, type);
        if (failures > 0)
            --failures;
        AddError("Timeout");
        return CMM_COMM_WARNING;
    }
    // 0 means no failed read, n > 0 fails the next n reads, and any negative value fails them all.
    int failures = 0;
};

// The templates are held against what the CMM gave: a read that fails is asked again, and a fact
// the CMM does not give fits no template and is named to the operator, never taken as zero.
TEST(CalInfoChecks, AFactTheCmmDidNotGiveIsReadAgainOrNamedAndFitsNoTemplate) {
    const std::string folder = testing_support::MakeTempFolder("templates");
    ASSERT_TRUE(wizard_test::WriteTemplate(folder + "/Good.cct", OfflineTemplate()));
    LateLimitsCmm cmm;
    // One failure followed by a good read leaves nothing unread and the real limits, so ReadCmm
    // asks again after a failed read. The template then still matches and NotReadText has nothing
    // to say.
    cmm.failures = 1;
    Checks::CmmFacts facts = Checks::ReadCmm(&cmm);
    EXPECT_TRUE(facts.unread.empty());
    EXPECT_EQ(facts.limits.xPlus, OfflineFacts().limits.xPlus);
    EXPECT_EQ(Checks::FindTemplates(folder, facts).compatible, std::vector<std::string>{"Good.cct"});
    EXPECT_EQ(Checks::NotReadText(facts, &cmm), "");

    // With every read failing, the limits are listed as unread. The unread fact makes the template
    // incompatible and empties the compatible list. The operator's text names the missing fact and
    // quotes the "Timeout" the driver logged.
    cmm.failures = -1;
    facts = Checks::ReadCmm(&cmm);
    EXPECT_EQ(facts.unread, std::vector<std::string>{"its software limits"});
    EXPECT_FALSE(Checks::IsCompatible(OfflineTemplate(), facts));
    EXPECT_TRUE(Checks::FindTemplates(folder, facts).compatible.empty());
    const std::string told = Checks::NotReadText(facts, &cmm);
    EXPECT_THAT(told, HasSubstr("did not give its software limits"));
    EXPECT_THAT(told, HasSubstr("Timeout")) << "the controller's own words";
}

// A template file the editor could not have written is refused, naming the field, before a run
// could take its values (2147483647 samples per step would never let a step end).
TEST(CalInfoChecks, ATemplateFileWithAValueTheEditorDoesNotTakeIsRefusedNamingIt) {
    // Each lambda spoils one field of a good template. `named` is the field and value the load
    // error must quote, printed as stored, e.g. 1e+20 for the increment. SetHighSpeedParams'
    // second argument is the field the error calls Frequency.
    const struct Case {
        const char* what;
        std::function<void(CCmmCalibrationTemplate&)> spoil;
        const char* named;
    } cases[] = {
        {"samples", [](CCmmCalibrationTemplate& t) { t.GetAxisList()[1].SetNoOfSamplesPerStep(2147483647u); },
         "Samples per Step of the Y - Axis is 2147483647"},
        {"pre-averaging", [](CCmmCalibrationTemplate& t) { t.GetAxisList()[0].SetNoOfPreAvg(0); },
         "Pre-Averaging of the X - Axis is 0"},
        {"runs", [](CCmmCalibrationTemplate& t) { t.GetAxisList()[2].SetReqNoOfRuns(0); },
         "Req. No. of Runs of the Z - Axis is 0"},
        {"increment", [](CCmmCalibrationTemplate& t) { t.GetAxisList()[0].SetNominalIncrement(1e20); },
         "Nominal Increment of the X - Axis is 1e+20"},
        {"stability", [](CCmmCalibrationTemplate& t) { t.GetAxisList()[0].SetStabilityLinear(0.0); },
         "Linear Stability of the X - Axis is 0"},
        {"dwell", [](CCmmCalibrationTemplate& t) { t.SetDwellTime(4000000000u); },
         "Dwell Time is 4000000000"},
        {"frequency", [](CCmmCalibrationTemplate& t) { t.SetHighSpeedParams(500, 0, 350); },
         "Frequency is 0"},
    };
    // Spoilt.cct is the only file this test writes to the folder, and every case overwrites it.
    // That is why the out-of-range list always has exactly one entry.
    const std::string folder = testing_support::MakeTempFolder("ranges");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCmmCalibrationTemplate spoilt = OfflineTemplate();
        c.spoil(spoilt);
        ASSERT_TRUE(wizard_test::WriteTemplate(folder + "/Spoilt.cct", spoilt));
        CCmmCalibrationTemplate read;
        std::string error;
        // The load is refused as out of range, and the output template keeps an empty axis list,
        // so none of the spoilt file's values reach the caller.
        EXPECT_EQ(Checks::LoadTemplate(folder, "Spoilt.cct", read, error), Checks::kOutOfRange);
        EXPECT_THAT(error,
                    HasSubstr(std::string("The template's ") + c.named + "; the template editor takes"));
        EXPECT_TRUE(read.GetAxisList().empty()) << "nothing of it is taken";
        const Checks::TemplateList list = Checks::FindTemplates(folder, OfflineFacts());
        EXPECT_TRUE(list.compatible.empty());
        ASSERT_EQ(list.outOfRange.size(), 1u);
        // The folder search builds its entry from the file name and the very error text
        // LoadTemplate gave, so both paths tell the operator the same thing.
        EXPECT_EQ(list.outOfRange[0], "Spoilt.cct cannot be used: " + error);
    }
    // The same name in the same folder loads once its values are good again. This shows the
    // refusals came from the values alone.
    ASSERT_TRUE(wizard_test::WriteTemplate(folder + "/Spoilt.cct", OfflineTemplate()));
    CCmmCalibrationTemplate read;
    std::string error;
    EXPECT_EQ(Checks::LoadTemplate(folder, "Spoilt.cct", read, error), Checks::kLoaded) << error;
}

// KindOf turns a selection index and a roll method into one bit and a laser mode. Index 3 depends
// on the roll method: 1 gives bit 8 with mode 4, while 0 and -1 both give bit 16 with mode 1.
// SelectionText appends the kind's text, leading space included, to the axis name.
TEST(DataPage1dRules, KindTable) {
    using R = CDataPage1dRules;
    const struct {
        int wParam;
        int rollMethod;
        unsigned bits;
        int mode;
        const char* text;
    } cases[] = {
        {0, 0, 1, 0, " Linear"},
        {1, 0, 2, 4, " Horizontal Straightness"},
        {2, 0, 4, 4, " Vertical Straightness"},
        {3, 1, 8, 4, " Roll (using Straightness)"},
        {3, 0, 16, 1, " Roll (using Levels)"},
        {3, -1, 16, 1, " Roll (using Levels)"},
        {4, 0, 32, 1, " Pitch"},
        {5, 0, 64, 1, " Yaw"},
    };
    for (const auto& c : cases) {
        const R::Kind kind = R::KindOf(c.wParam, c.rollMethod);
        EXPECT_EQ(kind.bits, c.bits) << c.wParam;
        EXPECT_EQ(kind.laserMode, c.mode) << c.wParam;
        EXPECT_EQ(R::SelectionText("X - Axis", kind), std::string("X - Axis") + c.text);
    }
    // An index past the table, 6, gives no bit. An index of -1 gives the no-selection text in
    // place of the axis name.
    EXPECT_EQ(R::KindOf(6, 0).bits, 0u);
    EXPECT_EQ(R::SelectionText("X - Axis", R::KindOf(-1, 0)), R::kNoSelection);
    // The bit 16 kind asks for a direction even with the flag clear, and bit 4 asks only with the
    // flag set. Bit 1 never asks, even with it set.
    EXPECT_TRUE(R::AsksDirection(16, false));
    EXPECT_TRUE(R::AsksDirection(4, true));
    EXPECT_FALSE(R::AsksDirection(4, false));
    EXPECT_FALSE(R::AsksDirection(1, true));
}

// A CMM whose answers to a data page's activation checks the test chooses.
class ActivationCmm : public testdev::ScriptedCmm {
public:
    // Each status is what its query answers. Any status other than CMM_READY also logs "Timeout"
    // through Answer, which is the text a refusal quotes.
    enCMMStatus maxVel = CMM_READY, maxAccel = CMM_READY, volComp = CMM_READY;
    int faultySensors = 0;
    int sensorReadsFailing = 0; // the sensor reads that time out before one answers

    // The maxima are written before the status is returned, so they are filled even on a failing
    // answer. The check for 230 reads back 200 (Y speed) + 30 (Z acceleration).
    enCMMStatus GetMaxVel(float& x, float& y, float& z, float&, float&, float&) override {
        x = 100, y = 200, z = 300;
        return Answer(maxVel);
    }
    enCMMStatus GetMaxAccel(float& x, float& y, float& z, float&, float&, float&) override {
        x = 10, y = 20, z = 30;
        return Answer(maxAccel);
    }
    enCMMStatus SetVolComp(int) override { return Answer(volComp); }
    // The count is cleared first, so a failed read reports no sensors. The postfix decrement makes
    // a value of 1 fail only the first read and a value of 2 fail the first two. The message is
    // set on every answered read, even with no faulty sensor.
    enCMMStatus CheckAllSensors(std::array<int, 32>&, int& count, std::string& message) override {
        count = 0;
        if (sensorReadsFailing-- > 0)
            return Answer(CMM_COMM_WARNING);
        count = faultySensors;
        message = "Sensor 3 open";
        return CMM_READY;
    }

private:
    // Logging the error here is what puts the driver's "Timeout\n" into the refusal text.
    enCMMStatus Answer(enCMMStatus status) {
        if (status != CMM_READY)
            AddError("Timeout");
        return status;
    }
};

TEST(DataPageRules, ActivationStopsAtTheFirstCmmFaultWithItsText) {
    using R = CDataPageRules;
    // The driver's last error as its error list gives it out.
    const std::string kError = "Timeout\n";
    // The not-read text is the string-table message, a blank line, then the driver's error without
    // its trailing newline.
    const std::string kSensorsNotRead = fw::LoadString(ids::kStrSensorsNotRead) + "\n\nTimeout";
    // An empty text means CheckCmm returns no refusal. A failed speed or acceleration read yields
    // only the driver's error. A compensation error is reported ahead of two faulty sensors, while
    // a compensation warning is reported only when no sensor is faulty.
    const struct {
        enCMMStatus maxVel, maxAccel, volComp;
        int faulty;
        std::string text;           // empty: the page opens
        int sensorReadsFailing = 0; // the sensor reads that time out first
    } cases[] = {
        {CMM_READY, CMM_READY, CMM_READY, 0, ""},
        {CMM_ERROR, CMM_READY, CMM_READY, 0, kError},
        {CMM_READY, CMM_COMM_WARNING, CMM_READY, 0, kError},
        {CMM_READY, CMM_READY, CMM_ERROR, 2, std::string(R::kVolCompOff) + kError},
        {CMM_READY, CMM_READY, CMM_READY, 1,
         "Sensor 3 open\nPlease quit the Calibration Wizard now\nand fix the problem before proceeding."},
        // Sensors are checked before a compensation answer other than an error is reported.
        {CMM_READY, CMM_READY, CMM_COMM_WARNING, 1,
         "Sensor 3 open\nPlease quit the Calibration Wizard now\nand fix the problem before proceeding."},
        {CMM_READY, CMM_READY, CMM_COMM_WARNING, 0, std::string(R::kTempCompSetup) + kError},
        // A sensor state the CMM gave on its second asking is a state; none given is no state.
        {CMM_READY, CMM_READY, CMM_READY, 0, "", 1},
        {CMM_READY, CMM_READY, CMM_READY, 0, kSensorsNotRead, 2},
        {CMM_READY, CMM_READY, CMM_COMM_WARNING, 0, kSensorsNotRead, 2},
    };
    for (const auto& c : cases) {
        ActivationCmm cmm;
        cmm.maxVel = c.maxVel;
        cmm.maxAccel = c.maxAccel;
        cmm.volComp = c.volComp;
        cmm.faultySensors = c.faulty;
        cmm.sensorReadsFailing = c.sensorReadsFailing;
        // The arrays start at zero, so the sum of 230 can only come from CheckCmm copying the
        // CMM's maxima into them.
        float vel[3] = {}, accel[3] = {};
        const std::optional<R::Refusal> refusal = R::CheckCmm(cmm, vel, accel);
        EXPECT_EQ(refusal ? refusal->text : "", c.text);
        if (refusal)
            EXPECT_EQ(refusal->icon, unsigned(fw::MB_ICONERROR));
        else
            EXPECT_EQ(vel[1] + accel[2], 230.0f) << "the maxima are kept for the property list";
    }
    // 3 * 3600 + 7 * 60 + 5 = 11225 seconds, shown as hours, minutes and seconds with two digits
    // each.
    EXPECT_EQ(R::ElapsedText(3 * 3600 + 7 * 60 + 5), "03:07:05");
}

TEST(DataPage1dRules, PropertyRowsShowTheAxisAndTheCmmMaxima) {
    // The Y axis from the template, index 1, with the negative sense and a start offset of 10 is
    // passed with kind index 1.
    CAxisData axis = OfflineTemplate().GetAxisList()[1];
    axis.SetADS(ADS_NEGATIVE);
    axis.SetStartOffset(10);
    const float vel[3] = {100, 200, 300}, accel[3] = {10, 20, 30};
    std::vector<CDataPage1dRules::Row> rows = CDataPage1dRules::PropertyRows(axis, 1, vel, accel, false);
    ASSERT_EQ(rows.size(), size_t(CDataPage1dRules::kRows));
    EXPECT_EQ(rows[0].value, "Deflection");
    // The negative sense shows the increment with a minus sign, "-100.00", and the start offset
    // appears as "10".
    EXPECT_EQ(rows[1].value, "-100.00");
    EXPECT_EQ(rows[2].value, "10");
    EXPECT_EQ(rows[4].value, "2");
    EXPECT_EQ(rows[6].value, "Levels");
    // Percent and value go into one row: 50 % of Y's 200 mm/s is 100.00, and of Y's 20
    // acceleration it is 10.00.
    EXPECT_EQ(rows[7].value, "50 (100.00)") << "50 % of Y's 200 mm/s";
    EXPECT_EQ(rows[8].value, "50 (10.00)");
    EXPECT_EQ(rows[9].value, "199.90") << "the limits pulled in from the travel";
    EXPECT_EQ(rows[10].value, "-199.90");
    EXPECT_EQ(rows[11].unit, "[\xB5m]");
    // Row 0 depends on the kind index and the last flag. Index 1 shows "Deflection", index 2 shows
    // nothing, and index 7 with the flag set shows "Verified".
    EXPECT_EQ(CDataPage1dRules::PropertyRows(axis, 2, vel, accel, false)[0].value, "");
    EXPECT_EQ(CDataPage1dRules::PropertyRows(axis, 7, vel, accel, true)[0].value, "Verified");
}

TEST(DataPageRules, IncrementAndLimitsShowTheDecimalsTheyCarry) {
    const struct {
        double increment;
        enAxisDirectionSense sense;
        double upper;
        const char* incrementText;
        const char* upperText;
    } cases[] = {
        {0.005, ADS_POSITIVE, 150.0, "0.005", "150.00"},
        {0.005, ADS_NEGATIVE, 149.925, "-0.005", "149.925"},
        {25.0, ADS_POSITIVE, 149.9, "25.00", "149.90"},
        {12.34567, ADS_NEGATIVE, 150.0, "-12.3457", "150.00"},
    };
    const float vel[3] = {100, 200, 300}, accel[3] = {10, 20, 30};
    for (const auto& c : cases) {
        CAxisData axis = OfflineTemplate().GetAxisList()[0];
        axis.SetIncrementCorrection(0);
        axis.SetNominalIncrement(c.increment);
        axis.SetADS(c.sense);
        // The limits are pulled in by 0.1 mm from the travel.
        axis.SetNominalLimits(c.upper + 0.1, -250.1, 1.0);
        // The same widened limits go to both setters, so the shown upper limit is the case's value
        // after the 0.1 mm pull-in, and -250.1 becomes "-250.00".
        ASSERT_TRUE(axis.SetLimits(c.upper + 0.1, -250.1));
        const auto rows1d = CDataPage1dRules::PropertyRows(axis, 0, vel, accel, false);
        EXPECT_EQ(rows1d[1].value, c.incrementText);
        EXPECT_EQ(rows1d[9].value, c.upperText);
        EXPECT_EQ(rows1d[10].value, "-250.00");
        // The 6-D page lists the same values below its alignment row.
        const auto rows6d = CDataPage6dRules::PropertyRows(axis, vel, accel, false);
        // The 6-D rows sit one place lower: its row 2 is the 1-D row 1 and its row 10 the 1-D row
        // 9.
        EXPECT_EQ(rows6d[2].value, c.incrementText);
        EXPECT_EQ(rows6d[10].value, c.upperText);
    }
}

TEST(AxisParameterRules, EachFieldKeepsItsRange) {
    using R = CAxisParameterRules;
    int percent = -1;
    // A refusal returns the field label the caller passed in, here kAcceleration, and "" means
    // accepted. Whole numbers from 1 to 100 pass, while 0, 101, decimals, empty text and trailing
    // letters are refused.
    for (const char* bad : {"0", "101", "50.5", "", "5x"})
        EXPECT_EQ(R::Percent(bad, R::kAcceleration, percent), R::kAcceleration) << bad;
    for (int good : {1, 100}) {
        EXPECT_EQ(R::Percent(std::to_string(good), R::kSpeed, percent), "");
        EXPECT_EQ(percent, good);
    }
    double value = 0.0;
    // 0.1 and 10 themselves are refused while 0.11 and 9.99 pass. std::to_string writes six
    // decimals, e.g. "0.110000", so trailing zeros must parse.
    for (const char* bad : {"0.1", "10", "-1", "abc"})
        EXPECT_EQ(R::Stability(bad, R::kLinearStability, value), R::kLinearStability) << bad;
    for (double good : {0.11, 9.99}) {
        EXPECT_EQ(R::Stability(std::to_string(good), R::kAngleStability, value), "");
        EXPECT_DOUBLE_EQ(value, good);
    }
    // The increment may be negative, -20 passes, but 0, empty text and magnitudes past 100, 100.5
    // and -101, are refused.
    for (const char* bad : {"0", "100.5", "-101", ""})
        EXPECT_EQ(R::Increment(bad, value), R::kIncrement) << bad;
    EXPECT_EQ(R::Increment("-20", value), "");
    EXPECT_EQ(value, -20.0);
}

TEST(RangeVerifyRules, TheCmmPositionProposesTheOffsetOfItsEnd) {
    using R = CRangeVerifyRules;
    // With limits -250 and 150, sense 0 starts at the negative end and sense 1 at the positive
    // end, and a stop works the other way round. The candidate is the distance to that end: -240.3
    // gives 9.7, taken as 10, and 120.2 gives 29.8, taken as 30. A position on the wrong side
    // names the end to check. A position of 0 or a sense of 2 gives nothing.
    const struct {
        bool start;
        double position;
        int sense;
        R::Outcome outcome;
        double candidate;
        const char* message;
    } cases[] = {
        {true, -240.3, 0, R::kCandidate, 10.0, nullptr},
        {true, 120.2, 1, R::kCandidate, 30.0, nullptr},
        {true, 120.2, 0, R::kWrongSide, -1.0, R::kCheckNegative},
        {true, -240.3, 1, R::kWrongSide, -1.0, R::kCheckPositive},
        {true, 0.0, 0, R::kNothing, -1.0, nullptr},
        {true, 120.2, 2, R::kNothing, -1.0, nullptr},
        {false, 120.2, 0, R::kCandidate, 30.0, nullptr},
        {false, -240.3, 1, R::kCandidate, 10.0, nullptr},
        {false, 120.2, 1, R::kWrongSide, -1.0, R::kCheckNegative},
        {false, -240.3, 0, R::kWrongSide, -1.0, R::kCheckPositive},
    };
    for (const auto& c : cases) {
        // Unchanged outputs stay at -1 and null, so the table's -1 rows show that no candidate was
        // written.
        double candidate = -1.0;
        const char* message = nullptr;
        const R::Outcome outcome =
            c.start ? R::StartCandidate(c.position, c.sense, -250.0, 150.0, candidate, message)
                    : R::StopCandidate(c.position, c.sense, -250.0, 150.0, candidate, message);
        EXPECT_EQ(outcome, c.outcome) << c.start << " " << c.position << " " << c.sense;
        EXPECT_EQ(candidate, c.candidate) << c.start << " " << c.position << " " << c.sense;
        // A null message and an empty one are both turned into "" before comparing.
        EXPECT_EQ(std::string(message ? message : ""), std::string(c.message ? c.message : ""))
            << c.start << " " << c.position << " " << c.sense;
    }
}

// ---- the machine side of the wizard start ----

class FakeLaser1D : public testdev::StubLaser<CLaser1D> {
public:
    // The connect and initialise calls set the base class's flags and report success. Humidity
    // support and the environment values are fixed or set by the test. Every capture's flags are
    // recorded in order.
    int Connect() override {
        m_connected = true;
        return instr::kSuccess;
    }
    int Initialize() override {
        m_initialized = true;
        return instr::kSuccess;
    }
    int SupportsManualHumidity() override { return manualHumidity; }
    int Capture(unsigned flags) override {
        captures.push_back(flags);
        return instr::kSuccess;
    }
    int GetEnvData(int& h, double& t, double& m1, double& m2, double& m3, double& p) override {
        // The 45 % here is the humidity the start shows when it measures, with position 9.
        h = 45, t = 20.0, m1 = m2 = m3 = 20.0, p = 760.0;
        return instr::kSuccess;
    }
    // 0 makes the start capture the environment itself, as the humidity test shows.
    int manualHumidity = 1;
    std::vector<unsigned> captures;
};

class FakeLaser6D : public testdev::StubLaser<CLaser6D> {
public:
    int Connect() override {
        m_connected = true;
        return instr::kSuccess;
    }
    int Initialize() override {
        m_initialized = true;
        return instr::kSuccess;
    }
    // Every sensor read fails with -1, while the recording calls report success.
    int GetSensor(enSensorType, tagSENSOR&) override { return -1; }
    int StartRecTask(unsigned, unsigned) override { return instr::kSuccess; }
    enTaskStatus RecTaskStatus() override { return enTaskStatus(0); }
    int SetSlidWndSize(unsigned) override { return instr::kSuccess; }
    // Sets the calibration time the age check reads. Without a call, the laser has no calibration
    // date.
    void SetCalibrated(std::chrono::system_clock::time_point when) { m_calDate = when; }
};

class HomedCmm : public testdev::ScriptedCmm {
public:
    // Its maxima read fails as a late answer does while slowMaxima is set.
    enCMMStatus GetMaxVel(float& x, float& y, float& z, float& w, float& a5, float& a6) override {
        // While slowMaxima is clear, the scripted CMM's own maxima are returned.
        if (!slowMaxima)
            return ScriptedCmm::GetMaxVel(x, y, z, w, a5, a6);
        AddError("Timeout");
        return CMM_COMM_WARNING;
    }
    bool slowMaxima = false;
};

class RecordingUi : public CCalWizardStart::Ui {
public:
    // Each call appends its name, so tests can check both which calls were made and their order.
    // Home answers `homed` and ChooseLaser answers `choice`. OpenWizard keeps a copy of the sheet
    // start for inspection.
    bool Home(CCMMCtrl&) override {
        calls.push_back("Home");
        return homed;
    }
    int ChooseLaser() override {
        calls.push_back("ChooseLaser");
        return choice;
    }
    void FocusWizard(bool sixD) override { calls.push_back(sixD ? "Focus6d" : "Focus1d"); }
    void FinishWizard(bool sixD) override { calls.push_back(sixD ? "Finish6d" : "Finish1d"); }
    void OpenWizard(bool sixD, const CCalWizardStart::SheetStart& s) override {
        calls.push_back(sixD ? "Open6d" : "Open1d");
        start = s;
    }
    bool homed = true;
    // 0 opens the 6-D sheet and -1 ends the start, as the two-laser test shows.
    int choice = 1;
    std::vector<std::string> calls;
    CCalWizardStart::SheetStart start;
};

class WizardStart : public ::testing::Test {
protected:
    // m_scope is declared last, so the clock, prompt, settings and app data whose addresses
    // MakeContext takes exist before it. The scope is also destroyed before any of them.
    WizardStart() : m_scope(MakeContext()) {
        fw::Paths::MakeFolders(fw::Paths::LogFolder());
        // The fakes are registered under the ids that Add1d, Add6d and the CMM setup use.
        // InitializeEquipment therefore builds these test classes, which the casts below rely on.
        CDriverFactory factory = BuiltInDrivers();
        factory.Register<FakeLaser1D>(EQUIP_HP_RS232);
        factory.Register<FakeLaser6D>(EQUIP_API6D_RS232);
        factory.Register<HomedCmm>(EQUIP_OFFLINE_CMM);
        equipment = std::make_unique<CEquipmentMgr>(std::move(factory));
        // The offline CMM is always present. InitializeEquipment answers 1 on success, and the
        // manager's latest errors are printed otherwise.
        EXPECT_EQ(equipment->InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1) << equipment->GetLatestErrors();
        // The names are added out of order, and the start must hand them over sorted.
        appData.AddCalPersonel("B Second");
        appData.AddCalPersonel("A First");
    }
    FakeLaser1D& Add1d() {
        EXPECT_EQ(equipment->InitializeEquipment(EQUIP_HP_RS232, 2), 1) << equipment->GetLatestErrors();
        return *dynamic_cast<FakeLaser1D*>(equipment->GetLaser1D());
    }
    FakeLaser6D& Add6d() {
        EXPECT_EQ(equipment->InitializeEquipment(EQUIP_API6D_RS232, 3), 1) << equipment->GetLatestErrors();
        return *dynamic_cast<FakeLaser6D*>(equipment->GetLaser6D());
    }
    // Collects the text of every prompt shown so far, in order. An empty list means no message box
    // appeared.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }
    CCalWizardStart::Outcome Run() { return CCalWizardStart::Run(doc, equipment.get(), ui); }

    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    fw::MemorySettingsStore settings;
    CAppData appData;
    COrvaneDoc doc;
    RecordingUi ui;
    std::unique_ptr<CEquipmentMgr> equipment;

private:
    fw::AppContext MakeContext() {
        fw::AppContext c;
        c.clock = &clock;
        c.prompt = &prompt;
        c.settings = &settings;
        c.appData = &appData;
        return c;
    }
    fw::ScopedContext m_scope;
};

TEST_F(WizardStart, ANewCalibrationOpensThe1dSheetOnItsFirstPage) {
    // A new calibration homes the machine, then opens the 1-D sheet on page 0. It shows no prompt,
    // the personnel sorted, and the record's humidity as a manual position.
    Add1d();
    EXPECT_EQ(Run(), CCalWizardStart::kOpened);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"Home", "Open1d"}));
    EXPECT_EQ(ui.start.startPage, 0);
    EXPECT_EQ(ui.start.personelList, (std::vector<std::string>{"A First", "B Second"}));
    EXPECT_EQ(ui.start.humidityPosition, 10) << "the record's 50 %";
    EXPECT_FALSE(ui.start.humidityAutomatic);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(WizardStart, ANewCalibrationShowsTheDayItStartsNotTheDocumentsFirstDay) {
    Add1d();
    // The document object was made days ago (its information is dated then), and File > New keeps it.
    clock.Advance(3 * 24 * 3600 * 1000u);
    doc.NewDocument();
    EXPECT_EQ(Run(), CCalWizardStart::kOpened);
    EXPECT_EQ(ui.start.date, LocalTimeText(clock.Now(), CCalWizardStart::kDateFormat));

    // A calibration started before shows the day it was started.
    CCalInfo info = Checks::MakeCalInfo("J Smith", "SN1", "Plan.cct", 10);
    // Initialising with a calibration fixes its start date at the clock's time then. Two days
    // later the sheet still shows that earlier day.
    doc.Initialize(OfflineTemplate(), info, true);
    const std::string started = LocalTimeText(clock.Now(), CCalWizardStart::kDateFormat);
    clock.Advance(2 * 24 * 3600 * 1000u);
    EXPECT_EQ(Run(), CCalWizardStart::kOpened);
    EXPECT_EQ(ui.start.date, started);
}

TEST_F(WizardStart, ALaserWithoutManualHumidityMeasuresIt) {
    // With manual humidity off, the start captures the environment exactly once. It shows the
    // measured 45 % as automatic, at position 9.
    FakeLaser1D& laser = Add1d();
    laser.manualHumidity = 0;
    EXPECT_EQ(Run(), CCalWizardStart::kOpened);
    EXPECT_EQ(laser.captures, std::vector<unsigned>{CAPTURE_ENVIRONMENT});
    EXPECT_TRUE(ui.start.humidityAutomatic);
    EXPECT_EQ(ui.start.humidity, 45);
    EXPECT_EQ(ui.start.humidityPosition, 9);
}

TEST_F(WizardStart, WhatEndsTheStart) {
    // No laser at all.
    EXPECT_EQ(Run(), CCalWizardStart::kNotStarted);
    EXPECT_EQ(Texts(), std::vector<std::string>{CCalWizardStart::kNoLaser});

    // A machine that is not homed.
    ui.calls.clear();
    Add1d();
    // An unhomed machine ends the start right after Home, before any sheet opens.
    ui.homed = false;
    EXPECT_EQ(Run(), CCalWizardStart::kNotStarted);
    EXPECT_EQ(ui.calls, std::vector<std::string>{"Home"});

    // A document started on a template this CMM does not match.
    ui.homed = true;
    ui.calls.clear();
    // CMM constant 0 raised to 250 makes the template fail against the offline CMM. The start
    // still homes first, then tells the mismatch and stops.
    CCmmCalibrationTemplate fast = OfflineTemplate();
    fast.SetCmmConst(0, 250.0);
    doc.Initialize(fast, Checks::MakeCalInfo("J Smith", "SN1", "Fast.cct", 10), true);
    EXPECT_EQ(Run(), CCalWizardStart::kNotStarted);
    EXPECT_EQ(Texts().back(), CCalWizardStart::kTemplateMismatch);
    EXPECT_EQ(ui.calls, std::vector<std::string>{"Home"});

    // A CMM that does not give a fact the check needs is told as such, not as a mismatch.
    auto& cmm = *dynamic_cast<HomedCmm*>(equipment->GetCMMCtrl());
    // A failed speed read produces exactly one prompt, and it names the missing maxima instead of
    // reporting a mismatch. The flag is cleared afterwards so the next run reads normally.
    cmm.slowMaxima = true;
    ui.calls.clear();
    prompt.Clear();
    doc.Initialize(OfflineTemplate(), Checks::MakeCalInfo("J Smith", "SN1", "Plan.cct", 10), true);
    EXPECT_EQ(Run(), CCalWizardStart::kNotStarted);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_THAT(Texts()[0], HasSubstr("did not give its maximum speeds"));
    cmm.slowMaxima = false;

    // The same document on a matching template goes on where it stopped: the data page.
    doc.Initialize(OfflineTemplate(), Checks::MakeCalInfo("J Smith", "SN1", "Plan.cct", 10), true);
    EXPECT_EQ(Run(), CCalWizardStart::kOpened);
    EXPECT_EQ(ui.start.startPage, 1);
    EXPECT_EQ(ui.start.templateName, "Plan.cct");
    EXPECT_EQ(ui.start.calTemplate.GetAxisList().size(), 3u);
}

TEST_F(WizardStart, BothLasersAskWhichOneAndAnOld6dCalibrationRefuses) {
    // With both lasers the operator is asked after Home, and a choice of -1 ends the start.
    Add1d();
    FakeLaser6D& laser6d = Add6d();
    ui.choice = -1;
    EXPECT_EQ(Run(), CCalWizardStart::kNotStarted);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"Home", "ChooseLaser"}));

    // Never calibrated (no date): no age to refuse.
    ui.calls.clear();
    ui.choice = 0;
    EXPECT_EQ(Run(), CCalWizardStart::kOpened);
    EXPECT_EQ(ui.calls.back(), "Open6d");

    ui.calls.clear();
    // A calibration 731 days old is refused with a warning, while 729 days opens, so the age limit
    // lies between the two.
    laser6d.SetCalibrated(clock.Now() - std::chrono::hours(24 * 731));
    EXPECT_EQ(Run(), CCalWizardStart::kNotStarted);
    EXPECT_THAT(Texts().back(), testing::StartsWith("The 6-D laser was last calibrated on "));
    EXPECT_EQ(prompt.Calls().back().title, "Warning");

    ui.calls.clear();
    laser6d.SetCalibrated(clock.Now() - std::chrono::hours(24 * 729));
    EXPECT_EQ(Run(), CCalWizardStart::kOpened);
}

TEST_F(WizardStart, TheLevelBesideThe6dLaserWithoutA1dLaserSaysWhatToConnect) {
    Add6d();
    // The level is confirmed present, so the refusal comes from the missing 1-D laser. The refusal
    // is one exclamation prompt, with no laser choice after Home.
    ASSERT_EQ(equipment->InitializeEquipment(EQUIP_MANUAL_LEVEL, 4), 1) << equipment->GetLatestErrors();
    ASSERT_NE(equipment->GetLevelCtrl(), nullptr);
    EXPECT_EQ(Run(), CCalWizardStart::kNotStarted);
    EXPECT_EQ(Texts(), std::vector<std::string>{CCalWizardStart::kLevelWithout1dLaser});
    EXPECT_EQ(prompt.Calls().back().style & fw::MB_ICONMASK, unsigned(fw::MB_ICONEXCLAMATION));
    EXPECT_EQ(ui.calls, std::vector<std::string>{"Home"}) << "no choice that could only cancel itself";
}

TEST_F(WizardStart, AnOpenWizardComesToTheFront) {
    Add1d();
    int sheet = 0;
    // The address of a local int serves as the open 1-D sheet. The start then only brings it
    // forward. The pointer is cleared before `sheet` leaves scope.
    doc.SetWizard1d(reinterpret_cast<CPsCalWiz1d*>(&sheet));
    EXPECT_EQ(Run(), CCalWizardStart::kFocused);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"Home", "Focus1d"}));
    doc.SetWizard1d(nullptr);
}

// ---- the document's part: the command and its enable rule ----

class WizardDialogs : public CDocumentDialogs {
public:
    // Only the calibration wizard dialog is offered, and the connection state is what the test
    // sets. A wizard start records the document's kind at that moment instead of showing anything.
    bool Has(Dialog dialog) const override { return dialog == kCalibrationWizard; }
    bool CmmLaserConnected() const override { return connected; }
    void StartCalibrationWizard(COrvaneDoc& doc) override { kinds.push_back(doc.GetCalInfo().GetKind()); }
    bool connected = true;
    std::vector<int32_t> kinds; // the document's kind at each start
};

TEST_F(WizardStart, TheCommandTurnsTheDocumentIntoACalibrationAndHandsOn) {
    WizardDialogs dialogs;
    CDocumentCommands commands(doc, dialogs);
    CommandState state;
    // OnUpdate handles the wizard command: enabled and unchecked when connected. It is disabled
    // with no connection or while the single-axis dialog is set, and checked while a 6-D sheet is
    // set.
    ASSERT_TRUE(commands.OnUpdate(cmd::kCalibrationWizard, state));
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(state.checked);
    dialogs.connected = false;
    EXPECT_FALSE(commands.OnUpdateCalibrationWizard().enabled);
    dialogs.connected = true;
    int window = 0;
    doc.SetAxisMeasDialog(reinterpret_cast<CDlgAxisMeasSetup*>(&window));
    EXPECT_FALSE(commands.OnUpdateCalibrationWizard().enabled) << "not while the single-axis dialog is open";
    doc.SetAxisMeasDialog(nullptr);
    doc.SetWizard6d(reinterpret_cast<CPsCalWiz6d*>(&window));
    EXPECT_TRUE(commands.OnUpdateCalibrationWizard().checked);
    doc.SetWizard6d(nullptr);

    // A fresh document becomes a calibration-wizard document without counting as changed.
    EXPECT_TRUE(commands.OnCommand(cmd::kCalibrationWizard));
    EXPECT_EQ(dialogs.kinds, std::vector<int32_t>{CCalInfo::kKindCalibrationWizard});
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(Texts().empty());

    // A saved calibration document stays saved, its title without the star of a changed one.
    doc.Initialize(OfflineTemplate(), Checks::MakeCalInfo("J Smith", "SN1", "Plan.cct", 10), true);
    // For a saved document of either kind, the command leaves it unmodified, with the title "SN1"
    // after saving, and ends with the wizard kind.
    for (int32_t kind : {CCalInfo::kKindCalibrationWizard, CCalInfo::kKindNone}) {
        CCalInfo saved = doc.GetCalInfo();
        saved.SetKind(kind);
        doc.ModifyCalInfo(saved);
        ASSERT_TRUE(doc.OnFileSave());
        const std::string title = doc.GetTitle();
        ASSERT_EQ(title, "SN1");
        commands.OnCalibrationWizard();
        EXPECT_FALSE(doc.IsModified()) << kind;
        EXPECT_EQ(doc.GetTitle(), title) << kind;
        EXPECT_EQ(doc.GetCalInfo().GetKind(), CCalInfo::kKindCalibrationWizard);
    }
    // Trims the record back to the first start, so the counts below measure only the
    // metrology-test cases.
    dialogs.kinds.resize(1);

    // A metrology-test document: No leaves it as it is, Yes starts a new one.
    CCalInfo test = Checks::MakeCalInfo("J Smith", "SN1", "", 10);
    test.SetKind(CCalInfo::kKindMetrologyTest);
    doc.ModifyCalInfo(test);
    doc.SetModifiedFlag(false);
    // Answers are queued before each command. No shows the close question and starts nothing,
    // leaving the metrology kind. Yes starts a new, modified wizard document with an empty serial
    // number.
    prompt.QueueAnswer(fw::IDNO);
    commands.OnCalibrationWizard();
    EXPECT_EQ(Texts().back(), CDocumentCommands::kCloseForMetrology);
    EXPECT_EQ(dialogs.kinds.size(), 1u);
    EXPECT_EQ(doc.GetCalInfo().GetKind(), CCalInfo::kKindMetrologyTest);
    prompt.QueueAnswer(fw::IDYES);
    commands.OnCalibrationWizard();
    EXPECT_EQ(dialogs.kinds.size(), 2u);
    EXPECT_EQ(doc.GetCalInfo().GetKind(), CCalInfo::kKindCalibrationWizard);
    EXPECT_EQ(doc.GetCalInfo().GetCmmSerialNo(), "") << "a new document";
    EXPECT_TRUE(doc.IsModified());
}

// The information page offers to load a calibration's file where the document saves it, whatever
// the serial number's letters.
TEST_F(WizardStart, TheDocumentSavesWhereTheInformationPageLooksForIt) {
    const std::string folder = testing_support::MakeTempFolder("data");
    appData.SetDefFilePath(folder);
    // The two literals are split because a hex escape takes every hex digit after it, so "\xC4123"
    // would be one escape.
    for (const char* serial : {"SN123", "\xC4"
                                        "123"}) { // Latin-1 A-umlaut
        // The path is cleared and path prompting set before each change. The path the document
        // picks must then equal the one DocumentPath gives for that serial number.
        doc.SetPathName("", false);
        doc.SetPromptForPath(1);
        doc.ModifyCalInfo(Checks::MakeCalInfo("J Smith", serial, "", 10));
        EXPECT_EQ(doc.GetPathName(), Checks::DocumentPath(folder, serial)) << serial;
    }
}

} // namespace
