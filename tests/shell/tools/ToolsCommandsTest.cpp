#include "shell/ToolsCommands.h"

#include "tests/common/FakeProgram.h"
#include "tests/instruments/equipment/TestDrivers.h"
#include "tests/shell/tools/ToolsFixture.h"

#include "app/CommandIds.h"
#include "cmm/kavor/ProtocolKavor.h"
#include "document/OrvaneDoc.h"
#include "equipment/BuiltInDrivers.h"
#include "equipment/EquipmentMgr.h"
#include "framework/qt/CommandUi.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The serial controller's driver without a line.
class LinelessKavor : public CProtocolKavor {
public:
    // Reports the online state without opening anything and keeps the port, which Disconnect
    // clears back to 0.
    enCMMStatus Connect(unsigned port) override {
        m_connectedPort = port;
        return CMM_ONLINE;
    }
    enCMMStatus Disconnect() override {
        m_connectedPort = 0;
        return CMM_OFFLINE;
    }
    enCMMStatus Initialize() override { return CMM_READY; }
    enCMMStatus GetStatus(int) override { return CMM_READY; }
};

// A 1-D laser on any interface.
class AnyLaser : public eqtest::TestLaser1D {
public:
    // Copies the interface string into the kind and succeeds, so no configured interface is
    // rejected.
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override {
        kind = hw;
        return instr::kSuccess;
    }
};

class ToolsCommands : public tools_test::ToolsFixture {
protected:
    static CDriverFactory Factory() {
        CDriverFactory factory = BuiltInDrivers();
        factory.Register<LinelessKavor>(EQUIP_KAVOR_RS232);
        factory.Register<AnyLaser>(EQUIP_RENISHAW_PC10);
        return factory;
    }
    bool Enabled(unsigned id) {
        fw::qt::CommandUi ui(id);
        EXPECT_TRUE(commands.OnUpdateCommand(ui)) << id;
        return ui.Enabled();
    }

    // Declared before commands, so the manager and document are built first and destroyed after
    // the commands that refer to them.
    CEquipmentMgr mgr{Factory()};
    COrvaneDoc doc;
    CToolsCommands commands{mgr, doc, nullptr};
};

TEST_F(ToolsCommands, EachIsEnabledOnlyWhileItsDeviceIsConnectedAndTheIndicatorWhileNoWizardRuns) {
    struct Case {
        int cmm;
        int laser;
        bool wizard1dOpen;
        bool move, directComm, strInd;
    } cases[] = {
        {0, 0, false, false, false, true},
        {0, 0, true, false, false, false},
        {EQUIP_OFFLINE_CMM, 0, false, true, false, true},
        {EQUIP_KAVOR_RS232, 0, false, true, true, true},
        {0, EQUIP_OFFLINE_LASER, false, false, false, true},
        {0, EQUIP_RENISHAW_PC10, false, false, false, true},
        {0, EQUIP_RENISHAW_PC10, true, false, false, false},
    };
    for (const Case& c : cases) {
        for (int type : {c.cmm, c.laser}) {
            if (type) {
                ASSERT_EQ(mgr.InitializeEquipment(type, 1), 1) << mgr.GetLatestErrors();
            }
        }
        // Any non-null pointer marks the wizard as open. The document's address serves here only
        // as a non-null value.
        doc.SetWizard1d(c.wizard1dOpen ? reinterpret_cast<CPsCalWiz1d*>(&doc) : nullptr);
        EXPECT_EQ(Enabled(cmd::kCmmMove), c.move) << c.cmm << " " << c.laser;
        EXPECT_EQ(Enabled(cmd::kDirectComm), c.directComm) << c.cmm << " " << c.laser;
        EXPECT_EQ(Enabled(cmd::kMetrologyStrIndLaser), c.strInd) << c.cmm << " " << c.laser;
        // Cleared before the next case so that one case's wizard does not carry into the next.
        doc.SetWizard1d(nullptr);
        for (int type : {c.cmm, c.laser}) {
            if (type)
                mgr.Disconnect(type);
        }
    }
}

// The indicator dialog reads the laser only while one is connected: the laser's Zero button shows it.
TEST_F(ToolsCommands, IndicatorDialogUsesTheLaserOnlyWhileItIsConnected) {
    for (bool connected : {false, true}) {
        ASSERT_EQ(mgr.InitializeEquipment(EQUIP_RENISHAW_PC10, 1), 1) << mgr.GetLatestErrors();
        // The manager still holds a laser, but its driver is disconnected directly, so the dialog
        // must find it unconnected.
        if (!connected)
            mgr.GetLaser1D()->Disconnect();
        ASSERT_NE(mgr.GetLaser1D(), nullptr);
        std::optional<bool> zeroEnabled;
        // A zero delay fires inside the dialog's own event loop. If no modal window is up,
        // zeroEnabled stays empty and the check below fails.
        QTimer::singleShot(0, [&zeroEnabled] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            if (auto* zero = dialog->findChild<QPushButton*>("zero"))
                zeroEnabled = zero->isEnabled();
            dialog->close();
        });
        ASSERT_TRUE(commands.OnCommand(cmd::kMetrologyStrIndLaser));
        ASSERT_TRUE(zeroEnabled.has_value()) << "the dialog did not open";
        EXPECT_EQ(*zeroEnabled, connected);
        mgr.Disconnect(EQUIP_RENISHAW_PC10);
    }
}

TEST_F(ToolsCommands, DirectCommGivesTheMainWindowBackAsItWas) {
    // The terminal program, run by itself or inside the desktop's emulator as the program's
    // standard input decides.
    testing_support::FakeProgramPath path;
    path.Install("minicom");
    path.Install("x-terminal-emulator");
    appData.SetHypertrmPathName("minicom");
    ASSERT_EQ(mgr.InitializeEquipment(EQUIP_KAVOR_RS232, 1), 1) << mgr.GetLatestErrors();
    QWidget window;
    window.showMaximized();
    ASSERT_TRUE(window.isMaximized());
    CToolsCommands withWindow{mgr, doc, &window};
    ASSERT_TRUE(withWindow.OnCommand(cmd::kDirectComm));
    // Either program may be run, depending on standard input, so the test only requires that one
    // of them was started.
    EXPECT_FALSE(path.Args("minicom").empty() && path.Args("x-terminal-emulator").empty());
    EXPECT_TRUE(window.isMaximized()) << "not a normal window after the terminal program";
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(prompt.Calls().empty());
    // After the terminal program ends, the controller driver is connected again.
    EXPECT_NE(mgr.GetCMMCtrl()->IsConnected(), 0u) << "the driver has its line again";
    mgr.Disconnect(EQUIP_KAVOR_RS232);
}

} // namespace
