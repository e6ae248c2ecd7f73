// The 6-D journeys through the whole program, as an operator makes them: the Ventrix CMM (the
// bridge component on the Ventrix stand-in) and the 6-D laser on its stand-in, whose target rides
// on the Ventrix machine, connect at start, the Calibration Wizard opens the 6-D sheet, the
// alignment goes through the target monitor's context-menu move to the initial position; then a
// 6-D run completes and is saved, F9 calculates its map and the map is exported, or the laser
// stops following the machine mid-run or for the last step and the run stops there, keeping
// nothing.
#include "app/AppData.h"
#include "app/CommandIds.h"
#include "bridge/VentrixWindow.h"
#include "cmm/ventrix/BridgeInterface.h"
#include "document/StepPlausibility.h"
#include "equipment/EquipmentMgr.h"
#include "equipment/EquipmentTypes.h"
#include "errormap/ErrorMapCommands.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/ComponentStore.h"
#include "framework/core/EventLog.h"
#include "framework/core/FileIO.h"
#include "framework/core/Paths.h"
#include "framework/core/StringTable.h"
#include "framework/qt/QtSettingsStore.h"
#include "resources/StringIds.h"
#include "runs/CalInfoChecks.h"
#include "runs/ui/AlignWiz6d.h"
#include "runs/ui/CalWizardLauncher.h"
#include "runs/ui/PosMonitor2D.h"
#include "runs/ui/PpDataColl6d.h"
#include "runs/ui/PsCalWiz6d.h"
#include "shell/MainFrame.h"
#include "shell/OrvaneApp.h"
#include "shell/StatusReports.h"
#include "tests/common/BuildTree.h"
#include "tests/common/ContextMenuChoice.h"
#include "tests/common/PtyPeer.h"
#include "tests/common/PumpUntil.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/errormap/DocumentExport.h"
#include "tests/runs/ui/ProgramOperator.h"
#include "tests/runs/ui/WizardFixture.h"
#include "views/OrvaneViewLaser6D.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

namespace {

using program_test::BoxAnswerer;

class Ventrix6dJourney : public ::testing::Test {
protected:
    ~Ventrix6dJourney() override {
        if (app) {
            fw::Context().clock = m_programClock;
            app->ExitInstance();
        }
        app.reset();
    }

    // Runs the windows on the fake clock until done holds, for at most a minute.
    bool Pump(const std::function<bool()>& done) { return testing_support::PumpOnFakeClock(clock, done); }

    // Where Ventrix has the machine: "x y z".
    std::string VentrixPosition() const {
        std::ifstream in(m_folder + "/vtxapp.ini");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("position = ", 0) == 0)
                return line.substr(11);
        return "<missing>";
    }

    // The program started as the operator finds it, on the fake clock after the start.
    void StartProgram() {
        // The components as the program registers them, Ventrix running with the machine where the
        // operator left it, the machine's travel as the bridge last knew it.
        std::string error;
        for (const char* library : {VENTRIXTOORVANE_LIBRARY, VTXAPP_LIBRARY, WINNERLMS_LIBRARY})
            ASSERT_EQ(fw::ComponentRegistry::PerUser().RegisterServer(library, &error), fw::ComResult::Ok)
                << error;
        const std::string marker = VentrixWindow::MarkerPath(fw::ComponentStore::PerUserPath());
        ASSERT_TRUE(fw::Paths::MakeFolders(marker.substr(0, marker.rfind('/'))));
        ASSERT_TRUE(fw::WriteFileAtomic(marker, std::string()));
        ASSERT_TRUE(fw::WriteFileAtomic(m_folder + "/vtxapp.ini", "position = -240 0 -100\n"));
        std::ofstream(m_folder + "/Orvane.conf")
            << "[Defaults]\nCommPortEquipType" << EQUIP_VENTRIX_COM << "=1\nCommPortEquipType"
            << EQUIP_API6D_RS232 << "=3\n\n[Ports]\nCOM3=" << m_laserLine.SlavePath() << "\n";
        settings =
            std::make_unique<fw::qt::QtSettingsStore>(QString::fromStdString(m_folder + "/Orvane.conf"));
        for (const auto& [name, value] : {std::pair{"XPlus", "150"},
                                          {"XMinus", "-250"},
                                          {"YPlus", "200"},
                                          {"YMinus", "-200"},
                                          {"ZPlus", "50"},
                                          {"ZMinus", "-250"}})
            settings->SetText(bridge::kSettingsSection, name, value);
        app = std::make_unique<COrvaneApp>(*settings, log);
        boxes = std::make_unique<BoxAnswerer>();
        // The bridge asks for the machine data at its first connection: the operator keeps them. The
        // Equipment Manager opens only when a device failed to connect again.
        QTimer form;
        std::vector<std::string> dialogs;
        QObject::connect(&form, &QTimer::timeout, [&dialogs] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dynamic_cast<CDlgMessageBox*>(dialog) || !dialog->isVisible())
                return;
            dialogs.push_back(dialog->windowTitle().toStdString());
            auto* ok = dialog->findChild<QPushButton*>("butOK");
            if (dialogs.back() == "Cmm Parameters" && ok)
                ok->click();
            else
                dialog->reject();
        });
        form.start(10);
        ASSERT_TRUE(app->InitInstance({}));
        form.stop();
        EXPECT_EQ(dialogs, std::vector<std::string>{"Cmm Parameters"}) << Told();
        CEquipmentMgr& equipment = *app->GetEquipmentMgr();
        ASSERT_NE(equipment.GetLaser6D(), nullptr) << equipment.GetLatestErrors();
        ASSERT_NE(equipment.GetCMMCtrl(), nullptr) << Told();
        ASSERT_EQ(equipment.GetCMMCtrl()->IsConnected(), 1u) << equipment.GetLatestErrors() << Told();
        m_programClock = fw::Context().clock;
        fw::Context().clock = &clock;
        ASSERT_NO_FATAL_FAILURE(program_test::DismissSplash());
    }

    // The template written, the wizard on its data page, the alignment through to its finish.
    void AlignForTheRun(const std::string& serial) {
        // A template of the three axes, X over the machine's travel, all six errors; each line has
        // the points a map needs.
        CCmmCalibrationTemplate plan = wizard_test::OfflineTemplate(1, 50.0);
        plan.SetGeneralInfo("Ventrix bridge, 6-D", "", "Bridge", "Test", "Journey");
        plan.SetAlignTolerance(5, 50);
        // The speed and acceleration limits the Ventrix machine reports.
        plan.SetCmmConst(0, 200.0);
        plan.SetCmmConst(1, 1000.0);
        CAxisData& axis = plan.GetAxisList()[0];
        axis.SetLimits(150.1, -250.1);
        axis.SetNominalLimits(150.1, -250.1, 1.0);
        axis.SetNoOfSamplesPerStep(2);
        for (int type = 0; type < kNoOfDataTypes; ++type)
            axis.SetMeasIndex(type, 0);
        const std::string templates = app->AppData().GetDefTemplatePath();
        ASSERT_TRUE(fw::Paths::MakeFolders(templates));
        ASSERT_TRUE(wizard_test::WriteTemplate(templates + "/Ventrix6d.cct", plan));

        // Calibration > Calibration Wizard opens the 6-D sheet: the serial number, on to the data page.
        CMainFrame& frame = *app->MainFrame();
        CEquipmentMgr& equipment = *app->GetEquipmentMgr();
        frame.Commands().UpdateAll();
        QAction* start = frame.Commands().Action(cmd::kCalibrationWizard);
        ASSERT_TRUE(start->isEnabled()) << Told();
        start->trigger();
        CPsCalWiz6d* sheet = app->Wizards()->Wizard6d();
        ASSERT_NE(sheet, nullptr) << Told();
        CPpCalibrationInfo& info = sheet->InfoPage();
        ASSERT_EQ(info.TemplateCombo()->currentText().toStdString(), "Ventrix6d.cct")
            << CCalInfoChecks::NotFitting("Ventrix6d.cct", plan,
                                          CCalInfoChecks::ReadCmm(equipment.GetCMMCtrl()));
        info.SerialEdit()->clear();
        QTest::keyClicks(info.SerialEdit(), QString::fromStdString(serial));
        QTest::keyClicks(info.PersonelCombo()->lineEdit(), "J Smith");
        QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
        page = dynamic_cast<CPpDataColl6d*>(sheet->DataPage());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(Pump([&] { return page->isVisible(); })) << Told();
        path = app->AppData().GetDefFilePath() + "/" + serial + "/" + serial + ".ovd";

        // The alignment in the 6-D laser view, up to the translations that find the initial position.
        page->AlignButton()->click();
        ASSERT_TRUE(Pump([&] { return frame.CurrentViewId() == cmd::kViewLaser6D; })) << Told();
        auto* view = dynamic_cast<COrvaneViewLaser6D*>(frame.CurrentView());
        ASSERT_NE(view, nullptr);
        CAlignWiz6d* wizard = view->Wizard();
        ASSERT_NE(wizard, nullptr);
        ASSERT_TRUE(Pump([&] { return wizard->isVisible(); }));
        wizard->SetPollInterval(1);
        for (int step = 1; step <= 2; ++step) {
            wizard->NextButton()->click();
            ASSERT_TRUE(Pump([&] { return !wizard->Steps().Busy(); })) << "step " << step << Told();
        }
        ASSERT_TRUE(wizard->Steps().InitialPositionKnown()) << Told();
        const tagCMMPOS initial = wizard->Steps().InitialPosition();
        // The operator moves the machine away by hand.
        ASSERT_TRUE(fw::WriteFileAtomic(m_folder + "/vtxapp.ini", "position = 0 0 0\n"));

        // The target monitor's menu moves the machine back; the wizard goes on from there.
        CPosMonitor2D& monitor = *wizard->GetStrMonitor();
        ASSERT_TRUE(testing_support::ChooseFromContextMenu(monitor, "&Move To Initial Position..!"));
        const auto atTheInitialPosition = [&] {
            double x = 0, y = 0, z = 0;
            std::istringstream(VentrixPosition()) >> x >> y >> z;
            return std::hypot(x - initial.x, y - initial.y, z - initial.z) < 1e-3;
        };
        ASSERT_TRUE(Pump([&] {
            return wizard->Steps().Running() == CAlignment6d::Action::kNone && atTheInitialPosition();
        })) << VentrixPosition()
            << Told();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu has closed";
        EXPECT_TRUE(wizard->Steps().InitialPositionKnown());

        // On through the steps to the finish, then the run the Run button starts.
        for (int step = 3; step <= 5; ++step) {
            wizard->NextButton()->click();
            ASSERT_TRUE(Pump([&] { return !wizard->Steps().Busy(); })) << "step " << step << Told();
        }
        ASSERT_TRUE(Pump([&] { return page->RunButton()->isEnabled(); })) << Told();
    }

    // Run clicked; true when the run has ended.
    bool RunToItsEnd() {
        page->RunButton()->click();
        return page->IsCollectingData() && Pump([&] { return !page->IsCollectingData(); });
    }

    std::string Told() const { return testing::PrintToString(boxes->texts); }

    std::string m_folder = testing_support::MakeTempFolder("journey6d");
    testing_support::ScopedEnvVar m_standinFolder{"ORVANE_STANDIN_DIR", m_folder};
    serial_test::PtyPeer m_laserLine;
    fw::CaptureEventLog log;
    std::unique_ptr<fw::qt::QtSettingsStore> settings;
    std::unique_ptr<COrvaneApp> app;
    std::unique_ptr<BoxAnswerer> boxes;
    fw::FakeClock clock;
    fw::Clock* m_programClock = nullptr;
    CPpDataColl6d* page = nullptr;
    std::string path; // the document the wizard saves
};

TEST_F(Ventrix6dJourney, TheAlignmentWithTheMonitorsMenuMoveThenARunWhoseMapExports) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(AlignForTheRun("VTX6D"));
    const size_t shown = boxes->texts.size();
    // While the end-of-axis notice stands, the status bar shows the CMM as it is: handed back and
    // connected.
    std::vector<std::string> cmmPane;
    boxes->onBox = [&](const std::string& text) {
        if (text.rfind("Data collection for the current axis done.", 0) == 0)
            cmmPane.push_back(app->MainFrame()->StatusText(1));
    };
    ASSERT_TRUE(RunToItsEnd()) << Told();
    // The notice's box comes once the notice was sent (or failed to go).
    ASSERT_TRUE(Pump([&] { return !cmmPane.empty(); })) << Told();
    boxes->onBox = nullptr;
    for (const std::string& pane : cmmPane)
        EXPECT_THAT(pane, testing::StartsWith("CMM:Ready"));
    for (size_t i = shown; i < boxes->texts.size(); ++i) {
        EXPECT_EQ(boxes->texts[i].find("CMM"), std::string::npos) << "no CMM failure: " << boxes->texts[i];
        EXPECT_EQ(boxes->texts[i].find("cannot be right"), std::string::npos) << boxes->texts[i];
    }
    COrvaneDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(path));
    const CAxisData x = saved.GetAxis(AXIS_X);
    for (int kind = 0; kind < kNoOfDataTypes; ++kind)
        EXPECT_EQ(x.GetRunStatus().GetStatus(0, kind), RUN_COMPLETE) << "kind " << kind;
    ASSERT_EQ(x.GetCount(0, RUN_OUTWARD), 9);
    // The laser followed the machine: what the run measured is the machine's own small error.
    for (const CStepData& step : x.GetSteps(0, RUN_OUTWARD))
        EXPECT_LT(std::fabs(step.GetData(DT_LINEAR)), 0.01) << "at " << step.GetNominalX();
    // The window thread has its Ventrix connection back.
    CCMMCtrl* cmm = app->GetEquipmentMgr()->GetCMMCtrl();
    ASSERT_NE(cmm, nullptr);
    EXPECT_EQ(cmm->IsConnected(), 1u);
    tagCMMPOS at;
    EXPECT_EQ(cmm->GetPosition(at), CMM_READY) << cmm->GetLastError();

    // F9 calculates the map, and the compensation file is written from it, from the document in
    // memory as from the one saved.
    CMainFrame& frame = *app->MainFrame();
    frame.Commands().UpdateAll();
    QAction* calculate = frame.Commands().Action(cmd::kCalculateErrorMap);
    ASSERT_TRUE(calculate->isEnabled());
    const size_t asked = boxes->texts.size();
    calculate->trigger();
    EXPECT_EQ(frame.StatusText(0), CStatusReports::MapCalculated()) << Told();
    const std::string cmp = m_folder + "/VTX6D.cmp";
    EXPECT_EQ(CErrorMapCommands().CreateCompFile2(app->Document(), cmp), 1) << Told();
    EXPECT_EQ(CErrorMapCommands().CreateCompFile2(saved, m_folder + "/saved.cmp"), 1) << Told();
    for (size_t i = asked; i < boxes->texts.size(); ++i)
        EXPECT_EQ(boxes->texts[i].find("error map"), std::string::npos) << boxes->texts[i];
    const std::string map = errormap_test::ReadFileText(cmp);
    EXPECT_EQ(map, errormap_test::ReadFileText(m_folder + "/saved.cmp"))
        << "the document in memory is the one saved";
    std::istringstream in(map);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GT(lines.size(), 15u);
    EXPECT_EQ(lines[11], "VTX6D\r") << "the CMM serial number";
    for (const std::string& fault : boxes->faults)
        ADD_FAILURE() << "message box " << fault;
}

// A laser that stops following the machine (its counter stops once the machine passes X = 0)
// ends the run at the first step whose reading cannot be right, names it, and keeps nothing of
// the run.
TEST_F(Ventrix6dJourney, ALaserThatStopsFollowingTheMachineMidRunStopsTheRunAndKeepsNothing) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(AlignForTheRun("VTX6F"));
    ASSERT_TRUE(fw::WriteFileAtomic(m_folder + "/winnerlms.ini", "freeze-beyond = 0\n"));
    const size_t shown = boxes->texts.size();
    ASSERT_TRUE(RunToItsEnd()) << Told();
    ASSERT_EQ(boxes->texts.size(), shown + 1) << Told();
    const std::string& told = boxes->texts.back();
    // Step 6 stands 0.1 mm beyond X = 50, where the laser still read as at X = 0.
    EXPECT_THAT(told, testing::StartsWith("Step 6 of the out-run of run 1 gave a linear error of 50.0"));
    EXPECT_THAT(told, testing::HasSubstr(" mm at X = 50.100 mm.\nThe laser's reading changed by 249.9"));
    EXPECT_THAT(told, testing::HasSubstr(" mm while the CMM moved 300.000 mm.\n"));
    EXPECT_THAT(told, testing::HasSubstr(CStepPlausibility::kCause));
    EXPECT_THAT(told, testing::EndsWith("The run was stopped and not kept. Check the beam and the alignment "
                                        "of the laser,\nthen measure the run again."));
    const CAxisData x = app->Document().GetAxis(AXIS_X);
    EXPECT_EQ(x.GetCount(0, RUN_OUTWARD), 0) << "nothing of the run is kept";
    EXPECT_EQ(x.GetCount(0, RUN_RETURN), 0);
    COrvaneDoc saved;
    if (fw::Paths::Exists(path)) {
        ASSERT_TRUE(saved.OnOpenDocument(path));
        EXPECT_EQ(saved.GetAxis(AXIS_X).GetCount(0, RUN_OUTWARD), 0);
    }
    for (const std::string& fault : boxes->faults)
        ADD_FAILURE() << "message box " << fault;
}

// A laser that stops following the machine 1.1 mm before the last step of the out-run (the
// remainder step at X = 148.9, 48.8 mm beyond the one before it): the error there stays far within
// the 10 mm any machine may have, but changed from the step before by more than a machine's can,
// so the run stops at that step as on a fault, names it, and keeps nothing. While the operator
// reads why, the status bar already says that the run stopped on a fault, and no pane shows the
// step as still going.
TEST_F(Ventrix6dJourney, ALaserFrozenForTheLastStepStopsTheRunThere) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(AlignForTheRun("VTX6L"));
    ASSERT_TRUE(fw::WriteFileAtomic(m_folder + "/winnerlms.ini", "freeze-beyond = 147.8\n"));
    const size_t shown = boxes->texts.size();
    std::vector<std::string> panesAtTheBox;
    boxes->onBox = [&](const std::string&) {
        for (int pane = 0; pane <= 2; ++pane)
            panesAtTheBox.push_back(app->MainFrame()->StatusText(pane));
    };
    ASSERT_TRUE(RunToItsEnd()) << Told();
    EXPECT_EQ(panesAtTheBox, (std::vector<std::string>{CStatusReports::RunStoppedOnFault(), "CMM:", "6D:"}));
    ASSERT_EQ(boxes->texts.size(), shown + 1) << Told();
    const std::string& told = boxes->texts.back();
    // The machine's own small error (micrometres) comes with the 1.1 mm the laser missed.
    double error = 0.0, change = 0.0;
    ASSERT_EQ(
        std::sscanf(told.c_str(),
                    "Step 8 of the out-run of run 1 gave a linear error of %lf mm at X = 148.900 mm:\nit "
                    "changed by %lf mm from step 7, 48.800 mm away.\nThe laser's reading changed by ",
                    &error, &change),
        2)
        << told;
    EXPECT_NEAR(error, 1.1, 0.01);
    EXPECT_NEAR(change, 1.1, 0.01);
    EXPECT_THAT(told, testing::HasSubstr(fw::LoadString(ids::kStrStepChangeCause)));
    EXPECT_THAT(told, testing::EndsWith("The run was stopped and not kept. Check the beam and the alignment "
                                        "of the laser,\nthen measure the run again."));
    EXPECT_EQ(app->MainFrame()->StatusText(0), CStatusReports::RunStoppedOnFault());
    const CAxisData x = app->Document().GetAxis(AXIS_X);
    EXPECT_EQ(x.GetCount(0, RUN_OUTWARD), 0) << "nothing of the run is kept";
    EXPECT_EQ(x.GetCount(0, RUN_RETURN), 0);
    EXPECT_EQ(app->Document().GetCalInfo().GetComments().find("X-Axis, Run 0"), std::string::npos);
    for (const std::string& fault : boxes->faults)
        ADD_FAILURE() << "message box " << fault;
}

} // namespace
