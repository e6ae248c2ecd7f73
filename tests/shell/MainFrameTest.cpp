// The main frame: status panes, toolbars per view, view switching, the toolbar switches, the
// routing of the private messages and closing.
#include "app/CommandIds.h"
#include "equipment/EquipmentMgr.h"
#include "equipment/EquipmentTypes.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/StringRC.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"
#include "runs/Align6dRequest.h"
#include "runs/StepUpdate.h"
#include "runs/ui/DlgAxisMeasSetup.h"
#include "runs/ui/PpDataColl1d.h"
#include "runs/ui/PpDataColl6d.h"
#include "shell/StatusReports.h"
#include "tests/common/BuildTree.h"
#include "tests/common/DeviceStandinLibrary.h"
#include "tests/common/TestHome.h"
#include "tests/shell/FrameFixture.h"

#include <gmock/gmock.h>

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

using namespace shell_test;
using Bar = CViewToolBars::Bar;

namespace {

// Collects bars visible relative to the frame, so the result holds whether or not the frame itself
// is on screen. Bars are listed in the order of the Bar enum, and the expected vectors in the
// tests follow that order.
std::vector<Bar> ShownBars(CMainFrame& frame) {
    std::vector<Bar> shown;
    for (int b = 0; b < CViewToolBars::kCount; ++b)
        if (frame.ToolBar(Bar(b))->isVisibleTo(&frame))
            shown.push_back(Bar(b));
    return shown;
}

// Reads the whole file as text. A missing file yields an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MainFrame : public FrameFixture {};

TEST_F(MainFrame, DeviceTextsGoToTheirPaneBehindTheirPrefix) {
    // Maps a device type to the pane it writes to and the prefix it gets. Types 19 and 0 fall
    // through to the message pane 0, which takes no prefix.
    const struct {
        int type;
        int pane;
        const char* shown;
    } cases[] = {
        {1, 1, "CMM:Ok"},    {8, 1, "CMM:Ok"}, {18, 1, "CMM:Ok"}, {2, 2, "6D:Ok"},
        {3, 2, "5D:Ok"},     {9, 3, "1D:Ok"},  {15, 3, "1D:Ok"},  {16, 4, "LEVEL:Ok"},
        {13, 4, "LEVEL:Ok"}, {19, 0, "Ok"},    {0, 0, "Ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Frame().SetStatusTextByDevice(c.type, "Ok");
        EXPECT_EQ(Frame().StatusText(c.pane), c.shown);
    }
    // Writing a pane by index also adds that pane's prefix. Index 7 lies past the panes and lands
    // in pane 0, and a string id is looked up in the string table.
    Frame().SetStatusText(4, "x");
    EXPECT_EQ(Frame().StatusText(4), "LEVEL:x");
    Frame().SetStatusText(7, "beyond the panes");
    EXPECT_EQ(Frame().StatusText(0), "beyond the panes");
    Frame().SetStatusText(0, ids::kStrDataCollectionFinished);
    EXPECT_EQ(Frame().StatusText(0), "Data collection finished");

    // A toolbar hint that shows as a print ends must not hide what the print says.
    Frame().show();
    Frame().statusBar()->showMessage("Print the graph");
    Frame().SetStatusText(0, "The graph was printed to /tmp/a.pdf");
    // Writing pane 0 clears the temporary status-bar message, so the permanent pane becomes
    // visible again.
    EXPECT_TRUE(Frame().statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(Frame().findChild<QLabel*>("StatusPane0")->isVisible());
    // A device pane leaves a hint alone.
    Frame().statusBar()->showMessage("Print the graph");
    Frame().SetStatusText(1, "Ready");
    EXPECT_EQ(Frame().statusBar()->currentMessage(), "Print the graph");
}

TEST_F(MainFrame, TheStatusTickShowsTheDevicesAndRestsWhileCollecting) {
    // With no equipment manager given to the fixture's frame, the tick reports every device pane
    // (1 to 4) as not connected.
    Frame().OnStatusTimer();
    for (int pane = 1; pane <= 4; ++pane)
        EXPECT_THAT(Frame().StatusText(pane), testing::EndsWith(":Not connected")) << pane;

    Frame().SetStatusText(0, "Data collection finished: X - Axis saved in /d/a.ovd");
    Frame().Sink().Send(fw::msg::kRun1dStart);
    // A run's start replaces whatever end message the previous run left in pane 0.
    EXPECT_EQ(Frame().StatusText(0), "Data collection running...") << "the last run's end is gone";
    Frame().SetStatusText(1, "Moving...");
    // While the run is collecting, the tick leaves pane 1 as the run last wrote it.
    Frame().OnStatusTimer();
    EXPECT_EQ(Frame().StatusText(1), "CMM:Moving...") << "the run's own texts stay";

    // The run's end asks the devices at once: no pane keeps the run's last step.
    Frame().Sink().Send(fw::msg::kRun1dAborted);
    EXPECT_EQ(Frame().StatusText(1), "CMM:Not connected");
    EXPECT_EQ(Frame().StatusText(0), "Data collection aborted: the run was not completed");
}

// The message pane says how each run ended, a fault apart from the operator's abort, and an abort
// that undid no step apart from one that did; each start replaces the end of the run before.
TEST_F(MainFrame, TheMessagePaneTellsAFaultFromAnAbortAndEachStartShowsItsOwnState) {
    // One start/end pair per case. endParam is sent as wParam (kRunEndedOnFault, or 0 for an
    // operator abort); keptRun is sent as lParam.
    struct Case {
        uint32_t start, end;
        intptr_t endParam;
        intptr_t keptRun; // the run kept last, 1-based; 0: a run with steps was undone
        const char* told;
    };
    const Case cases[] = {
        {fw::msg::kRun1dStart, fw::msg::kRun1dAborted, fw::msg::kRunEndedOnFault, 0,
         "Data collection stopped on a fault: the run was not completed"},
        {fw::msg::kRun1dStart, fw::msg::kRun1dAborted, 0, 0,
         "Data collection aborted: the run was not completed"},
        {fw::msg::kRun1dStart, fw::msg::kRun1dAborted, 0, 5,
         "Data collection aborted: run 5 was complete and was kept"},
        {fw::msg::kRun6dStart, fw::msg::kRun6dAborted, fw::msg::kRunEndedOnFault, 0,
         "Data collection stopped on a fault: the run was not completed"},
        {fw::msg::kRun6dStart, fw::msg::kRun6dAborted, 0, 0,
         "Data collection aborted: the run was not completed"},
        {fw::msg::kRun6dStart, fw::msg::kRun6dAborted, 0, 2,
         "Data collection aborted: run 2 was complete and was kept"},
    };
    for (const Case& c : cases) {
        Frame().Sink().Send(c.start);
        EXPECT_EQ(Frame().StatusText(0), "Data collection running...") << c.told;
        // Message fields are id, wParam, lParam and data. Three cases per run type cover a fault,
        // an abort with nothing kept, and an abort that kept a numbered run.
        Frame().Sink().Send(fw::Message{c.end, c.endParam, c.keptRun, {}});
        EXPECT_EQ(Frame().StatusText(0), c.told);
    }
}

// The status tick asks the controller nothing while the homing's wait watches it: a Brenmoor
// controller answers the homing only at its end, and the tick's status request would take that
// answer for its own.
TEST_F(MainFrame, TheStatusTickLeavesAHomingControllerToItsWait) {
    // mgr is local but the frame gets its address. DestroyFrame at the end therefore removes the
    // frame before mgr goes out of scope, rather than leaving it to the fixture's teardown.
    CEquipmentMgr mgr;
    equipment = &mgr;
    ASSERT_EQ(mgr.InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1) << mgr.GetLatestErrors();
    Frame().OnStatusTimer();
    EXPECT_EQ(Frame().StatusText(1), "CMM:Ready");
    // A distinct text shows whether the next tick rewrote pane 1: while homing is set it stays
    // "CMM:Busy", and once homing is cleared the tick writes "CMM:Ready" again.
    Frame().SetStatusText(1, "Busy");
    mgr.GetCMMCtrl()->SetHoming(true);
    Frame().OnStatusTimer();
    EXPECT_EQ(Frame().StatusText(1), "CMM:Busy");
    mgr.GetCMMCtrl()->SetHoming(false);
    Frame().OnStatusTimer();
    EXPECT_EQ(Frame().StatusText(1), "CMM:Ready");
    DestroyFrame();
}

// A CMM that is no longer connected (a connect again that failed) shows in its pane as the
// Equipment Manager shows it, not in the state it had before.
TEST_F(MainFrame, TheStatusTickShowsACmmThatIsNoLongerConnectedAsNotConnected) {
    CEquipmentMgr mgr;
    equipment = &mgr;
    ASSERT_EQ(mgr.InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1) << mgr.GetLatestErrors();
    Frame().OnStatusTimer();
    ASSERT_EQ(Frame().StatusText(1), "CMM:Ready");
    // Disconnected through the controller itself, not through the manager. The ASSERT confirms the
    // manager reports it the same way before the tick is checked.
    mgr.GetCMMCtrl()->Disconnect();
    ASSERT_EQ(mgr.IsConnected(EQUIP_OFFLINE_CMM), 0u);
    Frame().OnStatusTimer();
    EXPECT_EQ(Frame().StatusText(1), "CMM:Not connected");
    DestroyFrame();
}

TEST_F(MainFrame, ThePanesSpellNotConnectedOneWayAndTheCmmPaneHoldsItsLongestText) {
    // The 6-D driver says "Not connected", the others "Not Connected".
    for (const char* said : {"Not connected", "Not Connected", "NOT CONNECTED"}) {
        // All three spellings of the driver's answer come out as "Not connected" in device panes 2
        // and 4.
        Frame().SetStatusTextByDevice(2, said);
        EXPECT_EQ(Frame().StatusText(2), "6D:Not connected") << said;
        Frame().SetStatusTextByDevice(13, said);
        EXPECT_EQ(Frame().StatusText(4), "LEVEL:Not connected") << said;
    }
    // Pane 0 is not normalised; the text is shown unchanged.
    Frame().SetStatusText(0, "Not Connected");
    EXPECT_EQ(Frame().StatusText(0), "Not Connected") << "the message pane shows what it is given";

    Frame().show();
    Frame().SetStatusText(1, "Making Hysteresis move...");
    auto* pane = Frame().findChild<QLabel*>("StatusPane1");
    ASSERT_NE(pane, nullptr);
    // The pane must be at least as wide as the rendered text of this longest CMM message, so the
    // text is not clipped.
    EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(pane->text()));
}

TEST_F(MainFrame, TheRunsStepTextsAreGoneBeforeItsOwnerHearsOfTheEnd) {
    int wizard = 0;
    // A non-null pointer marks a 6-D wizard as open, which the frame needs before it routes run
    // messages to the page. It is reset to nullptr at the end so the document keeps no address of
    // this local.
    doc.SetWizard6d(reinterpret_cast<CPsCalWiz6d*>(&wizard));
    RecordingClient page;
    std::vector<std::string> seen;
    // Records panes 0 to 2 at the moment the page hears the finish or abort. The expectation thus
    // shows their state before the owner acts, not after the frame has finished handling the end.
    page.onMessage = [&](const fw::Message& m) {
        if (m.id == fw::msg::kRun6dFinished || m.id == fw::msg::kRun6dAborted)
            for (int pane = 0; pane <= 2; ++pane)
                seen.push_back(Frame().StatusText(pane));
    };
    Frame().SetReceiver(CMainFrame::kWizard6dPage, &page);
    for (uint32_t end : {fw::msg::kRun6dFinished, fw::msg::kRun6dAborted}) {
        SCOPED_TRACE(end);
        seen.clear();
        Frame().Sink().Send(fw::msg::kRun6dStart);
        const std::pair<int, const char*> steps[] = {
            {0, "Run 1 of 1: Executing step 0 of 15 of the in-run  (est. 0 min remaining)..."},
            {1, "Stabilizing..."},
            {2, "Waiting..."}};
        // kRunStatusText carries the target pane as wParam and the text as its data. Pane 1 gets
        // the CMM prefix, as the ASSERT shows.
        for (const auto& [pane, text] : steps)
            Frame().Sink().Send(
                fw::msg::Make<fw::msg::kRunStatusText>(pane, 0, CStringRC(std::string(text))));
        ASSERT_EQ(Frame().StatusText(1), "CMM:Stabilizing...");
        Frame().Sink().Send(end);
        // When the owner hears the end, pane 0 is already empty and both device panes have already
        // been re-read as not connected; none still shows its step text.
        EXPECT_EQ(seen, (std::vector<std::string>{"", "CMM:Not connected", "6D:Not connected"}));
        EXPECT_THAT(Frame().StatusText(0), testing::StartsWith("Data collection"));
        EXPECT_EQ(Frame().StatusText(1), "CMM:Not connected");
        EXPECT_EQ(Frame().StatusText(2), "6D:Not connected");
    }
    doc.SetWizard6d(nullptr);
}

TEST_F(MainFrame, TheProgressStepsAsideWhileAFileDialogIsOpen) {
    Frame().show();
    CStatusProgress& progress = Frame().Progress();
    // A Begin with maximum 0 shows the progress bar before the dialog opens.
    progress.Begin(0);
    ASSERT_TRUE(progress.Shown());
    QFileDialog dialog(&Frame(), "Export");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    bool shownWhileOpen = true;
    // The single shot fires inside exec()'s own event loop, so it samples the bar while the modal
    // dialog is up and then rejects the dialog to end exec().
    QTimer::singleShot(0, &dialog, [&] {
        shownWhileOpen = progress.Shown();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_FALSE(shownWhileOpen);
    // The bar comes back after the dialog closes, and only End() hides it.
    EXPECT_TRUE(progress.Shown()) << "the work goes on after the choice";
    progress.End();
    EXPECT_FALSE(progress.Shown());
}

TEST_F(MainFrame, ADeviceAStandinAnswersForIsMarkedInItsPane) {
    testing_support::DeviceStandinLibrary box{PMC55292API_LIBRARY};
    CEquipmentMgr mgr; // the built-in drivers, which load the maker's libraries by their names
    equipment = &mgr;
    ASSERT_EQ(mgr.InitializeEquipment(EQUIP_HP_USB, 1), 1) << mgr.GetLatestErrors();
    ASSERT_EQ(mgr.InitializeEquipment(EQUIP_MANUAL_LEVEL, 1), 1) << mgr.GetLatestErrors();
    Frame().OnStatusTimer();
    // The device on the library that box provides is reported with the suffix, while the level
    // device with no such library must not have it.
    EXPECT_EQ(Frame().StatusText(3), "1D:Ready (stand-in)") << "simulated readings never pass for real ones";
    EXPECT_THAT(Frame().StatusText(4), testing::Not(testing::HasSubstr("stand-in")))
        << "a device without a maker's library is no stand-in";
    // Order matters: the frame goes first, then both devices are disconnected while the library
    // holder box is still in scope. Locals are destroyed in reverse order, so mgr goes before box.
    DestroyFrame();
    mgr.Disconnect(EQUIP_HP_USB);
    mgr.Disconnect(EQUIP_MANUAL_LEVEL);
}

TEST_F(MainFrame, EachViewShowsItsToolbars) {
    // Turns on the import/export switch, so kImpExp appears in every list that shows the shared
    // bars.
    appData.SetToolBarImpExp(1);
    Frame().show();
    EXPECT_EQ(ShownBars(Frame()), (std::vector<Bar>{CViewToolBars::kViews, CViewToolBars::kStandard,
                                                    CViewToolBars::kImpExp, CViewToolBars::kMonitor}))
        << "the first view is the 6-D monitor";

    const struct {
        unsigned view;
        std::vector<Bar> shown;
    } cases[] = {
        {cmd::kViewGraphErrorMap,
         {CViewToolBars::kViews, CViewToolBars::kStandard, CViewToolBars::kImpExp, CViewToolBars::kLaser1D,
          CViewToolBars::kGraphEM}},
        {cmd::kViewDataColl1D, {}},
        {cmd::kViewTable,
         {CViewToolBars::kViews, CViewToolBars::kStandard, CViewToolBars::kImpExp, CViewToolBars::kLaser1D,
          CViewToolBars::kTable}},
        {cmd::kViewLaser1D,
         {CViewToolBars::kViews, CViewToolBars::kStandard, CViewToolBars::kImpExp, CViewToolBars::kLaser1D}},
        {cmd::kViewDataColl6D, {}},
    };
    // The cases run in sequence on one frame, each switching from the view the previous case left.
    // Both data-collection views show no toolbar at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        Frame().OnChooseView(c.view);
        EXPECT_EQ(Frame().CurrentViewId(), c.view);
        EXPECT_EQ(ShownBars(Frame()), c.shown);
    }
    // 40000 names no view. The view stays the one the last case chose.
    Frame().OnChooseView(40000);
    EXPECT_EQ(Frame().CurrentViewId(), cmd::kViewDataColl6D) << "an id that is no view changes nothing";
}

TEST_F(MainFrame, AViewIsMadeOnceAndOnlyWhenItIsRegistered) {
    EXPECT_FALSE(Enabled(cmd::kViewGraph)) << "no graph view has been built";
    RegisterRecordingView(cmd::kViewGraph);
    EXPECT_TRUE(Enabled(cmd::kViewGraph));
    EXPECT_FALSE(Enabled(cmd::kViewLaser6D)) << "the 6-D monitor needs a CMM driver";

    Frame().OnChooseView(cmd::kViewGraph);
    ASSERT_EQ(made[cmd::kViewGraph], 1);
    EXPECT_EQ(Frame().CurrentView(), views[cmd::kViewGraph]);
    EXPECT_EQ(views[cmd::kViewGraph]->hints, std::vector<int>{0}) << "the initial update";
    EXPECT_TRUE(Frame().Commands().Query(cmd::kViewGraph).Checked());

    Frame().OnChooseView(cmd::kViewGraph);
    EXPECT_EQ(made[cmd::kViewGraph], 1) << "choosing the current view again changes nothing";

    doc.UpdateAllViews(7);
    EXPECT_EQ(views[cmd::kViewGraph]->hints, (std::vector<int>{0, 7}));

    // A view that is not built yet leaves the document area empty and the old view goes.
    Frame().OnChooseView(cmd::kViewTable);
    EXPECT_EQ(Frame().CurrentView(), nullptr);
    EXPECT_EQ(Frame().CurrentViewId(), cmd::kViewTable);

    // The document's request after an open switches even to a view that is not built yet, but not
    // while a run holds the views.
    Frame().Sink().Send(cmd::kViewGraphErrorMap);
    // A view switch requested through the message sink is honoured even though no factory is
    // registered for the error-map graph.
    EXPECT_EQ(Frame().CurrentViewId(), cmd::kViewGraphErrorMap);
    Frame().Sink().Send(fw::msg::kAlign6dStart);
    Frame().Sink().Send(cmd::kViewTable);
    // After an alignment start, the request to show the table is refused; the frame has moved to
    // the 6-D laser view.
    EXPECT_EQ(Frame().CurrentViewId(), cmd::kViewLaser6D);
    // Ends the alignment so the fixture's frame is not left holding its views.
    Frame().Sink().Send(fw::msg::kAlign6dAborted);

    // A factory that fails keeps the old view and says so.
    Frame().RegisterView(cmd::kViewReport, [](COrvaneDoc&) { return nullptr; });
    Frame().OnChooseView(cmd::kViewReport);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, "Problem creating a view in CMainFrame::SwitchToView()");
}

TEST_F(MainFrame, TheViewKeysSwitchViewsAsTheMenuShowsThem) {
    const struct {
        unsigned view;
        Qt::Key key;
    } keys[] = {{cmd::kViewLaser6D, Qt::Key_F2}, {cmd::kViewLaser1D, Qt::Key_F3},
                {cmd::kViewGraph, Qt::Key_F4},   {cmd::kViewGraphErrorMap, Qt::Key_F5},
                {cmd::kViewTable, Qt::Key_F6},   {cmd::kViewReport, Qt::Key_F7}};
    // Checks the bindings on the actions themselves, before any key is pressed.
    for (const auto& k : keys)
        EXPECT_EQ(Frame().Commands().Action(k.view)->shortcut(), QKeySequence(k.key)) << k.view;
    for (unsigned view : {cmd::kViewGraph, cmd::kViewGraphErrorMap, cmd::kViewTable, cmd::kViewReport})
        RegisterRecordingView(view);
    Frame().show();
    // Qt triggers a window shortcut only for the active window, so the frame is made active before
    // keys are sent.
    QApplication::setActiveWindow(&Frame());
    for (const auto& k : keys) {
        if (k.view == cmd::kViewLaser6D || k.view == cmd::kViewLaser1D)
            continue; // they need a CMM
        // Refreshes every command's enabled state before each key: a disabled action's shortcut
        // does not fire, and the previous switch may have changed what is enabled.
        Frame().Commands().UpdateAll();
        QTest::keyClick(&Frame(), k.key);
        EXPECT_EQ(Frame().CurrentViewId(), k.view) << k.view;
    }
}

TEST_F(MainFrame, ToolbarTogglesFlipTheirSwitchAndAreSaved) {
    appData.SetToolBarLaser6d(0);
    appData.SetToolBarLaser1d(0);
    Frame().show();
    EXPECT_FALSE(Frame().ToolBar(CViewToolBars::kMonitor)->isVisible());
    EXPECT_FALSE(Frame().Commands().Query(cmd::kToolBarMonitor).Checked());

    // Execute reports whether the command ran. The Monitor toggle is expected to show its own bar
    // and also the 1-D bar.
    EXPECT_TRUE(Frame().Commands().Execute(cmd::kToolBarMonitor));
    EXPECT_TRUE(Frame().ToolBar(CViewToolBars::kMonitor)->isVisible());
    EXPECT_TRUE(Frame().ToolBar(CViewToolBars::kLaser1D)->isVisible()) << "the monitor brings the 1-D bar";
    EXPECT_TRUE(Frame().Commands().Query(cmd::kToolBarMonitor).Checked());

    // Table is not the current view here, so its toggle is disabled.
    EXPECT_FALSE(Enabled(cmd::kToolBarTable)) << "the table's bar toggles only in the table view";
    EXPECT_TRUE(Frame().Commands().Execute(cmd::kToolBarStandard));
    EXPECT_FALSE(Frame().ToolBar(CViewToolBars::kStandard)->isVisible());

    // DestroyFrame writes the switches back into appData, and SaveSettings then writes appData
    // into the settings store. Swapping the two calls would save the old switches.
    DestroyFrame();
    SaveSettings();
    EXPECT_EQ(settings.FindInt("Defaults", "EnableToolBarMonitor"), 1);
    EXPECT_EQ(settings.FindInt("Defaults", "EnableToolBarLASER_1D"), 1);
    EXPECT_EQ(settings.FindInt("Defaults", "EnableToolBarStandard"), 0);
}

TEST_F(MainFrame, OptionsApplyReachesTheGraphView) {
    RegisterRecordingView(cmd::kViewGraph);
    Frame().OnChooseView(cmd::kViewGraph);
    // The options-apply message sent with a double as its data. Only the graph view is registered
    // and current, and it must receive exactly this one id.
    Frame().Sink().Send(fw::msg::Make<fw::msg::kOptionsApply>(0, 0, 15.0));
    EXPECT_EQ(views[cmd::kViewGraph]->ids, std::vector<uint32_t>{fw::msg::kOptionsApply});
}

TEST_F(MainFrame, BrowseStartsTheFileManagerOnTheDataFolderWithoutWaiting) {
    const std::string home = testing_support::MakeTempFolder("browse");
    const std::string bin = home + "/bin";
    const std::string data = home + "/o d";
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
    {
        // The script records the working directory, the argument count and each argument. It then
        // waits up to 200 × 0.05 s = 10 s for a "go" file before touching "done", so "done" cannot
        // exist unless the frame has gone on without waiting.
        std::ofstream script(bin + "/xdg-open");
        script << "#!/bin/sh\n"
               << "printf '%s\\n' \"$PWD\" \"$#\" \"$@\" > '" << home << "/record'\n"
               << "i=0; while [ ! -e '" << home
               << "/go' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
               << "touch '" << home << "/done'\n";
    }
    chmod((bin + "/xdg-open").c_str(), 0700);
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    // The script's folder is put first on PATH so the frame finds this xdg-open before any
    // installed one.
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    appData.SetDefFilePath(data);

    Frame().show();
    Frame().activateWindow();
    // The frame must be active for the Ctrl+B key click to reach its shortcut.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    QTest::keyClick(&Frame(), Qt::Key_B, Qt::ControlModifier);
    // Restores PATH once the key has been handled, so nothing later in this process sees the
    // test's folder.
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(home + "/done"))) << "the frame does not wait";
    // Creating the go file lets the script finish, and the pump then waits for "done".
    std::ofstream(home + "/go").close();
    ASSERT_TRUE(PumpUntil([&] { return QFile::exists(QString::fromStdString(home + "/done")); }));
    // The data folder's name contains a space. Expecting a working directory equal to it and
    // exactly one argument equal to it shows the folder was passed whole.
    EXPECT_EQ(ReadText(home + "/record"), data + "\n1\n" + data + "\n");
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_F(MainFrame, JogKeysGoToTheOpenMessageBoxFirst) {
    RegisterRecordingView(cmd::kViewGraph);
    Frame().OnChooseView(cmd::kViewGraph);
    RecordingView& view = *views[cmd::kViewGraph];
    std::vector<uint32_t> box;
    bool boxOpen = true;
    // The hook returns whether a message box took the message. While boxOpen holds, it records
    // each message the frame translates for it.
    Frame().SetMessageBoxHook([&](uint32_t message) {
        if (boxOpen)
            box.push_back(message);
        return boxOpen;
    });

    Frame().Sink().Send(fw::msg::kJogKeyDone);
    Frame().Sink().Send(fw::msg::kJogKeyDeletePoint);
    // The done key becomes "press default" and the delete key becomes "next button".
    EXPECT_EQ(box, (std::vector<uint32_t>{fw::msg::kMsgBoxPressDefault, fw::msg::kMsgBoxNextButton}));
    EXPECT_EQ(view.ids, std::vector<uint32_t>{fw::msg::kJogKeyDeletePoint})
        << "the done key stops at the box; the delete key still reaches the view";

    // With no box open, every jog key goes to the view as sent.
    boxOpen = false;
    view.ids.clear();
    Frame().Sink().Send(fw::msg::kJogKeyDone);
    Frame().Sink().Send(fw::msg::kJogKeyPrint, 0, 0, std::string("P1"));
    EXPECT_EQ(view.ids, (std::vector<uint32_t>{fw::msg::kJogKeyDone, fw::msg::kJogKeyPrint}));
}

TEST_F(MainFrame, WizardMessagesReachOnlyAnOpenWizard) {
    RecordingClient page1d, page6d, axisDialog;
    // Each receiver takes the subscriptions of the real window it models, so routing is tested
    // against those filters rather than against every message.
    page1d.takes = CPpDataColl1d::Subscriptions();
    page6d.takes = CPpDataColl6d::Subscriptions();
    axisDialog.takes = CDlgAxisMeasSetup::Subscriptions();
    Frame().SetReceiver(CMainFrame::kWizard1dPage, &page1d);
    Frame().SetReceiver(CMainFrame::kWizard6dPage, &page6d);
    Frame().SetReceiver(CMainFrame::kAxisMeasDialog, &axisDialog);

    Frame().Sink().Send(fw::msg::kAlign1dFinished);
    // With no wizard set in the document, the frame gives nothing to the 1-D page.
    EXPECT_TRUE(page1d.ids.empty()) << "the document holds no wizard";

    int wizard = 0;
    doc.SetWizard1d(reinterpret_cast<CPsCalWiz1d*>(&wizard));
    doc.SetWizard6d(reinterpret_cast<CPsCalWiz6d*>(&wizard));
    Frame().Sink().Send(fw::msg::kAlign6dFinished);
    EXPECT_EQ(page6d.ids, std::vector<uint32_t>{fw::msg::kAlign6dFinished});
    EXPECT_EQ(page1d.ids, std::vector<uint32_t>{fw::msg::kAlign1dFinished}) << "the 6-D finish passes on";

    // The abort command reaches both wizard pages as operator aborts, but not the axis-measurement
    // dialog, which has no open window.
    Frame().Commands().Execute(cmd::kDataCollAbort);
    EXPECT_EQ(page6d.ids.back(), fw::msg::kRun6dAbortByOperator);
    EXPECT_EQ(page1d.ids.back(), fw::msg::kRun1dAbortByOperator);
    EXPECT_TRUE(axisDialog.ids.empty()) << "the single-axis dialog is not open";

    // A wizard that is gone gets nothing more, even before the document has let it go.
    Frame().Sink().Send(fw::msg::kWizard1dDestroyed);
    Frame().Sink().Send(fw::msg::kWizard6dDestroyed);
    page1d.ids.clear();
    page6d.ids.clear();
    Frame().Sink().Send(fw::msg::kAlign1dAborted);
    Frame().Sink().Send(fw::msg::kAlign6dAborted);
    EXPECT_TRUE(page1d.ids.empty());
    EXPECT_TRUE(page6d.ids.empty());
    doc.SetWizard1d(nullptr);
    doc.SetWizard6d(nullptr);
}

TEST_F(MainFrame, AFinishItsOwnerEndsAsAnAbortEndsTheRunAsAborted) {
    for (unsigned id :
         {cmd::kViewLaser1D, cmd::kViewLaser6D, cmd::kViewGraph, cmd::kViewDataColl1D, cmd::kViewDataColl6D})
        RegisterRecordingView(id);
    int wizard = 0;
    doc.SetWizard1d(reinterpret_cast<CPsCalWiz1d*>(&wizard));
    doc.SetWizard6d(reinterpret_cast<CPsCalWiz6d*>(&wizard));
    RecordingClient page1d, page6d;
    Frame().SetReceiver(CMainFrame::kWizard1dPage, &page1d);
    Frame().SetReceiver(CMainFrame::kWizard6dPage, &page6d);
    struct Case {
        bool sixD;
        intptr_t answer;
        unsigned view;
        std::string status;
    };
    // The pages' answer to the finish chooses the outcome: 0 ends on the graph with the finished
    // message, while kRunEndedAsAborted ends on the run type's laser view with the aborted
    // message.
    const Case cases[] = {
        {false, 0, cmd::kViewGraph, CStatusReports::RunFinished("", "")},
        {false, fw::msg::kRunEndedAsAborted, cmd::kViewLaser1D, CStatusReports::RunAborted()},
        {true, 0, cmd::kViewGraph, CStatusReports::RunFinished("", "")},
        {true, fw::msg::kRunEndedAsAborted, cmd::kViewLaser6D, CStatusReports::RunAborted()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.sixD ? "6-D " : "1-D ") << c.answer);
        // Both pages answer alike, so each case holds whichever page the frame asks.
        page1d.answer = page6d.answer = c.answer;
        Frame().Sink().Send(c.sixD ? fw::msg::kRun6dStart : fw::msg::kRun1dStart);
        ASSERT_TRUE(Frame().ShowsDataCollectionMenu());
        Frame().Sink().Send(c.sixD ? fw::msg::kRun6dFinished : fw::msg::kRun1dFinished);
        EXPECT_EQ(Frame().CurrentViewId(), c.view);
        EXPECT_EQ(Frame().StatusText(0), c.status);
        EXPECT_FALSE(Frame().ShowsDataCollectionMenu());
        EXPECT_EQ(Frame().IsCollectingData(), 0);
    }
    doc.SetWizard1d(nullptr);
    doc.SetWizard6d(nullptr);
}

// A window takes only what it subscribes to: the 6-D laser view the abort its data page sends when
// it goes, the page the abort of the alignment itself.
TEST_F(MainFrame, AnAlignmentAbortReachesOnlyTheWindowItIsFor) {
    namespace msg = fw::msg;
    RegisterRecordingView(cmd::kViewLaser6D);
    Frame().OnChooseView(cmd::kViewLaser6D);
    RecordingView& view = *views[cmd::kViewLaser6D];
    // The view takes the alignment abort only where IsAlign6dAbortByOwner accepts it. With
    // kAlign6dAbortByOwner the view gets the abort and the views stay disabled; with 0 only the
    // page gets it and the views are enabled again.
    view.takes = {{msg::kAlign6dStart}, {msg::kAlign6dAborted, IsAlign6dAbortByOwner}};
    RecordingClient page6d;
    page6d.takes = CPpDataColl6d::Subscriptions();
    int wizard = 0;
    doc.SetWizard6d(reinterpret_cast<CPsCalWiz6d*>(&wizard));
    Frame().SetReceiver(CMainFrame::kWizard6dPage, &page6d);

    const struct {
        intptr_t wParam;
        std::vector<uint32_t> view;
        std::vector<uint32_t> page;
        bool viewsEnabled;
    } cases[] = {
        {kAlign6dAbortByOwner, {msg::kAlign6dStart, msg::kAlign6dAborted}, {}, false},
        {0, {msg::kAlign6dStart}, {msg::kAlign6dAborted}, true},
    };
    for (const auto& c : cases) {
        view.ids.clear();
        page6d.ids.clear();
        Frame().Sink().Send(msg::kAlign6dStart);
        Frame().Sink().Send(msg::kAlign6dAborted, c.wParam);
        EXPECT_EQ(view.ids, c.view) << c.wParam;
        EXPECT_EQ(page6d.ids, c.page) << c.wParam;
        EXPECT_EQ(Frame().ViewsEnabled(), c.viewsEnabled) << c.wParam;
    }
    view.ids.clear();
    // Print is not in the view's new subscription list, so nothing arrives.
    Frame().Sink().Send(msg::kJogKeyPrint);
    EXPECT_TRUE(view.ids.empty()) << "nor a key it does not subscribe to";
    doc.SetWizard6d(nullptr);
}

TEST_F(MainFrame, ClosingAsksAndLeavesARunningWizardAloneWhenCancelled) {
    Frame().show();
    // While collecting: told why, and the frame stays.
    Frame().Sink().Send(fw::msg::kRun1dStart);
    // While a run collects, closing is refused with an information message and nothing is asked.
    EXPECT_FALSE(Frame().close());
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, fw::LoadString(ids::kStrExitWhileCollecting));
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONINFORMATION));
    // Ends the run and clears the prompt so the next expectations count only their own calls.
    Frame().Sink().Send(fw::msg::kRun1dAborted);
    prompt.Clear();

    RegisterRecordingView(cmd::kViewLaser1D);
    Frame().OnChooseView(cmd::kViewLaser1D);
    RecordingClient page;
    QWidget wizardWindow;
    wizardWindow.show();
    int wizard = 0;
    doc.SetWizard1d(reinterpret_cast<CPsCalWiz1d*>(&wizard));
    // The wizard's window is passed along with the page; the later expectations check it is hidden
    // only when the close goes through.
    Frame().SetReceiver(CMainFrame::kWizard1dPage, &page, &wizardWindow);

    // No to the exit question keeps the frame, and its status timer keeps running.
    prompt.QueueAnswer(fw::IDNO);
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().IsStatusTimerRunning());

    // Yes, but the document's save question is cancelled: everything keeps running.
    doc.SetModifiedFlag(true);
    // Yes to leave, then Cancel to the modified document's save question. The close is undone
    // whole: timer, wizard window and view all untouched.
    prompt.QueueAnswer(fw::IDYES);
    prompt.QueueAnswer(fw::IDCANCEL);
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().IsStatusTimerRunning());
    EXPECT_TRUE(wizardWindow.isVisible());
    EXPECT_TRUE(views[cmd::kViewLaser1D]->ids.empty());

    // Unmodified, so only the exit question is asked. Calls()[0] below is therefore that question,
    // because the prompt was cleared after the run.
    doc.SetModifiedFlag(false);
    prompt.QueueAnswer(fw::IDYES);
    EXPECT_TRUE(Frame().close());
    EXPECT_FALSE(Frame().IsStatusTimerRunning());
    EXPECT_FALSE(wizardWindow.isVisible());
    // On a completed close, the open view is told the alignment aborted, the timer stops, the
    // wizard window hides and the toolbar layout is saved under MainBarState.
    EXPECT_EQ(views[cmd::kViewLaser1D]->ids, std::vector<uint32_t>{fw::msg::kAlign1dAborted});
    EXPECT_EQ(prompt.Calls()[0].text, fw::LoadString(ids::kStrExitWithWizardOpen));
    EXPECT_TRUE(settings.FindBlob("MainBarState", "State").has_value()) << "the layout is kept";
}

// Asks as the scripted prompt does, and before its first answer lets a close request come in.
class PromptClosedMeanwhile : public fw::Prompt {
public:
    // Wraps the scripted prompt and runs the given action once, just before the first question is
    // answered. std::exchange empties m_meanwhile, so later questions do not run it again.
    PromptClosedMeanwhile(fw::ScriptedPrompt& answers, std::function<void()> meanwhile)
        : m_answers(answers), m_meanwhile(std::move(meanwhile)) {}
    int Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) override {
        if (auto meanwhile = std::exchange(m_meanwhile, {}))
            meanwhile();
        return m_answers.Ask(text, title, style, helpId);
    }
    bool Input(const std::string& prompt, std::string& value) override {
        return m_answers.Input(prompt, value);
    }
    std::unique_ptr<fw::WaitWindow> ShowWait(const std::string& text) override {
        return m_answers.ShowWait(text);
    }

private:
    fw::ScriptedPrompt& m_answers;
    std::function<void()> m_meanwhile;
};

// Closing during an alignment asks once, also when the close is requested again while the question is
// up or after the operator agreed; a frame shown again asks again.
TEST_F(MainFrame, ClosingDuringAnAlignmentAsksOnce) {
    RegisterRecordingView(cmd::kViewLaser1D);
    Frame().OnChooseView(cmd::kViewLaser1D);
    RecordingClient page;
    QWidget wizardWindow;
    int wizard = 0;
    doc.SetWizard1d(reinterpret_cast<CPsCalWiz1d*>(&wizard));
    Frame().SetReceiver(CMainFrame::kWizard1dPage, &page, &wizardWindow);
    // Sends a close request straight to the frame and reports whether the frame accepted it. This
    // is the same path a second Alt+F4 would take.
    const auto requestClose = [this] {
        QCloseEvent request;
        QCoreApplication::sendEvent(&Frame(), &request);
        return request.isAccepted();
    };
    const struct {
        const char* what;
        int answer;
        bool closed;
    } cases[] = {{"declined", fw::IDNO, false}, {"agreed", fw::IDYES, true}};
    for (const auto& c : cases) {
        Frame().show();
        wizardWindow.show();
        prompt.Clear();
        bool meanwhileClosed = true;
        PromptClosedMeanwhile meanwhile(prompt, [&] { meanwhileClosed = requestClose(); });
        // The wrapper is put into the context only around this close. The scripted prompt is put
        // back straight after, so Calls() counts the one question.
        fw::Context().prompt = &meanwhile;
        prompt.QueueAnswer(c.answer);
        EXPECT_EQ(Frame().close(), c.closed) << c.what;
        EXPECT_FALSE(meanwhileClosed) << c.what << ": the request meanwhile waits for the answer";
        fw::Context().prompt = &prompt;
        EXPECT_EQ(prompt.Calls().size(), 1u) << c.what;
        if (c.closed) {
            // Once the operator has agreed, a further request closes at once and adds no question.
            EXPECT_TRUE(requestClose()) << "once agreed, a repeated request closes without asking";
            EXPECT_EQ(prompt.Calls().size(), 1u);
        }
    }
    // Showing the frame again resets its closing state, so the next close asks anew.
    Frame().show();
    prompt.Clear();
    prompt.QueueAnswer(fw::IDNO);
    EXPECT_FALSE(Frame().close());
    EXPECT_EQ(prompt.Calls().size(), 1u) << "a frame shown again asks again";
    doc.SetWizard1d(nullptr);
}

// Alt+F4 while the view moves the machine: nothing is asked and nothing closes in the middle of the
// move, the message pane says that the question waits for its end, and at the end it comes.
TEST_F(MainFrame, ClosingDuringAMoveOfTheMachineAsksOnceTheMoveHasEnded) {
    RegisterRecordingView(cmd::kViewLaser1D);
    Frame().OnChooseView(cmd::kViewLaser1D);
    Frame().show();
    RecordingClient page;
    QWidget wizardWindow;
    wizardWindow.show();
    int wizard = 0;
    doc.SetWizard6d(reinterpret_cast<CPsCalWiz6d*>(&wizard));
    Frame().SetReceiver(CMainFrame::kWizard6dPage, &page, &wizardWindow);
    RecordingView& view = *views[cmd::kViewLaser1D];
    // While the current view reports a move in progress, the frame defers the close request and
    // shows why in pane 0.
    view.moving = true;

    EXPECT_FALSE(Frame().close());
    EXPECT_FALSE(Frame().close()) << "a second request meanwhile";
    EXPECT_TRUE(prompt.Calls().empty()) << "nothing is asked during the move";
    EXPECT_EQ(Frame().StatusText(0), CStatusReports::CloseAfterMove());

    prompt.QueueAnswer(fw::IDNO);
    view.moving = false;
    // The deferred question comes from the event loop after the move ends, so the test pumps until
    // it appears.
    ASSERT_TRUE(PumpUntil([&] { return !prompt.Calls().empty(); }));
    EXPECT_EQ(prompt.Calls().size(), 1u) << "asked once, for both requests";
    EXPECT_EQ(prompt.Calls()[0].text, fw::LoadString(ids::kStrExitWithWizardOpen));
    EXPECT_TRUE(Frame().isVisible()) << "the operator said No";
    EXPECT_EQ(Frame().StatusText(0), CStatusReports::Ready());

    // Yes after the next move closes the program.
    prompt.Clear();
    view.moving = true;
    EXPECT_FALSE(Frame().close());
    prompt.QueueAnswer(fw::IDYES);
    view.moving = false;
    EXPECT_TRUE(PumpUntil([&] { return !Frame().isVisible(); }));
    EXPECT_EQ(prompt.Calls().size(), 1u);
    doc.SetWizard6d(nullptr);
}

TEST_F(MainFrame, TheToolbarLayoutComesBackAtTheNextStart) {
    Frame().show();
    // Docks the Standard bar at the bottom. Closing saves the layout to settings, and the next
    // frame on the same settings must restore it.
    Frame().addToolBar(Qt::BottomToolBarArea, Frame().ToolBar(CViewToolBars::kStandard));
    ASSERT_TRUE(Frame().close());
    DestroyFrame();
    Frame().show();
    EXPECT_EQ(Frame().toolBarArea(Frame().ToolBar(CViewToolBars::kStandard)), Qt::BottomToolBarArea);
}

// What the operator sees of one toolbar: whether it shows, its edge, its place when shown and its
// buttons.
struct BarPicture {
    // The bar's object name, used as the sort key.
    std::string name;
    bool shown = false;
    Qt::ToolBarArea area = Qt::NoToolBarArea;
    // Geometry is taken only from a shown bar, so a hidden bar's leftover geometry does not count
    // in comparisons.
    QRect place;
    std::vector<std::string> buttons;
    bool operator==(const BarPicture&) const = default;
};

// Lets gtest print a picture in failure messages: name, shown or hidden, area number, geometry,
// then the button texts with "-" for separators.
std::ostream& operator<<(std::ostream& out, const BarPicture& b) {
    out << b.name << (b.shown ? " shown" : " hidden") << " area " << int(b.area) << " at " << b.place.x()
        << "," << b.place.y() << " " << b.place.width() << "x" << b.place.height() << ":";
    for (const std::string& button : b.buttons)
        out << " " << button;
    return out;
}

// The frame's toolbars in the order of their switches, read without making any.
std::vector<BarPicture> BarPictures(CMainFrame& frame) {
    std::vector<BarPicture> bars;
    for (QToolBar* bar : frame.findChildren<QToolBar*>()) {
        BarPicture b{bar->objectName().toStdString(),
                     bar->isVisible(),
                     frame.toolBarArea(bar),
                     bar->isVisible() ? bar->geometry() : QRect(),
                     {}};
        for (QAction* action : bar->actions())
            b.buttons.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        bars.push_back(b);
    }
    // Sorted by object name, so two frames that created their bars in different orders still
    // compare equal.
    std::sort(bars.begin(), bars.end(),
              [](const BarPicture& a, const BarPicture& b) { return a.name < b.name; });
    return bars;
}

// False before the native window exists (windowHandle() is null) and until the window system
// reports it exposed.
bool Painted(QWidget& window) {
    return window.windowHandle() && window.windowHandle()->isExposed();
}

// A staged start shows the toolbars of its first view first and, once the window has been painted,
// has every toolbar in the place, state and with the buttons a frame built whole has, in every view;
// also with a layout saved by the last session and when the first view changes before any view is
// made.
TEST_F(MainFrame, AStagedStartEndsWithTheToolbarsOfAWholeOne) {
    const struct {
        const char* what;
        unsigned madeFor;   // the first view the frame is made for
        unsigned firstView; // the view it opens with
        bool savedLayout;
    } cases[] = {
        {"6-D monitor", cmd::kViewLaser6D, cmd::kViewLaser6D, false},
        {"measured-data graph", cmd::kViewGraph, cmd::kViewGraph, false},
        {"graph, document failed to open", cmd::kViewGraph, cmd::kViewLaser6D, false},
        {"6-D monitor, saved layout", cmd::kViewLaser6D, cmd::kViewLaser6D, true},
        {"graph, saved layout", cmd::kViewGraph, cmd::kViewGraph, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a saved layout, so one case's layout cannot carry into the
        // next.
        settings.RemoveSection("MainBarState");
        if (c.savedLayout) {
            // The last session moved the Standard bar to the bottom and the Graph bar to the top.
            CMainFrame last(appData, doc, equipment);
            last.show();
            last.addToolBar(Qt::BottomToolBarArea, last.ToolBar(CViewToolBars::kStandard));
            last.addToolBar(Qt::TopToolBarArea, last.ToolBar(CViewToolBars::kGraph));
            ASSERT_TRUE(last.close());
        }
        const auto open = [&](bool staged) {
            // StartUp names the first view the frame is built for and whether it is built in
            // stages. SetFirstView may then name a different view, as when the document fails to
            // open.
            auto frame = std::make_unique<CMainFrame>(appData, doc, equipment, nullptr,
                                                      CMainFrame::StartUp{c.madeFor, staged});
            frame->SetFirstView(c.firstView);
            // Both frames get the same geometry so the bars' places can be compared.
            frame->setGeometry(0, 0, 1000, 700);
            return frame;
        };
        auto whole = open(false);
        whole->show();
        ASSERT_TRUE(PumpUntil([&] { return Painted(*whole); }));

        auto staged = open(true);
        std::set<std::string> made;
        for (QToolBar* bar : staged->findChildren<QToolBar*>())
            made.insert(bar->objectName().toStdString());
        // Before showing, the staged frame holds fewer bars than kCount, yet every bar the whole
        // frame shows is already among them.
        EXPECT_LT(made.size(), size_t(CViewToolBars::kCount)) << "the first picture waits for no hidden bar";
        for (const BarPicture& bar : BarPictures(*whole)) {
            if (bar.shown) {
                EXPECT_TRUE(made.count(bar.name)) << bar.name << " is in the first picture";
            }
        }
        staged->show();
        // The remaining bars are made after the first show, so the test pumps until all kCount
        // exist.
        ASSERT_TRUE(PumpUntil([&] {
            return staged->findChildren<QToolBar*>().size() == CViewToolBars::kCount;
        })) << "the other bars follow the first picture";
        EXPECT_EQ(staged->CurrentViewId(), c.firstView);
        EXPECT_EQ(BarPictures(*staged), BarPictures(*whole));
        for (unsigned view : {cmd::kViewLaser1D, cmd::kViewGraphErrorMap, cmd::kViewTable, cmd::kViewReport,
                              cmd::kViewGraph, cmd::kViewLaser6D}) {
            whole->OnChooseView(view);
            staged->OnChooseView(view);
            // Lets pending layout work finish in both frames before the pictures are compared.
            QApplication::processEvents();
            EXPECT_EQ(BarPictures(*staged), BarPictures(*whole)) << "in view " << view;
        }
    }
}

TEST_F(MainFrame, ARunShowsItsStepsInTheStatusBarProgressUntilItEnds) {
    // The axis holds a complete run already; the new one must not show as done from its start.
    CAxisData axis(AT_RIGID, "X - Axis");
    axis.SetNominalLimits(100.0, 0.0, 1.0);
    axis.SetLimits(100.0, 0.0);
    axis.SetNominalIncrement(10.0);
    axis.SetReqNoOfRuns(1);
    // Fills one run, both directions at every position, so the axis starts out complete.
    for (int i = 0; i <= axis.GetNoOfSteps(); ++i)
        for (enRunDir dir : {RUN_OUTWARD, RUN_RETURN})
            axis.AddTail(0, CStepData(AOM_X, 10.0 * i, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData()), dir, DTB_ALL);
    // One reading per position and direction; for example, with 10 steps, 2 × 11 = 22.
    const int planned = 2 * (axis.GetNoOfSteps() + 1);
    CStatusProgress& progress = Frame().Progress();
    EXPECT_FALSE(progress.Shown());

    // The start carries the complete axis as data, and the bar must still start at 0.
    Frame().Sink().Send(fw::msg::kRun1dStart, 0, 0, axis);
    EXPECT_TRUE(progress.Shown());
    EXPECT_EQ(progress.Value(), 0);
    EXPECT_EQ(progress.Maximum(), 0) << "a busy bar, not a full one, until the first step says how many";
    // wParam is the step reached and lParam the planned count. The first update sets the maximum,
    // turning the busy bar into a counting one.
    Frame().Sink().Send(fw::msg::kRun1dStepUpdate, 3, planned, tagSTEPUPDATE{CStepData(), axis});
    EXPECT_EQ(progress.Maximum(), planned);
    EXPECT_EQ(progress.Value(), 3);

    // Work of its own inside the run (a print of the graph) keeps the run's bar.
    progress.Begin(0);
    progress.End();
    EXPECT_TRUE(progress.Shown());
    EXPECT_EQ(progress.Maximum(), planned);

    // Posted rather than sent, so the abort reaches the frame only when the event loop runs;
    // processEvents delivers it.
    Frame().Sink().Post(fw::msg::kRun1dAborted);
    QCoreApplication::processEvents();
    EXPECT_FALSE(progress.Shown());
    // An abort that comes again changes nothing.
    Frame().Sink().Send(fw::msg::kRun1dAborted);
    EXPECT_FALSE(progress.Shown());
}

} // namespace
