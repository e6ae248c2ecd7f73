// A whole 6-D calibration of one axis in the program's windows, on the stand-in 6-D laser and a
// CMM that follows its moves: the wizard sheet with the 6-D data page, the alignment in the 6-D
// laser view of the main frame, two runs, the finish, and the document file that holds them.
#include "document/OrvaneDoc.h"
#include "runs/ui/AlignWiz6d.h"
#include "runs/ui/PpDataColl6d.h"
#include "runs/ui/PsCalWiz6d.h"
#include "shell/Laser6DViewSetup.h"
#include "shell/MainFrame.h"
#include "tests/common/Laser6DFixture.h"
#include "tests/common/PumpUntil.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/common/TestHome.h"
#include "views/OrvaneViewLaser6D.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

class Calibration6d : public laser6d_test::Laser6DFixture {
protected:
    Calibration6d() : dataFolder(testing_support::MakeTempFolder("data")) {
        // The laser's target rides on the machine: the laser follows its moves.
        cmm->followedBy = standinFolder + "/vtxapp.ini";
        cmm->MoveTo(100.0f, 200.0f, -300.0f, 0.0f, 0);
        cmm->moves.clear();
        appData.SetDefFilePath(dataFolder);
        frame = std::make_unique<CMainFrame>(appData, doc, equipment.get());
        fw::Context().mainWindow = &frame->Sink();
        RegisterLaser6DView(*frame, equipment.get());
        frame->show();
    }
    ~Calibration6d() override {
        delete sheet;
        frame.reset();
    }

    // Runs the windows on the fake clock until done holds, for at most a minute.
    bool Pump(const std::function<bool()>& done) { return testing_support::PumpOnFakeClock(clock, done); }

    std::string dataFolder;
    std::string standinFolder = testing_support::MakeTempFolder("standins");
    testing_support::ScopedEnvVar m_standinDir{"ORVANE_STANDIN_DIR", standinFolder};
    COrvaneDoc doc;
    std::unique_ptr<CMainFrame> frame;
    CPsCalWiz6d* sheet = nullptr;
};

TEST_F(Calibration6d, AlignmentTwoRunsAndFinishLeaveBothRunsInTheFile) {
    CCmmCalibrationTemplate plan;
    plan.SetAlignTolerance(5, 50);
    doc.SetCalTemplate(plan);
    CAxisData axis(AT_RIGID, "X - Axis");
    axis.SetId(doc.GenerateNewAxisId());
    axis.SetAOM(AOM_X);
    axis.SetADS(ADS_POSITIVE);
    axis.SetNominalLimits(150.1, -250.1, 1.0);
    axis.SetLimits(150.1, -250.1);
    axis.SetNominalIncrement(100.0);
    axis.SetReqNoOfRuns(2);
    axis.SetNoOfSamplesPerStep(2);
    axis.SetNoOfPreAvg(1);
    axis.SetStabilityLinear(1.0);
    axis.SetStabilityAngle(1.0);
    axis.SetRollMethod(RM_DIRECT);
    doc.AddTailAxisData(&axis, false);
    const std::string path = dataFolder + "/Cal6D.ovd";
    doc.SetPathName(path);

    sheet = new CPsCalWiz6d(doc, equipment.get());
    auto* page = new CPpDataColl6d(doc, equipment.get());
    sheet->AddDataPage(page);
    doc.SetWizard6d(sheet);
    frame->SetReceiver(CMainFrame::kWizard6dPage, page, sheet);
    sheet->Start(1);
    ASSERT_TRUE(page->isVisible()) << ::testing::PrintToString(PromptTexts());

    // The alignment, in the 6-D laser view.
    page->AlignButton()->click();
    auto* view = dynamic_cast<COrvaneViewLaser6D*>(frame->CurrentView());
    ASSERT_NE(view, nullptr);
    CAlignWiz6d* wizard = view->Wizard();
    ASSERT_TRUE(wizard->isVisible());
    wizard->SetPollInterval(1);
    for (int step = 1; step <= 5; ++step) {
        wizard->NextButton()->click();
        ASSERT_TRUE(Pump([&] { return !wizard->Steps().Busy(); })) << "step " << step;
        if (step == 4) {
            ASSERT_EQ(wizard->NextButton()->text(), "Finish") << wizard->InstructionText().toStdString();
        }
    }
    ASSERT_TRUE(Pump([&] { return page->RunButton()->isEnabled(); }))
        << ::testing::PrintToString(PromptTexts());
    EXPECT_EQ(page->AlignedAom(), AOM_X);

    // Two runs.
    for (int run = 0; run < 2; ++run) {
        page->RunButton()->click();
        ASSERT_TRUE(page->IsCollectingData());
        ASSERT_TRUE(Pump([&] { return !page->IsCollectingData(); }))
            << "run " << run << ::testing::PrintToString(PromptTexts());
    }
    EXPECT_TRUE(page->FinishOffered());
    sheet->OnFinish();

    COrvaneDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(path));
    ASSERT_EQ(saved.GetAxisCount(), 1);
    const CAxisData measured = saved.GetAxis(0);
    for (int r = 0; r < 2; ++r)
        for (int kind = 0; kind < 6; ++kind)
            EXPECT_EQ(measured.GetRunStatus().GetStatus(r, kind), RUN_COMPLETE)
                << "run " << r << " kind " << kind;
    EXPECT_EQ(measured.GetCount(1, RUN_OUTWARD), 5);
    // The laser followed the machine: the linear errors are the machine's own few micrometres.
    for (const CStepData& step : measured.GetSteps(1, RUN_RETURN))
        EXPECT_LT(std::fabs(step.GetData(DT_LINEAR)), 0.01) << "at " << step.GetNominalX();
    EXPECT_NE(doc.GetCalInfo().GetComments().find("End of data collection"), std::string::npos);
    for (const char* run : {"-Axis, Run 0: ", "-Axis, Run 1: "})
        EXPECT_NE(doc.GetCalInfo().GetComments().find(run), std::string::npos) << "each run logs its time";
}

} // namespace
