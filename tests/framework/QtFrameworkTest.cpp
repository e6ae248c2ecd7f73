/*
 * Checks the Qt layer on the user-interface thread. It covers the settings store and how it
 * reports write failures, and the message sink and prompt that carry work from other threads onto
 * that thread. It also covers the guard that turns an exception in a handler into one box and an
 * event-log entry, background calls, and the busy status and cursor. Tests start work on
 * std::thread workers and drive the event loop with PumpUntilDrained until a flag shows the result
 * has arrived. A ScriptedPrompt installed through a ScopedContext receives the message boxes so
 * their texts can be compared.
 */
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/ScriptedPrompt.h"
#include "framework/qt/BackgroundCalls.h"
#include "framework/qt/BusyCursor.h"
#include "framework/qt/BusyStatus.h"
#include "framework/qt/QtMessageSink.h"
#include "framework/qt/QtPrompt.h"
#include "framework/qt/QtSettingsStore.h"
#include "tests/common/PumpUntil.h"
#include "tests/common/TestHome.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace fw;

namespace {

// Runs the user-interface thread's event loop until done() holds, then once more for
// what the last event put on the queue.
bool PumpUntilDrained(const std::function<bool()>& done) {
    if (!testing_support::PumpUntil(done))
        return false;
    QCoreApplication::processEvents();
    return true;
}

} // namespace

TEST(QtSettingsStore, WritesTheUsersIniFileAndReadsItBack) {
    {
        qt::QtSettingsStore s;
        // With no name given, the file lies under .config in the test home, in a folder and file
        // named after the organization and the application.
        EXPECT_EQ(s.FileName().toStdString(), testing_support::FreshHome() + "/.config/Trelmark/Orvane.conf");
        s.SetInt("Defaults", "GraphTreeWidth", 140);
        s.SetText("Defaults", "DefFilePath", "/home/u/Orvane");
        s.SetBlob("MainBarState", "Bar", {0, 255, 7});
        // Flush writes to disk before the store goes out of scope, and a second store then reads
        // the values back from the file.
        s.Flush();
    }
    qt::QtSettingsStore again;
    EXPECT_EQ(again.GetInt("Defaults", "GraphTreeWidth", 0), 140);
    EXPECT_EQ(again.GetText("Defaults", "DefFilePath"), "/home/u/Orvane");
    EXPECT_EQ(again.FindBlob("MainBarState", "Bar"), (std::vector<uint8_t>{0, 255, 7}));
    EXPECT_FALSE(again.FindInt("Defaults", "Missing"));
    // Names lists exactly the two keys written under Defaults.
    EXPECT_EQ(again.Names("Defaults").size(), 2u);
}

TEST(QtMessageSink, SendFromAWorkerReturnsAfterTheHandlerRanOnTheUiThread) {
    const std::thread::id ui = std::this_thread::get_id();
    std::atomic<bool> handled{false};
    std::thread::id handlerThread;
    // The handler sleeps 50 ms and returns twice wParam, so a send of 21 gives 42 only after the
    // handler has finished.
    qt::QtMessageSink sink([&](const Message& m) -> intptr_t {
        handlerThread = std::this_thread::get_id();
        QThread::msleep(50);
        handled = true;
        return intptr_t(m.wParam * 2);
    });
    std::atomic<bool> done{false};
    intptr_t result = 0;
    bool handledWhenReturned = false;
    std::thread worker([&] {
        // Send blocks the worker until the user-interface thread, pumped below, has run the
        // handler.
        result = sink.Send(0x530, 21);
        handledWhenReturned = handled;
        done = true;
    });
    ASSERT_TRUE(PumpUntilDrained([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(handledWhenReturned);
    EXPECT_EQ(result, 42);
    // The handler ran on the thread that made the sink and pumps its events, not on the worker.
    EXPECT_EQ(handlerThread, ui);
    // On the user-interface thread a send is a direct call.
    handled = false;
    // On the same thread the call is direct, and 1 doubled gives 2.
    EXPECT_EQ(sink.Send(0x530, 1), 2);
    EXPECT_TRUE(handled);
}

TEST(QtMessageSink, PostsFromTwoThreadsArriveCompleteAndInOrder) {
    std::map<intptr_t, std::vector<intptr_t>> received;
    size_t total = 0;
    qt::QtMessageSink sink([&](const Message& m) -> intptr_t {
        received[m.wParam].push_back(m.lParam);
        ++total;
        return 0;
    });
    auto poster = [&](intptr_t thread) {
        // Each thread posts 1000 messages with its number in wParam and a counter in lParam.
        for (intptr_t i = 0; i < 1000; ++i)
            sink.Post(0x580, thread, i);
    };
    std::thread a(poster, 1), b(poster, 2);
    a.join();
    b.join();
    // The two streams may interleave, but each thread's posts must arrive complete and in the
    // order they were posted.
    ASSERT_TRUE(PumpUntilDrained([&] { return total == 2000; }));
    for (intptr_t t : {1, 2}) {
        ASSERT_EQ(received[t].size(), 1000u);
        for (intptr_t i = 0; i < 1000; ++i)
            ASSERT_EQ(received[t][size_t(i)], i);
    }
}

TEST(QtPrompt, AWorkersQuestionIsAskedOnTheUiThread) {
    ScriptedPrompt box;
    box.QueueAnswer(IDNO);
    qt::QtPrompt prompt(box);
    std::atomic<bool> done{false};
    int answer = 0;
    std::thread worker([&] {
        // The worker's question reaches the ScriptedPrompt through the user-interface thread and
        // returns the queued IDNO.
        answer = prompt.Ask("Home the CMM?", "", MB_YESNO, 0);
        auto wait = prompt.ShowWait("Homing...");
        // Resetting the handle closes the wait before done is set.
        wait.reset();
        done = true;
    });
    ASSERT_TRUE(PumpUntilDrained([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(answer, IDNO);
    ASSERT_EQ(box.Calls().size(), 1u);
    EXPECT_EQ(box.WaitTexts(), std::vector<std::string>{"Homing..."});
}

TEST(QtSettingsStore, AFileThatCannotBeWrittenIsToldOnceWithItsNameAndTheCause) {
    ScriptedPrompt box;
    AppContext context;
    context.prompt = &box;
    const ScopedContext scope(context);
    // A folder that takes no new file, whoever runs the test.
    const std::string path = "/proc/self/Orvane.conf";
    qt::QtSettingsStore s(QString::fromStdString(path));
    s.SetInt("Defaults", "GraphTreeWidth", 140);
    s.Flush();
    // The first failed Flush shows one box that opens with a fixed head, the file's path and the
    // cause.
    ASSERT_EQ(box.Texts().size(), 1u);
    const std::string head = "Orvane's settings could not be written to the file\n" + path + "\n\nCause: ";
    EXPECT_EQ(box.Texts()[0].substr(0, head.size()), head);
    const std::string cause =
        box.Texts()[0].substr(head.size(), box.Texts()[0].find("\n\n", head.size()) - head.size());
    EXPECT_FALSE(cause.empty());
    EXPECT_NE(cause, "The file system did not take the whole file.") << "the system's own cause";
    s.SetInt("Defaults", "GraphTreeWidth", 150);
    // A second failed Flush of the same store shows no second box.
    s.Flush();
    EXPECT_EQ(box.Texts().size(), 1u) << "told once";

    // A read-only folder of the settings, as an operator meets it (the superuser writes anywhere).
    if (geteuid() == 0)
        return;
    box.Clear();
    const std::string folder = testing_support::MakeTempFolder("settings");
    qt::QtSettingsStore locked(QString::fromStdString(folder + "/Orvane.conf"));
    // The folder is made read-only after the store exists and before the flush, then writable
    // again so it can be cleaned up.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    locked.SetInt("Defaults", "GraphTreeWidth", 140);
    locked.Flush();
    chmod(folder.c_str(), 0755);
    // The expected text is kNotWrittenFormat filled with the path and the system's text for a
    // refused permission.
    EXPECT_EQ(box.Texts(),
              std::vector<std::string>{fw::Format(qt::QtSettingsStore::kNotWrittenFormat,
                                                  (folder + "/Orvane.conf").c_str(), "Permission denied")});
}

TEST(QtSettingsStore, LiesUnderAHomeFolderWithLettersBeyondAscii) {
    // The folder's name is the file system's UTF-8 bytes: "jösé".
    const std::string home = testing_support::MakeTempFolder("home") + "/j\xc3\xb6s\xc3\xa9";
    const std::string saved = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    // The default file name is taken from this variable; the old value is kept so it can be put
    // back.
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    {
        qt::QtSettingsStore s;
        s.SetInt("Defaults", "GraphTreeWidth", 140);
        s.Flush();
    }
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    // The file exists under the folder's UTF-8 bytes, so the name was used without being
    // re-encoded.
    EXPECT_TRUE(Paths::Exists(home + "/.config/Trelmark/Orvane.conf"));
}

namespace {

// A window whose handler fails on the event the test sends it.
class FailingHandler : public QObject {
public:
    // An event type above QEvent::User, so none of Qt's own events use it.
    static constexpr QEvent::Type kFail = QEvent::Type(QEvent::User + 7);
    int handled = 0;

protected:
    // Every other event goes to the base handler; the test event is counted and then throws.
    bool event(QEvent* e) override {
        if (e->type() != kFail)
            return QObject::event(e);
        ++handled;
        throw std::runtime_error("the fixture file ended early");
    }
};

} // namespace

TEST(GuardedApplication, AnExceptionInAHandlerIsReportedAndTheProgramGoesOn) {
    ScriptedPrompt box;
    AppContext context;
    context.prompt = &box;
    ScopedContext scope(context);
    FailingHandler window;
    // Twice in a row gives one box, not a flood.
    QEvent first(FailingHandler::kFail);
    QEvent second(FailingHandler::kFail);
    // sendEvent returns false after the handler failed, and both events still reached the handler.
    EXPECT_FALSE(QCoreApplication::sendEvent(&window, &first));
    EXPECT_FALSE(QCoreApplication::sendEvent(&window, &second));
    EXPECT_EQ(window.handled, 2);
    // The box appears only once the event loop runs, so it is shown after the failing handler, not
    // inside it.
    ASSERT_TRUE(PumpUntilDrained([&] { return !box.Calls().empty(); }));
    ASSERT_EQ(box.Calls().size(), 1u);
    // The box text is a fixed lead followed by the exception's what() text, and it carries the
    // stop icon.
    EXPECT_EQ(box.Calls()[0].text,
              "The last action was stopped by an error:\n\nthe fixture file ended early");
    EXPECT_EQ(box.Calls()[0].style & MB_ICONSTOP, unsigned(MB_ICONSTOP));

    // A timer's handler is guarded the same way.
    bool fired = false;
    // The zero-delay timer throws from its lambda; this later failure gets a second box of its
    // own.
    QTimer::singleShot(0, [&] {
        fired = true;
        throw std::runtime_error("timer");
    });
    ASSERT_TRUE(PumpUntilDrained([&] { return box.Calls().size() == 2; }));
    EXPECT_TRUE(fired);
    EXPECT_EQ(box.Calls()[1].text, "The last action was stopped by an error:\n\ntimer");
}

TEST(GuardedApplication, EveryCaughtExceptionGoesToTheEventLogWithItsText) {
    ScriptedPrompt box;
    CaptureEventLog log;
    AppContext context;
    context.prompt = &box;
    context.eventLog = &log;
    ScopedContext scope(context);
    FailingHandler window;
    // The second comes while the report of the first is still to be shown: it gets no box of its own,
    // but the log has it.
    QEvent first(FailingHandler::kFail);
    QEvent second(FailingHandler::kFail);
    QCoreApplication::sendEvent(&window, &first);
    QCoreApplication::sendEvent(&window, &second);
    ASSERT_TRUE(PumpUntilDrained([&] { return !box.Calls().empty(); }));
    EXPECT_EQ(box.Calls().size(), 1u);
    const CaptureEventLog::Entry entry{"An action was stopped by an error: the fixture file ended early",
                                       kEventError, 0};
    // Both exceptions are logged as errors with the same text, though only one box was shown.
    EXPECT_EQ(log.Entries(), (std::vector<CaptureEventLog::Entry>{entry, entry}));
}

TEST(BackgroundCalls, WorkRunsOffTheWindowThreadAndItsResultOnIt) {
    const std::thread::id windowThread = std::this_thread::get_id();
    std::atomic<bool> release{false};
    std::thread::id workThread, resultThread;
    bool delivered = false;
    qt::BackgroundCalls calls;
    // The work runs on another thread and returns a lambda, and Run runs that lambda on the window
    // thread.
    calls.Run([&]() -> qt::BackgroundCalls::Result {
        workThread = std::this_thread::get_id();
        while (!release)
            std::this_thread::yield();
        return [&] {
            resultThread = std::this_thread::get_id();
            delivered = true;
        };
    });
    // The call came back while the work still waits.
    EXPECT_TRUE(calls.Busy());
    EXPECT_FALSE(delivered);
    release = true;
    ASSERT_TRUE(PumpUntilDrained([&] { return delivered; }));
    EXPECT_NE(workThread, windowThread);
    EXPECT_EQ(resultThread, windowThread);
    // Busy turns false once the result has been delivered.
    EXPECT_FALSE(calls.Busy());
}

// The text is painted before the work starts, and the label's own text is back after it unless
// the work put another there.
TEST(BusyStatus, ThePaintedTextAndTheCursorLastTheWork) {
    QLabel label("Ready");
    label.show();
    QString painted;
    // The filter records the label's text at each paint and lets the event go on.
    struct PaintFilter : QObject {
        QLabel* label;
        QString* painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                *painted = label->text();
            return false;
        }
    } filter;
    filter.label = &label;
    filter.painted = &painted;
    label.installEventFilter(&filter);
    // Waits for the first paint so the label is on screen before the busy text is set.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return painted == "Ready"; }));
    {
        const fw::qt::BusyStatus busy(&label, "Reading...");
        // The constructor has already painted the new text, without the test pumping the event
        // loop.
        EXPECT_EQ(painted, "Reading...");
        EXPECT_TRUE(fw::qt::BusyCursor::Shown());
    }
    // Leaving the scope puts the earlier text back and removes the busy cursor.
    EXPECT_EQ(label.text(), "Ready");
    EXPECT_FALSE(fw::qt::BusyCursor::Shown());
    {
        const fw::qt::BusyStatus busy(&label, "Reading...");
        // A text set during the work stays after the status ends.
        label.setText("Connected");
    }
    EXPECT_EQ(label.text(), "Connected");
    label.removeEventFilter(&filter);
}

TEST(BusyCursor, NestedWorkKeepsItAndAQuestionShowsTheArrow) {
    auto shape = [] {
        const QCursor* c = QApplication::overrideCursor();
        return c ? std::optional<Qt::CursorShape>(c->shape()) : std::nullopt;
    };
    {
        // A Pause while no busy cursor is shown changes nothing.
        const fw::qt::BusyCursor::Pause idle; // nothing to pause
        EXPECT_EQ(shape(), std::nullopt);
    }
    {
        const fw::qt::BusyCursor outer;
        {
            const fw::qt::BusyCursor inner;
            {
                // Inside two nested busy cursors, a pause shows the arrow and reports the busy
                // cursor as not shown; the wait cursor comes back afterwards.
                const fw::qt::BusyCursor::Pause question;
                EXPECT_EQ(shape(), Qt::ArrowCursor);
                EXPECT_FALSE(fw::qt::BusyCursor::Shown());
            }
            EXPECT_EQ(shape(), Qt::WaitCursor);
        }
        // Ending the inner cursor leaves the outer one shown.
        EXPECT_TRUE(fw::qt::BusyCursor::Shown());
    }
    EXPECT_EQ(shape(), std::nullopt);

    // Until the event loop has handled what is pending, then gone.
    fw::qt::BusyCursor::UntilIdle();
    EXPECT_TRUE(fw::qt::BusyCursor::Shown());
    QCoreApplication::processEvents();
    EXPECT_EQ(shape(), std::nullopt);
}
