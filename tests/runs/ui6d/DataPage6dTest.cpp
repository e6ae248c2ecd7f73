// The 6-D data page on the offscreen platform: the axes list and its counts, the buttons, the
// auxiliary-roll choice, the alignment start and end, and the run start with its data bits, the
// machine-start refusal and the start delay.
#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "runs/Align6dRequest.h"
#include "runs/DataCollection.h"
#include "runs/DataPage6dRules.h"
#include "runs/ui/PpDataColl6d.h"
#include "tests/common/Laser6DFixture.h"
#include "widgets/DlgMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using ::testing::ElementsAre;

namespace {

// Keeps every message the page sends or posts, in the order they arrive, so tests can look at what
// reached the main window.
class RecordingSink : public fw::MessageSink {
public:
    std::vector<fw::Message> messages;

protected:
    // A sent message is answered with 0, so a sender that reads the answer sees nothing handled.
    intptr_t DoSend(fw::Message message) override {
        messages.push_back(std::move(message));
        return 0;
    }
    void DoPost(fw::Message message) override { messages.push_back(std::move(message)); }
};

// A run that only records how it was started; its finish ends as aborted when the operator's
// Abort is said to have come first.
class RecordingRun : public CDataCollection {
public:
    // The three references are tied to the fixture's fields, so a test can read the data bits and
    // working axis of each start, and set the abort order, after the run has been handed to the
    // page.
    RecordingRun(std::vector<unsigned>& bits, const bool& abortedFirst, CAxisData*& axis)
        : m_bits(bits), m_abortedFirst(abortedFirst), m_axis(axis) {}
    bool CollectAxisData(fw::MessageSink*, CAxisData* axis, CCmmCalibrationTemplate*, unsigned dataBits,
                         std::string, int) override {
        // One entry per run started, so the list's length counts the starts.
        m_bits.push_back(dataBits);
        m_axis = axis;
        return true;
    }
    // This run always reports an abort as taking effect.
    bool DataCollAborted() override { return true; }
    // When m_abortedFirst is set, the finish reports false and ends as an abort.
    bool DataCollFinished(bool) override { return !m_abortedFirst; }

private:
    std::vector<unsigned>& m_bits;
    const bool& m_abortedFirst;
    CAxisData*& m_axis; // the working axis a worker would write into
};

// A CMM whose machine-start query the operator may cancel, and whose compensation and sensor
// checks at the page's activation may fail.
class EStopCmm : public laser6d_test::MoveCmm {
public:
    bool cancel = false;
    enCMMStatus volComp = CMM_READY;
    int faultySensors = 0;
    // With cancel set, the machine-start query answers CMM_COMMAND_CANCELD, which the page must
    // treat as a refusal.
    enCMMStatus SetEStopState(int, const std::string&) override {
        return cancel ? CMM_COMMAND_CANCELD : CMM_READY;
    }
    // A failing answer also records the error text "No answer", which the page's prompt then
    // quotes.
    enCMMStatus SetVolComp(int) override {
        if (volComp != CMM_READY)
            AddError("No answer");
        return volComp;
    }
    // The faulty-sensor count comes from faultySensors and always carries the same message; the
    // call itself always answers CMM_READY.
    enCMMStatus CheckAllSensors(std::array<int, 32>&, int& count, std::string& message) override {
        count = faultySensors;
        message = "Probe sensor open";
        return CMM_READY;
    }
};

// Marks runs 0..runs-1 complete for the kinds of the mask.
void Complete(CAxisData& axis, int runs, unsigned mask = 63) {
    // Each run gets 10 required steps; kind t is marked complete only when bit t of the mask is
    // set, so the default 63 covers kinds 0 to 5.
    for (int r = 0; r < runs; ++r) {
        axis.SetRequiredSteps(r, 10);
        for (int t = 0; t < kNoOfDataTypes; ++t)
            if (mask & (1u << t))
                axis.SetCompletedSteps(r, 10, enDataType(t));
    }
}

// A rigid axis with a 500.2 span, an increment of 100 and two required runs; only the axis of
// measurement, the name and the roll method vary between tests.
CAxisData Axis(enAxisOfMeasurement aom, const char* name, enRollMethod roll = RM_FROM_STRAIGHTNESS) {
    CAxisData axis(AT_RIGID, name);
    axis.SetAOM(aom);
    axis.SetADS(ADS_POSITIVE);
    axis.SetNominalLimits(250.1, -250.1, 1.0);
    axis.SetLimits(250.1, -250.1);
    axis.SetNominalIncrement(100.0);
    axis.SetReqNoOfRuns(2);
    axis.SetRollMethod(roll);
    return axis;
}

// Builds its page lazily, so a test may add axes or replace the equipment first, and the page sees
// them when it is activated.
class DataPage6d : public laser6d_test::Laser6DFixture {
protected:
    DataPage6d() {
        // Points the main window at frame, so every message the page sends lands in
        // frame.messages.
        fw::Context().mainWindow = &frame;
        CCmmCalibrationTemplate plan;
        // The document's plan needs an alignment tolerance before the page can use it.
        plan.SetAlignTolerance(5, 50);
        doc.SetCalTemplate(plan);
    }

    CPpDataColl6d& Page() {
        if (!m_page) {
            // The page takes the equipment at creation, so a test that swaps the equipment must do
            // so before its first call to Page().
            m_page = std::make_unique<CPpDataColl6d>(doc, equipment.get());
            m_page->SetRun(std::make_unique<RecordingRun>(bits, abortedFirst, workerAxis));
            // Activation must succeed; on failure the prompt texts are printed to show why.
            EXPECT_TRUE(m_page->OnSetActive()) << ::testing::PrintToString(PromptTexts());
            // Forgets the activation's prompts, so a test sees only the prompts of its own steps.
            prompt.Clear();
        }
        return *m_page;
    }
    // Destroying the page runs its teardown; later tests check the saved delay and an aborted
    // alignment from it.
    void DestroyPage() { m_page.reset(); }

    void Add(CAxisData axis) {
        axis.SetId(doc.GenerateNewAxisId());
        doc.AddTailAxisData(&axis, false);
    }

    // The alignment of the selected axis, ended as the laser view ends it.
    void Align() {
        // Answers the prompt about mounting the laser temperature sensor, which the Align button
        // raises.
        prompt.QueueAnswer(fw::IDOK);
        Page().AlignButton()->click();
        CAxisData aligned = Page().WorkingAxis();
        // The finish carries the working axis unchanged, so this alignment finds exactly what the
        // axis already stated.
        Page().OnFrameMessage(fw::Message{fw::msg::kAlign6dFinished, 0, 0, aligned});
    }

    std::vector<std::string> Row(int row) {
        std::vector<std::string> texts;
        QTreeWidgetItem* item = Page().AxesList()->topLevelItem(row);
        // Columns 1 to 6 hold the counts; column 0 carries the row's UserRole value.
        for (int c = 1; c <= 6; ++c)
            texts.push_back(item->text(c).toStdString());
        return texts;
    }

    COrvaneDoc doc;
    RecordingSink frame;
    std::vector<unsigned> bits;
    bool abortedFirst = false;
    CAxisData* workerAxis = nullptr;

private:
    // Declared after bits, abortedFirst and workerAxis, so it is destroyed before them and the
    // run's references never outlive their targets.
    std::unique_ptr<CPpDataColl6d> m_page;
};

TEST_F(DataPage6d, TheAxesListCountsCompleteRunsAndOffersFinishForACompleteLastAxis) {
    CAxisData x = Axis(AOM_X, "X - Axis");
    Complete(x, 2);
    CAxisData y = Axis(AOM_Y, "Y - Axis");
    // 63 & ~8u is 55, which leaves out kind 3; Y's row shows it as the fourth count, "0".
    Complete(y, 1, 63 & ~8u); // no roll yet
    Add(x);
    Add(y);
    EXPECT_THAT(Row(0), ElementsAre("2", "2", "2", "2", "2", "2"));
    EXPECT_EQ(Page().AxesList()->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 0) << "X, complete";
    EXPECT_THAT(Row(1), ElementsAre("1", "1", "1", "0", "1", "1"));
    // The UserRole value differs between the complete X and the incomplete Y.
    EXPECT_EQ(Page().AxesList()->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 3) << "Y, not complete";
    EXPECT_FALSE(Page().FinishOffered());

    // Only the last axis of the list decides.
    y = doc.GetAxis(1);
    Complete(y, 1);
    doc.SetAxisDataAt(1, y, false);
    // The list is rebuilt from the document only on this call; the changed axis would not show
    // without it.
    Page().UpdateAxesList();
    EXPECT_TRUE(Page().FinishOffered());
    // AxisRowOf can be called without a page, on an axis straight from the document or on a fresh
    // one.
    EXPECT_EQ(CDataPage6dRules::AxisRowOf(doc.GetAxis(1)).image, 2);
    EXPECT_EQ(CDataPage6dRules::AxisRowOf(Axis(AOM_Z, "Z")).image, 5);
}

TEST_F(DataPage6d, ThePropertiesOfTheSelectedAxis) {
    CAxisData x = Axis(AOM_X, "X - Axis");
    x.SetADS(ADS_NEGATIVE);
    Add(x);
    QTreeWidget* list = Page().PropertyList();
    ASSERT_EQ(list->topLevelItemCount(), CDataPage6dRules::kRows);
    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), "Alignment");
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "Not Verified");
    EXPECT_EQ(list->topLevelItem(1)->text(1).toStdString(), "Rigid");
    EXPECT_EQ(list->topLevelItem(2)->text(0).toStdString(), "Increment");
    // The axis has a negative direction of measurement, so the increment of 100 is shown as
    // -100.00.
    EXPECT_EQ(list->topLevelItem(2)->text(1).toStdString(), "-100.00");
    EXPECT_EQ(list->topLevelItem(14)->text(0).toStdString(), "Scl. Exp. Coeff.");
    EXPECT_EQ(list->topLevelItem(14)->text(2), QString::fromUtf8("[ppm/\u00B0C]"));
}

TEST_F(DataPage6d, RunWaitsForTheAlignmentOfTheAxisOfMeasurement) {
    Add(Axis(AOM_X, "X - Axis"));
    Add(Axis(AOM_X, "X - Axis 2"));
    Add(Axis(AOM_Y, "Y - Axis"));
    // Neither axis of measurement has been aligned yet, so Run stays off and its tooltip says why.
    EXPECT_FALSE(Page().RunButton()->isEnabled());
    EXPECT_EQ(Page().RunButton()->toolTip().toStdString(),
              "Run... starts once the alignment of this axis is verified: press Alignment... first.");
    EXPECT_TRUE(Page().OffsetsButton()->isEnabled()) << "no data yet";

    prompt.QueueAnswer(fw::IDOK);
    Page().AlignButton()->click();
    ASSERT_EQ(frame.messages.size(), 1u);
    EXPECT_EQ(frame.messages[0].id, fw::msg::kAlign6dStart);
    // Get yields null when the message does not carry an alignment request.
    const auto* request = fw::msg::Get<fw::msg::kAlign6dStart>(frame.messages[0]);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->axis.GetAxisName(), "X - Axis");
    EXPECT_THAT(PromptTexts(),
                ElementsAre("Please ensure that the LASER temperature sensor\nis mounted at the "
                            "appropriate X-axis location."));
    // The Align button stays disabled until the alignment is finished or aborted.
    EXPECT_FALSE(Page().AlignButton()->isEnabled()) << "while aligning";
    EXPECT_FALSE(Page().IsCollectingData()) << "the sheet may close during an alignment";

    // The alignment found the negative sense; it comes back with the finish.
    CAxisData aligned = request->axis;
    aligned.SetADS(ADS_NEGATIVE);
    // The finish writes the returned axis both into the working axis and into the document.
    Page().OnFrameMessage(fw::Message{fw::msg::kAlign6dFinished, 0, 0, aligned});
    EXPECT_EQ(Page().WorkingAxis().GetADS(), ADS_NEGATIVE);
    EXPECT_EQ(doc.GetAxis(0).GetADS(), ADS_NEGATIVE);
    EXPECT_TRUE(Page().RunButton()->isEnabled());
    EXPECT_TRUE(Page().RunButton()->toolTip().isEmpty()) << "an offered Run needs no word";
    EXPECT_EQ(Page().PropertyList()->topLevelItem(0)->text(1).toStdString(), "Verified");

    // Run depends on the axis of measurement, not on the row: the second X axis shares X's
    // alignment, while Y has none.
    Page().OnClickListAxes(1);
    EXPECT_TRUE(Page().RunButton()->isEnabled()) << "another X axis";
    Page().OnClickListAxes(2);
    EXPECT_FALSE(Page().RunButton()->isEnabled());

    // An aborted alignment forgets the aligned axis.
    Page().OnClickListAxes(0);
    prompt.Clear();
    // Re-aligning an axis already aligned first asks whether to go on, then asks again about the
    // temperature sensor.
    prompt.QueueAnswer(fw::IDYES);
    prompt.QueueAnswer(fw::IDOK);
    Page().AlignButton()->click();
    EXPECT_THAT(prompt.Calls()[0].text,
                ::testing::StartsWith("The currently selected axis alignment is already"));
    Page().OnFrameMessage(fw::Message{fw::msg::kAlign6dAborted, 0, 0, {}});
    // After the abort, AlignedAom no longer holds AOM_X.
    EXPECT_EQ(Page().AlignedAom(), 3);
    EXPECT_FALSE(Page().RunButton()->isEnabled());
}

TEST_F(DataPage6d, ChangingTheAuxiliaryRollOfTheAlignedAxisAsksFirst) {
    Add(Axis(AOM_X, "X - Axis"));
    Align();
    QCheckBox* box = Page().AuxRollCheck();
    ASSERT_FALSE(box->isHidden());
    prompt.Clear();
    // A declined question leaves both the box and the alignment as they were.
    prompt.QueueAnswer(fw::IDNO);
    box->click();
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_THAT(prompt.Calls()[0].text,
                ::testing::StartsWith("The system verified alignment for the primary"));
    EXPECT_FALSE(box->isChecked()) << "declined: the box shows the old state";
    EXPECT_EQ(Page().AlignedAom(), AOM_X);

    // Accepting the change drops the alignment, so Run is disabled until the axis is aligned
    // again.
    prompt.QueueAnswer(fw::IDYES);
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(Page().AlignedAom(), 3);
    EXPECT_FALSE(Page().RunButton()->isEnabled());
}

TEST_F(DataPage6d, TheRunGetsTheDataBitsOfTheRollMethod) {
    Add(Axis(AOM_X, "X - Axis"));
    Add(Axis(AOM_Y, "Y - Axis", RM_DIRECT));
    Align();
    Page().RunButton()->click();
    // X's run is aborted so the page will start another run, on Y.
    Page().OnFrameMessage(fw::Message{fw::msg::kRun6dAborted, 0, 0, {}});
    Page().OnClickListAxes(1);
    EXPECT_TRUE(Page().AuxRollCheck()->isHidden()) << "levels measure roll";
    Align();
    Page().RunButton()->click();
    // The first start is X with RM_FROM_STRAIGHTNESS, the second Y with RM_DIRECT; only the roll
    // method differs.
    EXPECT_THAT(bits, ElementsAre(111u, 119u));
    EXPECT_TRUE(Page().IsCollectingData());
    // Going back is refused while data are being collected.
    EXPECT_FALSE(Page().OnWizardBack());
}

TEST_F(DataPage6d, AFinishAfterTheOperatorsAbortEndsAsAnAbortAndStoresNoCompleteRun) {
    struct Case {
        bool abortedFirst;
        intptr_t answer;
        int completeRuns;
    };
    // A plain finish returns 0 and stores the complete run; when the operator aborted first, the
    // finish returns kRunEndedAsAborted and stores no complete run.
    for (const Case c : {Case{false, 0, 1}, Case{true, fw::msg::kRunEndedAsAborted, 0}}) {
        SCOPED_TRACE(c.abortedFirst ? "aborted first" : "finished");
        // A fresh page and an empty document for each case, so the first case's run cannot count
        // in the second.
        DestroyPage();
        doc.DeleteContents();
        Add(Axis(AOM_X, "X - Axis"));
        abortedFirst = c.abortedFirst;
        Align();
        Page().RunButton()->click();
        ASSERT_TRUE(Page().IsCollectingData());
        // The worker's copy of the axis, with its run complete, travels with the finish message.
        CAxisData measured = Page().WorkingAxis();
        Complete(measured, 1);
        EXPECT_EQ(Page().OnFrameMessage(fw::Message{fw::msg::kRun6dFinished, 0, 0, measured}), c.answer);
        EXPECT_FALSE(Page().IsCollectingData());
        EXPECT_EQ(doc.GetAxisData(measured.GetId()).GetNoOfRunsComplete(), c.completeRuns);
    }
}

// Another window's run: its log line is that window's to write.
TEST_F(DataPage6d, APageWithoutARunLeavesTheRunsLogLineToItsOwner) {
    Add(Axis(AOM_X, "X - Axis"));
    // The page is activated first, so whatever its activation writes to the comments is already in
    // before.
    Page();
    const std::string before = doc.GetCalInfo().GetComments();
    Page().OnFrameMessage(
        fw::msg::Make<fw::msg::kRunTimeStamp>(0, 0, std::string("X-Axis, Run 0: 00:02:00\r\n")));
    EXPECT_EQ(doc.GetCalInfo().GetComments(), before);
}

TEST_F(DataPage6d, OnlyAChangeMarksTheDocumentModified) {
    Add(Axis(AOM_X, "X - Axis"));
    doc.SetModifiedFlag(false);
    Page();
    EXPECT_FALSE(doc.IsModified()) << "the start line alone";
    Align();
    EXPECT_FALSE(doc.IsModified()) << "an alignment that found what the axis said";

    // A run aborted before its first step: the worker's notes of the run are no data.
    Page().RunButton()->click();
    // RecordingRun stores the working axis the page handed to the run; the test writes into it as
    // the worker would.
    ASSERT_NE(workerAxis, nullptr);
    workerAxis->SetRequiredSteps(0, 10);
    workerAxis->SetTempReading(0, DT_LINEAR, 0, 21.5);
    Page().OnFrameMessage(fw::Message{fw::msg::kRun6dAborted, 0, 0, {}});
    EXPECT_FALSE(doc.IsModified()) << "an aborted run that measured nothing";
    // The Finish writes its end line into the comments but leaves the modified flag unset.
    Page().OnWizardFinish();
    EXPECT_FALSE(doc.IsModified()) << "a Finish with no new data";
    EXPECT_NE(doc.GetCalInfo().GetComments().find("End of data collection"), std::string::npos);

    // An abort after a complete run keeps that run, and the document is changed.
    Align();
    Page().RunButton()->click();
    // This time the worker's axis holds a complete run before the abort, so the abort stores it.
    Complete(*workerAxis, 1);
    Page().OnFrameMessage(fw::Message{fw::msg::kRun6dAborted, 0, 0, {}});
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DataPage6d, ADocumentUpdateDuringARunLeavesTheWorkersAxisAlone) {
    Add(Axis(AOM_X, "X - Axis"));
    Align();
    Page().RunButton()->click();
    ASSERT_TRUE(Page().IsCollectingData());
    // The worker has measured a run into the working axis; the document does not hold it yet.
    ASSERT_NE(workerAxis, nullptr);
    Complete(*workerAxis, 1);
    // During a run the update must not replace the working axis with the document's copy, which
    // lacks the run.
    Page().OnFrameMessage(fw::Message{fw::msg::kDocumentUpdate, 0, 0, {}});
    EXPECT_EQ(Page().WorkingAxis().GetNoOfRunsComplete(), 1);

    Page().OnFrameMessage(fw::Message{fw::msg::kRun6dAborted, 0, 0, {}});
    // After the abort the document holds the run, so reloading from it still shows one complete
    // run.
    Page().OnFrameMessage(fw::Message{fw::msg::kDocumentUpdate, 0, 0, {}});
    EXPECT_EQ(Page().WorkingAxis().GetNoOfRunsComplete(), 1) << "the abort stored it in the document";
}

TEST_F(DataPage6d, ACancelledMachineStartStartsNothing) {
    // The CMM of this test refuses the machine start.
    CDriverFactory factory = BuiltInDrivers();
    factory.Register<EStopCmm>(EQUIP_OFFLINE_CMM);
    equipment = std::make_unique<CEquipmentMgr>(std::move(factory));
    ASSERT_EQ(equipment->InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1);
    Add(Axis(AOM_X, "X - Axis"));
    Align();
    // Cancelling is switched on only after the alignment, so only the run's machine-start query is
    // refused.
    dynamic_cast<EStopCmm*>(equipment->GetCMMCtrl())->cancel = true;
    prompt.Clear();
    Page().RunButton()->click();
    EXPECT_THAT(PromptTexts(),
                ElementsAre("The data collection could not start\nthe CMM is not in Machine Start!"));
    EXPECT_TRUE(bits.empty());
    EXPECT_FALSE(Page().IsCollectingData());
}

TEST_F(DataPage6d, AnAxisWithTooFewStepsForTheMapIsToldBeforeTheRunAndTheOperatorMayGoOn) {
    CAxisData x = Axis(AOM_X, "X - Axis");
    // The span of 500.2 over an increment of 125 gives the 4 steps the prompt names.
    x.SetNominalIncrement(125.0); // 4 steps
    Add(x);
    Align();
    prompt.Clear();
    // Answering No starts nothing: no data bits are recorded and no collection runs.
    prompt.QueueAnswer(fw::IDNO);
    Page().RunButton()->click();
    const std::string told =
        "The X - Axis takes only 4 steps in each direction of a run: the error map needs at "
        "least 5 steps per axis, so F9 cannot calculate a map from its data.\n\nStart the "
        "run anyway?";
    ASSERT_THAT(PromptTexts(), ElementsAre(told));
    EXPECT_EQ(prompt.Calls()[0].style, fw::MB_YESNO | fw::MB_ICONEXCLAMATION);
    EXPECT_TRUE(bits.empty());
    EXPECT_FALSE(Page().IsCollectingData());

    prompt.QueueAnswer(fw::IDYES);
    Page().RunButton()->click();
    EXPECT_THAT(bits, ElementsAre(111u));
    EXPECT_TRUE(Page().IsCollectingData());

    // The axis's next run starts without the question.
    Page().OnFrameMessage(fw::Message{fw::msg::kRun6dAborted, 0, 0, {}});
    Align();
    prompt.Clear();
    Page().RunButton()->click();
    EXPECT_THAT(bits, ElementsAre(111u, 111u));
    EXPECT_THAT(PromptTexts(), ElementsAre());
}

TEST_F(DataPage6d, TheCmmChecksOfTheActivationAreThoseOfThe1dPage) {
    const struct {
        enCMMStatus volComp;
        int faulty;
        const char* text;
    } cases[] = {
        {CMM_COMM_WARNING, 0,
         "During the process of setting up TempComp,\nthe following error has been reported from\nthe "
         "CMM:\n\nNo answer\n"},
        {CMM_COMM_WARNING, 1,
         "Probe sensor open\nPlease quit the Calibration Wizard now\nand fix the problem before proceeding."},
        {CMM_ERROR, 1,
         "During the process of turning off VolComp,\nthe following error has been reported from\nthe "
         "CMM:\n\nNo answer\n"},
    };
    for (const auto& c : cases) {
        CDriverFactory factory = BuiltInDrivers();
        factory.Register<EStopCmm>(EQUIP_OFFLINE_CMM);
        equipment = std::make_unique<CEquipmentMgr>(std::move(factory));
        ASSERT_EQ(equipment->InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1);
        auto* cmm = dynamic_cast<EStopCmm*>(equipment->GetCMMCtrl());
        cmm->volComp = c.volComp;
        cmm->faultySensors = c.faulty;
        prompt.Clear();
        // The page is built here with this case's CMM; activation must fail and raise the one
        // matching prompt.
        CPpDataColl6d page(doc, equipment.get());
        EXPECT_FALSE(page.OnSetActive());
        EXPECT_THAT(PromptTexts(), ElementsAre(c.text));
    }
}

TEST_F(DataPage6d, TheStartDelayWaitsInABoxAndIsKept) {
    Add(Axis(AOM_X, "X - Axis"));
    Align();
    // Three minutes of delay show as a box with a timeout of 180 seconds.
    Page().DelayEdit()->setValue(3);
    Page().RunButton()->click();
    ASSERT_NE(Page().DelayBox(), nullptr);
    EXPECT_EQ(Page().DelayBox()->GetTimeoutSeconds(), 180u);
    EXPECT_EQ(Page().DelayBox()->GetTitle(), CPpDataColl6d::kDelayTitle);
    // The run is started only once the box has ended.
    EXPECT_TRUE(bits.empty()) << "the run waits for the box";
    Page().DelayBox()->EndDialog(fw::IDOK);
    // Lets the page handle the box's end before the start is checked.
    QApplication::processEvents();
    EXPECT_THAT(bits, ElementsAre(111u));
    // Destroying the page stores the delay under Defaults/RunDelayMinute.
    DestroyPage();
    EXPECT_EQ(settings.FindInt("Defaults", "RunDelayMinute"), 3);

    // The next page starts with it; values beyond an hour are not taken.
    EXPECT_EQ(Page().RunDelayMinutes(), 3u);
    // 75 minutes is held at 60, the most the delay takes.
    Page().DelayEdit()->setValue(75);
    EXPECT_EQ(Page().RunDelayMinutes(), 60u);
}

TEST_F(DataPage6d, APageThatGoesWhileAligningEndsTheAlignment) {
    Add(Axis(AOM_X, "X - Axis"));
    prompt.QueueAnswer(fw::IDOK);
    Page().AlignButton()->click();
    // Only messages sent from the teardown are kept.
    frame.messages.clear();
    DestroyPage();
    // The teardown posts one abort, whose wParam names the owner as its cause.
    ASSERT_EQ(frame.messages.size(), 1u);
    EXPECT_EQ(frame.messages[0].id, fw::msg::kAlign6dAborted);
    EXPECT_EQ(frame.messages[0].wParam, kAlign6dAbortByOwner);
}

} // namespace

namespace {

// View Graph... and View Table... show the selected axis (its row of the list), not the first one
// of the document, and so does the graph after a run of it.
TEST_F(DataPage6d, TheViewsShowTheSelectedAxis) {
    // Y comes first in the document, so row 1 is X and row 2 is Z; the views must follow the row,
    // not the document's first axis.
    Add(Axis(AOM_Y, "Y - Axis"));
    Add(Axis(AOM_X, "X - Axis"));
    Add(Axis(AOM_Z, "Z - Axis"));
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        Page().OnClickListAxes(row);
        frame.messages.clear();
        Page().GraphButton()->click();
        EXPECT_EQ(doc.GetDisplayAxisIndex(), row);
        EXPECT_EQ(doc.GetDisplayAxisSlot(), row == 1 ? AXIS_X : AXIS_Z);
        // The page also updates its status line; the graph command is among what it sent.
        EXPECT_TRUE(std::any_of(frame.messages.begin(), frame.messages.end(),
                                [](const fw::Message& m) { return m.id == cmd::kViewGraph; }));
    }
    Page().OnClickListAxes(1);
    Page().TableButton()->click();
    EXPECT_EQ(doc.GetDisplayAxisIndex(), 1);

    // A finished run of Z: the graph that follows shows Z.
    Page().OnClickListAxes(2);
    Align();
    Page().RunButton()->click();
    ASSERT_EQ(bits.size(), 1u);
    // The display index is reset first, so only the finish can set it to Z's row.
    doc.SetDisplayAxisIndex(0);
    Page().OnFrameMessage(fw::Message{fw::msg::kRun6dFinished, 0, 0, *workerAxis});
    EXPECT_EQ(doc.GetDisplayAxisIndex(), 2);
    EXPECT_EQ(doc.GetDisplayAxisSlot(), AXIS_Z);
}

} // namespace
