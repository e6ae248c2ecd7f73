/*
 * Checks how the equipment manager connects the Renishaw lasers, using the simulated device
 * library (pcm) and a simulated DX10 box. The fixture builds a scoped application context that
 * points at its settings, prompt, message sink, clock, app data and the DX10 component registry.
 * The context is declared before the manager, so it is already in place when the manager is
 * constructed. The test connects the PCM laser and then the USB laser, which leaves the PCM
 * reported as not connected. It then expects the PC10 to be refused, with a Disconnect sent to the
 * DX10.
 */
#include "equipment/EquipmentMgr.h"

#include "tests/instruments/renishaw/DX10Fixture.h"
#include "tests/instruments/renishaw/ReniDevControl.h"

#include "app/AppData.h"
#include "equipment/EquipmentTable.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageSink.h"
#include "framework/core/ScriptedPrompt.h"
#include "framework/core/StandinMark.h"

namespace {

// The built-in Renishaw drivers with the simulated device library and DX10 box.
struct RenishawEquipment : ::testing::Test {
    fw::MemorySettingsStore settings;
    fw::ScriptedPrompt prompt;
    fw::RecordingMessageSink mainWindow;
    fw::FakeClock clock;
    CAppData appData;
    ReniDevControl pcm;
    SimulatedDX10 dx10;
    // The context holds pointers to the members declared above it and comes before mgr, so mgr is
    // destroyed before the context it was built with.
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.settings = &settings;
        c.prompt = &prompt;
        c.mainWindow = &mainWindow;
        c.clock = &clock;
        c.appData = &appData;
        c.components = dx10.Registry();
        return c;
    }()};
    CEquipmentMgr mgr;

    // Each fixture gets a fresh temporary folder named "renishaw" as its default log path.
    RenishawEquipment() { appData.SetDefLogFilePath(testing_support::MakeTempFolder("renishaw")); }
};

TEST_F(RenishawEquipment, PcmAndUsbLasersConnectAndThePc10IsRefused) {
    ASSERT_TRUE(pcm.Loaded());
    ASSERT_EQ(mgr.InitializeEquipment(EQUIP_RENISHAW_PCM10, 1), 1) << mgr.GetLatestErrors();
    EXPECT_EQ(mgr.IsConnected(EQUIP_RENISHAW_PCM10), 1u);
    EXPECT_EQ(mgr.GetLaser1D()->GetSystemStatus(), std::string("Ready") + fw::kStandinMark);
    EXPECT_NE(pcm.Log().find("rdvLoadDevice(user@example.com)\nrdvInitialise()\n"), std::string::npos);

    ASSERT_EQ(mgr.InitializeEquipment(EQUIP_RENISHAW_USB, 1), 1) << mgr.GetLatestErrors();
    EXPECT_EQ(mgr.IsConnected(EQUIP_RENISHAW_USB), 1u);
    // Connecting the USB laser leaves the PCM laser reported as not connected, so the two are not
    // expected to be connected together.
    EXPECT_EQ(mgr.IsConnected(EQUIP_RENISHAW_PCM10), 0u);
    EXPECT_EQ(dx10.NewCommands(), "Connect\nMeasurementMode=2\nAutoCompensationMode=3\nResetCompensation\n");

    EXPECT_EQ(mgr.InitializeEquipment(EQUIP_RENISHAW_PC10, 1), 0);
    EXPECT_EQ(mgr.GetLatestErrors(), "Connecting the instrument failed.\n");
    EXPECT_EQ(mgr.IsConnected(EQUIP_RENISHAW_PC10), 0u);
    // NewCommands returns only what the DX10 received since the previous call, so the refused PC10
    // is expected to produce just the Disconnect.
    EXPECT_EQ(dx10.NewCommands(), "Disconnect\n");
}

} // namespace
