/*
 * Exercises the graph view as a standalone widget. A fixture builds a document with four records
 * and serial SN1, registers a hint recorder, and creates the view on a host that reports no
 * printer. The tests follow control from tree clicks and document calls into the document's
 * display selection and back into the plot. They also cover context menus, the splitter width kept
 * in the settings, command states, painting and the repaint copy, printing to numbered PDF files,
 * print preview, and the plot taking its axis again after the document changes. Print names and
 * the empty-document case are tested without the fixture.
 */
#include "views/GraphViewAxisData.h"
#include "views/OrvaneViewGraph.h"
#include "views/StandaloneViewHost.h"
#include "views/TreeViewAxisErrors.h"
#include "views/ViewPrinter.h"

#include "app/CommandIds.h"
#include "document/CalInfo.h"
#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/core/Messages.h"
#include "framework/core/Process.h"
#include "framework/qt/CommandUi.h"
#include "tests/common/TestHome.h"
#include "tests/views/AxisFixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// A host without a printer, whatever the machine has.
class NoPrinterHost : public CStandaloneViewHost {
public:
    // Returning false sends every print in these tests to a PDF file, whatever printers the
    // machine has.
    bool HasPrinter() const override { return false; }
};

// Records the hints the document sends.
class HintLog : public CDocumentView {
public:
    // Each hint the document broadcasts to its views is appended in order, so a test can clear the
    // list, act, then compare.
    void OnUpdate(CDocumentView*, int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

// One record of five positions over 1000 units with the given name; the axis type shows in the
// tree's node text, as "(defl)" does for node 2 below.
CAxisData Record(enAxisOfMeasurement aom, enAxisType type, const std::string& name) {
    CAxisData axis = axis_fixture::Axis({{{0, 250, 500, 750, 1000},
                                          {0, 0.002, 0.003, 0.001, -0.001},
                                          {0.0005, 0.0025, 0.0035, 0.0015, -0.0005}}},
                                        1000.0, name);
    axis.SetAOM(aom);
    axis.SetAxisType(type);
    return axis;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search restarts one past each hit, so overlapping occurrences are counted too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class GraphFrame : public ::testing::Test {
protected:
    // The view is created last, so its construction already sees the four records and the
    // registered recorder.
    void SetUp() override {
        CCalInfo info;
        info.SetCmmSerialNo("SN1");
        document.ModifyCalInfo(info);
        for (const CAxisData& axis :
             {Record(AOM_X, AT_RIGID, "X"), Record(AOM_Y, AT_DEFLECTION_LINE, "D"),
              Record(AOM_X, AT_DEFLECTION_1, "X1"), Record(AOM_X, AT_DEFLECTION_2, "X2")})
            document.AddTailAxisData(&axis, false);
        document.AddView(&log);
        view = std::make_unique<COrvaneViewGraph>(document, host);
    }
    // The view is destroyed first, then the recorder leaves the document's view list before the
    // members go.
    void TearDown() override {
        view.reset();
        document.RemoveView(&log);
    }

    // Declared first so it is destroyed after the host, recorder and view that are given it.
    COrvaneDoc document;
    NoPrinterHost host;
    HintLog log;
    std::unique_ptr<COrvaneViewGraph> view;
};

TEST_F(GraphFrame, TreeSelectionWritesTheDisplaySelection) {
    CTreeViewAxisErrors& tree = *view->Tree();
    ASSERT_EQ(tree.topLevelItemCount(), 4);
    EXPECT_EQ(tree.NodeItem(2)->text(0), "X - Axis (defl)");
    // Creation selects the first node's child for the displayed type.
    EXPECT_EQ(tree.currentItem(), tree.ChildItem(0, 1));

    log.hints.clear();
    // Child 2 of node 1, the "D" record; the document's display index, slot, type and data type
    // all follow, and exactly one selection hint is sent.
    tree.setCurrentItem(tree.ChildItem(1, 2));
    EXPECT_EQ(tree.currentItem()->text(0), "Hor Str Defl");
    EXPECT_EQ(document.GetDisplayAxisSlot(), AXIS_D);
    EXPECT_EQ(document.GetDisplayAxisIndex(), 1);
    EXPECT_EQ(document.GetDisplayAxisType(), AT_RIGID);
    EXPECT_EQ(document.GetDisplayDataType(), 1);
    EXPECT_EQ(log.hints, std::vector<int>{hint::kAxisTreeSelection});
    // The graph shows that record and type.
    EXPECT_EQ(view->Plot()->Graph().Axis().GetAxisName(), "D");
    EXPECT_EQ(view->Plot()->Graph().DataType(), 1);

    // The environment child of another node.
    tree.setCurrentItem(tree.ChildItem(3, 0));
    // Node 3 is record X2, so the display index becomes 3 in slot AXIS_X1, and its child 0 gives
    // data type 6.
    EXPECT_EQ(document.GetDisplayAxisIndex(), 3);
    EXPECT_EQ(document.GetDisplayAxisSlot(), AXIS_X1);
    EXPECT_EQ(view->Plot()->Graph().DataType(), 6);
}

// A window that asks for the graph of an axis (the wizard's View Graph..., the end of a run) makes
// it the displayed one: the open graph follows, and a graph opened afterwards starts on it rather
// than on the first record of the tree.
TEST_F(GraphFrame, AGraphAskedForAnAxisShowsThatAxis) {
    // Ids 10 to 13 differ from the indexes, so the lookup below must go by id: id 12 is index 2,
    // record X1.
    for (int i = 0; i < document.GetAxisCount(); ++i) {
        CAxisData axis = document.GetAxis(i);
        axis.SetId(10 + i);
        document.SetAxisDataAt(i, axis, false);
    }
    const int pitch = CAxisTreeModel::ChildOfType(DT_PITCH);
    document.SelectDisplayAxis(12, DT_PITCH);
    EXPECT_EQ(document.GetDisplayAxisIndex(), 2);
    EXPECT_EQ(document.GetDisplayAxisSlot(), AXIS_X);
    // The already open view's tree and plot follow a selection made only through the document.
    EXPECT_EQ(view->Tree()->currentItem(), view->Tree()->ChildItem(2, pitch));
    EXPECT_EQ(view->Plot()->Graph().Axis().GetAxisName(), "X1");

    // A view created now starts on the displayed record, not on node 0's first child.
    COrvaneViewGraph opened(document, host);
    EXPECT_EQ(opened.Tree()->currentItem(), opened.Tree()->ChildItem(2, pitch));
    EXPECT_EQ(document.GetDisplayAxisIndex(), 2);
    EXPECT_EQ(opened.Plot()->Graph().Axis().GetAxisName(), "X1");
    EXPECT_EQ(opened.Plot()->Graph().DataType(), DT_PITCH);

    document.SelectDisplayAxis(99, DT_YAW);
    EXPECT_EQ(document.GetDisplayAxisIndex(), 2) << "an id the document does not hold changes nothing";
}

TEST_F(GraphFrame, ContextMenusOnlyOnTheSelectedItem) {
    CTreeViewAxisErrors& tree = *view->Tree();
    tree.setCurrentItem(tree.ChildItem(0, 1));
    // Only the selected item offers a menu; another child or no item gives kNone, and asking does
    // not move the selection.
    EXPECT_EQ(tree.MenuAt(tree.ChildItem(0, 2)), CAxisTreeModel::Menu::kNone);
    EXPECT_EQ(tree.MenuAt(tree.ChildItem(0, 1)), CAxisTreeModel::Menu::kGraphError);
    EXPECT_EQ(tree.MenuAt(nullptr), CAxisTreeModel::Menu::kNone);
    EXPECT_EQ(tree.currentItem(), tree.ChildItem(0, 1));

    std::unique_ptr<QMenu> menu(tree.CreateMenu(CAxisTreeModel::Menu::kGraphError, nullptr));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "CtxGraphError");
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(texts,
              (QStringList{"Delete &Selected Error of", "Remove Hysteresis", "Remove Slope", "Average Line",
                           "Smooth Average Line", "Offset Lines", "Edit...", "Smoothing..."}));
    // The first entry, Delete Selected Error of, is a submenu of its own with 8 actions.
    EXPECT_EQ(menu->actions().front()->menu()->actions().size(), 8);

    tree.setCurrentItem(tree.NodeItem(0));
    // A node gives the run menu, while child 0 gives no menu even when it is the selected item.
    EXPECT_EQ(tree.MenuAt(tree.NodeItem(0)), CAxisTreeModel::Menu::kGraphRun);
    tree.setCurrentItem(tree.ChildItem(0, 0));
    EXPECT_EQ(tree.MenuAt(tree.ChildItem(0, 0)), CAxisTreeModel::Menu::kNone);
}

TEST_F(GraphFrame, TreeWidthComesFromAndGoesBackToTheSettings) {
    // Read when the view is first shown, so the splitter starts with this tree width.
    host.AppData().SetGraphTreeWidth(180);
    view->resize(900, 500);
    view->show();
    QApplication::processEvents();
    EXPECT_EQ(view->Splitter()->sizes().front(), 180);
    view->Splitter()->setSizes({240, 600});
    // Hiding writes the splitter's first size back to the settings.
    view->hide();
    EXPECT_EQ(host.AppData().GetGraphTreeWidth(), 240u);

    // A width applied in the Options sheet shows at once.
    view->show();
    host.AppData().SetGraphTreeWidth(150);
    fw::Message apply;
    apply.id = fw::msg::kOptionsApply;
    // kOptionsApply makes the shown view reapply the width from the settings without being hidden
    // first.
    view->OnFrameMessage(apply);
    EXPECT_EQ(view->Splitter()->sizes().front(), 150);
}

TEST_F(GraphFrame, ToggleStatesFollowTheShownAxis) {
    document.SetOffsetLines(1);
    // Asks the view for one command's state; the view must handle every id tried, and the pair is
    // enabled, then checked.
    auto state = [&](unsigned id) {
        fw::qt::CommandUi ui(id);
        EXPECT_TRUE(view->OnUpdateCommand(ui));
        return std::pair{ui.Enabled(), ui.Checked()};
    };
    // The offset flag set above shows as checked, and printing is enabled even though the host has
    // no printer.
    EXPECT_EQ(state(cmd::kOffsetLines), std::pair(true, true));
    EXPECT_EQ(state(cmd::kRemoveHysteresis), std::pair(true, false));
    EXPECT_EQ(state(cmd::kPrintGraphDirect), std::pair(true, false));
    // With an empty axis every toggle is disabled and unchecked.
    view->Plot()->SetAxisData(CAxisData(), "");
    for (unsigned id : {cmd::kRemoveSlope, cmd::kRemoveHysteresis, cmd::kAverageLine, cmd::kSmoothAverageLine,
                        cmd::kOffsetLines})
        EXPECT_EQ(state(id), std::pair(false, false)) << id;
}

TEST_F(GraphFrame, PaintsCurvesAndABlankViewWithoutData) {
    CGraphViewAxisData& plot = *view->Plot();
    // Clearing the before-paint callback keeps Render to the data set on the plot here, so the
    // empty axis set below is what the second render shows.
    plot.SetBeforePaint({});
    QImage image(800, 500, QImage::Format_RGB32);
    auto render = [&] {
        image.fill(Qt::black);
        QPainter painter(&image);
        plot.Render(painter, image.rect(), 96, 96);
    };
    // Counts pixels of exactly one colour over the whole image.
    auto count = [&](QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    render();
    EXPECT_GT(count(qRgb(255, 0, 0)), 100); // run 1 in red
    plot.SetAxisData(CAxisData(), "");
    render();
    // Every pixel is the palette's Base colour: without data nothing at all is drawn over the
    // background.
    EXPECT_EQ(count(plot.palette().color(QPalette::Base).rgb()), image.width() * image.height());
}

// A repaint copies the axes it drew before, and from the second paint of the same plot the whole
// plot; what it shows must be what drawing them shows, also once their colours, their size, the
// toggles or the record have changed.
TEST_F(GraphFrame, ARepaintShowsWhatDrawingTheGraphShows) {
    CGraphViewAxisData& plot = *view->Plot();
    plot.SetBeforePaint({});
    // Each render starts from black and returns RGB32, so images painted in different formats
    // compare pixel by pixel.
    auto render = [&](QImage::Format format, QSize size) {
        QImage image(size, format);
        image.fill(Qt::black);
        QPainter painter(&image);
        plot.Render(painter, image.rect(), 96, 96);
        painter.end();
        return image.convertToFormat(QImage::Format_RGB32);
    };
    for (QSize size : {QSize(640, 400), QSize(500, 330)}) {
        // Onto an image with an alpha of its own the axes are always drawn.
        const QImage drawn = render(QImage::Format_ARGB32, size);
        // Three paints per format give the copying paints a chance to run after a first one;
        // premultiplied ARGB32 is checked as well as RGB32.
        for (QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_RGB32, QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
              QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32_Premultiplied})
            EXPECT_EQ(render(format, size), drawn) << size.width() << " wide, format " << format;
    }
    const QSize size(500, 330);
    // Each entry changes one thing the picture depends on: a toggle, the shown error type or the
    // record's values.
    const auto change = std::vector<std::pair<const char*, std::function<void()>>>{
        {"average line", [&] { document.SetAverageLine(1); }},
        {"offsets", [&] { document.SetOffsetLines(1); }},
        {"error type", [&] { document.SetDisplayDataType(DT_PITCH); }},
        {"record", [&] {
             CAxisData axis = axis_fixture::Axis({{{0, 250, 500, 750, 1000},
                                                   {0, -0.002, 0.001, 0.003, 0.002},
                                                   {0.0005, -0.0015, 0.0015, 0.0035, 0.0025}}},
                                                 1000.0, "X");
             document.SetAxisDataAt(0, axis, false);
         }}};
    for (const auto& [what, make] : change) {
        // Paints before the change leave a kept picture that the change must make stale.
        for (int i = 0; i < 3; ++i)
            render(QImage::Format_RGB32, size);
        make();
        // Reloaded by hand because the before-paint callback was cleared above.
        plot.LoadFromDocument(false);
        std::vector<QImage> repainted;
        for (int i = 0; i < 3; ++i)
            repainted.push_back(render(QImage::Format_RGB32, size));
        // Drawn last: a paint that cannot take a copy lets the kept picture go.
        const QImage drawn = render(QImage::Format_ARGB32, size);
        for (size_t i = 0; i < repainted.size(); ++i)
            EXPECT_EQ(repainted[i], drawn) << what << ", paint " << i;
    }
    // A palette change alters only the background; the corner pixel must show the new yellow, not
    // the colour of a kept picture.
    QPalette yellow = plot.palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 0));
    plot.setPalette(yellow);
    const QImage repainted = render(QImage::Format_RGB32, QSize(500, 330));
    EXPECT_EQ(repainted.pixel(2, 2), qRgb(255, 255, 0));
    EXPECT_EQ(repainted, render(QImage::Format_ARGB32, QSize(500, 330)));
}

TEST_F(GraphFrame, PrintWithoutPrinterWritesOneLandscapePdfPage) {
    const std::string folder = testing_support::MakeTempFolder("prints");
    host.AppData().SetDefFilePath(folder);
    // Without a printer and without a file name, the job goes to folder/Prints under the untitled
    // document's name.
    ASSERT_TRUE(view->OnCommand(cmd::kPrintGraphDirect));
    const QStringList pdfs = QDir(QString::fromStdString(folder + "/Prints")).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    const std::string pdf = folder + "/Prints/" + pdfs.front().toStdString();
    EXPECT_NE(host.StatusText().find(pdf), std::string::npos) << host.StatusText();
    EXPECT_EQ(host.PaperOrientation(), 2);

    const std::string boxes = folder + "/boxes.html";
    const std::string text = folder + "/text.txt";
    // pdftotext -bbox writes an HTML list of pages with each page's width and height; the plain
    // run extracts the page text.
    ASSERT_EQ(fw::Process::Run({"pdftotext", "-bbox", pdf, boxes}, {}, fw::Process::kInfinite).exitCode, 0);
    ASSERT_EQ(fw::Process::Run({"pdftotext", pdf, text}, {}, fw::Process::kInfinite).exitCode, 0);
    const std::string layout = ReadFile(boxes);
    ASSERT_EQ(Count(layout, "<page "), 1);
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(layout.c_str() + layout.find("<page "), "<page width=\"%lf\" height=\"%lf\"",
                          &width, &height),
              2);
    // Wider than tall: the landscape page the test name asks for.
    EXPECT_GT(width, height);
    // The title carries the serial SN1 set in SetUp and the record name X.
    EXPECT_NE(ReadFile(text).find("(SN1) X, Measured Data: Linear"), std::string::npos);

    // A second print beside the first keeps both.
    view->OnCommand(cmd::kFilePrint);
    const QStringList both = QDir(QString::fromStdString(folder + "/Prints")).entryList({"*.pdf"});
    EXPECT_EQ(both.size(), 2);
    // The first print took the plain name and the second, from kFilePrint on this printerless
    // host, got " (2)" before the extension.
    EXPECT_EQ(pdfs.front().toStdString(), "Untitled Calibration Document - Graph.pdf");
    EXPECT_TRUE(both.contains("Untitled Calibration Document - Graph (2).pdf"))
        << both.join(", ").toStdString();
}

TEST(ViewPrinter, PrintsAreNamedAfterTheDocumentAndTheView) {
    const struct {
        const char* document;
        const char* view;
        const char* name;
    } cases[] = {
        {"Bridge 400", "Report", "Bridge 400 - Report"},
        {"", "Graph", "Untitled - Graph"},
        {"a/b", "Table", "a-b - Table"},
        {"..", "Error Map", "Untitled - Error Map"},
    };
    // An empty name or ".." becomes "Untitled", and a slash turns into a hyphen, so no part of a
    // name can reach outside the Prints folder.
    for (const auto& c : cases)
        EXPECT_EQ(CViewPrinter::JobName(c.document, c.view), c.name) << c.document;
}

TEST_F(GraphFrame, APrintIntoAFolderBeyondAsciiNeverFollowsALinkAtItsName) {
    // The data folder "jösé", as the file system's UTF-8 bytes.
    const std::string folder = testing_support::MakeTempFolder("prints") + "/j\xc3\xb6s\xc3\xa9";
    const std::string prints = folder + "/Prints";
    // Built from the UTF-8 bytes so Qt creates exactly that name on disk.
    ASSERT_EQ(QDir().mkpath(QString::fromUtf8(prints.c_str())), true);
    host.AppData().SetDefFilePath(folder);
    // A dangling link at the name the print would take.
    const std::string outside = testing_support::MakeTempFolder("elsewhere") + "/written-through-link.pdf";
    // The link points at a file that does not exist yet, so following it would create "outside".
    ASSERT_EQ(symlink(outside.c_str(), (prints + "/Untitled Calibration Document - Graph.pdf").c_str()), 0);
    ASSERT_TRUE(view->OnCommand(cmd::kPrintGraphDirect));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(outside)));
    QStringList pdfs;
    // QDir::System lists the dangling link too; skipping links leaves only the real PDF, which
    // must have taken the " (2)" name.
    for (const QFileInfo& file :
         QDir(QString::fromUtf8(prints.c_str())).entryInfoList({"*.pdf"}, QDir::System | QDir::Files))
        if (!file.isSymLink())
            pdfs << file.fileName();
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs.front().endsWith(" (2).pdf")) << pdfs.front().toStdString();
    // The PDF has real content, not an empty file; the status check after it expects ö and é as
    // one byte each, not as the two-byte UTF-8 pairs on disk.
    EXPECT_GT(QFileInfo(QString::fromUtf8(prints.c_str()) + "/" + pdfs.front()).size(), 1000);
    // The status bar names the folder as it is called.
    EXPECT_NE(host.StatusText().find("/j\xf6s\xe9/Prints/"), std::string::npos) << host.StatusText();
}

TEST(GraphFrameEmpty, DocumentWithoutRecordsHasAnEmptyTreeAndSendsNoHint) {
    COrvaneDoc document;
    NoPrinterHost host;
    HintLog log;
    document.AddView(&log);
    {
        COrvaneViewGraph view(document, host);
        EXPECT_EQ(view.Tree()->topLevelItemCount(), 0);
        // With no records there is nothing to select, so no selection hint is sent either.
        EXPECT_EQ(view.Tree()->currentItem(), nullptr);
        EXPECT_TRUE(log.hints.empty());
        // A document loaded later rebuilds the tree.
        const CAxisData axis = Record(AOM_Y, AT_RIGID, "Y");
        document.AddTailAxisData(&axis, false);
        log.hints.clear();
        // Sending kDocumentLoaded straight to the tree makes it rebuild from the document's one
        // record and select in it, which sends hints.
        view.Tree()->OnUpdate(nullptr, hint::kDocumentLoaded);
        EXPECT_EQ(view.Tree()->topLevelItemCount(), 1);
        EXPECT_EQ(view.Tree()->NodeItem(0)->text(0), "Y - Axis");
        EXPECT_FALSE(log.hints.empty());
    }
    document.RemoveView(&log);
}

TEST_F(GraphFrame, PrintPreviewRendersThePage) {
    bool shown = false;
    // The preview is modal: close it once it is up.
    QTimer::singleShot(0, [&] {
        if (QWidget* preview = QApplication::activeModalWidget()) {
            shown = true;
            preview->close();
        }
    });
    // The timer fires inside the modal preview's own event loop, so the preview is closed there
    // and OnCommand can return.
    ASSERT_TRUE(view->OnCommand(cmd::kFilePrintPreview));
    EXPECT_TRUE(shown);
    // Preview sets the same paper orientation value as the direct print in the other tests.
    EXPECT_EQ(host.PaperOrientation(), 2);
}

TEST_F(GraphFrame, ClicksOnTheTreePickAndOpenMenus) {
    view->resize(900, 600);
    // Shown and laid out so visualItemRect gives real positions to click.
    view->show();
    QApplication::processEvents();
    CTreeViewAxisErrors& tree = *view->Tree();
    auto centre = [&](QTreeWidgetItem* item) { return tree.visualItemRect(item).center(); };

    // A left click on child 4 of node 0, record X in slot AXIS_X, selects it and makes the roll
    // error the displayed type.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, centre(tree.ChildItem(0, 4)));
    EXPECT_EQ(document.GetDisplayDataType(), DT_ROLL);
    EXPECT_EQ(document.GetDisplayAxisSlot(), AXIS_X);

    // Returns the object name of the popup that a right click opens, or an empty string; the timer
    // closes the popup from inside the menu's own event loop.
    auto rightClick = [&](QTreeWidgetItem* item) {
        QString opened;
        QTimer::singleShot(0, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = popup->objectName();
                popup->close();
            }
        });
        // A mouse context-menu event at the item's centre, with the matching global position.
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre(item),
                                tree.viewport()->mapToGlobal(centre(item)));
        QApplication::sendEvent(tree.viewport(), &event);
        QApplication::processEvents();
        return opened;
    };
    EXPECT_EQ(rightClick(tree.ChildItem(0, 4)), "CtxGraphError");
    // Right-clicking an unselected item opens nothing and leaves child 4 selected.
    EXPECT_EQ(rightClick(tree.ChildItem(0, 2)), "") << "not the selected item";
    EXPECT_EQ(tree.currentItem(), tree.ChildItem(0, 4));
}

TEST_F(GraphFrame, EachPaintShowsTheDisplayAxisAsTheDocumentHasItNow) {
    CGraphViewAxisData& plot = *view->Plot();
    // Reloads as the frame does, then returns the axis the graph now holds.
    auto shown = [&] {
        plot.LoadFromDocument(false); // what the frame does before each paint
        return plot.Graph().Axis();
    };
    EXPECT_EQ(shown().GetCount(0, RUN_OUTWARD), 5);
    // Every way the document changes its axes reaches the next paint.
    CAxisData changed = document.GetAxis(0);
    changed.RemoveAll(0);
    document.SetAxisDataAt(0, changed, false);
    // Once the record's contents are removed, the shown axis has no outward points.
    EXPECT_TRUE(shown().IsEmpty(0, RUN_OUTWARD));
    const CAxisData again = Record(AOM_X, AT_RIGID, "X again");
    // A new head record takes display index 0, so the shown axis becomes "X again" without any
    // selection change.
    document.AddHeadAxisData(&again, false);
    EXPECT_EQ(shown().GetAxisName(), "X again");
    document.SetDisplayAxisIndex(1);
    EXPECT_EQ(shown().GetAxisName(), "X");
    CCalInfo info;
    info.SetCmmSerialNo("SN2");
    document.ModifyCalInfo(info);
    EXPECT_EQ(shown().GetAxisName(), "X");
    // Changing only the calibration info keeps the record but updates the serial label to SN2.
    EXPECT_EQ(plot.Graph().SerialLabel(), "SN2");
    // DeleteContents leaves no record, so the shown axis is empty.
    document.DeleteContents();
    EXPECT_TRUE(shown().IsEmpty(0, RUN_OUTWARD));
}

// The graph shows the document's own axis without a copy; once the axes move (a new one at the
// head makes the list grow), a command update or a paint must not read the one that is gone.
TEST_F(GraphFrame, TheShownAxisIsTakenAgainWhenTheDocumentsAxesMove) {
    CGraphViewAxisData& plot = *view->Plot();
    plot.LoadFromDocument(false);
    // Twenty head inserts grow the list again and again; after each, Axis() must already name the
    // new head at index 0.
    for (int i = 0; i < 20; ++i) {
        const CAxisData head = Record(AOM_X, AT_RIGID, "head " + std::to_string(i));
        document.AddHeadAxisData(&head, false);
        document.SetDisplayAxisIndex(0);
        EXPECT_EQ(plot.Graph().Axis().GetAxisName(), "head " + std::to_string(i));
    }
    const CAxisData head = Record(AOM_X, AT_RIGID, "painted");
    // No SetDisplayAxisIndex this time: index 0 stays displayed, and the render must take the new
    // head "painted" rather than the axis that moved.
    document.AddHeadAxisData(&head, false);
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    plot.Render(painter, image.rect(), 96, 96);
    painter.end();
    EXPECT_EQ(plot.Graph().Axis().GetAxisName(), "painted");
}

} // namespace
