/*
 * Tests how CEquipmentMgr maps equipment types to categories, connections and interface strings,
 * fills its CMM, 1-D laser, 6-D laser and level slots from a CDriverFactory, and connects,
 * replaces, resets and disconnects the drivers in them. The Equipment fixture installs an
 * AppContext whose settings, prompt, main window and app data are test objects, and points the log
 * folder at a fresh temporary folder. ScriptedUi records every status text and dialog the manager
 * shows. The test drivers keep their scripts in static members, so the fixture resets them before
 * each test. MapPort ties a COM number to a pty or file path through the "Ports" settings, and
 * SessionLog reads the CmmSession.log that the manager appends driver errors to.
 */
#include "equipment/EquipmentMgr.h"

#include "framework/core/StandinMark.h"
#include "standins/cmmcontroller/KavorController.h"
#include "tests/common/DeviceStandinLibrary.h"
#include "tests/common/PtyPeer.h"
#include "tests/common/TestHome.h"
#include "tests/instruments/equipment/TestDrivers.h"
#include "tests/instruments/seriallink/SimulatedDevice.h"

#include "app/AppData.h"
#include "devices/serial/Win32Port.h"
#include "equipment/BuiltInDrivers.h"
#include "equipment/EquipmentTable.h"
#include "equipment/EquipmentUi.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/MessageSink.h"
#include "framework/core/ScriptedPrompt.h"
#include "instruments/hpusb/LaserHpUSB.h"
#include "instruments/sendaro/LaserSendaro.h"
#include "tests/common/BuildTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

using eqtest::Journal;

namespace {

// The windows' side as a test scripts it: records the status-bar texts and dialogs, answers the
// file dialog from a queue (cancel once it is empty).
class ScriptedUi : public CEquipmentUi {
public:
    // The four arguments of one ChooseFileToOpen call, kept so a test can check the title, start
    // folder, filter and default extension the manager asked for.
    struct FileRequest {
        std::string title, folder, filter, defaultExt;
    };
    // One (equipment type, text) pair per SetStatusTextByDevice call, in call order; tests compare
    // the whole vector, so a text posted twice must appear twice.
    std::vector<std::pair<int, std::string>> statusTexts;
    std::vector<bool> dialogs; // the advanced flag of each opening
    std::vector<FileRequest> fileRequests;
    // Each entry answers one file dialog, and nullopt means cancel; an empty queue also cancels,
    // so a test that queues nothing sees every dialog cancelled.
    std::deque<std::optional<std::string>> fileAnswers;

    // Appends instead of keeping the latest text, so the tests see the full sequence of status
    // texts rather than only the last one.
    void SetStatusTextByDevice(int type, const std::string& text) override {
        statusTexts.emplace_back(type, text);
    }
    // The request is recorded before the answer is chosen, so cancelled dialogs are counted too.
    // With answers {a, nullopt}, the first call returns true with a, the second pops the nullopt
    // and returns false, and the third finds the queue empty and returns false without popping.
    bool ChooseFileToOpen(const std::string& title, const std::string& folder, const std::string& filter,
                          const std::string& defaultExt, std::string& chosenPath) override {
        fileRequests.push_back({title, folder, filter, defaultExt});
        if (fileAnswers.empty() || !fileAnswers.front()) {
            if (!fileAnswers.empty())
                fileAnswers.pop_front();
            return false;
        }
        // chosenPath is written only when a path is handed back; on cancel the caller's string is
        // left as it was.
        chosenPath = *fileAnswers.front();
        fileAnswers.pop_front();
        return true;
    }
    // Only records the flag; no window opens, so Initialize returns at once and the test can check
    // what was asked for.
    void ShowEquipmentDialog(bool advanced) override { dialogs.push_back(advanced); }
};

// Reads in binary mode so "\r\n" line ends come back unchanged; a file that cannot be opened reads
// as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Truncates any earlier content; the temporary stream is closed at the end of the statement, so
// the file is complete before the next line runs.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// The program's settings, prompt and main window, with a fresh log folder; the test drivers'
// scripts start empty.
struct Equipment : ::testing::Test {
    // In-memory settings, where MapPort stores the COM-to-path map that the serial layer looks up.
    fw::MemorySettingsStore settings;
    fw::ScriptedPrompt prompt;
    fw::RecordingMessageSink mainWindow;
    // Holds the log folder, the stored COM port of each type and the 6-D laser configuration path,
    // all of which the manager reads or changes.
    CAppData appData;
    ScriptedUi ui;
    // Kept by the fixture so the simulated far end stays open after ConnectWyler returns, for the
    // rest of the test.
    std::unique_ptr<instr_test::SimulatedDevice> wyler;
    // A fresh folder per test, used as the log folder, so CmmSession.log is absent unless a test
    // writes it.
    std::string folder = testing_support::MakeTempFolder("equipment");
    // Built by a lambda called in place, so the context points at the members above. Those members
    // are declared first, so they are constructed before the context and destroyed after it.
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.settings = &settings;
        c.prompt = &prompt;
        c.mainWindow = &mainWindow;
        c.appData = &appData;
        return c;
    }()};

    // The test drivers' statics outlive a single test, so they are reset here; otherwise one
    // test's script, journal entries or captured window would reach the next.
    Equipment() {
        appData.SetDefLogFilePath(folder);
        Journal().clear();
        eqtest::TestCmm::script = {};
        eqtest::TestCmm::notifyWindow = nullptr;
        eqtest::TestLaser6D::initializeResults.clear();
        eqtest::TestLaser6D::configFiles.clear();
        eqtest::TestLevel::disconnectFails = false;
    }

    // The built-in drivers, with scripted test drivers in place of the Kavor controller, the HP laser and
    // the manual level, and the 6-D laser.
    static CDriverFactory TestFactory() {
        // Starts from the built-in drivers and registers the test drivers over four types, so the
        // manager creates the scripted drivers for those types and the real ones for all others.
        CDriverFactory factory = BuiltInDrivers();
        factory.Register<eqtest::TestCmm>(EQUIP_KAVOR_RS232);
        factory.Register<eqtest::TestLaser6D>(EQUIP_API6D_RS232);
        factory.Register<eqtest::TestLaser1D>(EQUIP_HP_RS232);
        factory.Register<eqtest::TestLevel>(EQUIP_MANUAL_LEVEL);
        return factory;
    }

    // The default argument is evaluated on each call, so each manager gets a new factory; the UI
    // is attached before any connect, so the first status text is recorded.
    std::unique_ptr<CEquipmentMgr> MakeMgr(CDriverFactory factory = TestFactory()) {
        auto mgr = std::make_unique<CEquipmentMgr>(std::move(factory));
        mgr->SetUserInterface(&ui);
        return mgr;
    }

    // Connects the Wyler level on COM4, whose far end gives two readings (the level waits for its
    // counter to move on) and then falls silent.
    int ConnectWyler(CEquipmentMgr& mgr) {
        // Assigning replaces any earlier device. The device is created before the connect, so COM4
        // exists when the level opens it.
        wyler = std::make_unique<instr_test::SimulatedDevice>(settings, "COM4");
        wyler->Answer("P", std::vector<std::string>{"4 0 1.0\r", "5 0 1.5\r"});
        // Returns what InitializeEquipment gives: 1 when the level is connected, 0 when it is
        // refused or fails.
        return mgr.InitializeEquipment(EQUIP_WYLER_RS232, 4);
    }

    // For example, MapPort(7, folder + "/no-such-device") makes COM7 stand for a path that does
    // not exist, which the startup test relies on.
    void MapPort(unsigned port, const std::string& path) {
        settings.SetText("Ports", fw::Format("COM%u", port), path);
    }
    // The manager appends driver error texts to this file in the log folder; a file that was never
    // written reads as "".
    std::string SessionLog() const { return ReadFile(folder + "/CmmSession.log"); }
};

// Walks the types with GetFirstEquipType and GetNextEquipType until 0 comes back, which gives the
// start order: 5 comes before 4, 16 before 15, and 3 is absent. Once the walk has ended,
// GetNextEquipType keeps returning 0.
TEST(EquipmentTable, StartOrderAndInterfaceStrings) {
    CEquipmentMgr mgr{CDriverFactory()};
    std::vector<int> order;
    for (int type = mgr.GetFirstEquipType(); type != 0; type = mgr.GetNextEquipType())
        order.push_back(type);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15, 17, 18}));
    EXPECT_EQ(mgr.GetNextEquipType(), 0);

    // One row per type: its category, its hardware connection and its interface string on COM 3,
    // which is empty for the CMM types and for unknown types.
    struct Case {
        int type;
        enEquipCategory category;
        enHWConnection connection;
        const char* interfaceOnCom3;
    };
    // 19 lies past the known types and, like EQUIP_TYPE_UNUSED_3, has category and connection
    // NONE.
    const Case cases[] = {
        {EQUIP_KAVOR_RS232, EQUIP_CATEGORY_CMM, HW_CONNECTION_RS232, ""},
        {EQUIP_API6D_RS232, EQUIP_CATEGORY_LASER_6D, HW_CONNECTION_RS232,
         "RS232:COM=3:BPS=115200:DATABIT=8:STOPBIT=1:PARITY=N"},
        {EQUIP_TYPE_UNUSED_3, EQUIP_CATEGORY_NONE, HW_CONNECTION_NONE, ""},
        {EQUIP_HP_RS232, EQUIP_CATEGORY_LASER_1D, HW_CONNECTION_RS232, "RS232:COM=3"},
        {EQUIP_RENISHAW_PC10, EQUIP_CATEGORY_LASER_1D, HW_CONNECTION_ISA, "BUS_ISA"},
        {EQUIP_RENISHAW_PCM10, EQUIP_CATEGORY_LASER_1D, HW_CONNECTION_PCM, "PCM"},
        {EQUIP_OFFLINE_LASER, EQUIP_CATEGORY_LASER_1D, HW_CONNECTION_USB, "USB"},
        {EQUIP_VENTRIX_COM, EQUIP_CATEGORY_CMM, HW_CONNECTION_COM_SERVER, ""},
        {EQUIP_MANUAL_LEVEL, EQUIP_CATEGORY_LEVEL, HW_CONNECTION_MANUAL, "MAN"},
        {EQUIP_WYLER_RS232, EQUIP_CATEGORY_LEVEL, HW_CONNECTION_RS232, "RS232:COM=3"},
        {EQUIP_DISTRIBUTED_TCPIP, EQUIP_CATEGORY_CMM, HW_CONNECTION_TCPIP, ""},
        {19, EQUIP_CATEGORY_NONE, HW_CONNECTION_NONE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Seeded with LEVEL so the test shows that GetEquipCategory overwrites it, with NONE for
        // unknown types, and returns 0 for every row.
        enEquipCategory category = EQUIP_CATEGORY_LEVEL;
        EXPECT_EQ(mgr.GetEquipCategory(c.type, category), 0);
        EXPECT_EQ(category, c.category);
        EXPECT_EQ(CEquipmentMgr::GetHWConnection(c.type), c.connection);
        // For example, EQUIP_API6D_RS232 on port 3 gives the full line settings, while
        // EQUIP_HP_RS232 and EQUIP_WYLER_RS232 give only "RS232:COM=3".
        EXPECT_EQ(InterfaceStringOf(c.type, 3), c.interfaceOnCom3);
    }
}

// Register refuses a driver class whose slot does not match the type's category: a laser driver
// for a CMM type, or any driver for the unused type. A refused type stays unavailable and its
// Create call gives null.
TEST(DriverFactory, RegistersOnlyADriverOfTheTypesSlot) {
    CDriverFactory factory;
    EXPECT_FALSE(factory.Register<CLaserOffline>(EQUIP_OFFLINE_CMM));
    EXPECT_FALSE(factory.Register<CProtocolOffline>(EQUIP_TYPE_UNUSED_3));
    EXPECT_FALSE(factory.IsAvailable(EQUIP_OFFLINE_CMM));
    EXPECT_EQ(factory.CreateCmm(EQUIP_OFFLINE_CMM), nullptr);

    // Once registered for its own slot, the type creates a CMM driver but still nothing from the
    // 1-D laser slot.
    EXPECT_TRUE(factory.Register<CProtocolOffline>(EQUIP_OFFLINE_CMM));
    EXPECT_NE(factory.CreateCmm(EQUIP_OFFLINE_CMM), nullptr);
    // A CMM type never gives a driver of another slot.
    EXPECT_EQ(factory.CreateLaser1D(EQUIP_OFFLINE_CMM), nullptr);
}

// Every type from 1 to EQUIP_TYPE_LAST except the unused one has a built-in driver. The 6-D laser
// object exists before anything is connected, unlike the other slots.
TEST_F(Equipment, EveryEquipmentTypeHasItsBuiltInDriver) {
    CEquipmentMgr mgr; // the built-in drivers
    mgr.SetUserInterface(&ui);
    std::vector<int> missing;
    for (int type = 1; type <= EQUIP_TYPE_LAST; ++type)
        if (type != EQUIP_TYPE_UNUSED_3 && !mgr.GetDriverFactory().IsAvailable(type))
            missing.push_back(type);
    EXPECT_EQ(missing, std::vector<int>{});
    EXPECT_FALSE(mgr.GetDriverFactory().IsAvailable(EQUIP_TYPE_UNUSED_3));
    EXPECT_NE(mgr.GetLaser6D(), nullptr);
}

// A type that the factory lacks returns 0 with a "not available" text, and the offline CMM already
// in the CMM slot stays connected. Its category still reads 0, and disconnecting it returns 1
// because nothing of that type is connected.
TEST_F(Equipment, TypeWithoutItsDriverIsReportedNotAvailableAndLeavesTheSlotAlone) {
    CDriverFactory factory; // a build that lacks the Ventrix driver
    ASSERT_TRUE(factory.Register<CProtocolOffline>(EQUIP_OFFLINE_CMM));
    CEquipmentMgr mgr(std::move(factory));
    mgr.SetUserInterface(&ui);
    ASSERT_EQ(mgr.InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1);

    EXPECT_EQ(mgr.InitializeEquipment(EQUIP_VENTRIX_COM, 1), 0);
    EXPECT_EQ(mgr.GetLatestErrors(), "The driver for \"Ventrix Protocol [COM]\" is not available.\n");
    EXPECT_EQ(mgr.IsConnected(EQUIP_OFFLINE_CMM), 1u);
    enEquipCategory category;
    EXPECT_EQ(mgr.GetEquipCategory(EQUIP_VENTRIX_COM, category), 0);
    EXPECT_EQ(mgr.Disconnect(EQUIP_VENTRIX_COM), 1);
}

TEST_F(Equipment, AgilentUsbLasersConnectThroughTheirLibrariesFoundByName) {
    fw::FakeClock clock; // the USB box settles for 8 s after it was found
    fw::AppContext withClock = fw::Context();
    withClock.clock = &clock;
    fw::ScopedContext scoped(withClock);
    testing_support::DeviceStandinLibrary box{PMC55292API_LIBRARY};
    testing_support::DeviceStandinLibrary module{E1735A_LIBRARY};
    testing_support::DeviceStandinLibrary hub{E1736A_LIBRARY};
    CEquipmentMgr mgr; // the built-in drivers, which load the libraries by their names
    mgr.SetUserInterface(&ui);

    ASSERT_EQ(mgr.InitializeEquipment(EQUIP_HP_USB, 1), 1) << mgr.GetLatestErrors();
    EXPECT_NE(dynamic_cast<CLaserHpUSB*>(mgr.GetLaser1D()), nullptr);
    EXPECT_EQ(mgr.GetLatestStatus(), std::string("Ready") + fw::kStandinMark);
    // rfind(prefix, 0) == 0 checks only that the log starts with find, open and init; later calls
    // may follow. Disconnect then closes with the same two arguments.
    EXPECT_EQ(box.TakeLog().rfind("A55292Find 3\nA55292PcalOpen 4097 1\nA55292PcalInit 4097 1\n", 0), 0u);
    EXPECT_EQ(mgr.Disconnect(EQUIP_HP_USB), 1);
    EXPECT_EQ(box.TakeLog(), "A55292PcalClose 4097 1\n");

    ASSERT_EQ(mgr.InitializeEquipment(EQUIP_HP5530_USB, 1), 1) << mgr.GetLatestErrors();
    EXPECT_NE(dynamic_cast<CLaserSendaro*>(mgr.GetLaser1D()), nullptr);
    EXPECT_EQ(mgr.GetLatestStatus(), std::string("Ready") + fw::kStandinMark);
    // Only the start of the module log is fixed, while the hub log must be exactly one blink.
    EXPECT_EQ(module.TakeLog().rfind("E1735A_ReadDeviceCount\n", 0), 0u);
    EXPECT_EQ(hub.TakeLog(), "E1736A_BlinkLED\n");
    EXPECT_EQ(mgr.Disconnect(EQUIP_HP5530_USB), 1);

    // A box that is not there is the driver's failure, not a missing driver.
    box.Script("count 0");
    EXPECT_EQ(mgr.InitializeEquipment(EQUIP_HP_USB, 1), 0);
    EXPECT_NE(mgr.GetLatestErrors().find("No USB Box found."), std::string::npos);
}

// Type 0 and the unused type are refused silently, while a port outside 1 to 10 is refused with a
// text. No refused request fills a slot, and resetting a type that is not connected returns 0.
TEST_F(Equipment, RefusedRequestsChangeNothing) {
    auto mgr = MakeMgr();
    struct Case {
        int type;
        unsigned port;
        const char* errors;
    };
    const Case cases[] = {
        {EQUIP_TYPE_UNUSED_3, 1, ""},
        {0, 1, ""},
        {EQUIP_OFFLINE_CMM, 0, "Port 0 is not one of the ports 1 to 10.\n"},
        {EQUIP_OFFLINE_LASER, 11, "Port 11 is not one of the ports 1 to 10.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(mgr->InitializeEquipment(c.type, c.port), 0);
        EXPECT_EQ(mgr->GetLatestErrors(), c.errors);
    }
    EXPECT_EQ(mgr->GetCMMCtrl(), nullptr);
    EXPECT_EQ(mgr->GetLaser1D(), nullptr);
    EXPECT_EQ(mgr->ResetEquipment(EQUIP_OFFLINE_LASER), 0);
}

// GetLatestStatus and GetLatestErrors each hand a text out once, then return "". The second
// connect is refused and leaves the same laser object in place.
TEST_F(Equipment, SecondConnectOfALaserIsRefusedAndEachTextIsHandedOutOnce) {
    auto mgr = MakeMgr();
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 1);
    EXPECT_EQ(mgr->GetLatestStatus(), "Ready");
    EXPECT_EQ(mgr->GetLatestStatus(), "");
    CLaser1D* laser = mgr->GetLaser1D();
    ASSERT_NE(dynamic_cast<CLaserOffline*>(laser), nullptr);
    EXPECT_TRUE(laser->IsAlive());
    EXPECT_EQ(laser->GetErrorCause(), "");

    EXPECT_EQ(mgr->InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 0);
    EXPECT_EQ(mgr->GetLaser1D(), laser);
    EXPECT_EQ(mgr->GetLatestErrors(), "Laser is already connected\n");
    EXPECT_EQ(mgr->GetLatestErrors(), "");

    int type = 0;
    mgr->GetEquipType(EQUIP_CATEGORY_LASER_1D, type);
    EXPECT_EQ(type, EQUIP_OFFLINE_LASER);
    EXPECT_EQ(mgr->ResetEquipment(EQUIP_OFFLINE_LASER), 1);

    EXPECT_EQ(mgr->Disconnect(EQUIP_OFFLINE_LASER), 1);
    EXPECT_EQ(mgr->GetLaser1D(), nullptr);
    EXPECT_EQ(mgr->IsConnected(EQUIP_OFFLINE_LASER), 0u);
    EXPECT_EQ(mgr->GetLatestStatus(), "Disconnected");
    EXPECT_EQ(mgr->GetLatestStatus(), "");
    // The status bar received "Ready" twice before the disconnect, while GetLatestStatus handed
    // out only one of them.
    const std::vector<std::pair<int, std::string>> shown = {{EQUIP_OFFLINE_LASER, "Ready"},
                                                            {EQUIP_OFFLINE_LASER, "Ready"},
                                                            {EQUIP_OFFLINE_LASER, "Disconnected"}};
    EXPECT_EQ(ui.statusTexts, shown);
}

// IsCmmLaserConnected is 1 only while both a CMM and a 1-D laser are connected. Disconnecting the
// CMM leaves "CMM connection not alive." as the status.
TEST_F(Equipment, CmmAndLaserTogetherEnableCalibration) {
    auto mgr = MakeMgr();
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1);
    EXPECT_EQ(mgr->IsCmmLaserConnected(), 0);
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 1);
    EXPECT_EQ(mgr->IsCmmLaserConnected(), 1);
    ASSERT_EQ(mgr->Disconnect(EQUIP_OFFLINE_CMM), 1);
    EXPECT_EQ(mgr->GetLatestStatus(), "CMM connection not alive.");
    EXPECT_EQ(mgr->IsCmmLaserConnected(), 0);
}

// The manager passes the main window to the CMM driver as its notify window. Connecting another
// CMM type first disconnects and deletes the driver in the slot, leaving exactly one journal
// entry.
TEST_F(Equipment, ConnectingIntoAnOccupiedSlotFirstDisconnectsAndDeletesTheDriverThere) {
    eqtest::TestCmm::script.errors = {"Axis X following error"};
    auto mgr = MakeMgr();
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_KAVOR_RS232, 3), 1);
    EXPECT_EQ(mgr->IsConnected(EQUIP_KAVOR_RS232), 3u);
    EXPECT_EQ(eqtest::TestCmm::notifyWindow, &mainWindow);

    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"cmm deleted disconnected"}));
    EXPECT_EQ(mgr->IsConnected(EQUIP_KAVOR_RS232), 0u);
    EXPECT_EQ(mgr->IsConnected(EQUIP_OFFLINE_CMM), 1u);
    int type = 0;
    mgr->GetEquipType(EQUIP_CATEGORY_CMM, type);
    EXPECT_EQ(type, EQUIP_OFFLINE_CMM);
    // The replaced controller's errors are not lost.
    EXPECT_EQ(SessionLog(), "Axis X following error\n");

    // The same with lasers: the HP stand-in leaves when the offline laser comes.
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_HP_RS232, 7), 1);
    // The same replacement for the 1-D laser slot: the journal's last entry is now the laser's
    // deletion.
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 1);
    EXPECT_EQ(Journal().back(), "laser1d deleted disconnected");
    EXPECT_EQ(mgr->IsConnected(EQUIP_HP_RS232), 0u);
}

// Three ways to fail, each returning 0 with the driver's object still in the slot. Failed connect
// and failed set-up leave it disconnected with the driver's own text. An error status keeps it
// connected on port 2, and the manager writes a text naming the device and its status.
TEST_F(Equipment, CmmThatFailsIsReportedWithItsOwnText) {
    struct Case {
        const char* name;
        bool connectFails;
        bool initializeFails;
        enCMMStatus status;
        const char* errors;
        bool staysConnected;
    };
    const Case cases[] = {
        {"connect", true, false, CMM_READY, "No reply from the controller\n", false},
        {"initialize", false, true, CMM_READY, "Controller refused the set-up\n", false},
        // Connected, but the controller reports an error: the text names the device.
        {"status", false, false, CMM_ERROR, "Kavor Protocol [RS232] is connected but not ready (Error).\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a blank static script, a cleared status list and a new manager, so
        // no state crosses cases.
        eqtest::TestCmm::script = {};
        eqtest::TestCmm::script.connectFails = c.connectFails;
        eqtest::TestCmm::script.initializeFails = c.initializeFails;
        eqtest::TestCmm::script.status = c.status;
        ui.statusTexts.clear();
        auto mgr = MakeMgr();
        EXPECT_EQ(mgr->InitializeEquipment(EQUIP_KAVOR_RS232, 2), 0);
        EXPECT_EQ(mgr->GetLatestErrors(), c.errors);
        ASSERT_NE(mgr->GetCMMCtrl(), nullptr);
        EXPECT_EQ(mgr->GetCMMCtrl()->IsConnected(), c.staysConnected ? 2u : 0u);
        EXPECT_EQ(mgr->IsConnected(EQUIP_KAVOR_RS232), c.staysConnected ? 2u : 0u);
        // Only the case that stays connected reaches the status bar, and it posts the device's
        // status text "Error".
        if (c.staysConnected) {
            EXPECT_EQ(ui.statusTexts,
                      (std::vector<std::pair<int, std::string>>{{EQUIP_KAVOR_RS232, "Error"}}));
        }
    }
}

// The failed reset replaces the pending "already connected" text instead of adding to it.
// Resetting a type other than the one in the slot returns 0.
TEST_F(Equipment, CmmResetFailureReplacesTheErrorText) {
    eqtest::TestCmm::script.reset = CMM_ERROR;
    auto mgr = MakeMgr();
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_KAVOR_RS232, 2), 1);
    EXPECT_EQ(mgr->InitializeEquipment(EQUIP_KAVOR_RS232, 2), 0); // leaves "already connected" behind
    EXPECT_EQ(mgr->ResetEquipment(EQUIP_KAVOR_RS232), 0);
    EXPECT_EQ(mgr->GetLatestErrors(), "Reset refused\n");
    EXPECT_EQ(mgr->ResetEquipment(EQUIP_OFFLINE_CMM), 0); // another type than the slot's
}

// The session log is written beforehand so the test shows the manager appends to it. After two
// scripted readings the far end is silent, so the reset's "P" gets no reply.
TEST_F(Equipment, WylerLevelWhosePeerStopsAnsweringFailsItsResetAndLogsIt) {
    WriteFile(folder + "/CmmSession.log", "Earlier session\n");
    auto mgr = MakeMgr();
    ASSERT_EQ(ConnectWyler(*mgr), 1) << mgr->GetLatestErrors();
    EXPECT_EQ(mgr->IsConnected(EQUIP_WYLER_RS232), 4u);
    EXPECT_EQ(mgr->GetLatestStatus(), "Connected");
    // Clearing what the device received so far means ReceivedAsMuchAs sees only what the reset
    // sent.
    wyler->ClearReceived();

    EXPECT_EQ(mgr->ResetEquipment(EQUIP_WYLER_RS232), 0);
    EXPECT_EQ(mgr->GetLatestErrors().rfind("No Response\n", 0), 0u);
    EXPECT_EQ(wyler->ReceivedAsMuchAs("P"), "P");

    EXPECT_EQ(mgr->Disconnect(EQUIP_WYLER_RS232), 1);
    EXPECT_EQ(mgr->GetLatestStatus(), "Not Connected");
    EXPECT_EQ(mgr->GetLevelCtrl(), nullptr);
    EXPECT_EQ(SessionLog(), "Earlier session\nNo Response\n");
    // The port is free again.
    EXPECT_EQ(mgr->IsCommPortFree(4), 0u);
}

// A failed disconnect returns 0 and leaves the level connected in its slot. The retry succeeds and
// deletes it, and the session log then holds each error exactly once, in the order the errors
// arose.
TEST_F(Equipment, LevelWhoseDisconnectFailsStaysAndItsWrittenErrorsAreNotWrittenAgain) {
    auto mgr = MakeMgr();
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_MANUAL_LEVEL, 1), 1);
    mgr->GetLevelCtrl()->AddError("Level out of range");

    eqtest::TestLevel::disconnectFails = true;
    EXPECT_EQ(mgr->Disconnect(EQUIP_MANUAL_LEVEL), 0);
    EXPECT_EQ(mgr->GetLatestErrors(), "Level did not let go\n");
    ASSERT_NE(mgr->GetLevelCtrl(), nullptr);
    EXPECT_EQ(mgr->IsConnected(EQUIP_MANUAL_LEVEL), 1u);

    eqtest::TestLevel::disconnectFails = false;
    EXPECT_EQ(mgr->Disconnect(EQUIP_MANUAL_LEVEL), 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"level deleted disconnected"}));
    EXPECT_EQ(SessionLog(), "Level out of range\nLevel did not let go\n");
}

// Destroying the manager disconnects and deletes the drivers in slot order CMM, 1-D laser, 6-D
// laser, level, and appends the CMM's errors and then the level's to the session log.
TEST_F(Equipment, DestructorDisconnectsEveryDriverAndAppendsBothErrorLists) {
    eqtest::TestCmm::script.errors = {"Emergency stop pressed"};
    auto mgr = MakeMgr();
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_KAVOR_RS232, 2), 1);
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_HP_RS232, 7), 1);
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_API6D_RS232, 1), 1);
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_MANUAL_LEVEL, 1), 1);
    mgr->GetLevelCtrl()->AddError("Level out of range");

    mgr.reset();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"cmm deleted disconnected", "laser1d deleted disconnected",
                                        "laser6d deleted disconnected", "level deleted disconnected"}));
    EXPECT_EQ(SessionLog(), "Emergency stop pressed\nLevel out of range\n");
}

TEST_F(Equipment, OfflineCmmReplacesAConnectedKavorController) {
    cmm_standin::CKavorController controller;
    MapPort(3, controller.SlavePath());
    auto mgr = MakeMgr(BuiltInDrivers());
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_KAVOR_RS232, 3), 1) << mgr->GetLatestErrors();
    EXPECT_EQ(mgr->IsConnected(EQUIP_KAVOR_RS232), 3u);
    EXPECT_NE(mgr->IsCommPortFree(3), 0u);

    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1);
    EXPECT_EQ(mgr->IsConnected(EQUIP_KAVOR_RS232), 0u);
    EXPECT_EQ(mgr->IsConnected(EQUIP_OFFLINE_CMM), 1u);
    // The controller was told the session ends (its reader may take a moment to see the last byte),
    // and its port is free again.
    EXPECT_TRUE(serial_test::WaitUntil(
        [&] {
            const std::string sent = controller.RawBytes();
            return !sent.empty() && sent.back() == '\x05';
        },
        3000))
        << "last byte sent: " << int(controller.RawBytes().empty() ? -1 : controller.RawBytes().back());
    EXPECT_EQ(mgr->IsCommPortFree(3), 0u);
}

// The line on COM6 is free before the connect. After the connect the manager reports it in use
// even though the laser's library, not the manager, opened it, and free again after the
// disconnect.
TEST_F(Equipment, APortAConnectedDeviceHoldsIsNotFreeEvenWhenItsLibraryOpensIt) {
    // The 6-D laser's library opens its port itself: a probe of the line alone finds it free.
    serial_test::PtyPeer line;
    MapPort(6, line.SlavePath());
    auto mgr = MakeMgr();
    ASSERT_EQ(mgr->IsCommPortFree(6), 0u);
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_API6D_RS232, 6), 1) << mgr->GetLatestErrors();
    EXPECT_EQ(mgr->IsCommPortFree(6), 5u) << "in use";
    EXPECT_EQ(mgr->Disconnect(EQUIP_API6D_RS232), 1);
    EXPECT_EQ(mgr->IsCommPortFree(6), 0u) << "free again";
}

// The trace: the stored path fails, so the manager shows a prompt and a file dialog; wrong.cnf is
// tried as "wrong" and fails, so it shows another prompt and dialog; conf.cnf loads as "conf". The
// stored path becomes the loaded one, without ".cnf". The dialog starts in the stored file's
// folder.
TEST_F(Equipment, SixDLaserAsksForConfigurationFilesUntilOneLoads) {
    appData.SetCnfFilePathName(folder + "/Laser Config Files/xxxx");
    eqtest::TestLaser6D::initializeResults = {instr::kErrConfigFile, instr::kErrConfigFile, instr::kSuccess};
    ui.fileAnswers = {folder + "/Laser/wrong.cnf", folder + "/Laser/conf.cnf"};
    auto mgr = MakeMgr();
    ASSERT_NE(mgr->GetLaser6D(), nullptr);

    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_API6D_RS232, 3), 1) << mgr->GetLatestErrors();
    EXPECT_EQ(eqtest::TestLaser6D::configFiles,
              (std::vector<std::string>{folder + "/Laser Config Files/xxxx", folder + "/Laser/wrong",
                                        folder + "/Laser/conf"}));
    EXPECT_EQ(appData.GetCnfFilePathName(), folder + "/Laser/conf");
    EXPECT_EQ(static_cast<eqtest::TestLaser6D*>(mgr->GetLaser6D())->HWInterface(),
              "RS232:COM=3:BPS=115200:DATABIT=8:STOPBIT=1:PARITY=N");
    EXPECT_EQ(mgr->IsConnected(EQUIP_API6D_RS232), 3u);

    const auto calls = prompt.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "The current LASER configuration file does not match\nthe connected API LASER "
                             "(Serial No.: API-0421).\n\nPlease select the appropriate file.");
    EXPECT_EQ(calls[0].style, fw::MB_OK | fw::MB_ICONWARNING);
    ASSERT_EQ(ui.fileRequests.size(), 2u);
    EXPECT_EQ(ui.fileRequests[0].title, "Browse for LASER configuration file...");
    EXPECT_EQ(ui.fileRequests[0].folder, folder + "/Laser Config Files");
    EXPECT_EQ(ui.fileRequests[0].filter, "Configuration Files (*.cnf) | *.cnf||");
    EXPECT_EQ(ui.fileRequests[0].defaultExt, "cnf");

    // Disconnecting leaves the 6-D laser in its slot.
    EXPECT_EQ(mgr->Disconnect(EQUIP_API6D_RS232), 1);
    EXPECT_NE(mgr->GetLaser6D(), nullptr);
    EXPECT_EQ(mgr->IsConnected(EQUIP_API6D_RS232), 0u);
    EXPECT_EQ(mgr->GetLatestStatus(), "Disconnected");
}

// One config error and no queued answer, so the dialog is cancelled. The connect returns 0, the
// error says the file was not loaded, and the stored path is unchanged. With the result list used
// up, the next connect succeeds.
TEST_F(Equipment, SixDLaserWhoseFileIsNotChosenIsLeftDisconnected) {
    appData.SetCnfFilePathName(folder + "/xxxx");
    eqtest::TestLaser6D::initializeResults = {instr::kErrConfigFile};
    auto mgr = MakeMgr();
    EXPECT_EQ(mgr->InitializeEquipment(EQUIP_API6D_RS232, 3), 0);
    EXPECT_EQ(mgr->GetLatestErrors(), "Configuration file not loaded.\n");
    EXPECT_FALSE(mgr->GetLaser6D()->IsConnected());
    EXPECT_EQ(appData.GetCnfFilePathName(), folder + "/xxxx");
    // So it can be connected again from the dialog.
    EXPECT_EQ(mgr->InitializeEquipment(EQUIP_API6D_RS232, 3), 1);
}

// With the built-in drivers, the serial driver stored on COM7 finds no such path. Startup shows
// one warning, clears that stored port, still connects the offline laser on port 1, and opens the
// advanced dialog once.
TEST_F(Equipment, StartupReportsAMissingPortClearsItAndConnectsTheRest) {
    MapPort(7, folder + "/no-such-device");
    appData.SetCommPort(EQUIP_HP_RS232, 7);
    appData.SetCommPort(EQUIP_OFFLINE_LASER, 1);
    auto mgr = MakeMgr(BuiltInDrivers());

    mgr->Initialize();
    const auto calls = prompt.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text,
              "\n\nOrvane attempted to connect the device to COM7, but this port is not found on "
              "your system, please make sure that the port is properly installed or select a free "
              "port  when the Equipment manager is displayed.");
    EXPECT_EQ(calls[0].style, fw::MB_OK | fw::MB_ICONWARNING);
    EXPECT_EQ(appData.GetCommPort(EQUIP_HP_RS232), 0u);
    EXPECT_EQ(appData.GetCommPort(EQUIP_OFFLINE_LASER), 1u);
    EXPECT_EQ(ui.dialogs, std::vector<bool>{true});
    EXPECT_NE(dynamic_cast<CLaserOffline*>(mgr->GetLaser1D()), nullptr);
    EXPECT_EQ(mgr->IsConnected(EQUIP_OFFLINE_LASER), 1u);
}

// Without stored ports, startup shows no prompt and no dialog and fills no slot.
TEST_F(Equipment, StartupWithoutStoredPortsConnectsNothing) {
    auto mgr = MakeMgr();
    mgr->Initialize();
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_TRUE(ui.dialogs.empty());
    EXPECT_EQ(mgr->GetCMMCtrl(), nullptr);
    EXPECT_EQ(mgr->GetLaser1D(), nullptr);
}

// COM1 is an idle pty, COM5 a pty held open by holder, and COM6 a plain file, which opens but is
// not a serial device. Each kind of failure gives one prompt with its own text, title and icon,
// clears the stored port and opens the advanced dialog once.
TEST_F(Equipment, StartupTellsEachKindOfFailure) {
    serial_test::PtyPeer freeLine, busyLine;
    MapPort(1, freeLine.SlavePath());
    MapPort(5, busyLine.SlavePath());
    WriteFile(folder + "/plain-file", "");
    MapPort(6, folder + "/plain-file");
    const Win32Port holder("COM5");
    // Checks that the holder really opened COM5, since otherwise the "in use" case would not find
    // the port busy.
    ASSERT_EQ(holder.ErrorStatus(), 0);

    struct Case {
        const char* name;
        int type;
        unsigned port;
        bool connectFails;
        enCMMStatus status;
        std::string text;
        std::string title;
        unsigned style;
    };
    const std::string failedToInitialize =
        "The previous equipment configuration failed to initialize\n.When the Equipment manager dialog "
        "appears you will need to re-connect or select a different device\nThe following error message was "
        "received\n";
    const Case cases[] = {
        {"in use", EQUIP_WYLER_RS232, 5, false, CMM_READY,
         "\n\nOrvane attempted to connect the device to COM5 but this port may already be in use by another "
         "device, please disconnect the other device first and then try again or select a free port when the "
         "Equipment manager is displayed.",
         "", fw::MB_OK | fw::MB_ICONWARNING},
        {"no serial device", EQUIP_KAVOR_RS232, 6, false, CMM_READY,
         "CMM initialization error.\n\nOrvane's attempt to open COM6 failed with the\nfollowing error "
         "message reported from the system:\n\nInappropriate ioctl for device",
         "Communication Port Initialization Error", fw::MB_OK | fw::MB_ICONERROR},
        {"connect fails", EQUIP_KAVOR_RS232, 1, true, CMM_READY,
         failedToInitialize + "No reply from the controller\n", "", fw::MB_OK | fw::MB_ICONWARNING},
        // The reason names the device even though the controller itself reported nothing.
        {"not ready", EQUIP_KAVOR_RS232, 1, false, CMM_ERROR,
         failedToInitialize + "Kavor Protocol [RS232] is connected but not ready (Error).\n", "",
         fw::MB_OK | fw::MB_ICONWARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.Clear();
        ui.dialogs.clear();
        eqtest::TestCmm::script = {};
        eqtest::TestCmm::script.connectFails = c.connectFails;
        eqtest::TestCmm::script.status = c.status;
        // The manager cleared the previous case's port (checked below), so each startup tries only
        // this case's device.
        appData.SetCommPort(unsigned(c.type), c.port);
        auto mgr = MakeMgr();
        mgr->Initialize();
        const auto calls = prompt.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].text, c.text);
        EXPECT_EQ(calls[0].title, c.title);
        EXPECT_EQ(calls[0].style, c.style);
        EXPECT_EQ(appData.GetCommPort(unsigned(c.type)), 0u);
        EXPECT_EQ(ui.dialogs, std::vector<bool>{true});
    }
}

// InstallInto puts the manager into the context, which then answers the laser questions from its
// slots. After a disconnect the 6-D laser counts as not connected. Destroying the manager clears
// the context's pointer, and the 1-D question reads false even though that laser was still
// connected.
TEST_F(Equipment, ContextAnswersTheLaserQuestionsWhileTheManagerLives) {
    auto mgr = MakeMgr();
    mgr->InstallInto(fw::Context());
    EXPECT_EQ(fw::Context().equipment, mgr.get());
    EXPECT_FALSE(fw::Context().is6dLaserConnected());
    EXPECT_FALSE(fw::Context().is1dLaserAlive());

    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_API6D_RS232, 1), 1);
    ASSERT_EQ(mgr->InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 1);
    EXPECT_TRUE(fw::Context().is6dLaserConnected());
    EXPECT_TRUE(fw::Context().is6dLaserAlive());
    EXPECT_TRUE(fw::Context().is1dLaserAlive());
    ASSERT_EQ(mgr->Disconnect(EQUIP_API6D_RS232), 1);
    EXPECT_FALSE(fw::Context().is6dLaserConnected());

    mgr.reset();
    EXPECT_EQ(fw::Context().equipment, nullptr);
    EXPECT_FALSE(fw::Context().is1dLaserAlive());
}

} // namespace
