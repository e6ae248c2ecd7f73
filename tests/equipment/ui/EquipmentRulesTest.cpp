/*
 * Tests the helpers behind the equipment dialog. Some are pure functions called directly:
 * port-text parsing, the equipment tree, info-text parsing, connection texts and serial device
 * naming. The fixture tests cover button states and the connect and disconnect actions. They run
 * against a CEquipmentMgr that holds the built-in drivers plus a test 6-D laser, with an
 * AppContext whose settings, prompt, clock and app data are all fixture members. The fixture tests
 * check results through the manager, through CAppData and the settings store it saves to, and
 * through the scripted prompt's recorded calls.
 */
#include "equipment/ui/EquipmentActions.h"
#include "equipment/ui/EquipmentButtonRules.h"
#include "equipment/ui/EquipmentPortText.h"
#include "equipment/ui/EquipmentProperties.h"
#include "equipment/ui/EquipmentTree.h"
#include "equipment/ui/SerialDevices.h"

#include "tests/common/TestHome.h"
#include "tests/instruments/equipment/TestDrivers.h"

#include "app/AppData.h"
#include "equipment/BuiltInDrivers.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/ScriptedPrompt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using Row = CEquipmentProperties::Row;
using testing::ElementsAre;

namespace {

// The loop expects every refusal to be its own message followed by exactly this hint, so a change
// to the hint text breaks each refusing case at once.
constexpr const char* kHint = "\nPlease re-select from the list, i.e. COM1\n"
                              "All RS232 resources are used if no string appears in the list.";

TEST(EquipmentPortText, RefusesTextsThatNameNoPort) {
    // A refused text always expects port 0, so the port field tells acceptance apart only together
    // with the message.
    struct Case {
        const char* text;
        const char* message; // empty: accepted
        unsigned port;
    } cases[] = {
        {"CO", "Invalid RS232 communication string specified.", 0},
        {"COM", "Invalid RS232 communication string specified.", 0},
        {"XOM1", "First three characters of the PORT name must be a number.", 0},
        {"  <Select>", "First three characters of the PORT name must be a number.", 0},
        {"com1", "First three characters of the PORT name must be a number.", 0},
        {"COM0", "The characters after COM must be an integer number larger than zero.", 0},
        {"COMX", "The characters after COM must be an integer number larger than zero.", 0},
        {"COM3x", "The characters after COM must be an integer number larger than zero.", 0},
        {"COM-1", "The characters after COM must be an integer number larger than zero.", 0},
        {"COM3", "", 3},
        {"COM10", "", 10},
    };
    // The cases show the checks run in order: "CO" is too short for any rule, "com1" and "XOM1"
    // fail the prefix check, so it is case-sensitive, and "COM3x" or "COM-1" pass the prefix but
    // fail because the rest is not a positive integer.
    for (const Case& c : cases) {
        const CEquipmentPortText::Result r = CEquipmentPortText::Parse(c.text);
        EXPECT_EQ(r.port, c.port) << c.text;
        // An empty message in the table means acceptance, and then the expected text is empty too,
        // with no hint appended.
        EXPECT_EQ(r.message, *c.message ? std::string(c.message) + kHint : std::string()) << c.text;
    }
}

// Labels flattens the tree depth-first: each node is followed by its children's labels, and every
// level of nesting adds two more leading spaces, so the expected lists below read as an indented
// outline.
std::vector<std::string> Labels(const std::vector<CEquipmentTree::Node>& nodes) {
    std::vector<std::string> labels;
    for (const CEquipmentTree::Node& node : nodes) {
        labels.push_back(node.label);
        for (const std::string& child : Labels(node.children))
            labels.push_back("  " + child);
    }
    return labels;
}

// With offline devices allowed, the tree has 22 labels in this fixed order, grouped as CMM, LASER
// (split into 1D and 6D) and LEVEL.
TEST(EquipmentTree, OfflineDevicesOnlyWhenAvailable) {
    EXPECT_THAT(Labels(CEquipmentTree::Build(true)),
                ElementsAre("CMM", "  Kavor Protocol [RS232]", "  Kavor Protocol [TCPIP]",
                            "  Distributed Controller [TCPIP]", "  Brenmoor Protocol [RS232]",
                            "  Ventrix Protocol [COM]", "  Offline Protocol [USB]", "LASER", "  LASER 1D",
                            "    Renishaw [PC10]", "    Renishaw [PCM10]", "    Renishaw [USB]",
                            "    HP [RS232]", "    HP [USB]", "    HP 5530 [USB]", "    OFFLINE",
                            "  LASER 6D", "    API-6D [RS232]", "LEVEL", "  Federal Protocol [RS232]",
                            "  Wyler Protocol [RS232]", "  Manual Data Input"));
    // Leaving out offline devices removes exactly two labels, "Offline Protocol [USB]" under CMM
    // and "OFFLINE" under LASER 1D, which takes 22 down to 20.
    const std::vector<std::string> without = Labels(CEquipmentTree::Build(false));
    EXPECT_EQ(without.size(), 20u);
    EXPECT_THAT(without, testing::Not(testing::Contains(testing::HasSubstr("Offline Protocol"))));
    EXPECT_THAT(without, testing::Not(testing::Contains("    OFFLINE")));
}

// ParseInfo splits the name at the first colon and trims the tabs and spaces around the value, as
// in "Description:\tHP Laser  ".
TEST(EquipmentProperties, InfoLinesUpToTheFirstWithoutProperty) {
    EXPECT_THAT(CEquipmentProperties::ParseInfo("Description:\tHP Laser  \nModel:\t\t5518A\nKey: x"),
                ElementsAre(Row("Description", "HP Laser"), Row("Model", "5518A"), Row("Key", "x")));
    // Parsing stops at the first line without a colon, so "B" after it is never read.
    EXPECT_THAT(CEquipmentProperties::ParseInfo("A:\t1\nno property here\nB:\t2"),
                ElementsAre(Row("A", "1")));
    // A line whose name before the colon is empty also ends the parse, so here nothing is
    // returned.
    EXPECT_THAT(CEquipmentProperties::ParseInfo(":\tstarts with a colon\nB:\t2"), testing::IsEmpty());
    EXPECT_THAT(CEquipmentProperties::ParseInfo("Empty:"), ElementsAre(Row("Empty", "")));
}

// The texts depend on both type and port: a connected serial type shows "COMn", port 0 appends
// "(not connected)", and fixed-link types show their link in brackets. The offline CMM is
// connected with an empty text.
TEST(EquipmentProperties, ConnectionTexts) {
    struct Case {
        int type;
        unsigned port;
        const char* text;
    } cases[] = {
        {EQUIP_KAVOR_RS232, 2, "COM2"},
        {EQUIP_WYLER_RS232, 0, "RS232 (not connected)"},
        {EQUIP_VENTRIX_COM, 1, "(COM)"},
        {EQUIP_VENTRIX_COM, 0, "(COM)  (not connected)"},
        {EQUIP_OFFLINE_CMM, 1, ""},
        {EQUIP_OFFLINE_CMM, 0, "(not connected)"},
        {EQUIP_RENISHAW_PC10, 0, "PC10 Board (ISA) (not connected)"},
        {EQUIP_RENISHAW_PCM10, 1, "PCM10 Card"},
        {EQUIP_OFFLINE_LASER, 1, "(USB)"},
        {EQUIP_MANUAL_LEVEL, 0, "(MAN)  (not connected)"},
        {EQUIP_KAVOR_TCPIP, 0, "(TCPIP)  (not connected)"},
    };
    // The type is streamed on failure because several cases share the same expected text.
    for (const Case& c : cases)
        EXPECT_EQ(CEquipmentProperties::ConnectionText(c.type, c.port), c.text) << c.type;
}

// The program's settings and prompt on the fake clock, a manager with the built-in drivers and a
// test 6-D laser.
struct EquipmentDialogRules : ::testing::Test {
    // The members are initialised in declaration order, so settings, prompt, clock and appData
    // exist before context takes their addresses, and context is destroyed before them.
    fw::MemorySettingsStore settings;
    fw::ScriptedPrompt prompt;
    fw::FakeClock clock;
    CAppData appData;
    std::string folder = testing_support::MakeTempFolder("equipment_ui");
    // An immediately called lambda fills an AppContext with pointers to the fixture's own members
    // and hands it to the ScopedContext.
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.settings = &settings;
        c.prompt = &prompt;
        c.clock = &clock;
        c.appData = &appData;
        return c;
    }()};
    // The manager is created in the constructor body, after the context member exists and after
    // the log path is set.
    std::unique_ptr<CEquipmentMgr> mgr;

    // The log path is pointed at a fresh temporary folder before the manager exists. The test
    // laser is registered under the API-6D type, so the tests can initialise a 6-D laser without
    // real hardware.
    EquipmentDialogRules() {
        appData.SetDefLogFilePath(folder);
        CDriverFactory factory = BuiltInDrivers();
        factory.Register<eqtest::TestLaser6D>(EQUIP_API6D_RS232);
        mgr = std::make_unique<CEquipmentMgr>(std::move(factory));
    }
};

// Collect builds rows for a type that is not connected by asking that type's driver. The manager
// checks afterwards show that no such driver is left attached.
TEST_F(EquipmentDialogRules, PropertiesOfATypeNotConnectedComeFromItsOwnDriver) {
    const CEquipmentProperties::Result hp = CEquipmentProperties::Collect(*mgr, EQUIP_HP_RS232);
    EXPECT_THAT(hp.rows, ElementsAre(Row("Connection", "RS232 (not connected)"),
                                     Row("Description", "HP Laser"), Row("Sensor Type", "1-D Laser"),
                                     Row("Sensor Model", "5518A"), Row("Manufacturer", "HP"),
                                     Row("Model Number", "0"), Row("Driver Object", "RS232")));
    EXPECT_EQ(hp.systemStatus, "Not Connected");
    EXPECT_EQ(mgr->GetLaser1D(), nullptr) << "the temporary driver is not kept";

    const CEquipmentProperties::Result wyler = CEquipmentProperties::Collect(*mgr, EQUIP_WYLER_RS232);
    // A Wyler level tells its version only once it is initialised.
    EXPECT_THAT(wyler.rows, ElementsAre(Row("Connection", "RS232 (not connected)")));
    EXPECT_EQ(mgr->GetLevelCtrl(), nullptr);

    const CEquipmentProperties::Result cmm = CEquipmentProperties::Collect(*mgr, EQUIP_KAVOR_RS232);
    // The Kavor CMM gives ten rows, with "CMM Type" second and "Firmware Part No." last. Its
    // status reads "Offline" rather than "Not Connected".
    ASSERT_EQ(cmm.rows.size(), 10u);
    EXPECT_EQ(cmm.rows[1].first, "CMM Type");
    EXPECT_EQ(cmm.rows[9].first, "Firmware Part No.");
    EXPECT_EQ(cmm.systemStatus, "Offline");
    // The USB laser's texts come from its own driver too, not from the serial one of the same maker.
    EXPECT_THAT(CEquipmentProperties::Collect(*mgr, EQUIP_HP_USB).rows,
                ElementsAre(Row("Connection", "(USB)  (not connected)"), Row("Description", "HP Laser"),
                            Row("Sensor Type", "1-D Laser"), Row("Sensor Model", "5518A"),
                            Row("Manufacturer", "Agilent"), Row("Model Number", "55292A"),
                            Row("Driver Object", "USBDRV")));
    // Type 0 gives no rows at all, not even a connection row.
    EXPECT_TRUE(CEquipmentProperties::Collect(*mgr, 0).rows.empty());
}

// Type 0 means nothing is selected: every control is disabled and the connect button has no text.
TEST_F(EquipmentDialogRules, ButtonStates) {
    using S = CEquipmentButtonRules::State;
    const S none = CEquipmentButtonRules::Of(*mgr, 0);
    EXPECT_EQ(none.portLabel, "Port:");
    EXPECT_FALSE(none.portEnabled || none.connectEnabled || none.startupEnabled || none.resetEnabled);
    EXPECT_EQ(none.connectText, "");

    // A free serial type offers a port list, starting at the "<Select>" entry, and a Connect
    // button. Start-up and reset stay off until the device is connected.
    const S free = CEquipmentButtonRules::Of(*mgr, EQUIP_HP_RS232);
    EXPECT_EQ(free.portLabel, "Free Port(s):");
    EXPECT_EQ(free.portText, "  <Select>");
    EXPECT_TRUE(free.portEnabled && free.connectEnabled);
    EXPECT_EQ(free.connectText, "Connect");
    EXPECT_FALSE(free.startupEnabled || free.startupChecked || free.resetEnabled);

    // Types without a COM port show a fixed port text (USBDRV, TCPIP, MANUAL) and keep the port
    // control disabled.
    const S usb = CEquipmentButtonRules::Of(*mgr, EQUIP_OFFLINE_LASER);
    EXPECT_EQ(usb.portLabel, "");
    EXPECT_EQ(usb.portText, "USBDRV");
    EXPECT_FALSE(usb.portEnabled);
    EXPECT_EQ(CEquipmentButtonRules::Of(*mgr, EQUIP_KAVOR_TCPIP).portText, "TCPIP");
    EXPECT_EQ(CEquipmentButtonRules::Of(*mgr, EQUIP_MANUAL_LEVEL).portText, "MANUAL");

    // Once connected on port 1, the connect button turns into Disconnect and start-up and reset
    // become enabled. The start-up box is checked only after SetConnectOnStartup, which also
    // stores port 1 in the app data.
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 1) << mgr->GetLatestErrors();
    const S connected = CEquipmentButtonRules::Of(*mgr, EQUIP_OFFLINE_LASER);
    EXPECT_EQ(connected.connectText, "Disconnect");
    EXPECT_TRUE(connected.startupEnabled && connected.resetEnabled && connected.connectEnabled);
    EXPECT_FALSE(connected.startupChecked);
    CEquipmentActions(*mgr, nullptr).SetConnectOnStartup(EQUIP_OFFLINE_LASER, true);
    EXPECT_TRUE(CEquipmentButtonRules::Of(*mgr, EQUIP_OFFLINE_LASER).startupChecked);
    EXPECT_EQ(appData.GetCommPort(EQUIP_OFFLINE_LASER), 1u);
}

// Connecting the offline laser releases the already connected API-6D laser: its connection and its
// stored port both drop to 0. After SaveRegistry the Defaults value reads 0 rather than value_or's
// -1, which shows it was written.
TEST_F(EquipmentDialogRules, ConnectingALaserLetsTheOtherLaserGo) {
    CEquipmentActions actions(*mgr, nullptr);
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_API6D_RS232, 2), 1) << mgr->GetLatestErrors();
    // The 6-D laser's port is stored first, so the test can see ConnectOrDisconnect clear it.
    CEquipmentMgr::SetStoredPort(EQUIP_API6D_RS232, 2);
    ASSERT_TRUE(actions.ConnectOrDisconnect(EQUIP_OFFLINE_LASER, "USBDRV"));
    EXPECT_EQ(mgr->IsConnected(EQUIP_API6D_RS232), 0u);
    EXPECT_NE(mgr->IsConnected(EQUIP_OFFLINE_LASER), 0u);
    EXPECT_EQ(appData.GetCommPort(EQUIP_API6D_RS232), 0u);
    appData.SaveRegistry(settings);
    EXPECT_EQ(settings.FindInt("Defaults", "CommPortEquipType2").value_or(-1), 0);

    // Pressed again it disconnects and forgets the start-up port.
    actions.SetConnectOnStartup(EQUIP_OFFLINE_LASER, true);
    // With the laser connected, the same call disconnects it and resets the start-up port set just
    // above to 0. Neither call shows a prompt.
    ASSERT_TRUE(actions.ConnectOrDisconnect(EQUIP_OFFLINE_LASER, ""));
    EXPECT_EQ(mgr->IsConnected(EQUIP_OFFLINE_LASER), 0u);
    EXPECT_EQ(appData.GetCommPort(EQUIP_OFFLINE_LASER), 0u);
    EXPECT_TRUE(prompt.Calls().empty());
}

// Both refusals return false after a prompt: the COM0 text gets the parser's message and the PC10
// board gets kRenishawNotice. The already connected 6-D laser is left connected.
TEST_F(EquipmentDialogRules, ARefusedPortOrTheRenishawBoardChangesNothing) {
    CEquipmentActions actions(*mgr, nullptr);
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_API6D_RS232, 2), 1);
    EXPECT_FALSE(actions.ConnectOrDisconnect(EQUIP_HP_RS232, "COM0"));
    EXPECT_FALSE(actions.ConnectOrDisconnect(EQUIP_RENISHAW_PC10, ""));
    ASSERT_EQ(prompt.Calls().size(), 2u);
    EXPECT_THAT(prompt.Calls()[0].text, testing::StartsWith("The characters after COM must be an integer"));
    EXPECT_EQ(prompt.Calls()[1].text, CEquipmentActions::kRenishawNotice);
    EXPECT_NE(mgr->IsConnected(EQUIP_API6D_RS232), 0u) << "the 6-D laser stays";
}

// StableName searches the by-id folder for a symlink that points at the device and returns the
// link's path. A device with no link, such as ttyS0 here, comes back unchanged.
TEST(SerialDevices, UsbAdaptersByTheirStableName) {
    namespace fs = std::filesystem;
    const fs::path folder = testing_support::MakeTempFolder("serial_by_id");
    const fs::path device = folder / "ttyUSB0";
    const fs::path byId = folder / "by-id";
    fs::create_directories(byId);
    std::ofstream(device.string()) << "";
    fs::create_symlink(device, byId / "usb-FTDI_FT232R_A1B2-if00-port0");
    EXPECT_EQ(CSerialDevices::StableName(device.string(), byId.string()),
              (byId / "usb-FTDI_FT232R_A1B2-if00-port0").string());
    EXPECT_EQ(CSerialDevices::StableName((folder / "ttyS0").string(), byId.string()),
              (folder / "ttyS0").string());
}

// Only settings are put in the context, so this test needs nothing else from it.
TEST(SerialDevices, APortStandsForItsMappedDevice) {
    fw::MemorySettingsStore settings;
    fw::AppContext c;
    c.settings = &settings;
    fw::ScopedContext context(c);
    // An unmapped port n gives /dev/ttyS(n-1), so port 3 gives ttyS2. Mapping writes the path
    // under Ports/COM3 in the settings, and mapping to an empty path brings back the default.
    EXPECT_EQ(CSerialDevices::DeviceOf(3), "/dev/ttyS2");
    CSerialDevices::Map(3, "/dev/serial/by-id/usb-x");
    EXPECT_EQ(CSerialDevices::DeviceOf(3), "/dev/serial/by-id/usb-x");
    EXPECT_EQ(settings.FindText("Ports", "COM3").value_or(""), "/dev/serial/by-id/usb-x");
    CSerialDevices::Map(3, "");
    EXPECT_EQ(CSerialDevices::DeviceOf(3), "/dev/ttyS2");
    // libserialport answers on any machine; the list is sorted.
    const auto devices = CSerialDevices::List();
    EXPECT_TRUE(std::is_sorted(devices.begin(), devices.end(),
                               [](const auto& a, const auto& b) { return a.path < b.path; }));
}

} // namespace
