// Every window of the picture catalogue and the main window, shown as the program shows them, lie
// within the screen: ctest runs this on a 1366 x 768 screen and on a 2560 x 1600 screen at 200 %.
#include "framework/qt/ScreenFit.h"
#include "screens/AllScreens.h"
#include "shell/MainFrame.h"
#include "tests/shell/screens/CatalogueWindows.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScreen>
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
