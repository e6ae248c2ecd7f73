// The axis data editor, the test set-up and the single-axis measurement dialog, pressing their
// controls, with the offline CMM and laser on the fake clock.
#include "runs/ui/DlgAxisData.h"
#include "runs/ui/DlgAxisMeasSetup.h"
#include "runs/ui/DlgMetroCmmAxisMeas.h"

#include "document/FileChooser.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "runs/AxisDataImport.h"
#include "tests/common/TestHome.h"
#include "tests/runs/axismeas/AxisMeasFixture.h"
#include "widgets/NumEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fstream>

#include <gmock/gmock.h>

using namespace axismeas;

namespace {

// A chooser that returns the preset path and records every request; an empty path acts as a
// cancelled choice.
class OneFile : public CFileChooser {
public:
    // Save is never chosen in these tests.
    bool ChooseSaveFile(const std::string&, const std::string&, const std::string&, std::string&) override {
        return false;
    }
    bool ChooseFile(const Request& request, std::string& chosen) override {
        requests.push_back(request);
        chosen = path;
        return !path.empty();
    }
    std::string path;
    std::vector<Request> requests;
};

// Each call writes a new numbered file, so a later case never reads an earlier case's curve.
std::string WriteFile(const std::string& text) {
    static int n = 0;
    const std::string path =
        testing_support::MakeTempFolder("import") + "/curve" + std::to_string(++n) + ".txt";
    std::ofstream(path) << text;
    return path;
}

// One run of four steps at 0, 100, 200 and 250 mm along X, a second run when asked.
CAxisData FourSteps(int runs = 1, enRollMethod rollMethod = RM_DIRECT) {
    CAxisData axis(AT_RIGID, "X-Axis");
    axis.SetAOM(AOM_X);
    axis.SetId(7);
    axis.SetRollMethod(rollMethod);
    for (int run = 0; run < runs; ++run) {
        // Eight required steps per run: four positions, each measured outward and on return.
        axis.SetRequiredSteps(run, 8);
        for (double x : {0.0, 100.0, 200.0, 250.0}) {
            CStepData step(AOM_X, x, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
            // Every data type gets 0.004, so any kind shown in the editor reads the same value.
            for (int t = 0; t < kNoOfDataTypes; ++t)
                step.SetData(t, 0.004, 1);
            axis.AddTail(run, step, RUN_OUTWARD, DTB_ALL);
            axis.AddTail(run, step, RUN_RETURN, DTB_ALL);
        }
    }
    return axis;
}

// Finds the step at the given index in that run and direction, then reads the given kind from it.
double Value(const CAxisData& axis, int run, int dir, int index, int kind) {
    return axis.GetAt(run, axis.FindIndex(run, index, dir), dir).GetData(kind);
}

class AxisDialogs : public AxisMeasFixture {
protected:
    // The texts of the message boxes shown so far.
    std::vector<std::string> Texts() const { return PromptTexts(); }
    OneFile chooser;
};

TEST_F(AxisDialogs, EditorSwitchingStoresTheShownSelectionFirst) {
    CDlgAxisData dialog(&chooser);
    dialog.SetAxisData(FourSteps(2));
    dialog.SetErrorKind(DT_PITCH);
    dialog.show();
    EXPECT_EQ(dialog.AxisLabel()->text(), "X-Axis (Id = 7)");
    EXPECT_TRUE(dialog.KindRadio(DT_PITCH)->isChecked());
    // Pitch values are in radians and are shown with eight decimals; linear ones below use five.
    EXPECT_EQ(dialog.OutCaption()->text(), "Out-Run [rad]");
    EXPECT_TRUE(dialog.OutRunText()->toPlainText().isEmpty()) << "no run chosen yet";
    EXPECT_FALSE(dialog.ImportButton()->isEnabled());
    // Run radios are enabled only for runs that exist; FourSteps(2) gives runs 0 and 1.
    EXPECT_TRUE(dialog.RunRadio(1)->isEnabled());
    EXPECT_FALSE(dialog.RunRadio(2)->isEnabled());

    dialog.RunRadio(1)->click();
    EXPECT_EQ(dialog.OutRunText()->toPlainText(), "0.00400000\n0.00400000\n0.00400000\n0.00400000\n");
    EXPECT_EQ(dialog.NominalText()->toPlainText(), "0.000\n100.000\n200.000\n250.000\n");
    EXPECT_TRUE(dialog.ImportButton()->isEnabled());

    // Only two lines for four steps: the switch below stores 0.5 into the first step and leaves
    // step 2 at 0.004.
    dialog.OutRunText()->setPlainText("0.5\n0.25\n");
    dialog.KindRadio(DT_LINEAR)->click();
    EXPECT_EQ(dialog.OutRunText()->toPlainText(), "0.00400\n0.00400\n0.00400\n0.00400\n") << "linear: %.5f";
    EXPECT_EQ(dialog.InCaption()->text(), "In-Run [mm]") << "the captions follow the kind";
    EXPECT_EQ(Value(dialog.GetAxisData(), 1, RUN_OUTWARD, 0, DT_PITCH), 0.5) << "stored before switching";
    EXPECT_EQ(Value(dialog.GetAxisData(), 1, RUN_OUTWARD, 2, DT_PITCH), 0.004);

    // A line that is no number: refused, named, nothing changed, the selection stays.
    dialog.OutRunText()->setPlainText("1\nx\n");
    // Switching runs first stores the shown text, and the bad second line stops both the store and
    // the switch.
    dialog.RunRadio(0)->click();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "Line 2 of the out-run values is not a number: \"x\"\nNothing was changed.");
    EXPECT_TRUE(dialog.RunRadio(1)->isChecked());
    EXPECT_EQ(dialog.Run(), 1);
    EXPECT_EQ(Value(dialog.GetAxisData(), 1, RUN_OUTWARD, 0, DT_LINEAR), 0.004);
    // OK checks the shown text in the same way, so the bad line keeps the dialog open.
    dialog.OkButton()->click();
    EXPECT_TRUE(dialog.isVisible()) << "OK keeps the dialog while a line is bad";

    dialog.OutRunText()->setPlainText("1\n2\n");
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // After the good lines are stored, OK accepts and the second step of run 1 holds 2.
    EXPECT_EQ(Value(dialog.GetAxisData(), 1, RUN_OUTWARD, 1, DT_LINEAR), 2.0);
}

TEST_F(AxisDialogs, EditorInvertTwiceRestores) {
    CDlgAxisData dialog(&chooser);
    dialog.SetAxisData(FourSteps());
    dialog.SetErrorKind(DT_LINEAR);
    dialog.show();
    dialog.RunRadio(0)->click();
    // Invert negates both the shown in-run text and the stored return values.
    dialog.InvertButton()->click();
    EXPECT_EQ(dialog.InRunText()->toPlainText().split('\n').front(), "-0.00400");
    EXPECT_EQ(Value(dialog.GetAxisData(), 0, RUN_RETURN, 3, DT_LINEAR), -0.004);
    dialog.InvertButton()->click();
    EXPECT_EQ(Value(dialog.GetAxisData(), 0, RUN_RETURN, 3, DT_LINEAR), 0.004);
    EXPECT_EQ(dialog.InRunText()->toPlainText().split('\n').front(), "0.00400");
}

TEST_F(AxisDialogs, EditorImportsACurveAndTellsWhatItCouldNotCover) {
    struct Case {
        std::string file;
        std::vector<std::string> told;
        double at100; // mm
    };
    const Case cases[] = {
        {"0, 0.001\n100,0.002\n200 ,0.003\n",
         {CAxisDataImport::kImported, CAxisDataImport::kNotCovered},
         0.000002},
        // A line that is no pair of finite numbers imports nothing; the message names the line.
        {"0,1\n250,2\nabc\n", {std::string(CAxisDataImport::kFormatInvalid) + "\n\n"}, 0.004},
        {"0,1\n", {CAxisDataImport::kTooFewPoints}, 0.004},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        CDlgAxisData dialog(&chooser);
        dialog.SetAxisData(FourSteps());
        dialog.SetErrorKind(DT_LINEAR);
        dialog.show();
        dialog.RunRadio(0)->click();
        chooser.path = WriteFile(c.file);
        // Answers the scale prompt that follows the file choice.
        prompt.QueueInput("1");
        dialog.ImportButton()->click();
        EXPECT_EQ(prompt.InputPrompts().back(), CAxisDataImport::kScaleMicrons);
        const std::vector<std::string> told = Texts();
        ASSERT_EQ(told.size(), c.told.size()) << c.file;
        for (size_t i = 0; i < told.size(); ++i)
            EXPECT_EQ(told[i].substr(0, c.told[i].size()), c.told[i]) << c.file;
        if (c.file.find("abc") != std::string::npos) {
            // The format message names the file and the bad line with its text.
            EXPECT_NE(told[0].find(chooser.path + "\nLine 3, position: \"abc\""), std::string::npos)
                << told[0];
        }
        EXPECT_NEAR(Value(dialog.GetAxisData(), 0, RUN_OUTWARD, 1, DT_LINEAR), c.at100, 1e-12) << c.file;
        // The imported curve is written to the outward and the return run alike.
        EXPECT_NEAR(Value(dialog.GetAxisData(), 0, RUN_RETURN, 1, DT_LINEAR), c.at100, 1e-12) << c.file;
    }
    EXPECT_EQ(chooser.requests.back().filter, CDlgAxisData::kImportFilter);
    EXPECT_EQ(chooser.requests.back().title, CDlgAxisData::kImportTitle);
}

TEST_F(AxisDialogs, ImportingRollByLevelAsksAndNeedsASingleRun) {
    for (int runs : {1, 2}) {
        prompt.Clear();
        CDlgAxisData dialog(&chooser);
        // Roll by straightness on the axis makes the import ask whether the roll was measured by
        // level.
        dialog.SetAxisData(FourSteps(runs, RM_FROM_STRAIGHTNESS));
        dialog.SetErrorKind(DT_ROLL);
        dialog.show();
        dialog.RunRadio(0)->click();
        chooser.path = WriteFile("0,0.00001\n300,0.00001\n");
        // Yes to the level question, then 1 for the scale prompt.
        prompt.QueueAnswer(fw::IDYES);
        prompt.QueueInput("1");
        dialog.ImportButton()->click();
        ASSERT_FALSE(prompt.Calls().empty());
        EXPECT_EQ(prompt.Calls()[0].text, CAxisDataImport::kAskRollByLevel);
        EXPECT_EQ(prompt.Calls()[0].style,
                  unsigned(fw::MB_YESNO | fw::MB_ICONEXCLAMATION | fw::MB_DEFBUTTON2));
        if (runs == 1) {
            EXPECT_EQ(prompt.InputPrompts().back(), CAxisDataImport::kScaleRadians);
            // With a single run, importing by level switches the axis to direct roll and stores
            // the flat curve's value at 200.
            EXPECT_EQ(dialog.GetAxisData().GetRollMethod(), RM_DIRECT);
            EXPECT_NEAR(Value(dialog.GetAxisData(), 0, RUN_OUTWARD, 2, DT_ROLL), 0.00001, 1e-15);
        } else {
            EXPECT_EQ(Texts().back(), CAxisDataImport::kRollNeedsSingleRun);
            // With two runs the import is refused and the roll method stays.
            EXPECT_EQ(dialog.GetAxisData().GetRollMethod(), RM_FROM_STRAIGHTNESS);
        }
    }
}

TEST_F(AxisDialogs, TestSetUpEnablesTheIntervalOnlyForRepeatedTests) {
    CDlgMetroCmmAxisMeas dialog;
    dialog.show();
    EXPECT_EQ(dialog.TestsEdit()->text(), "1");
    // With one test, neither the interval nor the cycle option applies.
    EXPECT_FALSE(dialog.MinutesEdit()->isEnabled());
    EXPECT_FALSE(dialog.CycleBox()->isEnabled());
    dialog.TestsEdit()->setText("3");
    EXPECT_TRUE(dialog.MinutesEdit()->isEnabled());
    EXPECT_TRUE(dialog.CycleBox()->isEnabled());
    dialog.MinutesEdit()->setText("25");
    dialog.CycleBox()->click();
    // Accept writes the edited values into the dialog's public members.
    dialog.accept();
    EXPECT_EQ(dialog.m_nNumberOfTests, 3u);
    EXPECT_EQ(dialog.m_nTimeBetweenTests, 25u);
    EXPECT_EQ(dialog.m_bCycleAxis, 1);
    dialog.TestsEdit()->setText("1");
    EXPECT_FALSE(dialog.MinutesEdit()->isEnabled());
}

// The single-axis dialog with the messages the main frame would pass it.
class AxisMeasDialog : public AxisDialogs {
protected:
    std::unique_ptr<CDlgAxisMeasSetup> Open(CRunEquipment& equipment) {
        auto dialog = std::make_unique<CDlgAxisMeasSetup>(doc, equipment, nullptr);
        // Turned off so closing does not delete the dialog, which the returned pointer owns.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->show();
        dialog->AxisRadio(AXIS_X)->click();
        dialog->ErrorTypeRadio(DT_LINEAR)->click();
        // An increment of 50 and 2 samples per point for every test that opens the dialog.
        dialog->FieldEdit(CDlgAxisMeasSetup::kIncrement)->setText("50");
        dialog->FieldEdit(CDlgAxisMeasSetup::kSamples)->setText("2");
        return dialog;
    }
    // Hands the run's log lines to every open dialog and its end message to the dialog, as the
    // frame does.
    void DeliverRunEnd(CDlgAxisMeasSetup& dialog, const std::vector<CDlgAxisMeasSetup*>& others = {}) {
        // Waits up to about 20 s, in 1 ms sleeps, for a new finished or aborted message to reach
        // the sink.
        const size_t before = sink.Count(fw::msg::kRun1dFinished) + sink.Count(fw::msg::kRun1dAborted);
        for (int i = 0; i < 20000; ++i) {
            if (sink.Count(fw::msg::kRun1dFinished) + sink.Count(fw::msg::kRun1dAborted) > before)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto records = sink.Records();
        // Walks back from the last record to just after the previous end message, so only this
        // run's records are replayed.
        size_t first = records.size() - 1;
        while (first > 0 && records[first - 1].message.id != fw::msg::kRun1dFinished &&
               records[first - 1].message.id != fw::msg::kRun1dAborted)
            --first;
        for (size_t i = first; i + 1 < records.size(); ++i)
            if (records[i].message.id == fw::msg::kRunTimeStamp) {
                dialog.OnFrameMessage(records[i].message);
                for (CDlgAxisMeasSetup* other : others)
                    other->OnFrameMessage(records[i].message);
            }
        // The end message goes only to the dialog whose test ran.
        dialog.OnFrameMessage(records.back().message);
    }
};

TEST_F(AxisMeasDialog, StartHidesTheDialogAndTheFinishedTestIsStored) {
    auto dialog = Open(devices);
    EXPECT_EQ(dialog->TempCompLabel()->text(), "None");
    EXPECT_TRUE(dialog->CompensationRadio(CAxisMeasSetup::kCompOff)->isChecked());
    EXPECT_FALSE(dialog->CompensationRadio(CAxisMeasSetup::kCompBoth)->isEnabled());
    EXPECT_TRUE(dialog->AlignButton()->isEnabled()) << "a 1-D laser is there";
    EXPECT_FALSE(dialog->ApplyButton()->isEnabled());
    // The roll radio's caption shows the axis's roll method.
    EXPECT_EQ(dialog->ErrorTypeRadio(DT_ROLL)->text(), "Roll (By Straightness)");

    dialog->StartButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    // Start hides the dialog and begins collecting until the end message is delivered.
    EXPECT_EQ(dialog->Setup().IsCollecting(), 1);
    DeliverRunEnd(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->FieldEdit(CDlgAxisMeasSetup::kIncrement)->isEnabled());
    EXPECT_FALSE(dialog->IsWaitTimerActive());
    ASSERT_GE(doc.GetAxisCount(), 1);
    EXPECT_EQ(doc.GetAxis(0).GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    // The finished test is stored and the document is saved, so it is not left modified.
    EXPECT_FALSE(doc.IsModified()) << "saved";
}

// What the CMM did not give as the dialog opened is shown unset, never as a default: no
// compensation radio is checked and the probe pin fields are empty until the operator fills them;
// Start reads the compensation again and shows what it read.
TEST_F(AxisMeasDialog, ValuesTheCmmDidNotGiveAreShownUnsetUntilReadOrEntered) {
    cmm.SetVolComp(1);
    // These settings make the compensation and pin reads fail as the dialog opens, which is
    // reported in one message.
    cmm.failVolCompReads = -1;
    cmm.failPinReads = -1;
    auto dialog = Open(devices);
    ASSERT_FALSE(Texts().empty());
    EXPECT_THAT(Texts().front(),
                ::testing::HasSubstr("whether its volumetric compensation is on and its probe pin"));
    for (auto comp : {CAxisMeasSetup::kCompOff, CAxisMeasSetup::kCompOn, CAxisMeasSetup::kCompBoth})
        EXPECT_FALSE(dialog->CompensationRadio(comp)->isChecked()) << comp;
    for (auto field : {CDlgAxisMeasSetup::kPinX, CDlgAxisMeasSetup::kPinY, CDlgAxisMeasSetup::kPinZ})
        EXPECT_EQ(dialog->FieldEdit(field)->text(), "") << field;

    // A test does not start on a pin nobody gave.
    prompt.Clear();
    dialog->StartButton()->click();
    // An empty pin field blocks Start and names the field.
    EXPECT_EQ(dialog->Setup().IsCollecting(), 0);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_THAT(Texts()[0], ::testing::HasSubstr("Probe pin X"));

    for (auto field : {CDlgAxisMeasSetup::kPinX, CDlgAxisMeasSetup::kPinY, CDlgAxisMeasSetup::kPinZ})
        dialog->FieldEdit(field)->setText("0");
    // The compensation read now succeeds, so Start reads the on state set by SetVolComp(1).
    cmm.failVolCompReads = 0;
    prompt.Clear();
    dialog->StartButton()->click();
    ASSERT_EQ(dialog->Setup().IsCollecting(), 1) << ::testing::PrintToString(Texts());
    EXPECT_TRUE(dialog->CompensationRadio(CAxisMeasSetup::kCompOn)->isChecked()) << "the state read at Start";
    DeliverRunEnd(*dialog);
    ASSERT_GE(doc.GetAxisCount(), 1);
    // The stored axis records that volumetric compensation was in use.
    EXPECT_EQ(doc.GetAxis(0).GetUsesVolcomp(), 1);
}

// The run's log line reaches every window that takes the frame's run messages: only the one whose
// test runs writes it into the comments.
TEST_F(AxisMeasDialog, TheRunsLogLineIsWrittenOnceByTheDialogWhoseTestRuns) {
    auto running = Open(devices);
    auto idle = Open(devices);
    running->StartButton()->click();
    // The idle dialog gets the same log lines but must not write them.
    DeliverRunEnd(*running, {idle.get()});
    const std::string comments = doc.GetCalInfo().GetComments();
    const std::string line = "X-Axis, Run 0 (Linear): ";
    ASSERT_NE(comments.find(line), std::string::npos) << comments;
    // A second find after the first match must fail, so the line appears only once.
    EXPECT_EQ(comments.find(line, comments.find(line) + 1), std::string::npos) << comments;
}

TEST_F(AxisMeasDialog, AnAbortedAlignmentGivesTheDialogBack) {
    auto dialog = Open(devices);
    dialog->AlignButton()->click();
    // Align hides the dialog and posts kAlign1dStart with the chosen X axis.
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(sink.Count(fw::msg::kAlign1dStart), 1u);
    const auto records = sink.Records();
    const auto* request = fw::msg::Get<fw::msg::kAlign1dStart>(records.back().message);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->axis.GetAOM(), AOM_X);
    EXPECT_EQ(dialog->Setup().IsCollecting(), 1);
    // An aborted alignment restores the dialog and ends collecting.
    dialog->OnFrameMessage(fw::Message{fw::msg::kAlign1dAborted, 0, 0, {}});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Setup().IsCollecting(), 0);
    EXPECT_TRUE(dialog->StartButton()->isEnabled());
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
}

TEST_F(AxisMeasDialog, TheWaitingShowsItsCountdownAndAbortEndsIt) {
    auto dialog = Open(devices);
    // Sets up a repeated test, so the end of the first run starts a wait before the second.
    dialog->SetRepeat(10, 2, 0);
    dialog->StartButton()->click();
    DeliverRunEnd(*dialog);
    EXPECT_TRUE(dialog->isVisible()) << "the window stays responsive during the waiting";
    EXPECT_TRUE(dialog->IsWaitTimerActive());
    EXPECT_TRUE(dialog->AbortWaitButton()->isVisible());
    EXPECT_TRUE(dialog->WaitLabel()->text().startsWith("Machine in Quiet Mode."));
    EXPECT_FALSE(dialog->StartButton()->isEnabled());
    EXPECT_FALSE(dialog->FieldEdit(CDlgAxisMeasSetup::kIncrement)->isEnabled()) << "the next test takes them";
    // The test itself took some minutes of the fake clock.
    EXPECT_TRUE(dialog->WaitLabel()->text().contains("start of next test 2(of 2):\n0 days, 00 hours, 0"))
        << dialog->WaitLabel()->text().toStdString();
    // Aborting the wait stops the timer, hides the button, keeps the test number at 1 and
    // re-enables the controls.
    dialog->AbortWaitButton()->click();
    EXPECT_FALSE(dialog->IsWaitTimerActive());
    EXPECT_FALSE(dialog->AbortWaitButton()->isVisible());
    EXPECT_EQ(dialog->Setup().TestNumber(), 1u);
    EXPECT_TRUE(dialog->StartButton()->isEnabled());
    EXPECT_TRUE(dialog->FieldEdit(CDlgAxisMeasSetup::kIncrement)->isEnabled());
}

TEST_F(AxisMeasDialog, ARefusedCompensationKeepsItsRadio) {
    auto dialog = Open(devices);
    cmm.volCompAnswer = CMM_BUSY;
    // The CMM answers busy, so the radio returns to off and kVcBusy is shown.
    dialog->CompensationRadio(CAxisMeasSetup::kCompOn)->click();
    EXPECT_TRUE(dialog->CompensationRadio(CAxisMeasSetup::kCompOff)->isChecked());
    EXPECT_EQ(Texts(), std::vector<std::string>{CAxisMeasSetup::kVcBusy});
    cmm.volCompAnswer = CMM_READY;
    // Once the CMM is ready, the same click turns compensation on.
    dialog->CompensationRadio(CAxisMeasSetup::kCompOn)->click();
    EXPECT_TRUE(dialog->CompensationRadio(CAxisMeasSetup::kCompOn)->isChecked());
}

TEST_F(AxisMeasDialog, ClosingTellsTheMainWindow) {
    auto dialog = Open(devices);
    // Nine runs is out of range, so Start shows one message and posts no start.
    dialog->FieldEdit(CDlgAxisMeasSetup::kRuns)->setText("9");
    dialog->StartButton()->click();
    EXPECT_EQ(Texts().size(), 1u) << "a value out of range is named";
    EXPECT_EQ(sink.Count(fw::msg::kRun1dStart), 0u);
    // Destroying the dialog posts kWizard1dDestroyed to the main window.
    dialog.reset();
    EXPECT_EQ(sink.Count(fw::msg::kWizard1dDestroyed), 1u);
}

} // namespace
