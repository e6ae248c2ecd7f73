// The program's journeys on the controller stand-in, as an operator makes them: the stand-in's
// program plays a Kavor or Brenmoor controller of a simulated machine on a pseudo-terminal, the
// program connects it on COM5 with the offline laser, and the journeys go through the program's own
// menu, wizard and dialogs: a short 1-D calibration on each controller, a single-axis CMM Axis
// Measurement on each controller (and one whose opening meets a late answer), an Abort mid-run
// followed by F9, the export and the download of the compensation file to the controller, a whole
// calibration with straightness and roll on the Renishaw USB laser that follows the machine, faults
// of the line in mid-run, each followed by a run of another kind on the same axis, and Direct Comm
// after a second connect. Each checks the document written and what the stand-in logged: no zero speed,
// no empty acceleration, one answer per command.
#include "app/AppData.h"
#include "app/CommandIds.h"
#include "cmm/HomingWait.h"
#include "docdialogs/ViewMeasOrder.h"
#include "equipment/EquipmentMgr.h"
#include "equipment/EquipmentTypes.h"
#include "errormap/ControllerTransfer.h"
#include "errormap/ErrorMapCommands.h"
#include "errormap/SerialCheck.h"
#include "errormap/ThermalModelUpdate.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/EventLog.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/Paths.h"
#include "framework/core/StringTable.h"
#include "framework/qt/QtSettingsStore.h"
#include "instruments/Laser1D.h"
#include "resources/StringIds.h"
#include "runs/DataCollection.h"
#include "runs/ui/CalWizardLauncher.h"
#include "runs/ui/DlgAxisMeasSetup.h"
#include "runs/ui/PpDataColl1d.h"
#include "runs/ui/PsCalWiz1d.h"
#include "shell/MainFrame.h"
#include "shell/OrvaneApp.h"
#include "shell/StatusReports.h"
#include "tests/common/BuildTree.h"
#include "tests/common/FakeProgram.h"
#include "tests/common/ScaledClock.h"
#include "tests/errormap/DocumentExport.h"
#include "tests/runs/ui/ProgramOperator.h"
#include "tests/runs/ui/WizardFixture.h"
#include "tests/standins/cmmcontroller/StandinProgram.h"
#include "widgets/DlgAbortableWait.h"
#include "widgets/NumEdit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include <gmock/gmock.h>

using program_test::BoxAnswerer;
using standin_test::ReadAll;
using standin_test::ReadLog;
using wizard_test::PumpUntil;

namespace {

// What the stand-in logged: each command ("<< "), the whole answer to it (">> ") and its faults and
// unasked reports ("!! ").
class Traffic {
public:
    explicit Traffic(const std::string& text) {
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            m_lines.push_back(text.substr(start, end - start));
    }

    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        for (const std::string& line : m_lines)
            if (line.rfind("<< ", 0) == 0)
                commands.push_back(line.substr(3));
        return commands;
    }
    size_t Count(const std::string& keyword) const {
        size_t n = 0;
        for (const std::string& c : Commands())
            n += c.rfind(keyword, 0) == 0;
        return n;
    }

    // Everything a sound session breaks: a speed or acceleration of zero or without a value, a
    // command without its answer (but those the controller never answers), an answer twice.
    std::vector<std::string> Faults(const std::vector<std::string>& unanswered) const {
        std::vector<std::string> faults;
        for (const std::string& c : Commands())
            if (c.rfind("MOVPAR ", 0) == 0 || c.rfind("ACCEL ", 0) == 0 || c.rfind("BHSD ", 0) == 0) {
                const std::string values = c.substr(c.find(' ') + 1);
                size_t begin = 0;
                for (int field = 0; field < (c[0] == 'M' ? 4 : c[0] == 'A' ? 3 : 1); ++field) {
                    const size_t comma = values.find(',', begin);
                    const std::string v =
                        values.substr(begin, comma == std::string::npos ? comma : comma - begin);
                    if (v.empty() || fw::ToDouble(v) <= 0.0)
                        faults.push_back("a speed or acceleration of zero or without a value: " + c);
                    begin = comma == std::string::npos ? values.size() : comma + 1;
                }
            }
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].rfind("<< ", 0) != 0)
                continue;
            const std::string command = m_lines[i].substr(3);
            int answers = 0;
            bool fault = false;
            size_t j = i + 1;
            for (; j < m_lines.size() && m_lines[j].rfind("<< ", 0) != 0; ++j) {
                answers += m_lines[j].rfind(">> ", 0) == 0;
                fault = fault ||
                        (m_lines[j].rfind("!! ", 0) == 0 && m_lines[j].find("unasked") == std::string::npos);
            }
            const bool silent = std::find(unanswered.begin(), unanswered.end(), command) != unanswered.end();
            // The session's last command may still be on its way when the log is read.
            if (j == m_lines.size() && answers == 0)
                continue;
            if (!fault && answers != (silent ? 0 : 1))
                faults.push_back(fw::Format("%d answers to %s", answers, command.c_str()));
        }
        return faults;
    }

private:
    std::vector<std::string> m_lines;
};

// The control bytes and wake-up lines the controllers never answer, as the log spells them.
const std::vector<std::string> kKavorSilent = {"\\x03", "\\x05", "\\x0E", "\\x19"};
const std::vector<std::string> kBrenmoorSilent = {"%@C\\x1B3"};

class ControllerJourney : public ::testing::Test {
protected:
    ~ControllerJourney() override {
        if (app) {
            fw::Context().clock = m_programClock;
            app->ExitInstance();
        }
        app.reset();
    }

    // The stand-in with its faults, the program configured for it as the operator configures it,
    // and the start-up picture clicked away.
    void Start(const char* controller, std::vector<std::string> faults = {}) {
        setenv("ORVANE_STANDIN_DIR", m_folder.c_str(), 1);
        m_kavor = std::string(controller) == "kavor";
        // A machine of 500 mm in X, Y and Z (the plans below fit its travel), the one the journeys'
        // documents name.
        ASSERT_TRUE(fw::Paths::MakeFolders(m_folder + "/COM5"));
        ASSERT_TRUE(
            fw::WriteFileAtomic(m_folder + "/COM5/machine.cfg",
                                std::string("x.minus = -0.1\nx.plus = 500.1\ny.minus = -0.1\ny.plus = 500.1\n"
                                            "z.minus = -500.1\nz.plus = 0.1\nserial = ") +
                                    m_serial + "\n" + m_machineConfig));
        std::vector<std::string> args = {"--time-scale", "20"};
        args.insert(args.end(), faults.begin(), faults.end());
        standin =
            std::make_unique<standin_test::StandinProgram>(CMMCONTROLLER_STANDIN, controller, m_folder, args);
        ASSERT_FALSE(standin->Announcement().empty()) << ReadAll(m_folder + "/out");
        std::ofstream(m_folder + "/Orvane.conf")
            << "[Defaults]\nCommPortEquipType" << (m_kavor ? EQUIP_KAVOR_RS232 : EQUIP_BRENMOOR_RS232)
            << "=5\nCommPortEquipType" << m_laser << "=1\n\n[Ports]\nCOM5=" << standin->link << "\n";
        settings =
            std::make_unique<fw::qt::QtSettingsStore>(QString::fromStdString(m_folder + "/Orvane.conf"));
        app = std::make_unique<COrvaneApp>(*settings, log);
        boxes = std::make_unique<BoxAnswerer>();
        ASSERT_TRUE(app->InitInstance({}));
        CCMMCtrl* cmm = Cmm();
        ASSERT_NE(cmm, nullptr);
        ASSERT_EQ(cmm->IsConnected(), 5u) << "the controller on the stand-in is connected at start";
        // The runs wait on the program's clock, five times as fast as the wall, while the stand-in's
        // machine moves at twenty times its speed: a move ends well within the program's time limit
        // whether the test machine polls quickly or slowly, and the waits between steps are short.
        m_programClock = fw::Context().clock;
        fw::Context().clock = &clock;
        ASSERT_NO_FATAL_FAILURE(program_test::DismissSplash());
    }

    // The Kavor controller with the Renishaw USB laser, whose stand-in follows the machine.
    void StartWithTheFollowingLaser(std::vector<std::string> faults = {}) {
        m_laser = EQUIP_RENISHAW_USB;
        std::string error;
        ASSERT_EQ(fw::ComponentRegistry::PerUser().RegisterServer(DX10SDKADAPTOR_LIBRARY, &error),
                  fw::ComResult::Ok)
            << error;
        ASSERT_NO_FATAL_FAILURE(Start("kavor", std::move(faults)));
        CLaser1D* laser = app->GetEquipmentMgr()->GetLaser1D();
        ASSERT_NE(laser, nullptr);
        ASSERT_TRUE(laser->IsConnected()) << "the laser on its stand-in is connected at start";
    }

    CCMMCtrl* Cmm() const { return app->GetEquipmentMgr()->GetCMMCtrl(); }
    CMainFrame& Frame() const { return *app->MainFrame(); }
    Traffic Log() const { return Traffic(ReadLog(standin->log)); }
    // The end of the stand-in's log and of the driver's, for a failure's message: what was answered
    // and when, beside what the driver read of it, when, and where it gave up waiting.
    std::string LogTail() const {
        const std::string text = ReadAll(standin->log);
        std::string driver;
        for (const std::string& line : Cmm()->GetListCommLog().TimedLines(standin->started))
            driver += line + "\n";
        return "\nthe stand-in's log (ms since it started):\n" +
               text.substr(text.size() > 4000 ? text.size() - 4000 : 0) +
               "\nthe driver's log (ms since the stand-in was started):\n" +
               driver.substr(driver.size() > 4000 ? driver.size() - 4000 : 0);
    }
    void ExpectASoundSession() const {
        for (const std::string& fault : Log().Faults(m_kavor ? kKavorSilent : kBrenmoorSilent))
            ADD_FAILURE() << fault;
        for (const std::string& fault : boxes->faults)
            ADD_FAILURE() << "message box " << fault;
    }

    // What every plan of the journeys says of the stand-in's machine (maximum speed 500,
    // acceleration 800; the Kavor machine has scale sensors, so its plan compensates by them).
    CCmmCalibrationTemplate Plan(const std::string& title) const {
        CCmmCalibrationTemplate plan;
        plan.SetGeneralInfo(title, "", "Bridge", "Test", "Journey");
        plan.SetCompModels(0, m_kavor ? 1 : 0);
        plan.SetTempCompEnabled(m_kavor ? 1 : 0);
        plan.SetCmmConst(0, 500.0);
        plan.SetCmmConst(1, 800.0);
        plan.SetAlignPerVel(100);
        plan.SetAlignPerAccel(100);
        plan.SetAlignTolerance(6, 2);
        return plan;
    }
    void SaveTemplate(const CCmmCalibrationTemplate& plan) {
        const std::string templates = app->AppData().GetDefTemplatePath();
        ASSERT_TRUE(fw::Paths::MakeFolders(templates));
        ASSERT_TRUE(wizard_test::WriteTemplate(templates + "/Standin.cct", plan));
    }
    // A plan of one or three axes, linear (and X pitch after them, when asked), 5 steps of 100 mm
    // over the travel of the stand-in's machine.
    void WriteTemplate(int axes, uint32_t runs, bool xPitch = false) {
        CCmmCalibrationTemplate plan = Plan("Stand-in bridge, linear errors");
        plan.GetAxisList().push_back(wizard_test::PlannedAxis(AOM_X, "X - Axis", -0.1, 500.1, 100.0, runs));
        if (xPitch)
            plan.GetAxisList()[0].SetMeasIndex(DT_PITCH, 3);
        if (axes > 1) {
            plan.GetAxisList().push_back(
                wizard_test::PlannedAxis(AOM_Y, "Y - Axis", -0.1, 500.1, 100.0, runs));
            plan.GetAxisList().push_back(
                wizard_test::PlannedAxis(AOM_Z, "Z - Axis", -500.1, 0.1, 100.0, runs));
        }
        SaveTemplate(plan);
    }

    // Calibration > Calibration Wizard, the serial number typed in, on to the data page.
    CPpDataColl1d& OpenWizard() {
        Frame().Commands().UpdateAll();
        QAction* start = Frame().Commands().Action(cmd::kCalibrationWizard);
        EXPECT_TRUE(start->isEnabled());
        start->trigger();
        sheet = app->Wizards()->Wizard1d();
        EXPECT_NE(sheet, nullptr);
        CPpCalibrationInfo& info = sheet->InfoPage();
        EXPECT_EQ(info.TemplateCombo()->currentText().toStdString(), "Standin.cct")
            << testing::PrintToString(boxes->texts);
        info.SerialEdit()->clear();
        QTest::keyClicks(info.SerialEdit(), QString::fromStdString(m_serial));
        QTest::keyClicks(info.PersonelCombo()->lineEdit(), "J Smith");
        QTest::mouseClick(sheet->NextButton(), Qt::LeftButton);
        EXPECT_EQ(sheet->ActiveIndex(), 1);
        return sheet->DataPage1d();
    }
    std::string DocumentPath() const {
        return app->AppData().GetDefFilePath() + "/" + m_serial + "/" + m_serial + ".ovd";
    }

    // Run, and wait until the run has ended.
    bool Run(CPpDataColl1d& page) {
        page.RunButton()->click();
        return page.IsCollectingData() && PumpUntil([&] { return !page.IsCollectingData(); });
    }
    // As Run, for a run that must succeed: anything it told the operator beside the end-of-axis
    // notice names the fault here, not only what later needs its data.
    testing::AssertionResult RunWithoutFault(CPpDataColl1d& page) {
        const size_t shown = boxes->texts.size();
        if (!Run(page))
            return testing::AssertionFailure()
                   << "the run did not start or end: " << testing::PrintToString(boxes->texts) << LogTail();
        for (size_t i = shown; i < boxes->texts.size(); ++i)
            if (boxes->texts[i].rfind("Data collection for the current axis done.", 0) != 0)
                return testing::AssertionFailure() << "the run said: " << boxes->texts[i] << LogTail();
        return testing::AssertionSuccess();
    }
    // F9 on the document in memory, through its menu item: the map is calculated.
    void PressF9() {
        Frame().Commands().UpdateAll();
        QAction* calculate = Frame().Commands().Action(cmd::kCalculateErrorMap);
        ASSERT_TRUE(calculate->isEnabled());
        calculate->trigger();
        EXPECT_EQ(Frame().StatusText(0), CStatusReports::MapCalculated());
    }
    // Reconnects the controller as the Equipment Manager's Connect does, on the real clock: the
    // line's time limits run on the clock the port is opened with.
    void Reconnect() {
        fw::Context().clock = m_programClock;
        CEquipmentMgr& equipment = *app->GetEquipmentMgr();
        const int type = m_kavor ? EQUIP_KAVOR_RS232 : EQUIP_BRENMOOR_RS232;
        equipment.Disconnect(type);
        EXPECT_EQ(equipment.InitializeEquipment(type, 5), 1) << equipment.GetLatestErrors();
        fw::Context().clock = &clock;
    }
    static int Steps(const CAxisData& axis, int run) { return axis.GetCount(run, RUN_OUTWARD); }

    // Tools > Metrology Tests > CMM Axis Measurement: a file name (one of its own: the journeys
    // share the test's home), the test set-up, the dialog.
    CDlgAxisMeasSetup* OpenAxisMeasurement() {
        boxes->fileName = "Metro" + m_serial;
        EXPECT_TRUE(Frame().Commands().Execute(cmd::kMetrologyAxisMeasurement));
        return reinterpret_cast<CDlgAxisMeasSetup*>(app->Document().GetAxisMeasDialog());
    }
    // X linear in steps of 100 mm up to the ends of the travel, one sample a step: the test runs to
    // its end, stored in the document and saved, and tells nothing but its end.
    void MeasureXLinear(CDlgAxisMeasSetup& dialog) {
        dialog.AxisRadio(AXIS_X)->click();
        dialog.ErrorTypeRadio(DT_LINEAR)->click();
        dialog.FieldEdit(CDlgAxisMeasSetup::kIncrement)->setText("100");
        dialog.FieldEdit(CDlgAxisMeasSetup::kSamples)->setText("1");
        // Up to the ends of the travel: with the controller's probe pin the steps and the overshoot
        // after the last one stay inside its soft limits.
        dialog.FieldEdit(CDlgAxisMeasSetup::kStartOffset)->setText("0");
        dialog.FieldEdit(CDlgAxisMeasSetup::kStopOffset)->setText("0");
        dialog.FieldEdit(CDlgAxisMeasSetup::kVelocity)->setText("100");
        dialog.FieldEdit(CDlgAxisMeasSetup::kAcceleration)->setText("100");
        const size_t shown = boxes->texts.size();
        dialog.StartButton()->click();
        ASSERT_EQ(dialog.Setup().IsCollecting(), 1) << testing::PrintToString(boxes->texts) << LogTail();
        ASSERT_TRUE(PumpUntil([&] { return dialog.Setup().IsCollecting() == 0; }));
        ASSERT_GE(app->Document().GetAxisCount(), 1) << testing::PrintToString(boxes->texts) << LogTail();
        EXPECT_EQ(app->Document().GetAxis(0).GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE)
            << testing::PrintToString(boxes->texts) << LogTail();
        EXPECT_GE(Steps(app->Document().GetAxis(0), 0), 5);
        for (size_t i = shown; i < boxes->texts.size(); ++i)
            if (boxes->texts[i].rfind("Data collection for the current axis done.", 0) != 0)
                ADD_FAILURE() << "the test said: " << boxes->texts[i] << LogTail();
        COrvaneDoc saved;
        EXPECT_TRUE(saved.OnOpenDocument(app->Document().GetPathName())) << "the finished test is saved";
    }

    // Further lines of the stand-in machine's configuration, set before Start.
    std::string m_machineConfig;
    // The 1-D laser connected at start.
    int m_laser = EQUIP_OFFLINE_LASER;
    std::string m_folder = testing_support::MakeTempFolder("journey");
    // The journeys share the test's home: each calibration is a machine of its own.
    std::string m_serial = "SN" + m_folder.substr(m_folder.rfind('-') + 1);
    bool m_kavor = true;
    std::unique_ptr<standin_test::StandinProgram> standin;
    fw::CaptureEventLog log;
    std::unique_ptr<fw::qt::QtSettingsStore> settings;
    std::unique_ptr<COrvaneApp> app;
    std::unique_ptr<BoxAnswerer> boxes;
    testing_support::ScaledClock clock{5};
    fw::Clock* m_programClock = nullptr;
    CPsCalWiz1d* sheet = nullptr;
};

// A short 1-D calibration on one serial controller: what the controller moves with, how it sets
// its speed, and what it compensates.
struct Controller {
    const char* name;
    const char* move;    // the keyword of a move
    const char* speed;   // the keyword that sets the speeds
    size_t tempCommands; // "ENABLE TEMP" sent: the Kavor machine compensates by its scale sensors
};

class ControllerCalibration : public ControllerJourney, public ::testing::WithParamInterface<Controller> {};

TEST_P(ControllerCalibration, AShort1dCalibration) {
    const Controller& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(c.name));
    WriteTemplate(1, 1);
    CPpDataColl1d& page = OpenWizard();
    ASSERT_EQ(page.SelectionText()->text().toStdString(), "X - Axis Linear");
    ASSERT_TRUE(Run(page));
    COrvaneDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(DocumentPath()));
    EXPECT_EQ(saved.GetAxis(0).GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE)
        << testing::PrintToString(boxes->texts);
    EXPECT_EQ(Steps(saved.GetAxis(0), 0), 6);
    // The temperatures of the run are the controller's channels.
    EXPECT_DOUBLE_EQ(saved.GetAxis(0).GetTempReading(0, DT_LINEAR, 3), 20.04);
    const Traffic traffic = Log();
    EXPECT_GE(traffic.Count(c.move), 6u);
    EXPECT_EQ(traffic.Count(c.speed), 1u);
    EXPECT_EQ(traffic.Count("ENABLE TEMP"), c.tempCommands);
    ExpectASoundSession();
}

INSTANTIATE_TEST_SUITE_P(Serial, ControllerCalibration,
                         ::testing::Values(Controller{"kavor", "MOVABS", "MOVPAR ", 1},
                                           Controller{"brenmoor", "BHAM", "BHSD ", 0}),
                         [](const ::testing::TestParamInfo<Controller>& info) { return info.param.name; });

TEST_F(ControllerJourney, ASingleAxisCmmAxisMeasurementOnTheKavorController) {
    ASSERT_NO_FATAL_FAILURE(Start("kavor"));
    CDlgAxisMeasSetup* dialog = OpenAxisMeasurement();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(MeasureXLinear(*dialog));
    // 100 % of the speeds the controller reports, never a speed of zero.
    const std::vector<std::string> commands = Log().Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "MOVPAR 500.0,400.0,300.0,10.0,1.0,2.0,3.0"),
              commands.end())
        << testing::PrintToString(commands);
    EXPECT_NE(std::find(commands.begin(), commands.end(), "ACCEL 800.0,700.0,600.0,400.0"), commands.end())
        << testing::PrintToString(commands);
    ExpectASoundSession();
    dialog->OkButton()->click();
    ASSERT_TRUE(PumpUntil([&] { return app->Document().GetAxisMeasDialog() == nullptr; }));
}

// The same on the Brenmoor controller with a probe pin: the driver sends the targets as they are,
// so every move the run plans lies within the soft limits the controller reports and is taken.
TEST_F(ControllerJourney, ASingleAxisCmmAxisMeasurementOnTheBrenmoorControllerStaysInsideItsLimits) {
    ASSERT_NO_FATAL_FAILURE(Start("brenmoor"));
    CDlgAxisMeasSetup* dialog = OpenAxisMeasurement();
    ASSERT_NE(dialog, nullptr);
    const char* pin[] = {"1", "2", "3"};
    for (int i = 0; i < 3; ++i)
        dialog->FieldEdit(CDlgAxisMeasSetup::Field(CDlgAxisMeasSetup::kPinX + i))->setText(pin[i]);
    ASSERT_NO_FATAL_FAILURE(MeasureXLinear(*dialog));
    std::vector<double> xs;
    for (const std::string& c : Log().Commands()) {
        double x = 0.0, y = 0.0, z = 0.0;
        if (std::sscanf(c.c_str(), "BHAM X%lf,Y%lf,Z%lf", &x, &y, &z) == 3)
            xs.push_back(x);
    }
    ASSERT_GE(xs.size(), 5u);
    // The machine's X travel is -0.1 .. 500.1.
    EXPECT_GE(*std::min_element(xs.begin(), xs.end()), -0.1) << testing::PrintToString(xs);
    EXPECT_LE(*std::max_element(xs.begin(), xs.end()), 500.1) << testing::PrintToString(xs);
    EXPECT_EQ(ReadLog(standin->log).find("HB?"), std::string::npos) << "no move was refused" << LogTail();
    ExpectASoundSession();
}

// The first "SHOW TEMP" as CMM Axis Measurement opens is answered late, on a controller that
// compensates with a map it holds: the dialog shows the compensation the controller uses, or tells
// which value it could not read and shows none; the test started from there is stored as taken
// with the controller's compensation.
TEST_F(ControllerJourney, ALateAnswerAsCmmAxisMeasurementOpensShowsOnlyTheControllersCompensation) {
    ASSERT_TRUE(fw::Paths::MakeFolders(m_folder + "/COM5"));
    ASSERT_TRUE(fw::WriteFileAtomic(m_folder + "/COM5/VOLCOMP.CMP", errormap_test::ZeroFixtureFile()));
    ASSERT_NO_FATAL_FAILURE(Start("kavor", {"--late-at", "SHOW TEMP#1:1500"}));
    const size_t before = ReadLog(standin->log).size();
    CDlgAxisMeasSetup* dialog = OpenAxisMeasurement();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(ReadLog(standin->log).find("!! late answer", before), std::string::npos)
        << "the late answer came as the dialog opened" << LogTail();
    bool shown = false;
    for (auto comp : {CAxisMeasSetup::kCompOff, CAxisMeasSetup::kCompOn, CAxisMeasSetup::kCompBoth})
        shown = shown || dialog->CompensationRadio(comp)->isChecked();
    if (shown) {
        EXPECT_FALSE(dialog->CompensationRadio(CAxisMeasSetup::kCompOff)->isChecked())
            << "the controller compensates" << testing::PrintToString(boxes->texts);
        EXPECT_TRUE(boxes->texts.empty()) << testing::PrintToString(boxes->texts);
    } else {
        ASSERT_EQ(boxes->texts.size(), 1u) << "what could not be read is told";
        EXPECT_NE(boxes->texts[0].find("compensation"), std::string::npos) << boxes->texts[0];
        boxes->texts.clear();
    }
    ASSERT_NO_FATAL_FAILURE(MeasureXLinear(*dialog));
    EXPECT_EQ(app->Document().GetAxis(0).GetUsesVolcomp(), 1) << "stored as taken with compensation";
    ExpectASoundSession();
}

TEST_F(ControllerJourney, AnAbortMidRunThenF9TheExportAndTheTransfersToTheKavorController) {
    ASSERT_NO_FATAL_FAILURE(Start("kavor"));
    WriteTemplate(3, 1);
    CPpDataColl1d& page = OpenWizard();
    // Y, Z, then X, which leaves the machine where X is measured again.
    for (int a : {1, 2, 0}) {
        page.MeasOrderList()->Choose(a);
        ASSERT_TRUE(RunWithoutFault(page)) << a;
    }
    // X once more, aborted half way.
    page.MeasOrderList()->Choose(0);
    const size_t moves = Log().Count("MOVABS");
    page.RunButton()->click();
    ASSERT_TRUE(page.IsCollectingData());
    ASSERT_TRUE(PumpUntil([&] { return Log().Count("MOVABS") >= moves + 3; }))
        << testing::PrintToString(boxes->texts) << LogTail();
    Frame().Commands().Execute(cmd::kDataCollAbort);
    ASSERT_TRUE(PumpUntil([&] { return !page.IsCollectingData(); }));
    // The operator's Abort takes the interrupted run out; the saved runs stay as they were.
    EXPECT_EQ(Steps(app->Document().GetAxis(0), 1), 0);
    EXPECT_EQ(Steps(app->Document().GetAxis(0), 0), 6);

    // F9 at once on the document in memory, and its compensation file: the same as the file of
    // the calibration as saved.
    const size_t shown = boxes->texts.size();
    ASSERT_NO_FATAL_FAILURE(PressF9());
    const std::string cmp = m_folder + "/program.cmp";
    EXPECT_EQ(CErrorMapCommands().CreateCompFile2(app->Document(), cmp), 1);
    COrvaneDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(DocumentPath()));
    EXPECT_EQ(CErrorMapCommands().CreateCompFile2(saved, m_folder + "/saved.cmp"), 1);
    for (size_t i = shown; i < boxes->texts.size(); ++i)
        ADD_FAILURE() << "F9 or the export said: " << boxes->texts[i];
    const std::string map = ReadAll(cmp);
    ASSERT_FALSE(map.empty());
    EXPECT_EQ(map, ReadAll(m_folder + "/saved.cmp")) << "the document in memory is the one saved";
    errormap_test::ScriptedExportChooser chooser;
    chooser.answer = cmp;

    // Download Comp File to the controller, which then compensates with it; the upload reads the
    // same map back.
    std::string error;
    ASSERT_EQ(fw::ComponentRegistry::PerUser().RegisterServer(TKVOLCOMP_LIBRARY, &error), fw::ComResult::Ok)
        << error;
    fw::Context().clock = m_programClock;
    CControllerTransfer transfer;
    ASSERT_TRUE(transfer.IsEnabled());
    ASSERT_EQ(transfer.OnToolsCmmDownloadCompfile(chooser), 1) << testing::PrintToString(boxes->texts);
    EXPECT_EQ(ReadAll(m_folder + "/COM5/VOLCOMP.CMP"), map);
    EXPECT_EQ(Cmm()->IsConnected(), 5u) << "the driver has its line back";
    chooser.answer = m_folder + "/uploaded.cmp";
    ASSERT_EQ(transfer.OnToolsCmmUploadCompfile(chooser), 1);
    EXPECT_EQ(ReadAll(m_folder + "/uploaded.cmp"), map);

    // The controller constants: downloaded, listed by the controller (its serial number is theirs),
    // and read back by the upload.
    const std::string constants = "CONSTANTS 1\r\nSerial Number: 0042-7\r\nModel: MC 1200\r\n";
    ASSERT_TRUE(fw::WriteFileAtomic(m_folder + "/constants.dat", constants));
    ASSERT_EQ(transfer.OnToolsCmmDownloadConstants(chooser), 1) << testing::PrintToString(boxes->texts);
    EXPECT_EQ(ReadAll(m_folder + "/COM5/CONSTANTS.DAT"), constants);
    EXPECT_EQ(Cmm()->GetCmmSerialNo(), "0042-7");
    ASSERT_TRUE(fw::WriteFileAtomic(m_folder + "/constants.dat", std::string()));
    ASSERT_EQ(transfer.OnToolsCmmUploadConstants(chooser), 1);
    EXPECT_EQ(ReadAll(m_folder + "/constants.dat"), constants);
    ExpectASoundSession();
}

// A whole calibration with straightness and roll on the Kavor controller, with the Renishaw USB
// laser on its stand-in following the machine: on X linear, both straightnesses and the roll from
// straightness on a second line 100 mm along Y, Y linear, Z linear and horizontal straightness, one
// run of the fewest steps a map takes (5) each. Every straightness and roll run's sign test sees its move
// across the axis, every error stored is the near-zero one of a perfect machine, and F9 computes the map.
TEST_F(ControllerJourney,
       AWholeCalibrationWithStraightnessAndRollOnALaserThatFollowsTheMachineComputesItsMap) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFollowingLaser());

    struct Planned {
        enAxisOfMeasurement aom;
        const char* name;
        double lower, upper;
        std::vector<int> kinds; // in the order of the measurement list
    };
    const Planned planned[] = {
        {AOM_X, "X - Axis", -0.1, 500.1, {DT_LINEAR, DT_HOR_STRAIGHTNESS, DT_VER_STRAIGHTNESS, DT_ROLL}},
        {AOM_Y, "Y - Axis", -0.1, 500.1, {DT_LINEAR}},
        {AOM_Z, "Z - Axis", -500.1, 0.1, {DT_LINEAR, DT_HOR_STRAIGHTNESS}},
    };
    CCmmCalibrationTemplate plan = Plan("Stand-in bridge, straightness and roll");
    uint32_t order = 0;
    for (const Planned& p : planned) {
        CAxisData axis = wizard_test::PlannedAxis(p.aom, p.name, p.lower, p.upper, 100.0, 1);
        axis.SetRollMethod(RM_FROM_STRAIGHTNESS);
        for (int kind = 0; kind < kNoOfDataTypes; ++kind)
            axis.SetMeasIndex(kind, 1000u);
        for (int kind : p.kinds)
            axis.SetMeasIndex(kind, order++);
        plan.GetAxisList().push_back(axis);
    }
    SaveTemplate(plan);

    CPpDataColl1d& page = OpenWizard();
    const std::vector<std::string> selections = {"X - Axis Linear",
                                                 "X - Axis Horizontal Straightness",
                                                 "X - Axis Vertical Straightness",
                                                 "X - Axis Roll (using Straightness)",
                                                 "Y - Axis Linear",
                                                 "Z - Axis Linear",
                                                 "Z - Axis Horizontal Straightness"};
    for (size_t i = 0; i < selections.size(); ++i) {
        if (selections[i] == "X - Axis Roll (using Straightness)") {
            // The roll's second line lies 100 mm along Y from the straightness lines.
            tagCMMAXES at;
            ASSERT_EQ(Cmm()->GetPosition(at), CMM_READY) << LogTail();
            at.y += 100.0f;
            const enCMMStatus moving = Cmm()->MoveTo(at, 0);
            ASSERT_TRUE(moving == CMM_READY || moving == CMM_BUSY) << moving << LogTail();
            ASSERT_TRUE(PumpUntil([&] {
                tagCMMAXES now;
                return Cmm()->GetStatus(0) == CMM_READY && Cmm()->GetPosition(now) == CMM_READY &&
                       std::fabs(now.y - at.y) < 0.01f;
            })) << LogTail();
        }
        page.MeasOrderList()->Choose(int(i));
        ASSERT_EQ(page.SelectionText()->text().toStdString(), selections[i]);
        ASSERT_TRUE(RunWithoutFault(page)) << selections[i];
    }

    COrvaneDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(DocumentPath()));
    for (size_t a = 0; a < std::size(planned); ++a) {
        const CAxisData& axis = saved.GetAxis(int(a));
        for (int kind : planned[a].kinds) {
            SCOPED_TRACE(std::string(planned[a].name) + " kind " + std::to_string(kind));
            EXPECT_EQ(axis.GetRunStatus().GetStatus(0, kind), RUN_COMPLETE);
            for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
                EXPECT_EQ(axis.GetCount(0, dir), 6);
                for (const CStepData& step : axis.GetSteps(0, dir))
                    EXPECT_NEAR(step.GetData(kind), 0.0, 1e-3) << "a perfect machine";
            }
        }
    }
    // Each straightness and roll run measured with the straightness optics.
    const std::string dx10 = ReadAll(m_folder + "/DX10/dx10.log");
    size_t straightness = 0;
    for (size_t at = 0; (at = dx10.find("MeasurementMode=4\n", at)) != std::string::npos; ++at)
        ++straightness;
    EXPECT_GE(straightness, 4u);

    // F9: the map of the whole calibration.
    const size_t shown = boxes->texts.size();
    ASSERT_NO_FATAL_FAILURE(PressF9());
    for (size_t i = shown; i < boxes->texts.size(); ++i)
        if (boxes->texts[i].rfind("Data collection for the current axis done.", 0) != 0)
            ADD_FAILURE() << "F9 said: " << boxes->texts[i];
    ExpectASoundSession();
}

// The controller's disk so busy that each write of its machine's position takes 1.5 s, twice a
// status answer's time limit: a calibration with the laser that follows the machine completes, and
// each step measured the machine where it stood (a laser that read the position before the move
// would be 100 mm out).
TEST_F(ControllerJourney, ACalibrationCompletesWhileTheControllersDiskIsBusy) {
    ASSERT_NO_FATAL_FAILURE(StartWithTheFollowingLaser({"--position-write-delay", "1500"}));
    WriteTemplate(1, 1);
    CPpDataColl1d& page = OpenWizard();
    ASSERT_TRUE(RunWithoutFault(page));
    const CAxisData& axis = app->Document().GetAxis(0);
    EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
        EXPECT_EQ(axis.GetCount(0, dir), 6);
        for (const CStepData& step : axis.GetSteps(0, dir))
            EXPECT_NEAR(step.GetData(DT_LINEAR), 0.0, 1e-3) << "a perfect machine";
    }
    ExpectASoundSession();
}

// A session's worth of late answers, each beyond the line's time limit: the runs they strike tell
// it, and once the last has passed, the runs after it complete without a reconnect.
TEST_F(ControllerJourney, AfterASeriesOfLateAnswersTheNextRunsCompleteWithoutAReconnect) {
    const std::vector<std::string> late = {"STATUS#150", "STATUS#151", "STATUS#300",
                                           "STATUS#301", "STATUS#302", "GETPOS#150",
                                           "GETPOS#151", "STATUS#500", "GETPOS#250"};
    std::vector<std::string> options;
    for (const std::string& when : late)
        options.insert(options.end(), {"--late-at", when});
    ASSERT_NO_FATAL_FAILURE(Start("kavor", options));
    WriteTemplate(3, kMaxNoOfRuns);
    CPpDataColl1d& page = OpenWizard();
    const auto struck = [&] {
        const std::string text = ReadLog(standin->log);
        size_t n = 0;
        for (size_t at = 0; (at = text.find("!! late answer", at)) != std::string::npos; ++at)
            ++n;
        return n;
    };
    // Each axis's linear runs in turn: how many of them are complete.
    const auto complete = [&](int axis) {
        const CRunStatus status = app->Document().GetAxis(axis).GetRunStatus();
        int n = 0;
        for (int run = 0; run < kMaxNoOfRuns; ++run)
            n += status.GetStatus(run, DT_LINEAR) == RUN_COMPLETE;
        return n;
    };
    int completeAfter = 0;
    for (int runs = 0; runs < 3 * kMaxNoOfRuns && completeAfter < 3; ++runs) {
        int axis = 0;
        while (axis < 2 && complete(axis) == kMaxNoOfRuns)
            ++axis;
        page.MeasOrderList()->Choose(axis);
        if (struck() < late.size()) {
            const int before = complete(axis);
            const size_t shown = boxes->texts.size();
            ASSERT_TRUE(Run(page)) << LogTail();
            if (complete(axis) == before) {
                EXPECT_GT(boxes->texts.size(), shown) << "a run a late answer ends tells it";
            }
            continue;
        }
        ASSERT_TRUE(RunWithoutFault(page)) << "run " << runs << " after the last late answer";
        ++completeAfter;
    }
    EXPECT_EQ(struck(), late.size()) << "every planned late answer came" << LogTail();
    EXPECT_EQ(completeAfter, 3) << LogTail();
    ExpectASoundSession();
}

// The main window's messages as the frame gets them. Once the frame has handled the message of the
// moment, the operator presses Abort while the worker still waits on that message: an Abort at that
// moment of the collection however fast the machine runs.
class AbortAt : public fw::MessageSink {
public:
    // Whether a message the worker sends is the moment; asked on the worker's thread.
    using Moment = std::function<bool(const fw::Message&)>;

    AbortAt(CMainFrame& frame, Moment moment)
        : m_frame(frame), m_window(*fw::Context().mainWindow), m_moment(std::move(moment)) {
        fw::Context().mainWindow = this;
    }
    ~AbortAt() override { fw::Context().mainWindow = &m_window; }
    std::atomic<bool> pressed{false};

    // The update of the collection's last step: every step is stored.
    static bool LastStep(const fw::Message& m) {
        return m.id == fw::msg::kRun1dStepUpdate && m.wParam == m.lParam;
    }

protected:
    intptr_t DoSend(fw::Message message) override {
        const bool now = !pressed && m_moment(message);
        const intptr_t result = m_window.Send(std::move(message));
        if (now) {
            QMetaObject::invokeMethod(
                qApp, [this] { m_frame.Commands().Execute(cmd::kDataCollAbort); },
                Qt::BlockingQueuedConnection);
            pressed = true;
        }
        return result;
    }
    void DoPost(fw::Message message) override { m_window.Post(std::move(message)); }

private:
    CMainFrame& m_frame;
    fw::MessageSink& m_window;
    Moment m_moment;
};

// The operator's Abort that comes when the run's last step has been stored: the run is complete and
// kept, saved as a finished run is, and the operator reads that it was; its log line is in the
// document's comments.
TEST_F(ControllerJourney, AnAbortPressedAsTheLastStepIsStoredKeepsTheCompleteRun) {
    ASSERT_NO_FATAL_FAILURE(Start("kavor"));
    WriteTemplate(1, 1);
    CPpDataColl1d& page = OpenWizard();
    const size_t shown = boxes->texts.size();
    {
        AbortAt abort(Frame(), AbortAt::LastStep);
        ASSERT_TRUE(Run(page)) << testing::PrintToString(boxes->texts) << LogTail();
        EXPECT_TRUE(abort.pressed);
    }
    const std::vector<std::string> told(boxes->texts.begin() + long(shown), boxes->texts.end());
    EXPECT_EQ(told, std::vector<std::string>{"Run 1 was already complete and was kept."}) << LogTail();
    const CAxisData& axis = app->Document().GetAxis(0);
    EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    EXPECT_EQ(Steps(axis, 0), 6);
    EXPECT_EQ(axis.GetCount(0, RUN_RETURN), 6);
    EXPECT_NE(Frame().StatusText(0), CStatusReports::RunAborted());
    COrvaneDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(DocumentPath())) << "the complete run is saved";
    EXPECT_EQ(saved.GetAxis(0).GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    EXPECT_NE(saved.GetCalInfo().GetComments().find("X-Axis, Run 0 (Linear): "), std::string::npos)
        << saved.GetCalInfo().GetComments();
    ExpectASoundSession();
}

// An Abort just after the last step of a run that another follows: as that step is stored, or once
// the next run's first move has started. The collection stops before the next run stored anything;
// the first run is kept, and the message and the status bar both say so.
struct AbortMoment {
    const char* name;
    // A moment of its own for each collection: it sees the worker's messages in order.
    std::function<AbortAt::Moment()> make;
};

void PrintTo(const AbortMoment& moment, std::ostream* os) {
    *os << moment.name;
}

class AbortAfterARun : public ControllerJourney, public ::testing::WithParamInterface<AbortMoment> {};

TEST_P(AbortAfterARun, KeepsTheCompleteRunAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(Start("kavor"));
    WriteTemplate(1, 2);
    CPpDataColl1d& page = OpenWizard();
    const size_t shown = boxes->texts.size();
    {
        AbortAt abort(Frame(), GetParam().make());
        ASSERT_TRUE(Run(page)) << testing::PrintToString(boxes->texts) << LogTail();
        EXPECT_TRUE(abort.pressed);
    }
    const std::vector<std::string> told(boxes->texts.begin() + long(shown), boxes->texts.end());
    EXPECT_EQ(told, std::vector<std::string>{"Run 1 was already complete and was kept."}) << LogTail();
    EXPECT_EQ(Frame().StatusText(0), CStatusReports::RunAbortedAfterKeptRun(1));
    const CAxisData& axis = app->Document().GetAxis(0);
    EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    EXPECT_EQ(Steps(axis, 0), 6);
    EXPECT_EQ(axis.GetCount(0, RUN_RETURN), 6);
    EXPECT_EQ(Steps(axis, 1), 0) << "nothing of the second run";
    EXPECT_NE(app->Document().GetCalInfo().GetComments().find("X-Axis, Run 0 (Linear): "), std::string::npos)
        << app->Document().GetCalInfo().GetComments();
    EXPECT_EQ(app->Document().GetCalInfo().GetComments().find("X-Axis, Run 1 (Linear): "), std::string::npos);
    ExpectASoundSession();
}

INSTANTIATE_TEST_SUITE_P(
    Moments, AbortAfterARun,
    ::testing::Values(
        // Half of every step the collection plans is the first run's.
        AbortMoment{"AsTheRunsLastStepIsStored",
                    [] {
                        return [](const fw::Message& m) {
                            return m.id == fw::msg::kRun1dStepUpdate && m.wParam * 2 == m.lParam;
                        };
                    }},
        // The run-status line of the second run's first step, which goes before its move.
        AbortMoment{"AsTheNextRunsFirstMoveStarts",
                    [] {
                        return [logged = false](const fw::Message& m) mutable {
                            logged = logged || m.id == fw::msg::kRunTimeStamp;
                            return logged && m.id == fw::msg::kRunStatusText && m.wParam == 0;
                        };
                    }}),
    [](const ::testing::TestParamInfo<AbortMoment>& info) { return info.param.name; });

// Tools > CMM > Update Thermal Model with the Brenmoor controller: a calibration whose every axis
// and error kind holds complete runs with their temperatures (made and saved by the program's own
// document code, then opened as the operator opens it) sends the means of those runs to the
// controller through its lent line, and the driver has the line back afterwards.
TEST_F(ControllerJourney, TheThermalModelUpdateSendsTheMeansOfTheRunsToTheBrenmoorController) {
    ASSERT_NO_FATAL_FAILURE(Start("brenmoor"));
    std::string error;
    ASSERT_EQ(fw::ComponentRegistry::PerUser().RegisterServer(BRENMOORVOLCOMP_LIBRARY, &error),
              fw::ComResult::Ok)
        << error;
    std::vector<CAxisData> axes;
    for (enAxisOfMeasurement aom : {AOM_X, AOM_Y, AOM_Z}) {
        CAxisData axis(AT_RIGID, aom == AOM_X ? "X - Axis" : aom == AOM_Y ? "Y - Axis" : "Z - Axis");
        axis.SetAOM(aom);
        for (int kind = 0; kind < 6; ++kind) {
            for (int run = 0; run < 2; ++run) {
                axis.SetCompletedSteps(run, 5, enDataType(kind));
                axis.SetTempReading(run, kind, 0, 20.0 + int(aom) + 0.5 * run);
                axis.SetTempReading(run, kind, 31, 21.0 + kind);
            }
            // An interrupted run: its readings are no part of the means.
            axis.SetCompletedSteps(2, 4, enDataType(kind));
            axis.SetTempReading(2, kind, 0, 90.0);
        }
        axes.push_back(axis);
    }
    const std::string path = m_folder + "/Thermal.ovd";
    ASSERT_TRUE(errormap_test::MakeDocument(0, axes, m_serial)->OnSaveDocument(path));
    ASSERT_TRUE(app->OpenDocumentFile(path)) << testing::PrintToString(boxes->texts);

    // The controller's line is opened again on the program's own clock.
    fw::Context().clock = m_programClock;
    Frame().Commands().UpdateAll();
    QAction* update = Frame().Commands().Action(cmd::kUpdateThermalModel);
    ASSERT_TRUE(update->isEnabled());
    boxes->texts.clear();
    update->trigger();
    EXPECT_EQ(boxes->texts, std::vector<std::string>{CThermalModelUpdate::kReinitialise});
    EXPECT_EQ(Cmm()->IsConnected(), 5u) << "the driver has its line back";
    EXPECT_EQ(Cmm()->GetStatus(0), CMM_READY) << LogTail();

    // One line per axis and error kind: the reference temperature for the linear kind, the mean of
    // the two complete runs for every other, each sensor in its place.
    const std::string sent = ReadAll(m_folder + "/COM5/TEMPCOMP.DAT");
    const auto row = [](char axis, int kind, double first, double last) {
        std::string line = fw::Format("%c %d %.4f", axis, kind, first);
        for (int sensor = 2; sensor < 32; ++sensor)
            line += fw::Format(" %.4f", kind == 0 ? 20.0 : 0.0);
        return line + fw::Format(" %.4f\n", last);
    };
    EXPECT_NE(sent.find(row('X', 0, 20.0, 20.0)), std::string::npos) << sent;
    EXPECT_NE(sent.find(row('X', 3, 20.25, 24.0)), std::string::npos) << sent;
    EXPECT_NE(sent.find(row('Y', 1, 21.25, 22.0)), std::string::npos) << sent;
    EXPECT_NE(sent.find(row('Z', 5, 22.25, 26.0)), std::string::npos) << sent;
    ExpectASoundSession();
}

// A fault of the line or the machine in mid-run: the run ends aborted with a message that says
// what failed and that the run was not kept, the interrupted run is cleaned up as an aborted one,
// and the controller works again afterwards (after a reconnect when the line was dropped): the
// next collection, of another kind on the same axis, is measured whole.
// What the operator reads when the line hangs up while the run reads the machine's position.
constexpr const char* kPositionLineLost =
    "The connection to the CMM controller was lost (Input/output error)";

struct LineFault {
    const char* controller;
    std::vector<std::string> option;
    const char* told; // part of the operator's message
    bool reconnect;   // the line is gone: the operator reconnects
};

class ControllerFaults : public ControllerJourney, public ::testing::WithParamInterface<LineFault> {};

TEST_P(ControllerFaults, AFaultMidRunIsToldTheRunIsNotKeptAndAnotherKindOnTheAxisRuns) {
    const LineFault& fault = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(fault.controller, fault.option));
    WriteTemplate(3, 1, true);
    CPpDataColl1d& page = OpenWizard();
    ASSERT_EQ(page.SelectionText()->text().toStdString(), "X - Axis Linear");
    ASSERT_TRUE(Run(page));
    const CAxisData& axis = app->Document().GetAxis(0);
    EXPECT_NE(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    EXPECT_EQ(Steps(axis, 0), 0) << "nothing of the interrupted run is kept";
    EXPECT_EQ(axis.GetCount(0, RUN_RETURN), 0);
    std::string told;
    for (const std::string& text : boxes->texts)
        told += text + "\n";
    EXPECT_FALSE(boxes->texts.empty()) << "the operator is told";
    EXPECT_NE(told.find(fault.told), std::string::npos) << told;
    EXPECT_NE(told.find(fw::Format(CDataCollection::kRunNotKept, 1)), std::string::npos) << told;
    // Only what went wrong in this run: the controller understood every command before it.
    EXPECT_EQ(told.find("UnRecognized"), std::string::npos) << told;
    EXPECT_EQ(Frame().StatusText(0), CStatusReports::RunStoppedOnFault()) << "no one aborted the run";
    if (fault.reconnect)
        Reconnect();
    // The controller answers again once the machine stands still (a fault can strike while the
    // windows' own reads run beside the run, with the machine still moving).
    ASSERT_TRUE(PumpUntil([&] { return Cmm()->GetStatus(0) == CMM_READY; })) << LogTail();
    boxes->texts.clear();
    page.MeasOrderList()->Choose(3);
    ASSERT_EQ(page.SelectionText()->text().toStdString(), "X - Axis Pitch");
    // The next start shows its own state, not the end of the run before.
    page.RunButton()->click();
    ASSERT_TRUE(page.IsCollectingData());
    EXPECT_TRUE(PumpUntil([&] {
        return Frame().StatusText(0).rfind("Run 1 of 1: Executing step", 0) == 0 || !page.IsCollectingData();
    })) << Frame().StatusText(0);
    EXPECT_TRUE(page.IsCollectingData()) << Frame().StatusText(0);
    ASSERT_TRUE(PumpUntil([&] { return !page.IsCollectingData(); }));
    const CAxisData x = app->Document().GetAxis(0);
    EXPECT_EQ(x.GetRunStatus().GetStatus(0, DT_PITCH), RUN_COMPLETE)
        << testing::PrintToString(boxes->texts) << LogTail();
    EXPECT_EQ(Steps(x, 0), 6);
    ExpectASoundSession();
}

INSTANTIATE_TEST_SUITE_P(
    Line, ControllerFaults,
    ::testing::Values(
        LineFault{"kavor", {"--drop-line-at", "GETPOS#20:300"}, kPositionLineLost, true},
        LineFault{"kavor", {"--garble-at", "GETPOS#20"}, "sent a position that cannot be used", false},
        LineFault{"kavor", {"--machine-error-at", "MOVABS#5"}, "Servo error on the X axis", false},
        LineFault{"brenmoor", {"--drop-line-at", "BHIM#20:300"}, kPositionLineLost, true}),
    [](const ::testing::TestParamInfo<LineFault>& info) {
        return std::string(info.param.controller) + "_" +
               info.param.option[0].substr(2, info.param.option[0].find('-', 2) - 2);
    });

// A reply that comes after the line's time limit in mid-run, the controller answering in order and
// at once otherwise: the run either completes with the machine's own positions in every step or
// ends telling the fault, and twenty reads afterwards, of kinds in turn, all get their own answers.
struct LateReply {
    const char* controller;
    const char* late; // --late-at WHEN:MS
};

class ControllerLateReplies : public ControllerJourney, public ::testing::WithParamInterface<LateReply> {
protected:
    // The numbers of the last answer the stand-in logged that begins with head, read by format.
    std::vector<double> LastAnswer(const std::string& head, const char* format) const {
        const std::string text = ReadLog(standin->log);
        const size_t at = text.rfind(">> " + head);
        double v[3] = {};
        if (at == std::string::npos || std::sscanf(text.c_str() + at + 3, format, &v[0], &v[1], &v[2]) != 3)
            return {};
        return {v[0], v[1], v[2]};
    }

    // n reads in turn (the status, the position, the maximum speeds and one more setting), each
    // that is not right as "<kind>: <what came>".
    std::vector<std::string> ReadsThatAreNotRight(int n) {
        std::vector<std::string> wrong;
        CCMMCtrl& cmm = *Cmm();
        for (int i = 0; i < n; ++i) {
            enCMMStatus rc = CMM_READY;
            std::string read;
            bool right = false;
            switch (i % 4) {
            case 0:
                rc = cmm.GetStatus(0);
                read = "status";
                right = true;
                break;
            case 1: {
                tagCMMAXES p;
                rc = cmm.GetPosition(p);
                const std::vector<double> sent =
                    m_kavor ? LastAnswer("POS ", "POS %lf,%lf,%lf") : LastAnswer("HB X", "HB X%lf Y%lf Z%lf");
                read = fw::Format("position %.4f,%.4f,%.4f", p.x, p.y, p.z);
                right = sent.size() == 3 && std::fabs(p.x - sent[0]) < 1e-3 &&
                        std::fabs(p.y - sent[1]) < 1e-3 && std::fabs(p.z - sent[2]) < 1e-3;
                break;
            }
            case 2: {
                float v[6] = {};
                rc = cmm.GetMaxVel(v[0], v[1], v[2], v[3], v[4], v[5]);
                read = fw::Format("maximum speeds %g,%g,%g", v[0], v[1], v[2]);
                right = v[0] == 500.0f && v[1] == 400.0f && v[2] == 300.0f;
                break;
            }
            default:
                if (m_kavor) {
                    int on = -1;
                    rc = cmm.GetVolComp(on);
                    read = fw::Format("volumetric compensation %d", on);
                    right = on == 0;
                } else {
                    read = "type " + cmm.GetCmmType();
                    right = read == "type MC 850";
                }
                break;
            }
            if (rc != CMM_READY || !right)
                wrong.push_back(fw::Format("read %d, %s: ", i, CCMMCtrl::StatusText(rc).c_str()) + read);
        }
        return wrong;
    }

    // Each stored step stands where one of the moves sent to the machine went, each one further
    // along X than the step before, Y and Z where the first was: no step holds another's position.
    std::vector<std::string> StepsNotWhereMeasured(const CAxisData& axis) const {
        std::vector<std::array<double, 3>> targets;
        const char* move = m_kavor ? "<< MOVABS %lf,%lf,%lf" : "<< BHAM X%lf,Y%lf,Z%lf";
        const std::string text = ReadLog(standin->log);
        for (size_t at = 0; (at = text.find(m_kavor ? "<< MOVABS " : "<< BHAM ", at)) != std::string::npos;
             ++at) {
            std::array<double, 3> t{};
            if (std::sscanf(text.c_str() + at, move, &t[0], &t[1], &t[2]) == 3)
                targets.push_back(t);
        }
        std::vector<std::string> wrong;
        for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
            const CStepData first = axis.GetAt(0, axis.FindIndex(0, 0, dir), dir);
            double before = -1e9;
            for (int k = 0; k < axis.GetCount(0, dir); ++k) {
                const CStepData step = axis.GetAt(0, axis.FindIndex(0, k, dir), dir);
                const std::array<double, 3> at = {step.GetNominalX(), step.GetNominalY(), step.GetNominalZ()};
                const bool moved = std::any_of(targets.begin(), targets.end(), [&](const auto& t) {
                    return std::fabs(t[0] - at[0]) < 0.01 && std::fabs(t[1] - at[1]) < 0.01 &&
                           std::fabs(t[2] - at[2]) < 0.01;
                });
                if (!moved || at[0] < before + 1.0 || std::fabs(at[1] - first.GetNominalY()) > 0.01 ||
                    std::fabs(at[2] - first.GetNominalZ()) > 0.01)
                    wrong.push_back(
                        fw::Format("step %d of direction %d at %.4f,%.4f,%.4f", k, dir, at[0], at[1], at[2]));
                before = at[0];
            }
        }
        return wrong;
    }
};

TEST_P(ControllerLateReplies, ALateReplyMidRunLeavesEveryLaterReadRight) {
    const LateReply& late = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(late.controller, {"--late-at", late.late}));
    WriteTemplate(1, 1);
    CPpDataColl1d& page = OpenWizard();
    const size_t before = ReadLog(standin->log).size();
    ASSERT_TRUE(Run(page)) << LogTail();
    ASSERT_NE(ReadLog(standin->log).find("!! late answer", before), std::string::npos)
        << "the late reply came in the run";
    const CAxisData& axis = app->Document().GetAxis(0);
    if (axis.GetRunStatus().GetStatus(0, DT_LINEAR) != RUN_COMPLETE) {
        EXPECT_FALSE(boxes->texts.empty()) << "a run the fault ends tells it";
    }
    EXPECT_EQ(StepsNotWhereMeasured(axis), std::vector<std::string>()) << LogTail();
    // The machine may still be on its way when a fault ended the run.
    ASSERT_TRUE(PumpUntil([&] { return Cmm()->GetStatus(0) == CMM_READY; })) << LogTail();
    EXPECT_EQ(ReadsThatAreNotRight(20), std::vector<std::string>()) << LogTail();
    ExpectASoundSession();
}

INSTANTIATE_TEST_SUITE_P(Line, ControllerLateReplies,
                         ::testing::Values(LateReply{"kavor", "STATUS#90:1000"},
                                           LateReply{"kavor", "GETPOS#30:1000"},
                                           LateReply{"kavor", "SHOW#17:1000"},
                                           LateReply{"brenmoor", "%D#150:1500"}),
                         [](const ::testing::TestParamInfo<LateReply>& info) {
                             std::string name = std::string(info.param.controller) + "_" + info.param.late;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Tools > CMM > Home! on a machine whose homing never ends: the program goes on with its events
// while the machine homes, the wait window's Abort stops the machine with the controller's E-stop,
// the operator is told that it is not homed, and the program works on.
TEST_F(ControllerJourney, HomeWithAbortStopsTheMachineAndTheProgramStaysResponsive) {
    m_machineConfig = "homed = 0\nhoming-seconds = 1000000\n";
    ASSERT_NO_FATAL_FAILURE(Start("kavor"));
    Frame().Commands().UpdateAll();
    QAction* home = Frame().Commands().Action(cmd::kCmmHome);
    ASSERT_TRUE(home->isEnabled());
    EXPECT_FALSE(home->isChecked());
    const auto shownWait = []() -> CDlgAbortableWait* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<CDlgAbortableWait*>(w); d && d->isVisible())
                return d;
        return nullptr;
    };
    bool returned = false;
    bool whileHoming = false;
    std::string waitText;
    // Posted before the command: it runs only if the program handles its events while it homes.
    QTimer::singleShot(0, &Frame(), [&] {
        whileHoming = !returned;
        ASSERT_TRUE(PumpUntil([&] { return shownWait() && Log().Count("AUTZER") == 1; })) << LogTail();
        waitText = shownWait()->findChild<QLabel*>()->text().toStdString();
        // On a real display the operator sees the wait above the main window, Abort at hand.
        if (program_test::UnderWindowManager()) {
            EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == shownWait(); }));
            EXPECT_TRUE(program_test::Above(*shownWait(), Frame()));
        }
        QTest::mouseClick(shownWait()->AbortButton(), Qt::LeftButton);
    });
    home->trigger();
    returned = true;
    EXPECT_TRUE(whileHoming) << "the program answered while the machine homed";
    EXPECT_EQ(waitText, "Please wait while the machine is homing...");
    EXPECT_EQ(shownWait(), nullptr);
    const std::string told = std::string(CHomingWait::kAborted) + "\n" + CHomingWait::kStopped;
    EXPECT_EQ(boxes->texts, std::vector<std::string>{told});
    const std::vector<std::string> commands = Log().Commands();
    const auto autzer = std::find(commands.begin(), commands.end(), "AUTZER");
    EXPECT_NE(std::find(autzer, commands.end(), "\\x19"), commands.end()) << "the E-stop after the homing";
    // The machine stands without its reference, and the program asks it as before.
    enHWStatusHomed homed = HOMED_UNKNOWN;
    ASSERT_TRUE(PumpUntil([&] { return Cmm()->GetHomedStatus(homed) == CMM_READY; })) << LogTail();
    EXPECT_EQ(homed, NOT_HOMED);
    Frame().Commands().UpdateAll();
    EXPECT_TRUE(home->isEnabled());
    EXPECT_FALSE(home->isChecked());
    ExpectASoundSession();
}

// Tools > CMM > Direct Comm on the stand-in's line, after the controller was connected a second time
// in the same run of the program: a terminal program types a command ended by Enter (CR alone, as
// picocom and minicom send it), gets its answer, and ends leaving a half-typed command behind; the
// program takes the line back, and the controller answers it as before.
TEST_F(ControllerJourney, DirectCommAfterASecondConnectAnswersTheTerminalAndTakesTheLineBack) {
    ASSERT_NO_FATAL_FAILURE(Start("kavor"));
    Reconnect();
    ASSERT_EQ(Cmm()->IsConnected(), 5u);
    fw::Context().clock = m_programClock;
    const std::string type = Cmm()->GetCmmType();
    ASSERT_EQ(type, "MC 850");
    // Without a terminal of its own the program runs inside the desktop's terminal emulator.
    testing_support::FakeProgramPath path;
    std::ofstream(path.Folder() + "/x-terminal-emulator")
        << "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\"\n";
    const std::string terminal = m_folder + "/minicom";
    const std::string answer = m_folder + "/answer";
    std::ofstream(terminal) << "#!/bin/sh\nfor device; do :; done\n"
                            << "stty -F \"$device\" raw -echo || exit 3\nexec 3<>\"$device\"\n"
                            << "printf 'CMMTYP\\r' >&3\n"
                            << "timeout 20 head -n 1 <&3 > '" << answer << "'\n"
                            << "printf 'SHOW VO' >&3\n";
    ASSERT_EQ(chmod(terminal.c_str(), 0755), 0);
    ASSERT_EQ(chmod((path.Folder() + "/x-terminal-emulator").c_str(), 0755), 0);
    app->AppData().SetHypertrmPathName(terminal);

    Frame().Commands().UpdateAll();
    QAction* direct = Frame().Commands().Action(cmd::kDirectComm);
    ASSERT_TRUE(direct->isEnabled());
    direct->trigger();
    EXPECT_EQ(ReadAll(answer).rfind("CMMTYP V2,MC 850,", 0), 0u)
        << "the controller answers the typed command: " << ReadAll(answer) << LogTail();
    EXPECT_TRUE(boxes->texts.empty()) << testing::PrintToString(boxes->texts);
    EXPECT_EQ(Cmm()->IsConnected(), 5u) << "the driver has its line back";
    EXPECT_EQ(Cmm()->GetStatus(0), CMM_READY) << Cmm()->GetLastError() << LogTail();
    EXPECT_EQ(Cmm()->GetCmmType(), type);
    ExpectASoundSession();
    fw::Context().clock = &clock;
}

// Tools > CMM > Direct Comm on the stand-in's line, the terminal program ending with a move or a
// homing typed but not sent (no Enter): the program takes the line back without carrying it out
// (the stand-in never gets the command, the machine stands where it stood), the message pane says
// so, and the controller answers as before.
TEST_F(ControllerJourney, DirectCommThrowsAwayAHalfTypedCommandTheTerminalLeft) {
    ASSERT_NO_FATAL_FAILURE(Start("kavor"));
    fw::Context().clock = m_programClock;
    // Without a terminal of its own the program runs inside the desktop's terminal emulator.
    testing_support::FakeProgramPath path;
    std::ofstream(path.Folder() + "/x-terminal-emulator")
        << "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\"\n";
    ASSERT_EQ(chmod((path.Folder() + "/x-terminal-emulator").c_str(), 0755), 0);
    const std::string terminal = m_folder + "/minicom";
    app->AppData().SetHypertrmPathName(terminal);
    for (const std::string& halfTyped : {std::string("MOVDLT 50,0,0,0"), std::string("AUTZER")}) {
        SCOPED_TRACE(halfTyped);
        tagCMMAXES before;
        ASSERT_EQ(Cmm()->GetPosition(before), CMM_READY) << Cmm()->GetLastError() << LogTail();
        std::ofstream(terminal) << "#!/bin/sh\nfor device; do :; done\n"
                                << "stty -F \"$device\" raw -echo || exit 3\nexec 3<>\"$device\"\n"
                                << "printf '" << halfTyped << "' >&3\n";
        ASSERT_EQ(chmod(terminal.c_str(), 0755), 0);
        Frame().Commands().UpdateAll();
        QAction* direct = Frame().Commands().Action(cmd::kDirectComm);
        ASSERT_TRUE(direct->isEnabled());
        direct->trigger();
        EXPECT_TRUE(boxes->texts.empty()) << testing::PrintToString(boxes->texts) << LogTail();
        ASSERT_EQ(Cmm()->IsConnected(), 5u) << "the driver has its line back";
        EXPECT_EQ(Frame().StatusText(0), fw::LoadString(ids::kStrLineTakenBack));
        EXPECT_EQ(Log().Count(halfTyped.substr(0, 6)), 0u) << "carried out" << LogTail();
        EXPECT_EQ(Cmm()->GetStatus(0), CMM_READY) << Cmm()->GetLastError() << LogTail();
        tagCMMAXES after;
        ASSERT_EQ(Cmm()->GetPosition(after), CMM_READY) << Cmm()->GetLastError() << LogTail();
        EXPECT_EQ(std::vector<float>({after.x, after.y, after.z}),
                  std::vector<float>({before.x, before.y, before.z}))
            << "the machine stands where it stood";
    }
    EXPECT_EQ(Cmm()->GetCmmType(), "MC 850");
    ExpectASoundSession();
    fw::Context().clock = &clock;
}

// A map whose file names DEMO-0815 sent to the controller of M-4711-0815: the operator is asked,
// naming both; No (the default) sends nothing, says so and keeps the driver on its line, Yes sends
// the map.
TEST_F(ControllerJourney, AMapSentToAControllerOfAnotherSerialIsSentOnlyOnYes) {
    m_machineConfig = "serial = M-4711-0815\n";
    ASSERT_NO_FATAL_FAILURE(Start("kavor"));
    std::string error;
    ASSERT_EQ(fw::ComponentRegistry::PerUser().RegisterServer(TKVOLCOMP_LIBRARY, &error), fw::ComResult::Ok)
        << error;
    std::string map = errormap_test::ZeroFixtureFile();
    map.replace(map.find("\r\nSN1\r\n"), 7, "\r\nDEMO-0815\r\n");
    const std::string path = m_folder + "/demo.cmp";
    ASSERT_TRUE(fw::WriteFileAtomic(path, map));
    errormap_test::ScriptedExportChooser chooser;
    chooser.answer = path;
    // The driver takes its line back on the program's own clock.
    fw::Context().clock = m_programClock;
    const std::string question =
        "The map was made for DEMO-0815; the controller reports M-4711-0815. Send it anyway?";

    CControllerTransfer transfer;
    EXPECT_EQ(transfer.OnToolsCmmDownloadCompfile(chooser), 0);
    EXPECT_EQ(boxes->texts, (std::vector<std::string>{question, CSerialCheck::kNothingSent}));
    EXPECT_EQ(ReadAll(m_folder + "/COM5/VOLCOMP.CMP"), "") << "nothing was sent";
    EXPECT_EQ(Cmm()->IsConnected(), 5u) << "the driver kept its line";

    boxes->texts.clear();
    boxes->answers[question] = fw::IDYES;
    ASSERT_EQ(transfer.OnToolsCmmDownloadCompfile(chooser), 1) << testing::PrintToString(boxes->texts);
    EXPECT_EQ(boxes->texts.front(), question);
    EXPECT_EQ(ReadAll(m_folder + "/COM5/VOLCOMP.CMP"), map);
    EXPECT_EQ(Cmm()->IsConnected(), 5u) << "the driver has its line back";
    ExpectASoundSession();
}

} // namespace
