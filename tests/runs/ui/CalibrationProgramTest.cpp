// A whole simulated 1-D calibration through the program's own menu and wizard, on the offline CMM
// and laser that a first start connects: X, Y and Z linear, two runs each, one run aborted on the
// way; then the error map of the saved document and its compensation file.
#include "app/CommandIds.h"
#include "docdialogs/ViewMeasOrder.h"
#include "errormap/ErrorMapCommands.h"
#include "exporter/OrvGen.h"
#include "framework/core/Clock.h"
#include "framework/core/EventLog.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/Paths.h"
#include "framework/core/StringTable.h"
#include "framework/qt/BusyCursor.h"
#include "framework/qt/QtSettingsStore.h"
#include "resources/StringIds.h"
#include "runs/CalWizardStart.h"
#include "runs/ui/AlignWiz1d.h"
#include "runs/ui/CalWizardLauncher.h"
#include "runs/ui/PpDataColl1d.h"
#include "runs/ui/PsCalWiz1d.h"
#include "shell/MainFrame.h"
#include "shell/OrvaneApp.h"
#include "shell/StatusReports.h"
#include "tests/common/X11Probe.h"
#include "tests/errormap/DocumentExport.h"
#include "tests/runs/ui/ProgramOperator.h"
#include "tests/runs/ui/WizardFixture.h"
#include "views/OrvaneViewLaser1D.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

#include <dirent.h>

#include <gmock/gmock.h>

using wizard_test::PumpUntil;

namespace {

using program_test::Above;
using program_test::BoxAnswerer;
using program_test::DismissSplash;
using program_test::UnderWindowManager;

int NumberedCopies(const std::string& folder) {
    int copies = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir))
            if (std::string(e->d_name).find('#') != std::string::npos)
                ++copies;
        closedir(dir);
    }
    return copies;
}

// The program on the offline CMM and laser, with the operator at its message boxes.
class CalibrationProgram : public ::testing::Test {
protected:
    ~CalibrationProgram() override {
        if (m_programClock)
            fw::Context().clock = m_programClock;
    }

    // Starts the program with the plan as the one template of its folder and opens the calibration
    // wizard through Calibration > Calibration Wizard, as the menu offers it.
    void OpenWizard(const CCmmCalibrationTemplate& plan) {
        ASSERT_NO_FATAL_FAILURE(StartProgram(plan));
        CMainFrame& frame = *m_app->MainFrame();
        frame.Commands().UpdateAll();
        QAction* start = frame.Commands().Action(cmd::kCalibrationWizard);
        ASSERT_TRUE(start->isEnabled()) << "the offline CMM and laser are connected";
        start->trigger();
        m_sheet = m_app->Wizards()->Wizard1d();
        ASSERT_NE(m_sheet, nullptr);
    }
    void StartProgram(const CCmmCalibrationTemplate& plan) {
        m_settings.emplace(QString::fromStdString(m_folder + "/Orvane.conf"));
        m_app.emplace(*m_settings, log);
        ASSERT_TRUE(m_app->InitInstance({}));
        // The runs wait on the program's clock: a fake one makes them take no time.
        m_programClock = fw::Context().clock;
        fw::Context().clock = &m_clock;
        m_boxes.emplace();
        const std::string templates = m_app->AppData().GetDefTemplatePath();
        ASSERT_TRUE(fw::Paths::MakeFolders(templates));
        // Each test's template has the same name, so that the wizard finds one only.
        ASSERT_TRUE(wizard_test::WriteTemplate(templates + "/Offline.cct", plan));
        DismissSplash();
    }

    // A calibration information every check of the first page accepts, then Next.
    void NextWith(const char* serial) {
        CPpCalibrationInfo& info = m_sheet->InfoPage();
        info.SerialEdit()->clear();
        QTest::keyClicks(info.SerialEdit(), serial);
        QTest::keyClicks(info.PersonelCombo()->lineEdit(), "J Smith");
        ASSERT_TRUE(m_sheet->NextButton()->isEnabled());
        QTest::mouseClick(m_sheet->NextButton(), Qt::LeftButton);
        ASSERT_EQ(m_sheet->ActiveIndex(), 1);
    }

    std::string m_folder = testing_support::MakeTempFolder("program");
    fw::CaptureEventLog log;
    fw::FakeClock m_clock;
    fw::Clock* m_programClock = nullptr;
    std::optional<fw::qt::QtSettingsStore> m_settings;
    std::optional<COrvaneApp> m_app;
    std::optional<BoxAnswerer> m_boxes;
    CPsCalWiz1d* m_sheet = nullptr;
};

TEST_F(CalibrationProgram, AWhole1dCalibrationThroughTheWizard) {
    ASSERT_NO_FATAL_FAILURE(OpenWizard(wizard_test::OfflineTemplate(2, 50.0)));
    COrvaneApp& app = *m_app;
    CMainFrame& frame = *app.MainFrame();
    CPsCalWiz1d* sheet = m_sheet;
    const bool desktop = UnderWindowManager();
    if (QGuiApplication::platformName() == "xcb") {
        ASSERT_TRUE(desktop) << "the display has no window manager";
    }
    if (desktop) {
        // The sheet belongs to the main window: the window manager keeps it above it.
        ASSERT_TRUE(PumpUntil([&] { return x11_probe::IsManaged(sheet->winId()); }));
        EXPECT_EQ(x11_probe::TransientFor(sheet->winId()), frame.winId());
        EXPECT_TRUE(PumpUntil([&] { return Above(*sheet, frame); }));
        EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == sheet; }))
            << "and takes the focus";
    }
    EXPECT_EQ(app.Document().GetWizard1d(), sheet);
    EXPECT_EQ(frame.CurrentViewId(), cmd::kViewLaser1D);
    frame.Commands().UpdateAll();
    EXPECT_FALSE(frame.Commands().Action(cmd::kFileOpen)->isEnabled())
        << "no other document while it is open";

    EXPECT_EQ(sheet->InfoPage().TemplateCombo()->currentText(), "Offline.cct");
    ASSERT_NO_FATAL_FAILURE(NextWith("SN123"));
    const std::string folder = app.AppData().GetDefFilePath() + "/SN123";
    const std::string path = folder + "/SN123.ovd";
    EXPECT_EQ(app.Document().GetPathName(), path);
    EXPECT_EQ(NumberedCopies(folder), 1);

    CPpDataColl1d& page = sheet->DataPage1d();
    const auto runAndWait = [&] {
        page.RunButton()->click();
        EXPECT_TRUE(page.IsCollectingData());
        const bool r = PumpUntil([&] { return !page.IsCollectingData(); });
        return r;
    };

    // An aborted run saves nothing.
    ASSERT_EQ(page.SelectionText()->text(), "X - Axis Linear");
    page.RunButton()->click();
    ASSERT_TRUE(page.IsCollectingData());
    ASSERT_TRUE(PumpUntil([&] { return frame.ShowsDataCollectionMenu(); }));
    if (desktop) {
        EXPECT_TRUE(PumpUntil([&] { return !x11_probe::IsShown(sheet->winId()); }))
            << "the sheet makes way for the run's view";
        // The operator clicks the main window while the run goes on.
        frame.activateWindow();
    }
    frame.Commands().Execute(cmd::kDataCollAbort);
    ASSERT_TRUE(PumpUntil([&] { return !page.IsCollectingData(); }));
    if (desktop) {
        // Clicking the main window during the run must not have buried the sheet for good.
        EXPECT_TRUE(PumpUntil([&] { return x11_probe::IsShown(sheet->winId()) && Above(*sheet, frame); }))
            << "the sheet comes back above the main window";
        // The window manager hands the focus on after it has raised the sheet.
        EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == sheet; }))
            << "the sheet is the active window";
    }
    EXPECT_EQ(NumberedCopies(folder), 1);
    EXPECT_EQ(app.Document().GetAxis(0).GetNoOfRunsComplete(), 0);

    // X aligned in the 1-D laser view; the jog box's Done then starts its run.
    page.AlignButton()->click();
    ASSERT_TRUE(PumpUntil([&] { return frame.CurrentViewId() == cmd::kViewLaser1D; }));
    auto* view = dynamic_cast<COrvaneViewLaser1D*>(frame.CurrentView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(page.IsAligning());
    view->Wizard()->FinishButton()->click();
    ASSERT_TRUE(PumpUntil([&] { return !page.IsAligning(); }));
    EXPECT_EQ(page.PropertyList()->topLevelItem(0)->text(1), "Verified");
    frame.Sink().Post(fw::msg::kJogKeyDone);
    ASSERT_TRUE(PumpUntil([&] { return page.IsCollectingData(); })) << "Done pressed Run";
    ASSERT_TRUE(PumpUntil([&] { return !page.IsCollectingData(); }));
    EXPECT_EQ(NumberedCopies(folder), 2);

    const char* axes[] = {"X - Axis Linear", "Y - Axis Linear", "Z - Axis Linear"};
    for (int a = 0; a < 3; ++a) {
        page.MeasOrderList()->Choose(a);
        ASSERT_EQ(page.SelectionText()->text().toStdString(), axes[a]);
        if (a > 0) {
            ASSERT_TRUE(runAndWait()) << axes[a];
        }
        EXPECT_EQ(NumberedCopies(folder), 2 + a) << "each finished collection saves";
        COrvaneDoc saved;
        ASSERT_TRUE(saved.OnOpenDocument(path));
        const CRunStatus status = saved.GetAxis(a).GetRunStatus();
        EXPECT_EQ(status.GetStatus(0, DT_LINEAR), RUN_COMPLETE) << axes[a];
        EXPECT_EQ(status.GetStatus(1, DT_LINEAR), RUN_COMPLETE) << axes[a];
    }
    EXPECT_TRUE(sheet->FinishButton()->isVisible());
    EXPECT_FALSE(frame.ShowsDataCollectionMenu());
    if (desktop) {
        EXPECT_TRUE(PumpUntil([&] { return x11_probe::IsShown(sheet->winId()) && Above(*sheet, frame); }))
            << "after the last run the sheet is above the main window";
    }
    for (const std::string& fault : m_boxes->faults)
        ADD_FAILURE() << "message box " << fault;

    // F9 from the menu on the saved calibration, and its compensation file.
    frame.Commands().UpdateAll();
    QAction* calculate = frame.Commands().Action(cmd::kCalculateErrorMap);
    ASSERT_TRUE(calculate->isEnabled());
    calculate->trigger();
    errormap_test::ScriptedExportChooser chooser;
    chooser.answer = m_folder + "/program.cmp";
    CErrorMapCommands().OnFileExportVolcompCmp(app.Document(), chooser);
    ASSERT_EQ(OrvGen().CreateCompFileDeserialize(m_folder + "/orvbug.cmp", path), 1);
    EXPECT_EQ(errormap_test::ReadFileText(m_folder + "/program.cmp"),
              errormap_test::ReadFileText(m_folder + "/orvbug.cmp"));
    EXPECT_NE(errormap_test::ReadFileText(m_folder + "/program.cmp"), "<missing>");

    sheet->FinishButton()->click();
    ASSERT_TRUE(PumpUntil([&] { return app.Document().GetWizard1d() == nullptr; }));
    EXPECT_THAT(app.Document().GetCalInfo().GetComments(), testing::HasSubstr("End of data collection: "));
    EXPECT_THAT(app.Document().GetCalInfo().GetComments(), testing::HasSubstr("X-Axis, Run 0 (Linear): "))
        << "each run logs its time";
}

// A plan of eight runs, as many as an axis holds, is offered and measured whole: a short X axis.
TEST_F(CalibrationProgram, EightRunsOfAShortAxisThroughTheWizard) {
    CCmmCalibrationTemplate plan = wizard_test::OfflineTemplate(8, 100.0);
    plan.GetAxisList().resize(1);
    // Two increments of 100 mm from the negative end of the travel, and the 48.8 mm left of it.
    plan.GetAxisList()[0].SetStopOffset(150);
    ASSERT_NO_FATAL_FAILURE(OpenWizard(plan));
    CPpCalibrationInfo& info = m_sheet->InfoPage();
    ASSERT_EQ(info.TemplateCombo()->currentText(), "Offline.cct")
        << info.UnreadableText()->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(NextWith("SN888"));
    CPpDataColl1d& page = m_sheet->DataPage1d();
    ASSERT_EQ(page.SelectionText()->text(), "X - Axis Linear");
    EXPECT_EQ(page.PropertyList()->topLevelItem(4)->text(1), "8") << "Req. Runs";

    page.RunButton()->click();
    ASSERT_TRUE(page.IsCollectingData());
    ASSERT_TRUE(PumpUntil([&] { return !page.IsCollectingData(); }));
    COrvaneDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(m_app->AppData().GetDefFilePath() + "/SN888/SN888.ovd"));
    const CAxisData x = saved.GetAxis(0);
    EXPECT_EQ(x.GetReqNoOfRuns(), 8u);
    for (int run = 0; run < 8; ++run) {
        EXPECT_EQ(x.GetRunStatus().GetStatus(run, DT_LINEAR), RUN_COMPLETE) << run;
        EXPECT_EQ(x.GetCount(run, RUN_OUTWARD), 4) << run << ": the start, two increments and the rest";
    }
    for (const std::string& fault : m_boxes->faults)
        ADD_FAILURE() << "message box " << fault;

    // A ninth start of the kind: the one box that says why, and none after it about the CMM.
    ASSERT_TRUE(PumpUntil([&] {
        return std::any_of(m_boxes->texts.begin(), m_boxes->texts.end(), [](const std::string& text) {
            return text.rfind("Data collection for the current axis done.", 0) == 0;
        });
    })) << "the run's end is told first";
    m_boxes->texts.clear();
    ASSERT_TRUE(PumpUntil([&] { return m_sheet->isVisible() && page.RunButton()->isEnabled(); }));
    page.RunButton()->click();
    ASSERT_TRUE(PumpUntil([&] { return !page.IsCollectingData() && m_sheet->isVisible(); }));
    EXPECT_EQ(m_boxes->texts, std::vector<std::string>{fw::LoadString(ids::kStrEightRunsComplete)});

    m_sheet->close();
    ASSERT_TRUE(PumpUntil([&] { return m_app->Document().GetWizard1d() == nullptr; }));
}

// Runs out of the list's order, an abort, and what the sheet, the list, the title and the status
// bar show after each.
// The wizard reads the CMM before it shows, which takes seconds with a real controller: meanwhile
// the status bar says so under the busy cursor, and both are gone once it shows.
TEST_F(CalibrationProgram, WhileTheWizardReadsTheCmmTheStatusBarSaysSoUnderTheBusyCursor) {
    ASSERT_NO_FATAL_FAILURE(StartProgram(wizard_test::OfflineTemplate()));
    CMainFrame& frame = *m_app->MainFrame();
    auto* pane = frame.findChild<QLabel*>("StatusPane0");
    ASSERT_NE(pane, nullptr);
    // From the laser view the wizard opens on: no view switch on the way has a busy cursor of its own.
    ASSERT_TRUE(frame.Commands().Execute(cmd::kViewLaser1D));
    ASSERT_TRUE(PumpUntil([] { return !fw::qt::BusyCursor::Shown(); }));
    // What the pane had painted and the cursor when the sheet first shows, at the end of the reads.
    struct AtShow : QObject {
        QLabel* pane = nullptr;
        QString painted, paintedAtShow;
        bool shown = false, busyAtShow = false;
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::Paint && object == pane)
                painted = pane->text();
            if (event->type() == QEvent::Show && !shown && dynamic_cast<CPsCalWiz1d*>(object)) {
                shown = true;
                paintedAtShow = painted;
                busyAtShow = fw::qt::BusyCursor::Shown();
            }
            return false;
        }
    } watch;
    watch.pane = pane;
    qApp->installEventFilter(&watch);
    ASSERT_TRUE(PumpUntil([&] { return watch.painted == pane->text() && !pane->text().isEmpty(); }));

    frame.Commands().UpdateAll();
    frame.Commands().Action(cmd::kCalibrationWizard)->trigger();
    qApp->removeEventFilter(&watch);
    ASSERT_TRUE(watch.shown);
    EXPECT_EQ(watch.paintedAtShow.toStdString(), fw::LoadString(ids::kStrWizardReadsCmm));
    EXPECT_TRUE(watch.busyAtShow);
    EXPECT_EQ(frame.StatusText(0), CStatusReports::Ready());
    EXPECT_TRUE(PumpUntil([] { return !fw::qt::BusyCursor::Shown(); }));

    m_sheet = m_app->Wizards()->Wizard1d();
    ASSERT_NE(m_sheet, nullptr);
    m_sheet->close();
    ASSERT_TRUE(PumpUntil([&] { return m_app->Document().GetWizard1d() == nullptr; }));
}

TEST_F(CalibrationProgram, TheWizardStaysAsItWasAroundRunsAndAborts) {
    ASSERT_NO_FATAL_FAILURE(OpenWizard(wizard_test::OfflineTemplate(1, 50.0)));
    ASSERT_NO_FATAL_FAILURE(NextWith("SN456"));
    COrvaneApp& app = *m_app;
    CMainFrame& frame = *app.MainFrame();
    CPsCalWiz1d* sheet = m_sheet;
    CPpDataColl1d& page = sheet->DataPage1d();
    const QSize opened = sheet->size();
    const auto run = [&](bool abort) {
        page.RunButton()->click();
        EXPECT_TRUE(page.IsCollectingData());
        if (abort) {
            EXPECT_TRUE(PumpUntil([&] { return frame.ShowsDataCollectionMenu(); }));
            frame.Commands().Execute(cmd::kDataCollAbort);
        }
        return PumpUntil([&] { return !page.IsCollectingData() && sheet->isVisible(); });
    };

    // Z first, out of the list's order: after its run the list stays on it.
    page.MeasOrderList()->Choose(2);
    ASSERT_EQ(page.SelectionText()->text(), "Z - Axis Linear");
    ASSERT_TRUE(run(false));
    EXPECT_EQ(app.Document().GetAxis(2).GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    EXPECT_EQ(page.SelectionText()->text(), "Z - Axis Linear");
    EXPECT_EQ(sheet->size(), opened);
    EXPECT_FALSE(app.Document().IsModified()) << "the run was saved";
    for (int pane = 0; pane <= 2; ++pane)
        for (const char* step : {"Executing step", "Stabilizing", "Waiting", "Moving"})
            EXPECT_EQ(frame.StatusText(pane).find(step), std::string::npos) << pane << " " << step;

    // Y aborted at once: the list stays on it, and nothing measured changes nothing.
    page.MeasOrderList()->Choose(1);
    ASSERT_EQ(page.SelectionText()->text(), "Y - Axis Linear");
    ASSERT_TRUE(run(true));
    EXPECT_NE(app.Document().GetAxis(1).GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    EXPECT_EQ(page.SelectionText()->text(), "Y - Axis Linear");
    EXPECT_EQ(sheet->size(), opened);
    EXPECT_FALSE(app.Document().IsModified());
    // The title follows the document on the frame's idle updates.
    EXPECT_TRUE(PumpUntil([&] { return !frame.windowTitle().contains('*'); }))
        << frame.windowTitle().toStdString();

    sheet->close();
    ASSERT_TRUE(PumpUntil([&] { return app.Document().GetWizard1d() == nullptr; }));
}

// The wizard hidden behind the table, and the CMM no longer one the document's template fits (here
// the template changes, as another CMM connected would make it): Calibration Wizard cannot show the
// wizard, so it offers its finish. No leaves everything as it was; Yes finishes it, and File > New,
// Open and Save work again. No box points at a command that is disabled.
TEST_F(CalibrationProgram, AWizardTheCmmNoLongerFitsIsOfferedItsFinishAndTheFileMenuComesBack) {
    ASSERT_NO_FATAL_FAILURE(OpenWizard(wizard_test::OfflineTemplate(2, 50.0)));
    ASSERT_NO_FATAL_FAILURE(NextWith("SN789"));
    COrvaneApp& app = *m_app;
    CMainFrame& frame = *app.MainFrame();
    QTest::mouseClick(m_sheet->DataPage1d().TableButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return !m_sheet->isVisible(); }));
    CCmmCalibrationTemplate other = app.Document().GetCalTemplate();
    other.SetCmmConst(0, 250.0);
    app.Document().SetCalTemplate(other);

    const std::string offer = CCalWizardStart::kTemplateMismatchWizardOpen;
    const auto startWizard = [&](int answer) {
        m_boxes->answers[offer] = answer;
        m_boxes->texts.clear();
        frame.Commands().UpdateAll();
        QAction* start = frame.Commands().Action(cmd::kCalibrationWizard);
        EXPECT_TRUE(start->isEnabled());
        start->trigger();
        return PumpUntil([&] { return !m_boxes->texts.empty(); });
    };
    const auto fileCommands = [&] {
        frame.Commands().UpdateAll();
        std::vector<bool> enabled;
        for (unsigned id : {cmd::kFileNew, cmd::kFileOpen, cmd::kFileSave})
            enabled.push_back(frame.Commands().Action(id)->isEnabled());
        return enabled;
    };

    ASSERT_TRUE(startWizard(fw::IDNO));
    EXPECT_EQ(m_boxes->texts, std::vector<std::string>{offer});
    EXPECT_EQ(app.Document().GetWizard1d(), m_sheet) << "No keeps the wizard";
    EXPECT_EQ(fileCommands(), (std::vector<bool>{false, false, false}));

    ASSERT_TRUE(startWizard(fw::IDYES));
    EXPECT_EQ(m_boxes->texts, std::vector<std::string>{offer});
    ASSERT_TRUE(PumpUntil([&] { return app.Document().GetWizard1d() == nullptr; })) << "Yes finishes it";
    EXPECT_EQ(fileCommands(), (std::vector<bool>{true, true, true}));

    // Without a wizard the start says what to do, and File > New is there to do it.
    ASSERT_TRUE(startWizard(fw::IDNO));
    EXPECT_EQ(m_boxes->texts, std::vector<std::string>{CCalWizardStart::kTemplateMismatch});
    EXPECT_EQ(fileCommands()[0], true);
}

// The command table's keys work wherever the main menu does: F9 from the wizard, F12 from the
// report view that hid it, and a view's key from the wizard.
TEST_F(CalibrationProgram, TheShortcutsWorkFromTheWizardAndFromEveryView) {
    ASSERT_NO_FATAL_FAILURE(OpenWizard(wizard_test::OfflineTemplate(2, 50.0)));
    ASSERT_NO_FATAL_FAILURE(NextWith("SN790"));
    COrvaneApp& app = *m_app;
    CMainFrame& frame = *app.MainFrame();
    CPpDataColl1d& page = m_sheet->DataPage1d();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == m_sheet; }));

    // The key goes to the window with the focus, once the idle updates have enabled its command.
    const auto press = [&](unsigned id, Qt::Key key) {
        EXPECT_TRUE(PumpUntil([&] { return frame.Commands().Action(id)->isEnabled(); })) << id;
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), key);
    };

    frame.SetStatusText(0, "");
    press(cmd::kCalculateErrorMap, Qt::Key_F9);
    EXPECT_TRUE(PumpUntil([&] {
        return frame.StatusText(0) == CStatusReports::MapCalculated() ||
               frame.StatusText(0) == CStatusReports::MapNotCalculated();
    })) << "F9 from the wizard: "
        << frame.StatusText(0);

    QTest::mouseClick(page.TableButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return !m_sheet->isVisible() && QApplication::activeWindow() == &frame; }));
    press(cmd::kViewReport, Qt::Key_F7);
    ASSERT_TRUE(PumpUntil([&] { return frame.CurrentViewId() == cmd::kViewReport; })) << "F7 to the report";
    press(cmd::kCalibrationWizard, Qt::Key_F12);
    EXPECT_TRUE(PumpUntil([&] { return m_sheet->isVisible() && QApplication::activeWindow() == m_sheet; }))
        << "F12 from the report view brings the wizard back";
    press(cmd::kViewGraph, Qt::Key_F4);
    EXPECT_TRUE(PumpUntil([&] { return frame.CurrentViewId() == cmd::kViewGraph; })) << "F4 from the wizard";

    m_sheet->close();
    ASSERT_TRUE(PumpUntil([&] { return app.Document().GetWizard1d() == nullptr; }));
}

} // namespace
