// The application object: start-up and shut-down with their settings, the command line, the
// program's prompt from any thread, outside programs and the paper orientation.
#include "shell/OrvaneApp.h"

#include "app/CommandIds.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/EventLog.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/Paths.h"
#include "framework/core/Process.h"
#include "framework/core/ScriptedPrompt.h"
#include "framework/qt/QtSettingsStore.h"
#include "screens/DemoDocument.h"
#include "shell/MainFrame.h"
#include "shell/RecentFileList.h"
#include "tests/common/TestHome.h"
#include "tests/shell/FrameFixture.h"
#include "views/OrvaneViewGraph.h"
#include "views/OrvaneViewLaser6D.h"
#include "widgets/DlgMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using shell_test::PumpUntil;

namespace {

// The operator: answers every message box that appears, with a button or its default, and
// remembers what the boxes said and on which thread they ran.
class BoxAnswerer {
public:
    // button is the index of the button to click, or -1 to press each box's default; the timer
    // looks for new boxes every 20 ms whenever the test's event loop runs.
    explicit BoxAnswerer(int button = -1) : m_button(button) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start(20);
    }
    // Messages of the answered boxes, in the order they were found.
    std::vector<std::string> texts;
    // Stays true only while every answered box lives on the application's main thread.
    bool allOnUiThread = true;

private:
    // The answered property marks a box, so one still shown at the next tick isn't counted or
    // clicked twice.
    void Answer() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = dynamic_cast<CDlgMessageBox*>(w);
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            texts.push_back(box->GetMessage());
            allOnUiThread = allOnUiThread && box->thread() == QApplication::instance()->thread();
            // A box without the chosen button falls back to its default.
            if (m_button >= 0 && box->Button(m_button))
                box->Button(m_button)->click();
            else
                box->PressDefault();
        }
    }
    int m_button;
    QTimer m_timer;
};

// Children of this process that ended and were never reaped.
int ZombieChildren() {
    int zombies = 0;
    DIR* proc = opendir("/proc");
    // Reads the first four fields of each /proc entry's stat file; entries that aren't processes
    // fail the read and are skipped, and if /proc can't be opened the count is 0.
    while (dirent* e = proc ? readdir(proc) : nullptr) {
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string pid, name, state;
        long ppid = 0;
        // A child counts when its parent is this process and its state is Z.
        if (stat >> pid >> name >> state >> ppid && ppid == getpid() && state == "Z")
            ++zombies;
    }
    if (proc)
        closedir(proc);
    return zombies;
}

class OrvaneApp : public ::testing::Test {
protected:
    // The settings file sits in a temporary folder made for each test, so every test starts
    // without saved settings.
    std::string Conf() const { return m_folder + "/Orvane.conf"; }
    std::string m_folder = testing_support::MakeTempFolder("app");
    // Captures the entries the app writes to the event log, so start-up messages can be compared.
    fw::CaptureEventLog log;
};

TEST_F(OrvaneApp, AFreshStartSavesTheDefaultsAndASecondStartFindsWhatWasSaved) {
    {
        fw::qt::QtSettingsStore settings(QString::fromStdString(Conf()));
        COrvaneApp app(settings, log);
        // Constructing the app logs the start twice, as information and as an audit success,
        // before InitInstance runs.
        EXPECT_EQ(log.Entries(), (std::vector<fw::CaptureEventLog::Entry>{
                                     {"Orvane has started Successfully", fw::kEventInformation, 0},
                                     {"Orvane has started Successfully", fw::kEventAuditSuccess, 100}}));
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_NE(app.MainFrame(), nullptr);
        EXPECT_TRUE(app.MainFrame()->isVisible());
        EXPECT_FALSE(QApplication::windowIcon().isNull()) << "the About box and every dialog show the icon";
        // The program's drawing, at the sizes a window system asks for.
        for (int size : {16, 32, 48})
            EXPECT_EQ(app.MainFrame()->windowIcon().pixmap(QSize(size, size)).toImage(),
                      QIcon(":/orvane.svg").pixmap(QSize(size, size)).toImage())
                << size;
        EXPECT_EQ(app.MainFrame()->CurrentViewId(), cmd::kViewLaser6D);
        EXPECT_NE(app.GetEquipmentMgr()->GetCMMCtrl(), nullptr) << "the offline CMM reconnects at start";
        // The 170 saved below comes from this Apply of 17.0; without it the saved width would be
        // the 120 default.
        app.MainFrame()->Sink().Send(fw::msg::Make<fw::msg::kOptionsApply>(0, 0, 17.0));
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    // The settings are reopened from the file after the app is gone, so the values checked are
    // those ExitInstance wrote.
    fw::qt::QtSettingsStore settings(QString::fromStdString(Conf()));
    const struct {
        const char* name;
        int value;
    } expected[] = {
        {"GraphTreeWidth", 170},
        {"DataCollApi6DSensorPaneHeight", 80},
        {"VCFileType", 0},
        {"EnableToolBarImpExp", 0},
        {"EnableToolBarViews", 1},
        {"EnableToolBarReport", 1},
        {"EnableToolBarLASER_1D", 1},
        {"OfflineAvailability", 1},
        {"CommPortEquipType8", 1},
        {"CommPortEquipType9", 1},
        {"CommPortEquipType1", 0},
        {"CommPortEquipType18", 0},
    };
    for (const auto& e : expected)
        EXPECT_EQ(settings.FindInt("Defaults", e.name), e.value) << e.name;

    // A second app on the same store reads the saved width back instead of the default.
    COrvaneApp again(settings, log);
    ASSERT_TRUE(again.InitInstance({}));
    EXPECT_EQ(again.AppData().GetGraphTreeWidth(), 170u);
}

TEST_F(OrvaneApp, TheCommandLineDocumentOpensOnTheGraphAndABadOneLeavesTheProgramUsable) {
    const std::string good = m_folder + "/Demo.ovd";
    ASSERT_TRUE(CDemoDocument::Write(good));
    const std::string bad = m_folder + "/Bad.ovd";
    // Any file whose content isn't a document serves as the bad case.
    std::ofstream(bad) << "not a calibration document";

    fw::MemorySettingsStore settings;
    {
        COrvaneApp app(settings, log);
        // The document named on the command line switches the frame to the graph view and enters
        // the recent file list.
        ASSERT_TRUE(app.InitInstance({good}));
        EXPECT_EQ(app.Document().GetPathName(), good);
        EXPECT_EQ(app.Document().GetAxisCount(), 3);
        EXPECT_EQ(app.MainFrame()->CurrentViewId(), cmd::kViewGraph);
        EXPECT_EQ(app.RecentFiles().Get(0), good);
        // The title is waited for rather than read at once.
        EXPECT_TRUE(PumpUntil([&] {
            return app.MainFrame()->windowTitle() == "Demo - Trelmark Metrology - Orvane";
        })) << app.MainFrame()->windowTitle().toStdString();
        app.ExitInstance();
    }
    // On exit the recent list is saved, with the opened document under File1.
    EXPECT_EQ(settings.FindText(CRecentFileList::kSection, "File1"), good);

    // The operator answers the open error's box so InitInstance can return.
    BoxAnswerer op;
    COrvaneApp app(settings, log);
    ASSERT_TRUE(app.InitInstance({bad}));
    ASSERT_EQ(op.texts.size(), 1u) << "the document's open error";
    // After the failed open the document has no axes, the monitor view stays current and File Open
    // remains usable.
    EXPECT_EQ(app.Document().GetAxisCount(), 0);
    EXPECT_EQ(app.MainFrame()->CurrentViewId(), cmd::kViewLaser6D);
    EXPECT_TRUE(app.MainFrame()->isVisible());
    EXPECT_TRUE(app.MainFrame()->Commands().Query(cmd::kFileOpen).Enabled());

    EXPECT_EQ(COrvaneApp::ParseCommandLine({"--print", "a.ovd"}).print, true);
    {
        // Started only to print: the graph prints the document (here, where the test main hides the
        // machine's printers, into the data folder's Prints folder) and the program ends.
        COrvaneApp printing(settings, log);
        // With --print, InitInstance returns false once printing is done, and no further box is
        // shown.
        EXPECT_FALSE(printing.InitInstance({"--print", good}));
        EXPECT_EQ(printing.ExitInstance(), 0);
        EXPECT_EQ(op.texts.size(), 1u);
        const std::string prints = std::string(getenv("HOME")) + "/Orvane/Prints";
        DIR* folder = opendir(prints.c_str());
        ASSERT_NE(folder, nullptr) << prints;
        int pdfs = 0;
        // Counts names containing .pdf; the single print must leave exactly one.
        while (dirent* e = readdir(folder))
            pdfs += std::string(e->d_name).find(".pdf") != std::string::npos;
        closedir(folder);
        EXPECT_EQ(pdfs, 1);
    }
    // DocString gives fixed texts for some indices and an empty string for others such as 7.
    EXPECT_EQ(COrvaneApp::DocString(1), "Untitled Calibration Document");
    EXPECT_EQ(COrvaneApp::DocString(6), "Orvane Document");
    EXPECT_EQ(COrvaneApp::DocString(7), "");
    EXPECT_THAT(COrvaneApp::ParseCommandLine({"--frobnicate"}).error, testing::HasSubstr("--frobnicate"));
    EXPECT_FALSE(COrvaneApp::ParseCommandLine({"--print"}).error.empty());
}

// The graph a document on the command line opens in is the first view made: the start-up monitor
// is never built only to be dropped. It has the focus a switch to it gives.
TEST_F(OrvaneApp, ACommandLineDocumentMakesNoMonitorBeforeItsGraph) {
    const std::string demo = m_folder + "/Demo.ovd";
    ASSERT_TRUE(CDemoDocument::Write(demo));
    fw::MemorySettingsStore settings;
    COrvaneApp app(settings, log);
    ASSERT_TRUE(app.InitInstance({demo}));
    CMainFrame& frame = *app.MainFrame();
    // No Laser6D view exists among the frame's children, so the monitor was never built.
    for (QWidget* w : frame.findChildren<QWidget*>())
        EXPECT_EQ(dynamic_cast<COrvaneViewLaser6D*>(w), nullptr);
    ASSERT_NE(dynamic_cast<COrvaneViewGraph*>(frame.CurrentView()), nullptr);
    EXPECT_EQ(frame.focusWidget(), frame.CurrentView());
    // Only the graph's toolbar is shown, as after a switch to that view.
    EXPECT_TRUE(frame.ToolBar(CViewToolBars::kGraph)->isVisibleTo(&frame));
    EXPECT_FALSE(frame.ToolBar(CViewToolBars::kMonitor)->isVisibleTo(&frame));
}

TEST_F(OrvaneApp, ControllerCommandsFollowTheConfiguredControllerAndTheDocument) {
    const std::string demo = m_folder + "/Demo.ovd";
    ASSERT_TRUE(CDemoDocument::Write(demo));
    fw::MemorySettingsStore settings;
    COrvaneApp app(settings, log);
    ASSERT_TRUE(app.InitInstance({demo}));
    fw::qt::CommandRouter& commands = app.MainFrame()->Commands();
    // The simulated CMM of a first start keeps no controller files: nothing can be sent to it.
    for (unsigned id :
         {cmd::kDownloadCompFile, cmd::kUploadCompFile, cmd::kDownloadConstants, cmd::kUploadConstants}) {
        // Each controller command has an action, yet is disabled and fails when executed.
        ASSERT_NE(commands.Action(id), nullptr) << id;
        EXPECT_FALSE(commands.Query(id).Enabled()) << id;
        EXPECT_FALSE(commands.Execute(id)) << id;
    }
    // The thermal model asks only for a document with an error map when no Brenmoor is configured.
    EXPECT_TRUE(commands.Query(cmd::kUpdateThermalModel).Enabled());
    app.ExitInstance();
}

TEST_F(OrvaneApp, FileNewClearsWhatTheLastDocumentsCommandsSaid) {
    const std::string demo = m_folder + "/Demo.ovd";
    ASSERT_TRUE(CDemoDocument::Write(demo));
    fw::MemorySettingsStore settings;
    COrvaneApp app(settings, log);
    ASSERT_TRUE(app.InitInstance({demo}));
    // A leftover status note naming an exported file must give way to Ready after File New.
    app.MainFrame()->SetStatusText(0, "The error map was exported to " + m_folder + "/Demo.cmp");
    ASSERT_TRUE(app.MainFrame()->Commands().Execute(cmd::kFileNew));
    EXPECT_EQ(app.MainFrame()->StatusText(0), "Ready");
    app.ExitInstance();
}

// After each command the message pane tells that command's outcome, or "Ready" for one that has
// none to tell: a save's note never stays on a document opened after it.
TEST_F(OrvaneApp, EachCommandLeavesItsOwnOutcomeOrReadyInTheMessagePane) {
    const std::string demo = m_folder + "/Demo.ovd";
    const std::string other = m_folder + "/Other.ovd";
    ASSERT_TRUE(CDemoDocument::Write(demo));
    ASSERT_TRUE(CDemoDocument::Write(other));
    fw::MemorySettingsStore settings;
    COrvaneApp app(settings, log);
    // Other is opened first and Demo second, so the recent list has Demo at the top and Other
    // next, which kFileMru1 + 1 picks.
    ASSERT_TRUE(app.InitInstance({other}));
    ASSERT_TRUE(app.OpenDocumentFile(demo));
    const struct {
        unsigned command;
        std::string shown;
    } steps[] = {
        {cmd::kFileSave, "The document was saved in " + demo},
        {cmd::kFileMru1 + 1, "Ready"}, // File > Other.ovd from the recent files
        {cmd::kFileSave, "The document was saved in " + other},
        {cmd::kViewTable, "Ready"},
        {cmd::kFileSave, "The document was saved in " + other},
        {cmd::kFileNew, "Ready"},
    };
    CMainFrame& frame = *app.MainFrame();
    for (const auto& step : steps) {
        // UpdateAll refreshes each command's enabled state before it is run, as opening the menu
        // would.
        frame.Commands().UpdateAll();
        ASSERT_TRUE(frame.Commands().Execute(step.command)) << step.command;
        EXPECT_EQ(frame.StatusText(0), step.shown) << step.command;
    }
    // The last File New leaves an unnamed document.
    EXPECT_EQ(app.Document().GetPathName(), "");
    app.ExitInstance();
}

TEST_F(OrvaneApp, PromptsShowTheProgramsBoxOnTheUiThreadFromAnyThread) {
    fw::MemorySettingsStore settings;
    COrvaneApp app(settings, log);
    ASSERT_TRUE(app.InitInstance({}));
    app.MainFrame()->activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() != nullptr; }));

    BoxAnswerer op(fw::IDNO);
    // An empty message with an owner returns 0 without showing a box, and no box object is left
    // behind.
    EXPECT_EQ(app.DoMessageBox("", fw::MB_OK, 0), 0) << "an empty text with an owner shows nothing";
    EXPECT_TRUE(op.texts.empty());
    EXPECT_EQ(app.GetMsgBox(), nullptr);

    std::atomic<int> answer{-1};
    // The worker asks through the shared prompt from its own thread while the main thread pumps
    // events, so the box is shown and answered there.
    std::thread worker([&] { answer = fw::Context().prompt->Ask("Continue the run?", "", fw::MB_YESNO, 0); });
    ASSERT_TRUE(PumpUntil([&] { return answer != -1; }));
    worker.join();
    // The operator clicks No, and that answer reaches the worker.
    EXPECT_EQ(answer, fw::IDNO);
    EXPECT_EQ(op.texts, std::vector<std::string>{"Continue the run?"});
    EXPECT_TRUE(op.allOnUiThread);
    EXPECT_EQ(app.GetMsgBox(), nullptr);
}

TEST_F(OrvaneApp, TheJogBoxPressesTheDefaultOfTheOpenBox) {
    fw::MemorySettingsStore settings;
    COrvaneApp app(settings, log);
    ASSERT_TRUE(app.InitInstance({}));
    int answer = -1;
    // DoMessageBox below runs its own loop; this timer fires inside it while the box is open and
    // posts the jog messages to the frame.
    QTimer::singleShot(50, [&] {
        ASSERT_NE(app.GetMsgBox(), nullptr);
        // Delete-point moves the default from Yes to No, done presses it.
        app.MainFrame()->Sink().Post(fw::msg::kJogKeyDeletePoint);
        app.MainFrame()->Sink().Post(fw::msg::kJogKeyDone);
    });
    answer = app.DoMessageBox("Next axis?", fw::MB_YESNO, 0);
    EXPECT_EQ(answer, fw::IDNO);
}

// A started program returns 1 whether or not it is waited for, a 50 ms wait on a 0.3 s sleep
// returns 0, and a missing program returns 0 with ENOENT.
TEST_F(OrvaneApp, RunProcessReportsStartsAndWaitsAndLeavesNoChildUnreaped) {
    const struct {
        std::vector<std::string> argv;
        int waitMs;
        int result;
        int error;
    } cases[] = {
        {{"true"}, fw::Process::kNoWait, 1, 0},
        {{"true"}, fw::Process::kInfinite, 1, 0},
        {{"sleep", "0.3"}, 50, 0, 0},
        {{"/nonexistent/program"}, fw::Process::kNoWait, 0, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv[0]);
        int error = -1;
        EXPECT_EQ(COrvaneApp::RunProcess(c.argv, "", error, c.waitMs), c.result);
        EXPECT_EQ(error, c.error);
    }
    // The unfinished sleep must still be reaped once it ends; each check sleeps 50 ms before
    // counting zombies.
    EXPECT_TRUE(PumpUntil([] {
        usleep(50000);
        return ZombieChildren() == 0;
    }));
}

TEST_F(OrvaneApp, ThePaperOrientationChangesOnlyWhenItIsReallyAnother) {
    fw::MemorySettingsStore settings;
    COrvaneApp app(settings, log);
    // A scripted prompt in a scoped context records the wait notices, so only real changes show
    // up.
    fw::ScriptedPrompt prompt;
    fw::AppContext context = fw::Context();
    context.prompt = &prompt;
    const fw::ScopedContext scope(context);

    // These four calls must give just two wait texts, landscape and then portrait.
    app.SetPaperOrientation(2);
    app.SetPaperOrientation(2);
    app.SetPaperOrientation(3);
    EXPECT_EQ(app.PageLayout().orientation(), QPageLayout::Landscape);
    app.SetPaperOrientation(1);
    EXPECT_EQ(app.GetPaperOrientation(), 1);
    EXPECT_EQ(app.PageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(prompt.WaitTexts(),
              (std::vector<std::string>{
                  "Changing paper orientation for default printer to landscape.\nPlease wait...",
                  "Changing paper orientation for default printer to portrait.\nPlease wait..."}));
}

// The re-added /c.ovd moves to the front, the list keeps four so /a.ovd drops out, and an index
// past the end gives an empty string.
TEST(RecentFileList, KeepsFourDistinctEntriesMostRecentFirst) {
    CRecentFileList list;
    for (const char* path : {"/a.ovd", "/b.ovd", "/c.ovd", "/d.ovd", "/e.ovd", "/c.ovd"})
        list.Add(path);
    fw::MemorySettingsStore store;
    // A round trip through a store, so Load sees what Save wrote.
    list.Save(store);
    CRecentFileList loaded;
    loaded.Load(store);
    EXPECT_EQ(loaded.Count(), 4u);
    EXPECT_EQ(loaded.Get(0), "/c.ovd");
    EXPECT_EQ(loaded.Get(1), "/e.ovd");
    EXPECT_EQ(loaded.Get(3), "/b.ovd");
    EXPECT_EQ(loaded.Get(4), "");
}

TEST(RecentFileList, StoresEachFileOnceUnderItsCanonicalPath) {
    const std::string folder = fw::Paths::Canonical(testing_support::MakeTempFolder("recent"));
    const std::string good = folder + "/good.ovd";
    std::ofstream(good) << "x";
    // alias.ovd is a symbolic link to good.ovd, so all three names below resolve to one canonical
    // path.
    ASSERT_EQ(symlink(good.c_str(), (folder + "/alias.ovd").c_str()), 0);
    // Relative names are resolved against this working folder.
    testing_support::ScopedWorkingFolder here(folder);
    CRecentFileList list;
    for (const char* path : {"good.ovd", "./alias.ovd", "alias.ovd"})
        list.Add(path);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Get(0), good);

    // The settings are the user's to edit: an entry written relative, or naming a listed file
    // again, is mended when read.
    fw::MemorySettingsStore store;
    store.SetText(CRecentFileList::kSection, "File1", "good.ovd");
    store.SetText(CRecentFileList::kSection, "File2", good);
    store.SetText(CRecentFileList::kSection, "File3", "other.ovd");
    CRecentFileList loaded;
    loaded.Load(store);
    // The relative File1 becomes the canonical path, File2 repeats it and is dropped, and File3 is
    // made absolute against the working folder though no such file exists.
    EXPECT_EQ(loaded.Count(), 2u);
    EXPECT_EQ(loaded.Get(0), good);
    EXPECT_EQ(loaded.Get(1), folder + "/other.ovd");
}

// Before --, an argument starting with a dash is an option and an unknown one is an error; after
// it a name is the document even if it looks like an option, and a document given before -- stays
// the document.
TEST(OrvaneAppCommandLine, AfterADoubleDashEvenANameWithADashIsTheDocument) {
    struct Case {
        std::vector<std::string> args;
        std::string document;
        bool error;
    } cases[] = {
        {{"--", "-x.ovd"}, "-x.ovd", false},         {{"--print", "--", "-x.ovd"}, "-x.ovd", false},
        {{"--", "--print"}, "--print", false},       {{"-x.ovd"}, "", true},
        {{"a.ovd", "--", "-b.ovd"}, "a.ovd", false},
    };
    for (const Case& c : cases) {
        const COrvaneApp::CommandLine line = COrvaneApp::ParseCommandLine(c.args);
        // Failure messages name the last argument, which tells the cases apart.
        EXPECT_EQ(line.document, c.document) << c.args.back();
        EXPECT_EQ(!line.error.empty(), c.error) << c.args.back();
    }
}

TEST_F(OrvaneApp, ARecentEntryOfAnyLengthOrWithALineBreakStaysOneMenuLine) {
    fw::MemorySettingsStore settings;
    const std::string longPath = m_folder + "/" + std::string(400, 'a') + "&b.ovd";
    // One stored path holds a line break and another is over 400 characters long.
    settings.SetText(CRecentFileList::kSection, "File1", m_folder + "/two\nlines.ovd");
    settings.SetText(CRecentFileList::kSection, "File2", longPath);
    COrvaneApp app(settings, log);
    ASSERT_TRUE(app.InitInstance({}));
    const QString first = app.MainFrame()->Commands().Action(cmd::kFileMru1)->text();
    const QString second = app.MainFrame()->Commands().Action(cmd::kFileMru1 + 1)->text();
    EXPECT_FALSE(first.contains('\n')) << first.toStdString();
    // The line break is shown as a question mark.
    EXPECT_TRUE(first.endsWith("two?lines.ovd")) << first.toStdString();
    // The long entry is cut to at most kRecentMenuChars plus four characters, keeping its end, and
    // its ampersand is doubled.
    EXPECT_LE(second.size(), qsizetype(COrvaneApp::kRecentMenuChars + 4)) << second.toStdString();
    EXPECT_TRUE(second.endsWith("&&b.ovd")) << "an ampersand of the name is no shortcut";
    app.ExitInstance();
}

} // namespace
