/*
 * Tests the splash screen over the main window. CSplashFilter is installed as an application-wide
 * event filter; when enabled it shows one CWndSplash. It swallows the first key press or mouse
 * press, which only closes the splash, and later input reaches the main window again. CWndSplash
 * also removes itself after the time it was given.
 */
#include "widgets/SplashFilter.h"
#include "widgets/WndSplash.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The main window: counts the keys and clicks that reach it.
class MainWindow : public QWidget {
public:
    int keys = 0;
    int clicks = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The filter sees the application's events only while installed, so SetUp puts it in
        // before showing the window and TearDown takes it out.
        qApp->installEventFilter(&filter);
        main.resize(400, 300);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        main.setFocus();
        filter.EnableSplashScreen(true);
    }
    void TearDown() override {
        qApp->removeEventFilter(&filter);
        // A splash still open is hidden, and deferred deletes are flushed, so no window outlives
        // the test.
        if (filter.Splash())
            filter.Splash()->HideSplashWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CSplashFilter filter;
    MainWindow main;
};

TEST_F(SplashTest, FirstKeyPressOnlyClosesTheSplash) {
    filter.ShowSplashScreen(&main);
    ASSERT_NE(filter.Splash(), nullptr);
    // A QPointer becomes null when the splash is deleted, which lets the test see it go.
    QPointer<CWndSplash> splash = filter.Splash();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), CWndSplash::Picture().size());

    QTest::keyClick(&main, Qt::Key_A);
    EXPECT_EQ(filter.Splash(), nullptr);
    EXPECT_EQ(main.keys, 0);
    // The splash is deleted later, so it is gone only once the deferred deletes have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());

    QTest::keyClick(&main, Qt::Key_A);
    EXPECT_EQ(main.keys, 1);
}

TEST_F(SplashTest, FirstClickOnlyClosesTheSplash) {
    filter.ShowSplashScreen(&main);
    QTest::mouseClick(&main, Qt::RightButton);
    EXPECT_EQ(filter.Splash(), nullptr);
    EXPECT_EQ(main.clicks, 0);
    QTest::mouseClick(&main, Qt::LeftButton);
    EXPECT_EQ(main.clicks, 1);
}

TEST_F(SplashTest, ShownOnceAndOnlyWhenEnabled) {
    filter.ShowSplashScreen(&main);
    CWndSplash* first = filter.Splash();
    // A second ShowSplashScreen while one is up keeps the same splash instead of opening another.
    filter.ShowSplashScreen(&main);
    EXPECT_EQ(filter.Splash(), first);
    first->HideSplashWindow();

    filter.EnableSplashScreen(false);
    filter.ShowSplashScreen(&main);
    EXPECT_EQ(filter.Splash(), nullptr);
}

TEST(WndSplash, GoesAwayByItselfAfterItsTime) {
    QWidget main;
    // The splash is given 20 as its time, and the QPointer sees it delete itself well within the
    // 2-second wait.
    QPointer<CWndSplash> splash = new CWndSplash(&main, 20);
    splash->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 2000));
}

} // namespace
