// A 6-D calibration of one axis in the program's windows on a CMM that the Ventrix measuring
// software drives, through the bridge component and the Ventrix stand-in, with the 6-D laser on
// its stand-in: the alignment with the target monitor's context-menu move to the initial position,
// then a run, which connects the bridge on the run's own thread.
#include "app/AppData.h"
#include "cmm/ventrix/BridgeInterface.h"
#include "document/OrvaneDoc.h"
#include "equipment/BuiltInDrivers.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/FileIO.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/Paths.h"
#include "framework/core/ScriptedPrompt.h"
#include "runs/ui/AlignWiz6d.h"
#include "runs/ui/PosMonitor2D.h"
#include "runs/ui/PpDataColl6d.h"
#include "runs/ui/PsCalWiz6d.h"
#include "shell/Laser6DViewSetup.h"
#include "shell/MainFrame.h"
#include "tests/common/BuildTree.h"
#include "tests/common/ContextMenuChoice.h"
#include "tests/common/PumpUntil.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/common/TestHome.h"
#include "tests/instruments/api6d/StandinLaser.h"
#include "views/OrvaneViewLaser6D.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>

namespace {

class VentrixCalibration6d : public ::testing::Test {
protected:
    VentrixCalibration6d() : m_scope(MakeContext()) {
        std::string error;
        for (const char* library : {VENTRIXTOORVANE_LIBRARY, VTXAPP_LIBRARY})
            EXPECT_EQ(standin.Registry().RegisterServer(library, &error), fw::ComResult::Ok) << error;
        // Ventrix runs, with the machine where the operator left it.
        const std::string folder = standin.Folder();
        EXPECT_TRUE(fw::Paths::MakeFolders(folder + "/Windows"));
        EXPECT_TRUE(fw::WriteFileAtomic(folder + "/Windows/DunmorefieldIncVentrixWndClass", std::string()));
        EXPECT_TRUE(fw::Paths::MakeFolders(folder + "/Standins"));
        EXPECT_TRUE(fw::WriteFileAtomic(folder + "/Standins/vtxapp.ini", "position = -240 0 -100\n"));
        for (const auto& [name, value] : {std::pair{"XPlus", "150"},
                                          {"XMinus", "-250"},
                                          {"YPlus", "200"},
                                          {"YMinus", "-200"},
                                          {"ZPlus", "50"},
                                          {"ZMinus", "-250"}})
            settings.SetText(bridge::kSettingsSection, name, value);
        // The machine data were confirmed at an earlier connection of this program run.
        fw::Context().bridgeConnected = true;

        fw::Paths::MakeFolders(fw::Paths::LogFolder());
        const std::string config = standin.WriteConfig("Laser Config Files/Lab.cnf", "01/15/2020");
        appData.SetCnfFilePathName(config.substr(0, config.size() - 4));
        appData.SetDefFilePath(dataFolder);
        equipment = std::make_unique<CEquipmentMgr>(BuiltInDrivers());
        EXPECT_EQ(equipment->InitializeEquipment(EQUIP_VENTRIX_COM, 1), 1) << equipment->GetLatestErrors();
        EXPECT_EQ(equipment->InitializeEquipment(EQUIP_API6D_RS232, 3), 1) << equipment->GetLatestErrors();

        frame = std::make_unique<CMainFrame>(appData, doc, equipment.get());
        fw::Context().mainWindow = &frame->Sink();
        RegisterLaser6DView(*frame, equipment.get());
        frame->show();
    }
    ~VentrixCalibration6d() override {
        delete sheet;
        frame.reset();
        equipment.reset();
    }

    // Runs the windows on the fake clock until done holds, for at most a minute.
    bool Pump(const std::function<bool()>& done) { return testing_support::PumpOnFakeClock(clock, done); }

    // Where Ventrix has the machine: "x y z".
    std::string VentrixPosition() const {
        std::vector<uint8_t> bytes;
        fw::ReadFileBytes(standin.Folder() + "/Standins/vtxapp.ini", bytes);
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        for (std::string line; std::getline(in, line);)
            if (line.rfind("position = ", 0) == 0)
                return line.substr(11);
        return "<missing>";
    }

    std::vector<std::string> PromptTexts() const {
        std::vector<std::string> texts;
        for (const auto& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }

    api6dtest::StandinLaser standin;
    // The stand-ins' folder of the test's store, where the laser finds the machine it follows.
    testing_support::ScopedEnvVar m_standinFolder{"ORVANE_STANDIN_DIR", standin.Folder() + "/Standins"};
    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    fw::MemorySettingsStore settings;
    CAppData appData;
    std::string dataFolder = testing_support::MakeTempFolder("data");
    std::unique_ptr<CEquipmentMgr> equipment;
    COrvaneDoc doc;
    std::unique_ptr<CMainFrame> frame;
    CPsCalWiz6d* sheet = nullptr;

private:
    fw::AppContext MakeContext() {
        fw::AppContext c;
        c.clock = &clock;
        c.prompt = &prompt;
        c.settings = &settings;
        c.appData = &appData;
        c.components = &standin.Registry();
        return c;
    }
    fw::ScopedContext m_scope;
};

TEST_F(VentrixCalibration6d, TheMonitorsMenuMovesToTheInitialPositionAndARunCompletes) {
    CCmmCalibrationTemplate plan;
    plan.SetAlignTolerance(5, 50);
    for (enAxisOfMeasurement aom : {AOM_X, AOM_Y, AOM_Z}) {
        static const char* const kNames[] = {"X - Axis", "Y - Axis", "Z - Axis"};
        CAxisData planned(AT_RIGID, kNames[aom]);
        planned.SetAOM(aom);
        planned.SetPerVel(50);
        planned.SetPerAccel(50);
        plan.GetAxisList().push_back(planned);
    }
    doc.SetCalTemplate(plan);
    CAxisData axis(AT_RIGID, "X - Axis");
    axis.SetId(doc.GenerateNewAxisId());
    axis.SetAOM(AOM_X);
    axis.SetADS(ADS_POSITIVE);
    axis.SetNominalLimits(150.1, -250.1, 1.0);
    axis.SetLimits(150.1, -250.1);
    axis.SetNominalIncrement(100.0);
    axis.SetReqNoOfRuns(1);
    axis.SetNoOfSamplesPerStep(2);
    axis.SetNoOfPreAvg(1);
    axis.SetStabilityLinear(1.0);
    axis.SetStabilityAngle(1.0);
    axis.SetRollMethod(RM_DIRECT);
    axis.SetPerVel(50);
    axis.SetPerAccel(50);
    doc.AddTailAxisData(&axis, false);
    const std::string path = dataFolder + "/Ventrix6D.ovd";
    doc.SetPathName(path);

    sheet = new CPsCalWiz6d(doc, equipment.get());
    auto* page = new CPpDataColl6d(doc, equipment.get());
    sheet->AddDataPage(page);
    doc.SetWizard6d(sheet);
    frame->SetReceiver(CMainFrame::kWizard6dPage, page, sheet);
    sheet->Start(1);
    ASSERT_TRUE(page->isVisible()) << ::testing::PrintToString(PromptTexts());

    // The alignment in the 6-D laser view, up to the translations that find the initial position.
    page->AlignButton()->click();
    auto* view = dynamic_cast<COrvaneViewLaser6D*>(frame->CurrentView());
    ASSERT_NE(view, nullptr);
    CAlignWiz6d* wizard = view->Wizard();
    wizard->SetPollInterval(1);
    for (int step = 1; step <= 2; ++step) {
        wizard->NextButton()->click();
        ASSERT_TRUE(Pump([&] { return !wizard->Steps().Busy(); })) << "step " << step;
    }
    ASSERT_TRUE(wizard->Steps().InitialPositionKnown()) << ::testing::PrintToString(PromptTexts());
    const tagCMMPOS initial = wizard->Steps().InitialPosition();
    // The operator moves the machine away by hand.
    ASSERT_TRUE(fw::WriteFileAtomic(standin.Folder() + "/Standins/vtxapp.ini", "position = 0 0 0\n"));

    // Right-click the target monitor and choose an entry of its menu, as the operator does.
    CPosMonitor2D* monitor = wizard->GetStrMonitor();
    const auto choose = [&](const QString& text) {
        return testing_support::ChooseFromContextMenu(*monitor, text);
    };
    ASSERT_TRUE(choose("&Move To Initial Position..!"));
    // The command runs once the menu's click has been handled, never inside the handler of the
    // menu, which deletes itself as it closes while the Ventrix settle loop handles events.
    EXPECT_EQ(VentrixPosition(), "0 0 0") << "nothing moved inside the menu's click";
    const auto atTheInitialPosition = [&] {
        double x = 0, y = 0, z = 0;
        std::istringstream(VentrixPosition()) >> x >> y >> z;
        return std::hypot(x - initial.x, y - initial.y, z - initial.z) < 1e-3;
    };
    // While the alignment drives the machine, the CMM pane says what the machine does, and the
    // status tick leaves it so; Ventrix itself would answer ready throughout.
    std::vector<std::string> cmmPane;
    ASSERT_TRUE(Pump([&] {
        if (wizard->Steps().Running() != CAlignment6d::Action::kNone) {
            frame->OnStatusTimer();
            cmmPane.push_back(frame->StatusText(1));
        }
        return wizard->Steps().Running() == CAlignment6d::Action::kNone && atTheInitialPosition();
    })) << VentrixPosition()
        << ::testing::PrintToString(PromptTexts());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu has closed";
    ASSERT_FALSE(cmmPane.empty());
    for (const std::string& pane : cmmPane)
        EXPECT_TRUE(pane == "CMM:Moving..." || pane == "CMM:Stabilizing...") << pane;
    EXPECT_EQ(frame->StatusText(1), "CMM:Ready (stand-in)") << "the CMM as it is after the move";
    // The machine stands at the initial position: the wizard goes on from there, without the
    // translations again.
    EXPECT_TRUE(wizard->Steps().InitialPositionKnown());

    // On through the steps to the finish.
    for (int step = 3; step <= 5; ++step) {
        wizard->NextButton()->click();
        ASSERT_TRUE(Pump([&] { return !wizard->Steps().Busy(); })) << "step " << step;
        EXPECT_EQ(wizard->Steps().Step(), unsigned(step)) << ::testing::PrintToString(PromptTexts());
        if (step == 4) {
            ASSERT_EQ(wizard->NextButton()->text(), "Finish")
                << wizard->InstructionText().toStdString() << ::testing::PrintToString(PromptTexts());
        }
    }
    ASSERT_TRUE(Pump([&] { return page->RunButton()->isEnabled(); }))
        << ::testing::PrintToString(PromptTexts());

    // The run: the worker connects its own bridge object; the window thread has it back after.
    prompt.Clear();
    page->RunButton()->click();
    ASSERT_TRUE(page->IsCollectingData());
    ASSERT_TRUE(Pump([&] { return !page->IsCollectingData(); })) << ::testing::PrintToString(PromptTexts());
    for (const std::string& told : PromptTexts())
        EXPECT_EQ(told.find("CMM"), std::string::npos) << "no CMM failure: " << told;
    COrvaneDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(path));
    for (int kind = 0; kind < kNoOfDataTypes; ++kind)
        EXPECT_EQ(saved.GetAxis(0).GetRunStatus().GetStatus(0, kind), RUN_COMPLETE) << "kind " << kind;
    CCMMCtrl* cmm = equipment->GetCMMCtrl();
    ASSERT_NE(cmm, nullptr);
    EXPECT_EQ(cmm->IsConnected(), 1u);
    tagCMMPOS at;
    EXPECT_EQ(cmm->GetPosition(at), CMM_READY) << cmm->GetLastError();
}

} // namespace
