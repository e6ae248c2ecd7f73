/*
 * Runs the whole application on a demo document written to a temporary folder and drives it
 * through the frame's command router. Each view command makes a new current view in the frame.
 * That view's commands are queried and executed through the same router, so their enabled and
 * checked states follow the current view. The test covers the error map, the table and the report,
 * including printing the report to PDF and how each print path treats the paper orientation.
 */
#include "views/GraphViewErrorMap.h"
#include "views/OrvaneView.h"
#include "views/OrvaneViewGraphErrorMap.h"
#include "views/OrvaneViewTable.h"
#include "views/TreeViewErrorMap.h"

#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "framework/core/EventLog.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/qt/CommandRouter.h"
#include "screens/DemoDocument.h"
#include "shell/MainFrame.h"
#include "shell/OrvaneApp.h"
#include "tests/common/TestHome.h"
#include "tests/views/docviews/PdfProbe.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

TEST(DocumentViewsInFrame, TheViewCommandsOpenTheViewsWhoseCommandsGoThroughTheFrame) {
    const std::string folder = testing_support::MakeTempFolder("docviews");
    const std::string demo = folder + "/Demo.ovd";
    ASSERT_TRUE(CDemoDocument::Write(demo));
    fw::MemorySettingsStore settings;
    fw::CaptureEventLog log;
    COrvaneApp app(settings, log);
    ASSERT_TRUE(app.InitInstance({demo}));
    // The default file path decides where prints go: the status text below expects the PDF in this
    // folder's Prints subfolder.
    app.AppData().SetDefFilePath(folder);
    CMainFrame& frame = *app.MainFrame();
    fw::qt::CommandRouter& commands = frame.Commands();
    // The graph view the opened document asks for arrives first.
    QApplication::processEvents();

    // The error map of an opened document is not calculated until F9; then the tree lists it and
    // the tail command is on.
    ASSERT_TRUE(commands.Execute(cmd::kViewGraphErrorMap));
    auto* errorMap = dynamic_cast<COrvaneViewGraphErrorMap*>(frame.CurrentView());
    ASSERT_NE(errorMap, nullptr);
    // Before the calculation the tree has no root item and the tail command is off. After it, the
    // tail command is enabled but still unchecked.
    EXPECT_EQ(errorMap->Tree()->RootItem(), nullptr);
    EXPECT_FALSE(commands.Query(cmd::kTruncateTail).Enabled());
    ASSERT_TRUE(commands.Execute(cmd::kCalculateErrorMap));
    ASSERT_NE(errorMap->Tree()->RootItem(), nullptr);
    EXPECT_TRUE(commands.Query(cmd::kTruncateTail).Enabled());
    EXPECT_FALSE(commands.Query(cmd::kTruncateTail).Checked());
    // Executing the tail command checks its action and sets the document's truncation to 1.
    ASSERT_TRUE(commands.Execute(cmd::kTruncateTail));
    EXPECT_TRUE(commands.Action(cmd::kTruncateTail)->isChecked());
    EXPECT_EQ(app.Document().GetEMTruncation(), 1);

    ASSERT_TRUE(commands.Execute(cmd::kViewTable));
    auto* table = dynamic_cast<COrvaneViewTable*>(frame.CurrentView());
    ASSERT_NE(table, nullptr);
    EXPECT_GT(table->Table().RowCount(), 0);
    EXPECT_TRUE(commands.Query(cmd::kPrintTableDirect).Enabled());

    ASSERT_TRUE(commands.Execute(cmd::kViewReport));
    ASSERT_NE(dynamic_cast<COrvaneView*>(frame.CurrentView()), nullptr);
    // Orientation 2 is set first, so the check can see that the report's direct print sets it to
    // 1.
    app.SetPaperOrientation(2);
    ASSERT_TRUE(commands.Execute(cmd::kPrintReportDirect)) << frame.StatusText(0);
    EXPECT_EQ(app.GetPaperOrientation(), 1);
    const std::string status = frame.StatusText(0);
    const std::string prefix = "The report was printed to " + folder + "/Prints/Demo - Report.pdf";
    ASSERT_EQ(status.rfind(prefix, 0), 0u) << status;
    // The path is the status text after its fixed prefix. The PDF is read back to check that it
    // has one page and carries the demo's identifier.
    const std::string text = pdf_probe::Text(status.substr(std::string("The report was printed to ").size()));
    EXPECT_EQ(pdf_probe::Pages(text), 1);
    EXPECT_NE(text.find("DEMO-0815"), std::string::npos);
    // The print without a dialog keeps the orientation it finds.
    app.SetPaperOrientation(2);
    ASSERT_TRUE(commands.Execute(COrvaneView::kFilePrintDirect));
    EXPECT_EQ(app.GetPaperOrientation(), 2);
    app.ExitInstance();
}
