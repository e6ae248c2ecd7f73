/*
 * Drives the calibration-template editor dialog through its named child widgets, as an operator
 * would, and checks both what the dialog shows and the template file it writes. Each test gets a
 * fresh temporary folder, a dialog that saves into it, and a PromptScope that records every
 * message box and hands out answers queued in advance. A test can therefore assert the exact text,
 * icon and button style of a prompt and choose Yes or No beforehand. Written files are read back
 * with doc::ReadRecordFile and compared field by field, and FilesIn shows that a refused save left
 * the folder empty. Tests that need a CMM swap in an offline protocol subclass through
 * SetCmmSource.
 */
#include "DialogDriver.h"

#include "cmm/offline/ProtocolOffline.h"
#include "docdialogs/DlgCmmCalibrationTemplate.h"
#include "docdialogs/DlgOpticalOffsets.h"
#include "docdialogs/SpinBuddy.h"
#include "document/RecordFile.h"
#include "framework/core/FileIO.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "tests/common/TestHome.h"
#include "widgets/NumEdit.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <filesystem>
#include <map>

using namespace dialog_driver;

namespace {

// A connected CMM whose X axis has a maximum acceleration with more than three decimals.
class ScriptedCmm : public CProtocolOffline {
public:
    // Connect(1) in the constructor leaves the object connected as soon as it exists, so the CMM
    // buttons are enabled; CmmButtonsNeedAConnectedCmm disconnects it again to see them disabled.
    ScriptedCmm() { Connect(1); }
    // The other axes get 1. Only x carries a value the tests read: its four decimals show that the
    // dialog keeps three and cuts rather than rounds, so 2000.4567 appears as 2000.456.
    enCMMStatus GetMaxAccel(float& x, float& y, float& z, float& w, float& a5, float& a6) override {
        x = 2000.4567f;
        y = z = w = a5 = a6 = 1.0f;
        return CMM_READY;
    }
    // 520.25 shows in the vmax field as "520.250", again with three decimals.
    enCMMStatus GetMaxVel(float& x, float& y, float& z, float& w, float& a5, float& a6) override {
        x = 520.25f;
        y = z = w = a5 = a6 = 1.0f;
        return CMM_READY;
    }
};

// Every test starts from a new temporary template folder and a CMM source that yields no CMM; a
// test that needs a CMM replaces the source before showing the dialog.
class TemplateEditor : public ::testing::Test {
protected:
    TemplateEditor() : folder(testing_support::MakeTempFolder("templates")) {
        dialog.SetTemplateFolder(folder);
        dialog.SetCmmSource([] { return static_cast<CCMMCtrl*>(nullptr); });
    }

    // Widgets are found by object name under the dialog; W defaults to CNumEdit because most
    // template fields are numeric edits.
    template <class W = CNumEdit> W* Get(const char* name) { return Find<W>(&dialog, name); }
    // Looked up anew on each call, so it sees the rows the dialog has at that moment, for example
    // after a model change replaced them.
    QTreeWidget* Table() { return Get<QTreeWidget>("axisTable"); }

    // A complete template of the model with the travels 1200 (Primary), 700 (Secondary) and 500
    // (Tertiary) mm, filled in through the controls.
    void FillIn(int model) {
        Show(&dialog);
        Choose(Get<QComboBox>("model"), model);
        Type(Get<QComboBox>("family")->lineEdit(), "F");
        Type(Get<QLineEdit>("configuration"), "C");
        Type(Get<QComboBox>("creator")->lineEdit(), "abc");
        Click(Get<QRadioButton>("tempLinear"));
        Type(Get("vmax"), "520");
        Type(Get("maxAccel"), "2000");
        // Each row is clicked first because the positive, negative and roll fields edit whichever
        // row is selected.
        for (int row = 0; row < Table()->topLevelItemCount(); ++row) {
            ClickRow(Table(), row);
            // The travel is chosen by the row's role, not its index, because row order depends on
            // the model: model 0 lists Primary, Tertiary, Secondary.
            const std::string role = dialog.Table().Rows()[row][CTemplateTable::kRole];
            Type(Get("positive"), role == "Primary" ? "1200" : role == "Secondary" ? "700" : "500");
            // With a negative limit of 0 the travel equals the positive limit, so 1200, 700 and
            // 500 give the size text "12- 7- 5" in the file name.
            Type(Get("negative"), "0");
            Choose(Get<QComboBox>("roll"), 0);
        }
    }
    // Full path under the test folder where the dialog is expected to write a template of this
    // file name.
    std::string Written(const std::string& name) const { return folder + "/" + name; }
    // EXPECT instead of ASSERT because gtest's ASSERT macros only work in functions returning
    // void; on a failed read this returns null, and callers ASSERT_TRUE the result.
    std::shared_ptr<CCmmCalibrationTemplate> ReadBack(const std::string& path) {
        std::shared_ptr<CCmmCalibrationTemplate> read;
        EXPECT_TRUE(doc::ReadRecordFile(path, read)) << path;
        return read;
    }
    // Counts regular files at any depth, so a file written into a subfolder such as "inner" counts
    // as well; an empty folder gives 0.
    size_t FilesIn(const std::string& where) const {
        size_t count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(where))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }

    // Declared before dialog, so it is constructed before the dialog and destroyed after it, and
    // it covers every prompt the dialog raises.
    PromptScope prompts;
    std::string folder;
    CDlgCmmCalibrationTemplate dialog;
};

// The expected name traced: family F, configuration C, the linear temperature model as LTC, then
// the travels 1200, 700 and 500 divided by 100 as two-character fields 12, " 7" and " 5".
TEST_F(TemplateEditor, NewTemplateIsWrittenUnderItsNameAndReadsBack) {
    FillIn(0);
    ASSERT_EQ(dialog.Table().Count(), 3);
    ClickRow(Table(), 2);
    // Only row 2 gets 7 samples; row 1 keeps its default of 5, which is checked further down.
    Type(Get("samples"), "7");
    Click(Get<QPushButton>("ok"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // No prompt at all: the data is complete, every line has enough steps, and no file of that
    // name exists yet.
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts()[0];
    const std::string path = Written("F-C-LTC-12- 7- 5.cct");
    EXPECT_EQ(dialog.GetWrittenPath(), path);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(path, bytes));
    // The file must start with this exact byte header followed by the class name, then a 32-bit
    // count of axis lines.
    const std::string tag = std::string("\xFF\xFF\x03\x00\x17\x00", 6) + "CCmmCalibrationTemplate";
    ASSERT_GT(bytes.size(), tag.size() + 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + tag.size()), tag);
    int32_t count = 0;
    // memcpy reads the count in host byte order; model 0 has no hidden lines, so the count is the
    // three visible rows.
    memcpy(&count, bytes.data() + tag.size(), 4);
    EXPECT_EQ(count, 3);

    auto read = ReadBack(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetVolCompModel(), 0);
    // Model 0 uses the standard deflections, so the flag is 1.
    EXPECT_EQ(read->IsStdDeflectionUsed(), 1);
    // The tempLinear radio button is stored as temperature model 1.
    EXPECT_EQ(read->GetTempCompModel(), 1);
    EXPECT_EQ(read->GetCmmConst(0), 520.0);
    // 6000 is the default dwell time; no test step typed it.
    EXPECT_EQ(read->GetDwellTime(), 6000u);
    EXPECT_EQ(read->GetCreator(), "abc");
    EXPECT_NE(read->GetDescription().find("Size\t\t\t: 12- 7- 5"), std::string::npos);
    EXPECT_EQ(read->GetAxisList()[2].GetNoOfSamplesPerStep(), 7u);
    EXPECT_EQ(read->GetAxisList()[1].GetNoOfSamplesPerStep(), 5u);
    // Index 0 of the roll combo is stored as RM_DIRECT.
    EXPECT_EQ(read->GetAxisList()[0].GetRollMethod(), RM_DIRECT);
    // Saving adds the creator to the dialog's creator list.
    EXPECT_EQ(dialog.GetCreatorList(), std::vector<std::string>{"abc"});
}

TEST_F(TemplateEditor, FlexibleModelsWriteTheirDeflectionLines) {
    // Each case gives the hidden line types expected after the three visible rows, whether the
    // standard-deflections button is enabled, and the stored flag. The two are opposite: model 2
    // enables the button and stores 0, while model 8 disables it and stores 1.
    const struct {
        int model;
        std::vector<enAxisType> hidden;
        bool stdDeflections;
        int usesStdDeflection;
    } cases[] = {
        {2, {AT_DEFLECTION_LINE}, true, 0},
        {8, {AT_DEFLECTION_1, AT_DEFLECTION_2, AT_DEFLECTION_1, AT_DEFLECTION_2}, false, 1},
    };
    for (const auto& c : cases) {
        // On the second pass the table already holds rows from the first model, so choosing
        // another model asks before replacing them, and Yes must be queued first.
        if (dialog.Table().Count() > 0)
            prompts.prompt.QueueAnswer(fw::IDYES); // the question before the axes are replaced
        FillIn(c.model);
        EXPECT_EQ(Get<QPushButton>("stdDeflections")->isEnabled(), c.stdDeflections) << c.model;
        Click(Get<QPushButton>("ok"));
        auto read = ReadBack(Written("F-C-LTC-12- 7- 5.cct"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetVolCompModel(), c.model);
        // Three visible rows plus the hidden lines: 3 + 1 = 4 for model 2 and 3 + 4 = 7 for model
        // 8.
        ASSERT_EQ(read->GetAxisList().size(), 3 + c.hidden.size()) << c.model;
        for (size_t i = 0; i < c.hidden.size(); ++i)
            EXPECT_EQ(read->GetAxisList()[3 + i].GetAxisType(), c.hidden[i]) << c.model << " " << i;
        EXPECT_EQ(read->IsStdDeflectionUsed(), c.usesStdDeflection);
    }
}

TEST_F(TemplateEditor, NegativeIncrementShowsAgainWithItsSign) {
    FillIn(0);
    ClickRow(Table(), 0);
    // The minus sign gives the direction: the file stores the magnitude 25 as the increment and
    // ADS_NEGATIVE as the direction.
    Type(Get("increment"), "-25");
    Click(Get<QPushButton>("ok"));
    auto read = ReadBack(Written("F-C-LTC-12- 7- 5.cct"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetAxisList()[0].GetNominalIncrement(), 25.0);
    EXPECT_EQ(read->GetAxisList()[0].GetADS(), ADS_NEGATIVE);

    // A second dialog loaded from the template read back rebuilds the sign from the direction and
    // shows four decimals.
    CDlgCmmCalibrationTemplate again;
    again.SetTemplate(*read);
    Show(&again);
    EXPECT_EQ(Find<CNumEdit>(&again, "increment")->text(), "-25.0000");
    EXPECT_EQ(Find<QComboBox>(&again, "model")->currentIndex(), 0);
    // The title ends with the file name derived again from the loaded family, configuration,
    // temperature model and travels.
    EXPECT_TRUE(again.windowTitle().endsWith("F-C-LTC-12- 7- 5.cct")) << again.windowTitle().toStdString();
    EXPECT_EQ(Find<QPlainTextEdit>(&again, "description")->toPlainText().toStdString(),
              read->GetDescription());
}

TEST_F(TemplateEditor, EveryColumnShowsWithoutScrollingOnA1600By1000Screen) {
    FillIn(2);
    Click(Get<QPushButton>("ok"));
    auto read = ReadBack(Written("F-C-LTC-12- 7- 5.cct"));
    ASSERT_TRUE(read);
    CDlgCmmCalibrationTemplate again;
    again.SetTemplate(*read);
    Show(&again);
    // Lets pending layout and resize events run, so the header length and viewport width compared
    // below are final.
    QApplication::processEvents();
    QTreeWidget* table = Find<QTreeWidget>(&again, "axisTable");
    // The header length is the total width of all columns; if it is no larger than the viewport,
    // no column is clipped, and a scroll-bar maximum of 0 confirms there is nothing to scroll.
    EXPECT_LE(table->header()->length(), table->viewport()->width()) << "the last column is not cut";
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    // Room is left for the window's frame and title bar.
    EXPECT_LE(again.width(), 1600 - 20);
    // 20 and 60 pixels of the 1600 by 1000 screen are kept free for the window frame and title
    // bar.
    EXPECT_LE(again.height(), 1000 - 60);
}

TEST_F(TemplateEditor, IncompleteOrOutOfRangeDataWritesNothing) {
    FillIn(0);
    Type(Get<QComboBox>("creator")->lineEdit(), "ab");
    Click(Get<QPushButton>("ok"));
    // Exactly one prompt; the creator line is one entry of the completeness message that also
    // names the other missing data.
    ASSERT_EQ(prompts.prompt.Calls().size(), 1u);
    EXPECT_NE(prompts.Texts()[0].find("   -> General template data: Creator needs at least 3 characters\n"),
              std::string::npos);
    // Masking with MB_ICONMASK compares only the icon bits of the style.
    EXPECT_EQ(prompts.prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONEXCLAMATION));
    // A refused save leaves the dialog open with its data, so the operator can correct it.
    EXPECT_TRUE(dialog.isVisible());

    Type(Get<QComboBox>("creator")->lineEdit(), "abc");
    ClickRow(Table(), 1);
    // 0 is below the lower bound of 0.001, so the coefficient check refuses it after the
    // completeness check has passed.
    Type(Get("expCoeff"), "0");
    Click(Get<QPushButton>("ok"));
    ASSERT_EQ(prompts.prompt.Calls().size(), 2u);
    EXPECT_EQ(prompts.Texts()[1],
              "All scale expansion coefficients must lie between 0.001 and 40  ppm/C\xB0.");
    // Neither refusal wrote a file.
    EXPECT_EQ(FilesIn(folder), 0u);
    EXPECT_TRUE(dialog.isVisible());
}

// A line with fewer steps than the error map needs is told before the template is saved, not by
// F9 after all its runs: No leaves the editor open with nothing written, Yes saves it as it is.
TEST_F(TemplateEditor, ALineTooShortForTheMapIsToldBeforeItIsSaved) {
    FillIn(0);
    // The Z row is found by name because its index depends on the model's row order.
    int z = 0;
    while (z < dialog.Table().Count() &&
           dialog.Table().Rows()[size_t(z)][CTemplateTable::kName] != "Z - Axis")
        ++z;
    ASSERT_EQ(dialog.Table().Rows()[size_t(z)][CTemplateTable::kRole], "Tertiary");
    ClickRow(Table(), z);
    Type(Get("increment"), "110"); // 500 mm less the 1 mm hysteresis move: 4 steps
    // No answers the too-few-steps question, so nothing is saved and the editor stays open.
    prompts.prompt.QueueAnswer(fw::IDNO);
    Click(Get<QPushButton>("ok"));
    ASSERT_EQ(prompts.prompt.Calls().size(), 1u);
    EXPECT_EQ(prompts.Texts()[0], "The Z - Axis takes only 4 steps in each direction of a run: the error map "
                                  "needs at least 5 steps per axis, so F9 cannot calculate a map from its "
                                  "data.\n\nSave the template anyway?");
    EXPECT_EQ(prompts.prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONEXCLAMATION));
    EXPECT_EQ(FilesIn(folder), 0u);
    EXPECT_TRUE(dialog.isVisible());

    // The second OK asks the same question; Yes saves the template unchanged, with the increment
    // of 110.
    prompts.prompt.QueueAnswer(fw::IDYES);
    Click(Get<QPushButton>("ok"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    auto read = ReadBack(dialog.GetWrittenPath());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetAxisList()[size_t(z)].GetNominalIncrement(), 110.0);
}

TEST_F(TemplateEditor, FamilyThatLeavesTheFolderIsRefused) {
    // Saving into a subfolder means a name that climbs out with ".." would land in the outer
    // folder, and FilesIn(folder) counts files recursively, so it would see it.
    const std::string inner = folder + "/inner";
    dialog.SetTemplateFolder(inner);
    FillIn(0);
    // This family makes the file name begin with "../x-", which the path check refuses with a
    // "cannot be saved" message.
    Type(Get<QComboBox>("family")->lineEdit(), "../x");
    Click(Get<QPushButton>("ok"));
    ASSERT_EQ(prompts.prompt.Calls().size(), 1u);
    EXPECT_NE(prompts.Texts()[0].find("cannot be saved"), std::string::npos);
    EXPECT_EQ(FilesIn(folder), 0u);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(TemplateEditor, ReplacingATemplateAsksFirst) {
    FillIn(0);
    const std::string path = Written("F-C-LTC-12- 7- 5.cct");
    // A three-byte file of that name already exists.
    ASSERT_TRUE(fw::WriteFileAtomic(path, std::string("old")));

    prompts.prompt.QueueAnswer(fw::IDNO);
    Click(Get<QPushButton>("ok"));
    ASSERT_EQ(prompts.prompt.Calls().size(), 1u);
    EXPECT_NE(prompts.Texts()[0].find("already exists"), std::string::npos);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(path, bytes));
    // After No the old file is untouched and still 3 bytes long.
    EXPECT_EQ(bytes.size(), 3u);
    EXPECT_TRUE(dialog.isVisible());

    prompts.prompt.QueueAnswer(fw::IDYES);
    Click(Get<QPushButton>("ok"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // After Yes the file is replaced by a template that reads back.
    EXPECT_TRUE(ReadBack(path));
}

TEST_F(TemplateEditor, ConstantsAndLimitsFromTheConnectedCmm) {
    ScriptedCmm cmm;
    dialog.SetCmmSource([&cmm] { return static_cast<CCMMCtrl*>(&cmm); });
    FillIn(0);
    // Row 2 is the X axis in model 0, the axis ScriptedCmm gives the distinctive values.
    ClickRow(Table(), 2); // X
    ASSERT_TRUE(Get<QPushButton>("getConstants")->isEnabled());
    Click(Get<QPushButton>("getConstants"));
    // The constants come from the CMM with three decimals: 2000.4567 becomes 2000.456, cut rather
    // than rounded up.
    EXPECT_EQ(Get("maxAccel")->text(), "2000.456");
    EXPECT_EQ(Get("vmax")->text(), "520.250");
    Click(Get<QPushButton>("getLimits")); // the offline CMM's X travel: +150, -250
    EXPECT_EQ(dialog.Table().Rows()[2][CTemplateTable::kPosLimit], "150");
    EXPECT_EQ(dialog.Table().Rows()[2][CTemplateTable::kNegLimit], "-250");

    Click(Get<QPushButton>("ok"));
    // On failure the first prompt text, if there was one, is printed to show why nothing was
    // written.
    ASSERT_FALSE(dialog.GetWrittenPath().empty()) << (prompts.Texts().empty() ? "" : prompts.Texts()[0]);
    auto read = ReadBack(dialog.GetWrittenPath());
    ASSERT_TRUE(read);
    // The saved constant is the three-decimal value shown in the field, not the CMM's 2000.4567.
    EXPECT_EQ(read->GetCmmConst(1), 2000.456);
    EXPECT_EQ(read->GetCmmConst(0), 520.25);
}

TEST_F(TemplateEditor, ATemplateForTheConnectedCmmOpensWithItsTravelConstantsAndTempCompAndFitsIt) {
    // The CMM compensates with its temperature sensors (the linear model).
    class SensingCmm : public ScriptedCmm {
    public:
        // Makes the CMM report sensor-based temperature compensation, which the dialog shows as
        // the linear model.
        enCMMStatus GetTempComp(enTempCompType& type) override {
            type = TEMPCOMP_SENSORS;
            return CMM_READY;
        }
    } cmm;
    dialog.SetCmmSource([&cmm] { return static_cast<CCMMCtrl*>(&cmm); });
    CCmmCalibrationTemplate start;
    start.SetGeneralInfo("", "", "", "Offline", "");
    dialog.SetTemplate(start);
    // Set before Show; the checks that follow find the CMM's model, temperature model, constants
    // and travels already in the fields.
    dialog.SetStartFromCmm(true);
    Show(&dialog);

    EXPECT_EQ(Get<QComboBox>("model")->currentIndex(), 0);
    EXPECT_TRUE(Get<QRadioButton>("tempLinear")->isChecked());
    EXPECT_EQ(Get("vmax")->text(), "520.250");
    EXPECT_EQ(Get("maxAccel")->text(), "2000.456");
    EXPECT_EQ(Get<QComboBox>("family")->currentText(), "Offline");
    // Rows Y, Z, X of the model, each with its travel of the offline CMM.
    const std::map<std::string, std::pair<std::string, std::string>> travel = {
        {"X - Axis", {"150", "-250"}}, {"Y - Axis", {"200", "-200"}}, {"Z - Axis", {"50", "-250"}}};
    // ASSERT inside the lambda returns only from the lambda, so the test goes on to the next step
    // even if the row count is wrong.
    const auto expectTravel = [&] {
        ASSERT_EQ(dialog.Table().Count(), 3);
        for (const CTemplateTable::Row& row : dialog.Table().Rows()) {
            EXPECT_EQ(row[CTemplateTable::kPosLimit], travel.at(row[CTemplateTable::kName]).first);
            EXPECT_EQ(row[CTemplateTable::kNegLimit], travel.at(row[CTemplateTable::kName]).second);
        }
    };
    expectTravel();
    // Row 0 is the Y axis, whose positive travel on the offline CMM is 200.
    EXPECT_EQ(Get("positive")->text(), "200") << "the fields show row 0";

    // Another model replaces the rows, and the travel comes again.
    prompts.prompt.QueueAnswer(fw::IDYES);
    // Changing the model asks to replace the rows (Yes is queued), and the new rows get the CMM's
    // travels again.
    Choose(Get<QComboBox>("model"), 1);
    expectTravel();

    // Completed and saved, the template is one the wizard offers for this CMM.
    Type(Get<QLineEdit>("configuration"), "C");
    Type(Get<QComboBox>("creator")->lineEdit(), "abc");
    // Only the roll method is left to choose per row; travels and constants already came from the
    // CMM.
    for (int row = 0; row < Table()->topLevelItemCount(); ++row) {
        ClickRow(Table(), row);
        Choose(Get<QComboBox>("roll"), 0);
    }
    Click(Get<QPushButton>("ok"));
    ASSERT_FALSE(dialog.GetWrittenPath().empty()) << (prompts.Texts().empty() ? "" : prompts.Texts().back());
    auto read = ReadBack(dialog.GetWrittenPath());
    ASSERT_TRUE(read);
    // Limits, velocities and accelerations are read from the same CMM object, and an empty
    // mismatch list means the saved template matches it on each item CmmMismatches compares.
    tagCMMLIMITS limits;
    cmm.GetLimits(limits, enLimitsType(0));
    tagCMMAXES vel, accel;
    cmm.GetMaxVel(vel.x, vel.y, vel.z, vel.w, vel.a5, vel.a6);
    cmm.GetMaxAccel(accel.x, accel.y, accel.z, accel.w, accel.a5, accel.a6);
    EXPECT_EQ(read->CmmMismatches(limits, vel, accel, TEMPCOMP_SENSORS), std::vector<std::string>{});
}

TEST_F(TemplateEditor, CmmButtonsNeedAConnectedCmm) {
    ScriptedCmm cmm;
    // Undoes the connection the ScriptedCmm constructor made, so the source yields a disconnected
    // CMM.
    cmm.Disconnect();
    dialog.SetCmmSource([&cmm] { return static_cast<CCMMCtrl*>(&cmm); });
    FillIn(0);
    ClickRow(Table(), 0);
    EXPECT_FALSE(Get<QPushButton>("getConstants")->isEnabled());
    EXPECT_FALSE(Get<QPushButton>("getLimits")->isEnabled());
}

TEST_F(TemplateEditor, ModelChangesAskAndRefusedModelsKeepTheAxes) {
    FillIn(0);
    const auto rows = dialog.Table().Rows();
    // Models 4 and 5 are refused with a message; the axes, the rows and the combo selection all
    // stay at model 0.
    for (int model : {4, 5}) {
        Choose(Get<QComboBox>("model"), model);
        EXPECT_EQ(prompts.Texts().back(), "This Compensation Method is not implemented in Orvane!");
        EXPECT_EQ(dialog.GetTemplate().GetAxisList().size(), 3u);
        EXPECT_EQ(dialog.Table().Rows(), rows);
        EXPECT_EQ(Get<QComboBox>("model")->currentIndex(), 0);
    }
    // Clear drops the recorded calls, so the count below starts at zero.
    prompts.prompt.Clear();
    prompts.prompt.QueueAnswer(fw::IDNO);
    Choose(Get<QComboBox>("model"), 3);
    ASSERT_EQ(prompts.prompt.Calls().size(), 1u);
    // The type mask compares only the button bits: the model change is a Yes/No question.
    EXPECT_EQ(prompts.prompt.Calls()[0].style & fw::MB_TYPEMASK, unsigned(fw::MB_YESNO));
    EXPECT_EQ(dialog.Table().Rows(), rows);
    // No leaves the template at model 0 with its rows.
    EXPECT_EQ(dialog.GetTemplate().GetVolCompModel(), 0);
    EXPECT_EQ(Get<QComboBox>("model")->currentIndex(), 0);

    prompts.prompt.QueueAnswer(fw::IDYES);
    Choose(Get<QComboBox>("model"), 3);
    EXPECT_EQ(dialog.GetTemplate().GetVolCompModel(), 3);
    // Model 3 has three visible rows plus one hidden deflection line, giving 4 axis lines.
    EXPECT_EQ(dialog.GetTemplate().GetAxisList().size(), 4u);
    EXPECT_EQ(dialog.Table().Rows()[1][CTemplateTable::kType], "Deflection");
    // Choosing the model sets the dwell time to its default of 6000.
    EXPECT_EQ(Get("dwellTime")->text(), "6000");
}

TEST_F(TemplateEditor, SmoothingAndMovingRows) {
    FillIn(0);
    ClickRow(Table(), 1);
    // The weight fields are disabled while smoothing is off.
    EXPECT_FALSE(Get("w1")->isEnabled());
    EXPECT_FALSE(Get("w0")->isEnabled());
    Click(Get<QCheckBox>("smooth"));
    EXPECT_TRUE(Get("w1")->isEnabled());
    Type(Get("w1"), "20");
    // Typing into w1 updates the selected row immediately, without a separate apply step.
    EXPECT_EQ(dialog.Table().Rows()[1][CTemplateTable::kSmooth], "Yes");
    EXPECT_EQ(dialog.Table().Rows()[1][CTemplateTable::kW1], "20");
    Click(Get<QCheckBox>("smooth"));
    const auto& row = dialog.Table().Rows()[1];
    // The four columns from 13 onward are compared by index; unchecking smoothing resets them to
    // No, 100, 0, 0.
    EXPECT_EQ((std::vector<std::string>{row[13], row[14], row[15], row[16]}),
              (std::vector<std::string>{"No", "100", "0", "0"}));
    EXPECT_FALSE(Get("w1")->isEnabled());

    ClickRow(Table(), 0);
    EXPECT_FALSE(Get<QPushButton>("up")->isEnabled());
    EXPECT_TRUE(Get<QPushButton>("down")->isEnabled());
    // Moving down keeps the moved row selected at its new index 1, and its role and template axis
    // move with it.
    Click(Get<QPushButton>("down"));
    EXPECT_EQ(dialog.SelectedRow(), 1);
    EXPECT_EQ(dialog.Table().Rows()[1][CTemplateTable::kRole], "Primary");
    EXPECT_EQ(dialog.GetTemplate().GetAxisList()[1].GetAxisName(), "Y - Axis");
    ClickRow(Table(), 2);
    EXPECT_FALSE(Get<QPushButton>("down")->isEnabled());
    EXPECT_TRUE(Get<QPushButton>("up")->isEnabled());
    // After the move the rows are Z, Y, X, so row 2 is the Secondary X row: 1249 less 0 is 12.49,
    // which gives 12, and the description's size becomes "12-12- 5" at once.
    Type(Get("positive"), "1249");
    EXPECT_NE(Get<QPlainTextEdit>("description")->toPlainText().indexOf("12-12- 5"), -1)
        << Get<QPlainTextEdit>("description")->toPlainText().toStdString();
}

// The runs take 1 to 8, as many as a document's axis holds.
TEST_F(TemplateEditor, SpinButtonsWrapWithinTheFieldsRange) {
    // Row 0 is selected so the runs field and its spin arrows edit the Y row.
    FillIn(0);
    ClickRow(Table(), 0);
    auto* spin = Get<CSpinBuddy>("runsSpin");
    Type(Get("runs"), "9");
    // 9 is outside 1 to 8, so it is rejected while typing and the field stays empty.
    EXPECT_EQ(Get("runs")->text(), "") << "9 is refused as it is typed";
    Type(Get("runs"), "8");
    EXPECT_EQ(Get("runs")->text(), "8");
    const auto arrows = spin->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    // The arrows wrap: up from 8 gives 1, and down from 1 gives 8 again.
    Click(arrows[0]); // up
    EXPECT_EQ(Get("runs")->text(), "1");
    Click(arrows[1]); // down
    EXPECT_EQ(Get("runs")->text(), "8");
    // The arrows also write the value into the selected row.
    EXPECT_EQ(dialog.Table().Rows()[0][CTemplateTable::kRuns], "8");
}

TEST_F(TemplateEditor, ReadOnlyNeverWrites) {
    CCmmCalibrationTemplate calTemplate;
    CTemplateTable table;
    // Build fills calTemplate with the model 1 axis lines; the local table is only the means to
    // build it.
    table.Build(1, 0, calTemplate);
    dialog.SetTemplate(calTemplate);
    dialog.SetReadOnly(true);
    dialog.SetTitleText("Calibration Template of current file");
    Show(&dialog);
    // Read-only mode appends " (Read only)" to the title text that was set.
    EXPECT_EQ(dialog.windowTitle(), "Calibration Template of current file (Read only)");
    EXPECT_FALSE(Get<QPushButton>("ok")->isEnabled());
    // The standard-deflections button stays enabled even in read-only mode.
    EXPECT_TRUE(Get<QPushButton>("stdDeflections")->isEnabled());
    // Clicking a disabled button does nothing, so no file appears.
    Click(Get<QPushButton>("ok"));
    EXPECT_EQ(FilesIn(folder), 0u);
}

TEST_F(TemplateEditor, SubDialogsWorkOnCopies) {
    FillIn(1);
    // A copy of the optical offsets, to compare against after the sub-dialog is cancelled.
    const COpticalOffsetData before = dialog.GetTemplate().GetOpticalOffsetData();
    // OnNextModal runs the lambda on the next modal dialog the click opens; here it edits the
    // description and then cancels.
    OnNextModal([](QWidget* modal) {
        auto* offsets = qobject_cast<CDlgOpticalOffsets*>(modal);
        ASSERT_NE(offsets, nullptr);
        Type(offsets->Description(), "Adapter 7");
        Click(Find<QPushButton>(modal, "cancel"));
    });
    Click(Get<QPushButton>("optical"));
    // Cancel leaves the template's offsets equal to the copy, so the sub-dialog edited data of its
    // own.
    EXPECT_EQ(dialog.GetTemplate().GetOpticalOffsetData(), before);

    OnNextModal([](QWidget* modal) {
        auto* offsets = qobject_cast<CDlgOpticalOffsets*>(modal);
        ASSERT_NE(offsets, nullptr);
        Type(offsets->Description(), "Adapter 7");
        Click(Find<QPushButton>(modal, "ok"));
    });
    Click(Get<QPushButton>("optical"));
    // OK copies the edited offsets back into the template.
    EXPECT_EQ(dialog.GetTemplate().GetOpticalOffsetData().GetAdapterDescription(), "Adapter 7");

    // The measurement order opens on the rebuilt template only.
    OnNextModal([](QWidget* modal) {
        auto* list = modal->findChild<QTreeWidget*>("measOrderList");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->topLevelItemCount(), 18);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "Y - Axis Linear");
        Click(Find<QPushButton>(modal, "ok"));
    });
    Click(Get<QPushButton>("measOrder"));
    // A weight factor of 100 is the W0 value the table holds for an unsmoothed row, which shows
    // the template was rebuilt from the table before the order dialog opened.
    EXPECT_EQ(dialog.GetTemplate().GetAxisList()[0].GetSMWeightFactor(0, 0), 100.0);
}

} // namespace
