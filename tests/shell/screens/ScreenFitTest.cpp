// Every window of the picture catalogue and the main window, shown as the program shows them, lie
// within the screen: ctest runs this on a 1366 x 768 screen and on a 2560 x 1600 screen at 200 %.
#include "framework/qt/ScreenFit.h"
#include "docdialogs/DlgCmmCalibrationTemplate.h"
#include "screens/AllScreens.h"
#include "shell/MainFrame.h"
#include "tests/shell/screens/CatalogueWindows.h"
#include "widgets/ScrollingBody.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using screens_test::Settle;

namespace {

std::string SizeText(const QSize& size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// What is wrong with where a shown window lies, or an empty text. The test platform's frames are
// thin: the window must also be able to shrink into the room a window manager's title bar leaves.
std::string FitFault(const QWidget& window) {
    if (std::string offScreen = OffScreenText(window); !offScreen.empty())
        return offScreen;
    const QRect area = window.screen()->availableGeometry();
    const QMargins titledFrame(4, 30, 4, 4);
    const QSize room = area.size().shrunkBy(titledFrame);
    if (!window.isWindow() || window.windowType() == Qt::Popup ||
        window.minimumSize().boundedTo(room) == window.minimumSize())
        return {};
    return "it cannot be made smaller than " + SizeText(window.minimumSize()) + ", and a title bar leaves " +
           SizeText(room);
}

} // namespace

TEST(WindowsFitTheScreen, EveryPicturedWindowLiesWithinTheScreen) {
    const char* expected = std::getenv("ORVANE_TEST_SCREEN");
    ASSERT_NE(expected, nullptr) << "ORVANE_TEST_SCREEN names the logical screen size the test runs on";
    ASSERT_EQ(SizeText(QApplication::primaryScreen()->size()), expected);

    screens_test::CatalogueProgram program;
    ASSERT_TRUE(program.Start("ScreenFitDemo.ovd"));
    std::vector<std::string> faults;
    CMainFrame& frame = *program.App().MainFrame();
    ShowMainFrameAsPictured(frame);
    Settle();
    if (const std::string fault = FitFault(frame); !fault.empty())
        faults.push_back("CMainFrame: " + fault);
    const int windows = program.ForEachWindow([&](const std::string& className, QWidget& window) {
        if (const std::string fault = FitFault(window); !fault.empty())
            faults.push_back(className + ": " + fault);
    });
    program.App().ExitInstance();
    EXPECT_GT(windows, 0);
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// The editor of a new template, as File > CMM Calibration Template > Create opens it over the main
// window: as wide as all its table's columns where the screen has the room, else as wide as the
// screen allows; only then does anything scroll sideways.
TEST(WindowsFitTheScreen, TheNewTemplatesEditorTakesTheWidthItsColumnsNeed) {
    screens_test::CatalogueProgram program;
    ASSERT_TRUE(program.Start("NewTemplateDemo.ovd"));
    CMainFrame& frame = *program.App().MainFrame();
    ShowMainFrameAsPictured(frame);
    Settle();
    {
        CDlgCmmCalibrationTemplate editor(&frame);
        editor.show();
        Settle();
        const QRect area = editor.screen()->availableGeometry();
        // On a scaled screen the fit allows a pixel more of frame on each side.
        const bool asWideAsTheScreen = editor.frameGeometry().width() + 2 >= area.width();
        auto* table = editor.findChild<QTreeWidget*>("axisTable");
        auto* body = editor.findChild<CScrollingBody*>();
        ASSERT_NE(table, nullptr);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(FitFault(editor), "");
        EXPECT_TRUE(table->header()->length() <= table->viewport()->width() || asWideAsTheScreen)
            << "the columns take " << table->header()->length() << " of " << table->viewport()->width()
            << " in a window " << editor.frameGeometry().width() << " wide on a screen " << area.width();
        EXPECT_TRUE(!body->horizontalScrollBar()->isVisible() || asWideAsTheScreen);
    }
    program.App().ExitInstance();
}

// The rule on windows made for the purpose: one that cannot be made small enough for the screen is
// found, and one that can is brought within it, wherever it was placed.
TEST(ScreenFit, AWindowLargerThanTheScreenIsMadeToFitAndCentred) {
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    fw::qt::ScreenFit fit;
    qApp->installEventFilter(&fit);
    QDialog wide;
    wide.resize(area.width() + 400, area.height() + 300);
    wide.show();
    Settle();
    EXPECT_EQ(FitFault(wide), "");
    EXPECT_NEAR(wide.frameGeometry().center().x(), area.center().x(), 1);

    QWidget moved;
    moved.resize(200, 100);
    moved.move(area.right() - 50, area.bottom() - 20);
    moved.show();
    Settle();
    EXPECT_EQ(FitFault(moved), "");

    QDialog stiff;
    auto* layout = new QVBoxLayout(&stiff);
    auto* content = new QWidget;
    content->setMinimumSize(area.width() + 10, 100);
    layout->addWidget(content);
    stiff.show();
    Settle();
    EXPECT_NE(FitFault(stiff), "") << "a minimum size larger than the screen cannot fit";
    qApp->removeEventFilter(&fit);
}

// A body taller than the screen scrolls up and down: its window is given the room of that scroll
// bar beside the content, so that it does not scroll sideways as well.
TEST(ScreenFit, ATallScrollingBodyKeepsTheWidthOfItsContent) {
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    fw::qt::ScreenFit fit;
    qApp->installEventFilter(&fit);
    QDialog tall;
    auto* fields = new QWidget;
    auto* field = new QWidget;
    field->setMinimumSize(300, area.height() + 200);
    (new QVBoxLayout(fields))->addWidget(field);
    auto* body = new CScrollingBody(fields);
    (new QVBoxLayout(&tall))->addWidget(body);
    tall.resize(tall.sizeHint());
    tall.show();
    Settle();
    EXPECT_EQ(FitFault(tall), "");
    EXPECT_TRUE(body->verticalScrollBar()->isVisible());
    EXPECT_FALSE(body->horizontalScrollBar()->isVisible());
    EXPECT_GE(body->viewport()->width(), fields->minimumSizeHint().width());
    qApp->removeEventFilter(&fit);
}
