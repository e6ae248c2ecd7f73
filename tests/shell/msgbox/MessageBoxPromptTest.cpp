/*
 * Tests CMessageBoxPrompt, which turns Ask, Input, ShowWait and ShowAbortableWait into modal
 * CDlgMessageBox, CDlgInput, CDlgMessage and CDlgAbortableWait windows. Ask runs a modal loop, so
 * each test schedules its checks with a timer or polls from inside that loop, then answers the box
 * so the call returns. OpenBox names the innermost box still running. qt::QtPrompt carries a
 * worker thread's question to a box on the UI thread and keeps the worker waiting until it is
 * answered.
 */
#include "widgets/MessageBoxPrompt.h"
#include "framework/core/AppContext.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/qt/QtPrompt.h"
#include "tests/shell/msgbox/BoxDriver.h"
#include "widgets/DlgAbortableWait.h"
#include "widgets/DlgInput.h"
#include "widgets/DlgMessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace fw;
using namespace msgbox_test;

TEST(MessageBoxPrompt, EmptyTextWithAnOwnerShowsNothing) {
    QMainWindow main;
    main.show();
    CMessageBoxPrompt prompt(&main);
    bool shown = false;
    // Should a box open, this closes it so the test fails instead of hanging.
    QTimer::singleShot(100, &main, [&] {
        if (CDlgMessageBox* box = ShownBox()) {
            shown = true;
            box->done(1);
        }
    });
    // Empty text with an owner returns 0 without showing a box.
    EXPECT_EQ(prompt.Ask("", "", MB_OK | MB_NO_SOUND, 0), 0);
    QApplication::processEvents();
    EXPECT_FALSE(shown);
}

TEST(MessageBoxPrompt, TheOpenBoxIsTheInnermostAndComesBack) {
    QMainWindow main;
    main.show();
    CMessageBoxPrompt prompt(&main);
    CDlgMessageBox* outer = nullptr;
    CDlgMessageBox* inner = nullptr;
    CDlgMessageBox* afterInner = nullptr;
    int innerAnswer = 0;
    // Scheduled before the outer Ask, this runs inside the outer box's loop: it waits for that
    // box, records OpenBox, schedules the inner checks, then asks the inner question.
    QTimer::singleShot(0, &main, [&] {
        ASSERT_TRUE(PumpUntil([&] { return ShownBox() != nullptr; }));
        outer = prompt.OpenBox();
        // This runs inside the inner box's loop, where two boxes are showing and OpenBox must name
        // the inner one.
        QTimer::singleShot(0, &main, [&] {
            ASSERT_TRUE(PumpUntil([&] { return ShownBoxCount() == 2; }));
            inner = prompt.OpenBox();
            // The jog box reaches the inner box only.
            prompt.OpenBox()->OnMessage(0x901);
        });
        // This Ask waits until the inner box is answered; OpenBox must then fall back to the outer
        // box.
        innerAnswer = prompt.Ask("Inner question", "", MB_RETRYCANCEL | MB_NO_SOUND, 0);
        afterInner = prompt.OpenBox();
        // The jog box reaches the outer box again (answered through the screen should it not).
        CDlgMessageBox* target = afterInner ? afterInner : ShownBox();
        // These two messages end the outer question, which the main Ask expects to return IDNO.
        target->OnMessage(0x900);
        target->OnMessage(0x901);
    });
    EXPECT_EQ(prompt.Ask("Outer question", "", MB_YESNO | MB_NO_SOUND, 0), IDNO);
    EXPECT_EQ(innerAnswer, IDRETRY);
    ASSERT_NE(outer, nullptr);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(afterInner, outer);
    // Once both questions are over, no box is open.
    EXPECT_EQ(prompt.OpenBox(), nullptr);
}

TEST(MessageBoxPrompt, AWorkerThreadsQuestionShowsOneBoxOnTheUiThread) {
    QMainWindow main;
    main.show();
    CMessageBoxPrompt box(&main);
    qt::QtPrompt prompt(box);
    std::atomic<bool> done{false};
    std::atomic<int> answer{0};
    // The worker asks through QtPrompt, which must show the box on the UI thread and keep the
    // worker waiting until it is answered.
    std::thread worker([&] {
        answer = prompt.Ask("Continue with the next axis?", "", MB_YESNO | MB_ICONQUESTION | MB_NO_SOUND, 0);
        done = true;
    });
    // The box runs its own loop inside the event loop below: look at it from a timer in there.
    int boxes = 0;
    bool onUiThread = false;
    bool isOpenBox = false;
    bool workerWaited = false;
    QTimer look;
    // The first time a box shows, this records how many boxes are up, whether the box lives on
    // this thread and is the prompt's OpenBox, and whether the worker is still waiting; then it
    // clicks No.
    QObject::connect(&look, &QTimer::timeout, [&] {
        CDlgMessageBox* shown = ShownBox();
        if (!shown || boxes)
            return;
        boxes = ShownBoxCount();
        onUiThread = shown->thread() == QThread::currentThread();
        isOpenBox = box.OpenBox() == shown;
        workerWaited = !done;
        shown->Button(IDNO)->click();
    });
    look.start(10);
    // The main thread pumps events until the worker has its answer, which gives the box a loop to
    // run in.
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(onUiThread);
    EXPECT_TRUE(isOpenBox);
    EXPECT_TRUE(workerWaited);
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(box.OpenBox(), nullptr);
}

TEST(MessageBoxPrompt, InputReturnsWhatWasTypedOnlyAfterOk) {
    CMessageBoxPrompt prompt;
    const auto answer = [&](bool ok) {
        // Each call queues one answer for the next Input. It waits for the modal dialog, checks
        // its label and the value passed in, types a new address, and ends the dialog with Return
        // or Escape.
        QTimer::singleShot(0, [ok] {
            ASSERT_TRUE(PumpUntil([] { return QApplication::activeModalWidget() != nullptr; }));
            auto* dialog = dynamic_cast<CDlgInput*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->findChild<QLabel*>("1361")->text().toStdString(), "Controller address:");
            EXPECT_EQ(dialog->Edit()->text().toStdString(), "10.0.0.1");
            dialog->Edit()->setText("192.168.4.20");
            PressKey(dialog, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
    };
    std::string value = "10.0.0.1";
    answer(false);
    // Escape throws away the typed text: Input returns false and value stays as it was.
    EXPECT_FALSE(prompt.Input("Controller address:", value));
    EXPECT_EQ(value, "10.0.0.1");
    answer(true);
    EXPECT_TRUE(prompt.Input("Controller address:", value));
    EXPECT_EQ(value, "192.168.4.20");
}

TEST(MessageBoxPrompt, WaitWindowShowsItsTextUntilItGoes) {
    CMessageBoxPrompt prompt;
    const auto shownWait = []() -> CDlgMessage* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<CDlgMessage*>(w); d && d->isVisible())
                return d;
        return nullptr;
    };
    {
        // The wait window stays while the returned handle lives; SetText changes its label in
        // place, and the window goes once the handle leaves the scope.
        auto wait = prompt.ShowWait("Homing the CMM.\nPlease wait...");
        CDlgMessage* window = shownWait();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->findChild<QLabel*>("1222")->text().toStdString(),
                  "Homing the CMM.\nPlease wait...");
        wait->SetText("Homing Z.");
        EXPECT_EQ(window->findChild<QLabel*>("1222")->text().toStdString(), "Homing Z.");
    }
    EXPECT_EQ(shownWait(), nullptr);
}

// The homing's wait: the program's other windows take no input but go on painting while it pauses,
// and the operator ends it with the button, Escape or the window's close.
TEST(MessageBoxPrompt, TheAbortableWaitPaintsOnAndEndsOnAbortEscapeOrClose) {
    struct Case {
        const char* how;
        std::function<void(CDlgAbortableWait&)> end;
    };
    const Case cases[] = {
        {"Abort", [](CDlgAbortableWait& w) { QTest::mouseClick(w.AbortButton(), Qt::LeftButton); }},
        {"Escape", [](CDlgAbortableWait& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close", [](CDlgAbortableWait& w) { w.close(); }},
    };
    QMainWindow main;
    main.show();
    CMessageBoxPrompt prompt(&main);
    const auto shownWait = []() -> CDlgAbortableWait* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<CDlgAbortableWait*>(w); d && d->isVisible())
                return d;
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto wait = prompt.ShowAbortableWait("Please wait while the machine is homing...");
        CDlgAbortableWait* window = shownWait();
        ASSERT_NE(window, nullptr);
        // Application modality blocks input to the other windows, while their painting and timers
        // go on.
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);

        // Nothing pressed: the pause ends by itself, the main window's events handled meanwhile.
        bool handled = false;
        QTimer::singleShot(0, &main, [&] { handled = true; });
        // With nothing pressed, Pause(20) returns false when the time is up, and the main window's
        // queued timer has run meanwhile.
        EXPECT_FALSE(wait->Pause(20));
        EXPECT_TRUE(handled);

        // The ending action is queued so it runs inside the long Pause, which then returns true
        // early.
        QTimer::singleShot(0, window, [&] { c.end(*window); });
        EXPECT_TRUE(wait->Pause(600000));
        EXPECT_TRUE(wait->Pause(600000)) << "an ended wait stays ended";
        EXPECT_EQ(shownWait(), window) << "the window stays until the wait is over";
        // Resetting the handle is what removes the window.
        wait.reset();
        EXPECT_EQ(shownWait(), nullptr);
    }
}

TEST(MessageBoxPrompt, AnOwnerClosedWhileTheBoxRunsEndsTheQuestion) {
    // The owner is made on the heap because it is deleted through deleteLater while the box runs.
    auto* owner = new QMainWindow;
    owner->show();
    CMessageBoxPrompt prompt(owner);
    QTimer::singleShot(0, owner, [&] {
        ASSERT_TRUE(PumpUntil([&] { return prompt.OpenBox() && prompt.OpenBox()->isVisible(); }));
        owner->deleteLater();
    });
    // Deleting the owner ends the running box, so Ask returns 0 and no box is left open.
    EXPECT_EQ(prompt.Ask("Still there?", "", MB_YESNO | MB_NO_SOUND, 0), 0);
    EXPECT_EQ(prompt.OpenBox(), nullptr);
}
