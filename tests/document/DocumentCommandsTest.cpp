/*
 * Drives CDocumentCommands through OnCommand and OnUpdate against a real COrvaneDoc. The dialogs,
 * file chooser and message prompts are fakes that answer from fields the test sets and record what
 * they were shown. The fixture builds one three-run X axis and makes it the displayed axis. It
 * also installs the scripted prompt and a temporary data folder through a scoped application
 * context. It clears the modified flag and the HintLog last, so each test sees only what its own
 * commands did, read back from the document, the fakes, the prompt's calls and the view's hints.
 */
#include "document/DocumentCommands.h"

#include "app/AppData.h"
#include "app/CommandIds.h"
#include "document/DocumentView.h"
#include "document/FileChooser.h"
#include "document/OpticalOffsetData.h"
#include "document/OrvaneDoc.h"
#include "document/RecordFile.h"
#include "document/UpdateHints.h"
#include "framework/core/AppContext.h"
#include "framework/core/FileIO.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/ScriptedPrompt.h"
#include "tests/common/TestHome.h"
#include "tests/document/HintLog.h"
#include "tests/document/RecordFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sys/stat.h>

namespace {

// File chooser that never offers a save file and answers every open request with the test's
// answer, keeping each request so its title, filter, flags and initial name can be checked
// afterwards.
class OneFileChooser : public CFileChooser {
public:
    bool ChooseSaveFile(const std::string&, const std::string&, const std::string&, std::string&) override {
        return false;
    }
    // The request is stored before the answer is looked at, so a cancelled choice still leaves a
    // record; an empty answer reports cancel, which the proposed-name test uses to stop the import
    // right after the chooser.
    bool ChooseFile(const Request& request, std::string& chosen) override {
        requests.push_back(request);
        chosen = answer;
        return !answer.empty();
    }
    std::string answer;
    std::vector<Request> requests;
};

// Dialogs that answer as the test says and remember what they were shown.
class FakeDialogs : public CDocumentDialogs {
public:
    // Keeps the correction read from the file and answers with importChoice; in the add-or-replace
    // test choice 1 gives 1 + 0.5 = 1.5 and choice 0 gives the file's 0.5.
    bool ImportFixCorr(const CFixCorrData&, const CFixCorrData& imported, int& choice) override {
        shownImport = imported;
        choice = importChoice;
        return true;
    }
    // Stores the selection and axis as the command built them, then hands back the test's answer
    // if one is set; without one the selection returns unchanged and the dialog still reports OK.
    bool SelectData(CDataSelection& selection, int axis, const std::string& title) override {
        shown = selection;
        shownAxis = axis;
        if (answer)
            selection = *answer;
        return true;
    }
    // Overwrites every property the command offers with the test's values and accepts.
    bool EditProperties(COrvaneDoc&, Properties& p) override {
        p = properties;
        return true;
    }
    void CloseSmoothing() override { ++closed; }
    void NotifyWizardPages() override { ++notified; }

    int importChoice = 0;
    CFixCorrData shownImport;
    CDataSelection shown;
    int shownAxis = -1;
    std::optional<CDataSelection> answer;
    Properties properties;
    // Call counts of CloseSmoothing and NotifyWizardPages, read by the average-line and delete-run
    // tests.
    int closed = 0;
    int notified = 0;
};

// Builds an axis with three measured runs whose temperatures are 20, 21 and 22, so a run moved to
// another index would show in its temperature; the name is "X - Axis" whatever aom is passed, and
// the delete test expects six outward points per run.
CAxisData ThreeRunAxis(enAxisOfMeasurement aom, int id) {
    CAxisData axis = fixtures::MeasuredAxis(aom, AT_RIGID, "X - Axis", 3, 6);
    axis.SetId(id);
    for (int run = 0; run < 3; ++run)
        axis.SetTempReading(run, DT_LINEAR, 0, 20.0 + run);
    return axis;
}

class DocumentCommands : public ::testing::Test {
protected:
    // The context is emplaced only after m_app and prompt exist, since it holds their addresses;
    // the display selection is set after the axis is added, and the modified flag and hints are
    // cleared last so the setup leaves no trace.
    DocumentCommands() {
        m_app.SetDefFilePath(testing_support::MakeTempFolder("data"));
        fw::AppContext c;
        c.prompt = &prompt;
        c.appData = &m_app;
        m_scope.emplace(c);
        doc.AddView(&view);
        CAxisData x = ThreeRunAxis(AOM_X, 1);
        doc.AddTailAxisData(&x, false);
        doc.SetDisplayAxisSlot(AXIS_X);
        doc.SetDisplayAxisType(AT_RIGID);
        doc.SetDisplayAxisIndex(0);
        doc.SetModifiedFlag(false);
        view.hints.clear();
    }
    // The view is detached while doc and view are both alive; members are then destroyed in
    // reverse order, so the scoped context goes after the document.
    ~DocumentCommands() override { doc.RemoveView(&view); }

    // Fails the test if OnUpdate does not handle the id, then returns the enabled and checked
    // state it filled in.
    CommandState State(unsigned id) const {
        CommandState state;
        EXPECT_TRUE(commands.OnUpdate(id, state)) << id;
        return state;
    }

    CAppData m_app;
    fw::ScriptedPrompt prompt;
    std::optional<fw::ScopedContext> m_scope;
    HintLog view;
    COrvaneDoc doc;
    FakeDialogs dialogs;
    OneFileChooser chooser;
    // Declared last so doc, dialogs and chooser are constructed before the object that takes them.
    CDocumentCommands commands{doc, dialogs, &chooser};
};

// kDeleteRun1 removes run index 0 after an OK confirmation; the checks run on the live document
// and on one reread from a saved file.
TEST_F(DocumentCommands, DeletingRunZeroShiftsTheLaterRunsDownAndSurvivesTheFile) {
    const CAxisData before = doc.GetAxis(0);
    prompt.QueueAnswer(fw::IDOK);
    ASSERT_TRUE(commands.OnCommand(cmd::kDeleteRun1));
    // The confirmation counts runs from 1, so run index 0 is named run 1.
    EXPECT_EQ(prompt.Calls().at(0).text,
              "Please confirm to delete all data of run 1 of the X - Axis.\nNote: This will cause all "
              "data from higher \nrun numbers to be shifted down.");
    EXPECT_EQ(dialogs.notified, 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.hints.back(), hint::kDisplaySelection);

    // Saving and reopening shows that the shifted data, temperatures and run status survive the
    // file format.
    const std::string path = fw::Paths::Join(m_app.GetDefFilePath(), "deleted.ovd");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    COrvaneDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path));
    for (const CAxisData& after : {doc.GetAxis(0), reread.GetAxis(0)}) {
        // Runs 0 and 1 must hold the first point of former runs 1 and 2; with three runs to start,
        // runs 2 to 7 end empty.
        for (int run = 0; run < 2; ++run) {
            ASSERT_EQ(after.GetCount(run, RUN_OUTWARD), 6) << run;
            EXPECT_EQ(after.GetHead(run, RUN_OUTWARD).GetData(DT_LINEAR),
                      before.GetHead(run + 1, RUN_OUTWARD).GetData(DT_LINEAR));
        }
        for (int run = 2; run < 8; ++run)
            EXPECT_TRUE(after.IsEmpty(run, RUN_OUTWARD)) << run;
        // Temperatures stay with their run index and are not shifted: run 0 still reads 20.0 and
        // run 2 still 22.0, and only run 2, the run the shift vacated, turns to RUN_NO_DATA.
        for (int run = 0; run < 3; ++run) {
            EXPECT_EQ(after.GetTempReading(run, DT_LINEAR, 0), 20.0 + run);
            EXPECT_EQ(after.GetRunStatus().GetStatus(run, DT_LINEAR) == RUN_NO_DATA, run == 2);
        }
    }

    // Cancel changes nothing.
    prompt.QueueAnswer(fw::IDCANCEL);
    commands.OnCommand(cmd::kDeleteRun1);
    EXPECT_EQ(doc.GetAxis(0).GetCount(0, RUN_OUTWARD), 6);
}

// kGraphDeleteAll is confirmed with Yes, and all eight run slots of the axis must be empty
// afterwards.
TEST_F(DocumentCommands, DeleteAllRunsLeavesNoRun) {
    prompt.QueueAnswer(fw::IDYES);
    commands.OnCommand(cmd::kGraphDeleteAll);
    for (int run = 0; run < 8; ++run)
        EXPECT_TRUE(doc.GetAxis(0).IsEmpty(run, RUN_OUTWARD)) << run;
}

// The head axis gets id 2 and position 0, so the displayed axis moves to position 1 and the
// display index is set to follow it.
TEST_F(DocumentCommands, RunToggleKeepsTheLastUsedRunAndWritesTheDisplayedAxis) {
    // A second X axis of the same type in front of the displayed one must not be overwritten.
    CAxisData other = ThreeRunAxis(AOM_X, 2);
    doc.AddHeadAxisData(&other, false);
    doc.SetDisplayAxisIndex(1);
    // kChooseRun1 + n toggles run index n; toggling runs 0 and 1 clears their used-in-error-map
    // flag on position 1.
    for (int run : {0, 1})
        commands.OnCommand(cmd::kChooseRun1 + unsigned(run));
    CRunStatus status = doc.GetAxis(1).GetRunStatus();
    EXPECT_EQ(status.IsUsedInEM(0, DT_LINEAR), 0);
    EXPECT_EQ(status.IsUsedInEM(1, DT_LINEAR), 0);
    // Run index 2 is now the only used run, so toggling it leaves it used: the command keeps at
    // least one run in the error map.
    EXPECT_TRUE(State(cmd::kChooseRun1 + 2).checked);
    commands.OnCommand(cmd::kChooseRun1 + 2); // the only used run
    EXPECT_EQ(doc.GetAxis(1).GetRunStatus().IsUsedInEM(2, DT_LINEAR), 1);
    EXPECT_EQ(doc.GetAxis(0).GetRunStatus().IsUsedInEM(0, DT_LINEAR), 1);
    EXPECT_EQ(doc.GetAxis(0).GetId(), 2);
    // Run index 3 holds no data on a three-run axis, so its toggle is disabled.
    EXPECT_FALSE(State(cmd::kChooseRun1 + 3).enabled);
}

// With the display index equal to the axis count (1 here) or -1, every run command for all eight
// runs is disabled.
TEST_F(DocumentCommands, ADisplayIndexPastTheAxisListDisablesTheRunCommands) {
    EXPECT_TRUE(State(cmd::kChooseRun1).enabled);
    for (int32_t index : {doc.GetAxisCount(), -1}) {
        doc.SetDisplayAxisIndex(index);
        for (unsigned r = 0; r < 8; ++r) {
            EXPECT_FALSE(State(cmd::kChooseRun1 + r).enabled) << index;
            EXPECT_FALSE(State(cmd::kDeleteErrorRun1 + r).enabled) << index;
            EXPECT_FALSE(State(cmd::kDeleteRun1 + r).enabled) << index;
        }
    }
}

// The environment type disables choosing runs and deleting error runs, while deleting whole runs
// stays enabled only for indices 0 to 2, the runs that hold data.
TEST_F(DocumentCommands, EnvironmentDataDisablesTheRunCommands) {
    EXPECT_TRUE(State(cmd::kChooseRun1).enabled);
    commands.OnCommand(cmd::kDisplayTypeEnvironment);
    // kDisplayTypeEnvironment stores 6 as the displayed data type.
    EXPECT_EQ(doc.GetDisplayDataType(), 6);
    EXPECT_TRUE(State(cmd::kDisplayTypeEnvironment).checked);
    for (unsigned r = 0; r < 8; ++r) {
        EXPECT_FALSE(State(cmd::kChooseRun1 + r).enabled);
        EXPECT_FALSE(State(cmd::kDeleteErrorRun1 + r).enabled);
        EXPECT_EQ(State(cmd::kDeleteRun1 + r).enabled, r < 3);
    }
    // A disabled command does nothing.
    commands.OnCommand(cmd::kChooseRun1);
    // The disabled command asks no confirmation and changes nothing.
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_FALSE(doc.IsModified());
}

// Choosing another axis slot resets index and type: the index 3 and deflection type set before
// kDisplayAxisX + 1 give way to index 0 and rigid on slot Y.
TEST_F(DocumentCommands, AnalyseAxisResetsIndexAndType) {
    doc.SetDisplayAxisIndex(3);
    doc.SetDisplayAxisType(AT_DEFLECTION);
    commands.OnCommand(cmd::kDisplayAxisX + 1);
    EXPECT_EQ(doc.GetDisplayAxisSlot(), AXIS_Y);
    EXPECT_EQ(doc.GetDisplayAxisIndex(), 0);
    EXPECT_EQ(doc.GetDisplayAxisType(), AT_RIGID);
    EXPECT_TRUE(State(cmd::kDisplayAxisX + 1).checked);
    EXPECT_EQ(view.hints.back(), hint::kDisplaySelection);
}

// The document holds 1 for each of the six values and the file holds 0.5, with different serials;
// both the add and the replace choice keep the document's serial.
TEST_F(DocumentCommands, FixtureImportAddsOrReplacesKeepingTheSerial) {
    CFixCorrData current(1, 1, 1, 1, 1, 1);
    current.SetSerialNo("1234");
    CFixCorrData file(0.5, 0.5, 0.5, 0.5, 0.5, 0.5);
    file.SetSerialNo("9999");
    chooser.answer = fw::Paths::Join(m_app.GetDefFilePath(), "fixture.fcd");
    ASSERT_TRUE(file.WriteFile(chooser.answer));

    struct Case {
        int choice;
        double value;
    };
    // Each case restores the document's values first, so choice 1 yields 1 + 0.5 = 1.5 and choice
    // 0 the file's 0.5.
    for (Case c : {Case{1, 1.5}, Case{0, 0.5}}) {
        doc.SetFixCorrData(current);
        dialogs.importChoice = c.choice;
        commands.OnCommand(cmd::kImportFixtureCorrection);
        const CFixCorrData result = doc.GetFixCorrData();
        for (double v : {result.GetSkewX(), result.GetSkewY(), result.GetSkewZ(), result.GetSquareYX(),
                         result.GetSquareYZ(), result.GetSquareXZ()})
            EXPECT_DOUBLE_EQ(v, c.value) << c.choice;
        EXPECT_EQ(result.GetSerialNo(), "1234");
    }
    // The dialog is shown the file's own serial, although the stored result keeps "1234".
    EXPECT_EQ(dialogs.shownImport.GetSerialNo(), "9999");
    EXPECT_TRUE(doc.IsModified());
    const CFileChooser::Request& request = chooser.requests.at(0);
    EXPECT_EQ(request.title, "Browse for fixture correction file...");
    EXPECT_EQ(request.okButtonText, "Import");
    EXPECT_EQ(request.filter, "Fixture Correction Data Files (*.fcd) | *.fcd||");
    EXPECT_TRUE(request.open && request.fileMustExist);
}

// Each bad file makes the import show exactly one message that begins with the case's text and
// names the path, and leaves the document's correction untouched.
TEST_F(DocumentCommands, ADamagedOrNonFiniteFixtureFileIsReportedByNameAndNeverImported) {
    const std::string folder = m_app.GetDefFilePath();
    const std::string good = fw::Paths::Join(folder, "good.fcd");
    ASSERT_TRUE(CFixCorrData(0.5, 0.5, 0.5, 0.5, 0.5, 0.5).WriteFile(good));
    // The bytes of a valid file are read so that a copy cut short by five bytes can be made from
    // them.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(good, bytes));
    // Writes the given bytes under the temp folder and returns the path.
    const auto write = [&](const std::string& name, std::vector<uint8_t> content) {
        const std::string path = fw::Paths::Join(folder, name);
        EXPECT_TRUE(fw::WriteFileAtomic(path, content));
        return path;
    };
    struct Case {
        std::string path;
        const char* message; // how the box begins
    };
    const Case cases[] = {
        {write("empty.fcd", {}), "The file is not a fixture correction data file:\n"},
        // A FIFO would block the read for ever.
        {[&] {
             const std::string path = fw::Paths::Join(folder, "fifo.fcd");
             // mkfifo creates a named pipe, with owner read and write rights, that can be found by
             // name but holds no file data.
             EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
             return path;
         }(),
         "An error occured trying to open the following\nfixture correction data file:\n"},
        {write("truncated.fcd", {bytes.begin(), bytes.end() - 5}),
         "The file is not a fixture correction data file:\n"},
        {[&] {
             const std::string path = fw::Paths::Join(folder, "offsets.fcd");
             // A valid record file of the optical offset type, which the import must refuse as the
             // wrong kind of record.
             EXPECT_TRUE(doc::WriteRecordFile(path, COpticalOffsetData()));
             return path;
         }(),
         "The file is not a fixture correction data file:\n"},
        {[&] {
             const std::string path = fw::Paths::Join(folder, "nan.fcd");
             // A correctly formed file whose second value is NaN.
             EXPECT_TRUE(CFixCorrData(0.5, std::nan(""), 0.5, 0.5, 0.5, 0.5).WriteFile(path));
             return path;
         }(),
         "The fixture correction data file\n"},
        {[&] {
             const std::string path = fw::Paths::Join(folder, "inf.fcd");
             // -HUGE_VAL is negative infinity, placed in the sixth value.
             EXPECT_TRUE(CFixCorrData(0.5, 0.5, 0.5, 0.5, 0.5, -HUGE_VAL).WriteFile(path));
             return path;
         }(),
         "The fixture correction data file\n"},
    };
    // The document is reset to all 1 before each case, and with importChoice 1 any value from the
    // file would change it.
    const CFixCorrData current(1, 1, 1, 1, 1, 1);
    for (const Case& c : cases) {
        doc.SetFixCorrData(current);
        prompt.Clear();
        // Presetting shownImport to sevens lets the check below see that the dialog got a
        // default-constructed record.
        dialogs.shownImport = CFixCorrData(7, 7, 7, 7, 7, 7);
        chooser.answer = c.path;
        dialogs.importChoice = 1;
        EXPECT_NO_THROW(commands.OnCommand(cmd::kImportFixtureCorrection)) << c.path;
        ASSERT_EQ(prompt.Calls().size(), 1u) << c.path;
        const std::string text = prompt.Calls()[0].text;
        // rfind from position 0 can only match at the start, so this checks that the message
        // begins with the case's text.
        EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
        EXPECT_NE(text.find(c.path), std::string::npos) << text;
        // The import goes on from the zero record: nothing of the file reaches the document.
        EXPECT_TRUE(dialogs.shownImport == CFixCorrData()) << c.path;
        EXPECT_TRUE(doc.GetFixCorrData() == current) << c.path;
    }
}

// The proposed name comes from the calibration base name with .fcd appended; the expected name
// keeps the ASCII bytes and holds a two-byte sequence in place of each escaped byte of the stored
// name.
TEST_F(DocumentCommands, TheProposedFileNameIsTheBaseNameAsAPath) {
    CCalInfo info = doc.GetCalInfo();
    info.SetFileBaseName("Pr\xfc"
                         "f-\xb5");
    doc.ModifyCalInfo(info);
    // An empty answer cancels the chooser, so the command stops after the request is recorded.
    chooser.answer.clear();
    commands.OnCommand(cmd::kImportFixtureCorrection);
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].initialName, "Pr\xc3\xbc"
                                               "f-\xc2\xb5.fcd");
}

// Dialog rows follow the axis of measurement, not the list position, as the X axis sits at
// position 1 here.
TEST_F(DocumentCommands, DataSelectionStoresOnlyUsedOrNotUsedIntoTheAxisItShowed) {
    // A Y axis before the X axis: the X row of the dialog is the X axis, read and written.
    CAxisData y = ThreeRunAxis(AOM_Y, 2);
    doc.AddHeadAxisData(&y, false);
    commands.OnCommand(cmd::kErrorMapData);
    // The axis argument is 0, the X slot the fixture displays.
    EXPECT_EQ(dialogs.shownAxis, 0);
    // Flags are indexed by row, data type and run: measured run 0 shows 1, run 3 without data
    // shows kNoData, and row 2 shows kNoData because no Z axis exists.
    EXPECT_EQ(dialogs.shown.flags[0][DT_LINEAR][0], 1);
    EXPECT_EQ(dialogs.shown.flags[0][DT_LINEAR][3], CDataSelection::kNoData);
    EXPECT_EQ(dialogs.shown.flags[2][DT_LINEAR][0], CDataSelection::kNoData);

    // The answer starts from what was shown and changes four entries.
    CDataSelection answer = dialogs.shown;
    answer.flags[0][DT_LINEAR][0] = 2;  // indeterminate
    answer.flags[0][DT_LINEAR][1] = -1; // shown without data
    answer.flags[0][DT_PITCH][2] = 1;
    answer.flags[1][DT_LINEAR][0] = 0;
    dialogs.answer = answer;
    commands.OnCommand(cmd::kErrorMapData);
    const CRunStatus x = doc.GetAxis(1).GetRunStatus();
    // Only 1 is stored as used: the indeterminate 2 and the -1 both end as 0, run 2 stays 1, and
    // pitch run 2 becomes 1.
    EXPECT_EQ(x.IsUsedInEM(0, DT_LINEAR), 0);
    EXPECT_EQ(x.IsUsedInEM(1, DT_LINEAR), 0);
    EXPECT_EQ(x.IsUsedInEM(2, DT_LINEAR), 1);
    EXPECT_EQ(x.IsUsedInEM(2, DT_PITCH), 1);
    // Row 1's change reaches the Y axis at position 0, and the list order is unchanged.
    EXPECT_EQ(doc.GetAxis(0).GetRunStatus().IsUsedInEM(0, DT_LINEAR), 0);
    EXPECT_EQ(doc.GetAxis(0).GetAOM(), AOM_Y);
}

// With pitch displayed, SetSmoothingWeight writes 37 into the pitch factor at index 1 only; the
// linear factor still equals a freshly built axis's factor for type 0.
TEST_F(DocumentCommands, SmoothingWeightGoesToTheDisplayedTypeOnly) {
    doc.SetDisplayDataType(DT_PITCH);
    CDocumentCommands::SetSmoothingWeight(doc, 1, 37);
    EXPECT_EQ(doc.GetAxis(0).GetSMWeightFactor(DT_PITCH, 1), 37.0);
    EXPECT_EQ(doc.GetAxis(0).GetSMWeightFactor(DT_LINEAR, 1), ThreeRunAxis(AOM_X, 1).GetSMWeightFactor(0, 1));
    EXPECT_TRUE(doc.IsModified());
    // The path is still empty, so the change marks the document modified without saving it.
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(view.hints.back(), hint::kAxisTreeSelection);
}

// Smoothing the average line is enabled only while the average line is on; switching the average
// line off closes the smoothing dialog once and clears both the enabled and the checked state.
TEST_F(DocumentCommands, AverageLineOffClosesTheSmoothingDialog) {
    EXPECT_FALSE(State(cmd::kSmoothAverageLine).enabled);
    commands.OnCommand(cmd::kAverageLine);
    commands.OnCommand(cmd::kSmoothAverageLine);
    EXPECT_TRUE(State(cmd::kAxisDataSmoothing).enabled);
    EXPECT_TRUE(State(cmd::kSmoothAverageLine).checked);
    commands.OnCommand(cmd::kAverageLine);
    EXPECT_EQ(dialogs.closed, 1);
    EXPECT_FALSE(State(cmd::kAxisDataSmoothing).enabled);
    EXPECT_FALSE(State(cmd::kSmoothAverageLine).checked);
}

// The application's list starts with "B. Old"; the dialog returns "A. New" and a list with it
// first, and the application list must come back in that order.
TEST_F(DocumentCommands, PropertiesWriteBackAndReorderThePersonnel) {
    m_app.AddCalPersonel("B. Old");
    dialogs.properties.calibrator = "A. New";
    dialogs.properties.serialNo = "12345678";
    dialogs.properties.comments = "annual";
    dialogs.properties.calibrators = {"A. New", "B. Old"};
    commands.OnCommand(cmd::kFileProperties);
    EXPECT_EQ(doc.GetCalInfo().GetCalPersonel(), "A. New");
    EXPECT_EQ(doc.GetCalInfo().GetCmmSerialNo(), "12345678");
    EXPECT_EQ(doc.GetCalInfo().GetComments(), "annual");
    EXPECT_EQ(m_app.GetCalPersonel(0), "A. New");
    EXPECT_EQ(m_app.GetCalPersonel(1), "B. Old");
    EXPECT_TRUE(doc.IsModified());
}

// FakeDialogs declares no Has, and the editor commands are expected disabled; ASCII import stays
// enabled until the calibration information carries a CMM serial number.
TEST_F(DocumentCommands, MissingDialogsDisableTheirCommands) {
    CCmmCalibrationTemplate t = doc.GetCalTemplate();
    t.SetCompModels(1, t.GetTempCompModel());
    doc.SetCalTemplate(t);
    EXPECT_FALSE(State(cmd::kAxisDataEdit).enabled);
    EXPECT_FALSE(State(cmd::kEditStdDeflections).enabled);
    EXPECT_TRUE(State(cmd::kFileImportAscii).enabled);
    CCalInfo info = doc.GetCalInfo();
    info.SetCmmSerialNo("1234");
    doc.ModifyCalInfo(info);
    EXPECT_FALSE(State(cmd::kFileImportAscii).enabled);
}

} // namespace
