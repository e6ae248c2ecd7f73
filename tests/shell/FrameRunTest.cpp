// A real 1-D run on the offline CMM and laser, driven by the run engine while the frame is open.
#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/Messages.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"
#include "runs/DataColl1D.h"
#include "tests/common/TestHome.h"
#include "tests/runs/RunFixture.h"
#include "tests/shell/FrameFixture.h"

#include <gmock/gmock.h>

using namespace shell_test;

namespace {

class FrameRun : public FrameFixture {};

TEST_F(FrameRun, A1dRunSwitchesToItsViewLocksTheFrameAndEndsOnTheGraph) {
    CEquipmentMgr manager;
    manager.InstallInto(fw::Context());
    ASSERT_EQ(manager.InitializeEquipment(8, 1), 1) << manager.GetLatestErrors();
    ASSERT_EQ(manager.InitializeEquipment(9, 1), 1) << manager.GetLatestErrors();
    equipment = &manager;
    RegisterRecordingView(cmd::kViewDataColl1D);
    RegisterRecordingView(cmd::kViewGraph);
    Frame().show();

    const std::string path = testing_support::MakeTempFolder("run") + "/Run.ovd";
    doc.SetPathName(path);
    doc.SetPromptForPath(0);
    CCmmCalibrationTemplate plan;
    CAxisData axis = runfakes::MakeLine(AOM_X, -250.0, 150.0, 50.0);
    doc.AddTailAxisData(&axis, false);

    // What the frame looks like while the run goes on, seen from the data-collection view.
    struct During {
        unsigned viewId = 0;
        bool graphEnabled = true;
        bool closed = true;
        bool dataCollMenu = false;
        std::string pane1;
        // The status bar's progress at the first and at the last step.
        int firstValue = -1;
        int lastValue = -1;
        int lastMaximum = -1;
        int updates = 0;
    } during;
    int wizard = 0;
    doc.SetWizard1d(reinterpret_cast<CPsCalWiz1d*>(&wizard));
    CDataColl1D run(&manager);
    RecordingClient page;
    bool finished = false;
    page.onMessage = [&](const fw::Message& m) {
        if (m.id != fw::msg::kRun1dFinished)
            return;
        // What the wizard's data page does with the run: join it and store the axis.
        run.DataCollFinished(false);
        const CAxisData measured = std::any_cast<CAxisData>(m.data);
        doc.SetAxisData(&measured, true);
        finished = true;
    };
    Frame().SetReceiver(CMainFrame::kWizard1dPage, &page);

    // Set before the run: the view may take its first steps within the pump that makes it.
    watch[cmd::kViewDataColl1D] = [&](const fw::Message& m) {
        if (m.id != fw::msg::kRun1dStepUpdate)
            return;
        ++during.updates;
        if (during.firstValue < 0)
            during.firstValue = Frame().Progress().Value();
        during.lastValue = Frame().Progress().Value();
        during.lastMaximum = Frame().Progress().Maximum();
        if (during.viewId)
            return;
        during.viewId = Frame().CurrentViewId();
        during.graphEnabled = Enabled(cmd::kViewGraph);
        during.dataCollMenu = Frame().ShowsDataCollectionMenu();
        during.closed = Frame().close();
        during.pane1 = Frame().StatusText(1);
    };
    ASSERT_TRUE(run.CollectAxisData(&Frame().Sink(), &axis, &plan, DTB_LINEAR, "SN1", 0));
    ASSERT_TRUE(PumpUntil([&] { return finished; }));

    EXPECT_EQ(during.viewId, cmd::kViewDataColl1D);
    EXPECT_FALSE(during.graphEnabled);
    EXPECT_TRUE(during.dataCollMenu);
    EXPECT_FALSE(during.closed);
    EXPECT_THAT(during.pane1, testing::StartsWith("CMM:"));
    EXPECT_GT(during.pane1.size(), 4u) << "the step status is shown";
    EXPECT_EQ(during.firstValue, 1) << "the bar counts the steps of this run";
    EXPECT_EQ(during.lastValue, during.updates);
    EXPECT_EQ(during.lastMaximum, during.updates);

    EXPECT_EQ(Frame().CurrentViewId(), cmd::kViewGraph);
    EXPECT_EQ(Frame().StatusText(0), "Data collection finished: X - Axis saved in " + path);
    EXPECT_NE(Frame().StatusText(1), during.pane1) << "the run's last step status is gone";
    EXPECT_TRUE(Enabled(cmd::kViewGraph));
    EXPECT_FALSE(Frame().ShowsDataCollectionMenu());
    EXPECT_EQ(Frame().IsCollectingData(), 0);

    COrvaneDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(path));
    ASSERT_EQ(saved.GetAxisCount(), 1);
    EXPECT_EQ(saved.GetAxis(0).GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    doc.SetWizard1d(nullptr);
}

} // namespace
