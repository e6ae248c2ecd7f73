/*
 * Runs the whole application on a demo document written to a temporary folder and checks three
 * things: the graph view opens first, its tree's context menu holds the frame's own command
 * actions, and a direct print lands as a PDF under the data folder's Prints subfolder. The second
 * test checks the test environment. It must offer no real printer, and the mail and desktop notice
 * programs must resolve inside the fresh test home.
 */
#include "views/OrvaneViewGraph.h"
#include "views/TreeViewAxisErrors.h"

#include "app/CommandIds.h"
#include "framework/core/EventLog.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/Notifier.h"
#include "framework/core/Process.h"
#include "framework/qt/CommandRouter.h"
#include "screens/DemoDocument.h"
#include "shell/MainFrame.h"
#include "shell/OrvaneApp.h"
#include "tests/common/TestHome.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPrinterInfo>

#include <gtest/gtest.h>
#include <memory>
#include <string>

TEST(GraphInFrame, AnOpenedDocumentShowsTheGraphWhoseCommandsGoThroughTheFrame) {
    const std::string folder = testing_support::MakeTempFolder("frame");
    const std::string demo = folder + "/Demo.ovd";
    ASSERT_TRUE(CDemoDocument::Write(demo));
    fw::MemorySettingsStore settings;
    fw::CaptureEventLog log;
    COrvaneApp app(settings, log);
    ASSERT_TRUE(app.InitInstance({demo}));
    // Set after start-up so the print below goes under this folder; the expected file takes its
    // name from the document file Demo.ovd.
    app.AppData().SetDefFilePath(folder);
    CMainFrame& frame = *app.MainFrame();
    ASSERT_EQ(frame.CurrentViewId(), cmd::kViewGraph);
    auto* view = dynamic_cast<COrvaneViewGraph*>(frame.CurrentView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Tree()->topLevelItemCount(), 3);

    // The graph's toggles take their state from the view; its context menu uses the frame's actions.
    EXPECT_TRUE(frame.Commands().Query(cmd::kRemoveSlope).Enabled());
    std::unique_ptr<QMenu> menu(view->Tree()->CreateMenu(CAxisTreeModel::Menu::kGraphRun, nullptr));
    EXPECT_TRUE(menu->actions().contains(frame.Commands().Action(cmd::kRemoveSlope)));

    ASSERT_TRUE(frame.Commands().Execute(cmd::kPrintGraphDirect));
    const std::string status = frame.StatusText(0);
    const std::string prefix = "The graph was printed to " + folder + "/Prints/Demo - Graph.pdf";
    // rfind with position 0 can only match at the start, so this is a starts-with check and text
    // after the prefix is allowed.
    EXPECT_EQ(status.rfind(prefix, 0), 0u) << status;
    // Everything from the folder onward in the status text must name a file that now exists.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(status.substr(status.find(folder)))));
    EXPECT_EQ(app.GetPaperOrientation(), 2);
    app.ExitInstance();
}

// Whatever the machine has (a print server with a default printer, a mail system, a notice
// service), the tests' prints become files and their notices go to the tests' own programs.
TEST(TestEnvironment, NoPrinterMailOrNoticeOfTheMachineIsWithinReach) {
    EXPECT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty())
        << QPrinterInfo::availablePrinterNames().join(", ").toStdString();
    EXPECT_TRUE(QPrinterInfo::defaultPrinter().isNull()) << QPrinterInfo::defaultPrinterName().toStdString();
    const std::string home = testing_support::FreshHome() + "/";
    // The same starts-with test as above: each program must lie under the test home, not anywhere
    // else on the machine.
    EXPECT_EQ(fw::Notifier::MailProgram().rfind(home, 0), 0u) << fw::Notifier::MailProgram();
    const std::string notifier = fw::Process::FindInPath(fw::Notifier::kDesktopProgram);
    EXPECT_EQ(notifier.rfind(home, 0), 0u) << notifier;
}
