/*
 * Runs the Kavor TCP/IP driver against a simulated controller listening on a local port, with the
 * fixture's fake clock, scripted prompt and message window. KavorTcpTest sets the Kavor replies
 * before anything connects and points the driver at the simulator's port. Its Connect() connects
 * through the stored address, waits for the connection's commands, and then clears the command log
 * and the error list. The tests cover the connection sequence of plain and IPC controllers, the
 * address prompt, silent and lost lines, late answers and the write-off of owed status answers,
 * unasked jog-key lines, and disconnecting.
 */
#include "cmm/kavortcp/ProtocolKavorTcpip.h"
#include "cmm/OwedAnswers.h"
#include "tests/cmm/kavor/KavorReads.h"
#include "tests/cmm/kavortcp/KavorTcpFixture.h"
#include "tests/cmm/tcp/TcpControllerSim.h"
#include "tests/common/PtyPeer.h"

#include "framework/core/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using kavortcp_test::AtPort;
using kavortcp_test::Commands;
using serial_test::WaitUntil;
using tcp_test::TcpControllerSim;

namespace {

// The driver treats a controller with this CMMTYP reply as IPC, as the connection sequence in the
// first test shows.
const char kIpcType[] = "CMMTYP IPC 4711, V1.0, X";

// A Kavor controller on the network, with what an IPC controller is asked for besides.
void AnswerAsKavor(TcpControllerSim& controller, const std::string& type = "CMMTYP V2,MC 850,SN4711") {
    controller.AnswerAsKavor();
    controller.SetReply("CMMTYP", {type});
    controller.SetReply("SHOW AUTZER", {"AUTZER ENABLED"});
    // CONSTANTS 1 holds the maximum accelerations and CONSTANTS 2 the maximum velocities, both in
    // controller axis order, as the IPC tests below read them.
    controller.SetReply("SHOW CONSTANTS, 1", {"CONSTANTS 1,800.0,700.0,600.0,500.0"});
    controller.SetReply("SHOW CONSTANTS, 2", {"CONSTANTS 2,50.0,40.0,30.0,20.0"});
    controller.SetReply("SHOW CONFIG", {"TEMP_CHANNEL_TABLE:XXXYYYZZZW MEAS_RANGE: 850 1200 600"});
}

struct KavorTcpTest : kavortcp_test::TcpDriverTest {
    // The simulator is declared before cmm so that its port exists when the driver is built.
    TcpControllerSim controller{clock, true};
    AtPort<CProtocolKavorTcpip> cmm{controller.Port()};

    KavorTcpTest() { AnswerAsKavor(controller); }

    // Connects and forgets what that sent and slept.
    void Connect() {
        ASSERT_EQ(cmm.Connect(CProtocolKavorTcpip::kStoredAddressPort), CMM_ONLINE) << cmm.GetLastError();
        // Waiting until the connection's commands are logged keeps them out of the log the test
        // inspects next.
        ASSERT_TRUE(controller.WaitForCommands(7));
        controller.ClearLog();
        cmm.EmptyErrorList();
    }
};

// The pin is named STAR 1, and none of its further values are set.
tagPROBEPIN Pin(float x, float y, float z) {
    tagPROBEPIN pin;
    pin.x = x;
    pin.y = y;
    pin.z = z;
    pin.name = "STAR 1";
    return pin;
}

// Returns the waits asked of the clock from index from onward; from must not exceed the number of
// sleeps.
std::vector<unsigned> SleepsSince(const fw::FakeClock& clock, size_t from) {
    const std::vector<unsigned> all = clock.Sleeps();
    return std::vector<unsigned>(all.begin() + long(from), all.end());
}

} // namespace

TEST_F(KavorTcpTest, StoredAddressConnectsAnIpcControllerAndExchangesItsAxes) {
    controller.SetReply("CMMTYP", {kIpcType});
    ASSERT_EQ(cmm.Connect(CProtocolKavorTcpip::kStoredAddressPort), CMM_ONLINE) << cmm.GetLastError();
    EXPECT_TRUE(prompt.InputPrompts().empty());
    // IsConnected reports the port argument Connect was given, and 0 when offline.
    EXPECT_EQ(cmm.IsConnected(), 10u);

    const Commands expected = {"\x0E",   "\x02",
                               "CMMTYP", "SHOW AUTZER",
                               "INITCM", "ENABLE AUTZER",
                               "\x02",   "SHOW CONSTANTS, 1",
                               "\x02",   "SHOW CONSTANTS, 2",
                               "\x02",   "SHOW CONFIG"};
    ASSERT_TRUE(controller.WaitForCommands(expected.size()));
    EXPECT_EQ(controller.Commands(), expected);
    // The connection was made at tick 0 (nothing slept before); the controller takes its first
    // byte only some time after it.
    EXPECT_TRUE(controller.WaitForConnection());
    // The first byte is logged at tick 3000 or later, after the driver's first 3000 ms wait rather
    // than at the moment of connection.
    EXPECT_GE(controller.Log().front().tick, 3000u);
    EXPECT_EQ(clock.Sleeps(), (std::vector<unsigned>{3000, 200, 1000, 9000, 500}));

    // The maxima come from the cache from now on, exchanged for the machine's axes.
    controller.ClearLog();
    float v[6];
    // CONSTANTS 2 gives X 50 and Y 40, returned as 40 and 50; CONSTANTS 1 gives X 800 and Y 700,
    // returned as 700 and 800.
    ASSERT_EQ(cmm.GetMaxVel(v[0], v[1], v[2], v[3], v[4], v[5]), CMM_READY);
    EXPECT_EQ((std::vector<float>(v, v + 4)), (std::vector<float>{40.0f, 50.0f, 30.0f, 20.0f}));
    float a[6];
    ASSERT_EQ(cmm.GetMaxAccel(a[0], a[1], a[2], a[3], a[4], a[5]), CMM_READY);
    EXPECT_EQ((std::vector<float>(a, a + 4)), (std::vector<float>{700.0f, 800.0f, 600.0f, 500.0f}));

    ASSERT_EQ(cmm.SetupProbePin(Pin(1, 2, 3)), CMM_READY);
    EXPECT_EQ(cmm.MoveTo(10, 20, 30, 0, 1), CMM_BUSY);
    // Pin 1,2,3 goes out exchanged as -2,1,3, and MoveTo 10,20,30 plus the pin goes out as
    // -22,11,33.
    std::string pinCommand = "PRBPIN -2.000000,1.000000,3.000000";
    for (int i = 0; i < 10; ++i)
        pinCommand += ",0.000000";
    pinCommand += ",STAR 1";
    const Commands after = {"\x02",     "\x02", "\x02",
                            pinCommand, "\x02", "MOVABS -22.000000,11.000000,33.000000,0.000000"};
    ASSERT_TRUE(controller.WaitForCommands(after.size()));
    EXPECT_EQ(controller.Commands(), after);
    // Each command line on the socket ends in CR LF.
    const std::string move = "MOVABS -22.000000,11.000000,33.000000,0.000000\r\n";
    const std::string raw = controller.RawBytes();
    ASSERT_GE(raw.size(), move.size());
    EXPECT_EQ(raw.substr(raw.size() - move.size()), move);
}

TEST_F(KavorTcpTest, AutomaticZeroingIsSwitchedOnOnlyWhenTheControllerNamesIt) {
    for (const char* autoZero : {"AUTZER ENABLED", "AUTZER DISABLED"}) {
        SCOPED_TRACE(autoZero);
        TcpControllerSim ipc(clock, true);
        AnswerAsKavor(ipc, kIpcType);
        ipc.SetReply("SHOW AUTZER", {autoZero});
        AtPort<CProtocolKavorTcpip> driver(ipc.Port());
        ASSERT_EQ(driver.Connect(CProtocolKavorTcpip::kStoredAddressPort), CMM_ONLINE);
        // ENABLE AUTZER comes sixth in the sequence, so eleven logged commands are enough to see
        // whether it was sent; each case gets its own controller and driver.
        ASSERT_TRUE(ipc.WaitForCommands(11));
        const Commands sent = ipc.Commands();
        const bool enabled = std::string(autoZero) == "AUTZER ENABLED";
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "ENABLE AUTZER"), enabled ? 1 : 0);
    }
}

TEST_F(KavorTcpTest, PlainControllerKeepsItsAxesAndIsAskedForNothingElse) {
    ASSERT_EQ(cmm.Connect(CProtocolKavorTcpip::kStoredAddressPort), CMM_ONLINE) << cmm.GetLastError();
    // Without IPC in CMMTYP, the driver sends one more status request and asks for the sensor ids
    // of X, Y, Z and the part, and none of the IPC queries.
    const Commands expected = {"\x0E",        "\x02",        "CMMTYP",      "\x02",
                               "SHOW X_SENS", "SHOW Y_SENS", "SHOW Z_SENS", "SHOW PRT_SENS"};
    ASSERT_TRUE(controller.WaitForCommands(expected.size()));
    EXPECT_EQ(controller.Commands(), expected);
    controller.ClearLog();
    tagCMMPOS position;
    ASSERT_EQ(cmm.GetPosition(position), CMM_READY);
    // Positions are not exchanged here: x is 11 and y is 22.
    EXPECT_EQ(position.x, 11.0f);
    EXPECT_EQ(position.y, 22.0f);
    // Normal communication is logged once the controller has answered the status query.
    const std::vector<std::string> log = cmm.GetListCommLog().Lines();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(
        (std::vector<std::string>(log.begin(), log.begin() + 3)),
        (std::vector<std::string>{"<< CTRL-B (Status)", ">> READY", "<< CTRL-N (Normal Communication)"}));
}

// Connect(3) asks for the address every time and offers the stored one. A typed address is trimmed
// and stored. Cancel, an empty entry or text that is no address or host name leaves the stored
// address as it was and opens no connection.
TEST_F(KavorTcpTest, AddressIsAskedForUnlessTheStoredOneIsRequested) {
    app.SetTcpipAddress("127.0.0.2");
    const struct {
        std::optional<std::string> typed; // nullopt: Cancel
        enCMMStatus result;
        std::string stored;
        std::string error;
    } cases[] = {
        {" 127.0.0.1 ", CMM_ONLINE, "127.0.0.1", ""},
        {std::nullopt, CMM_OFFLINE, "127.0.0.2", ""},
        {"", CMM_OFFLINE, "127.0.0.2", ""},
        {"127.0.0.1;reboot", CMM_OFFLINE, "127.0.0.2",
         "The controller address \"127.0.0.1;reboot\" is not an IP address or a host name.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.value_or("(cancel)"));
        app.SetTcpipAddress("127.0.0.2");
        prompt.Clear();
        prompt.offered.clear();
        prompt.QueueInput(c.typed);
        const size_t connections = controller.Connections();
        EXPECT_EQ(cmm.Connect(3), c.result);
        EXPECT_EQ(prompt.InputPrompts(),
                  (std::vector<std::string>{"Enter the IP Address of the controller\ni.e. 192.168.0.10"}));
        EXPECT_EQ(prompt.offered, (std::vector<std::string>{"127.0.0.2"}));
        EXPECT_EQ(app.GetTcpipAddress(), c.stored);
        EXPECT_EQ(cmm.GetLastError(), c.error);
        if (c.result == CMM_ONLINE) {
            EXPECT_EQ(cmm.IsConnected(), 3u);
            cmm.Disconnect();
        } else {
            // The pause gives any wrong connection attempt time to reach the listener before the
            // count is compared.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(controller.Connections(), connections);
        }
    }
}

TEST_F(KavorTcpTest, StoredAddressThatIsNoAddressIsNotUsed) {
    app.SetTcpipAddress("cmm controller");
    // A stored address such as "cmm controller" is refused before any prompt or connection.
    EXPECT_EQ(cmm.Connect(CProtocolKavorTcpip::kStoredAddressPort), CMM_OFFLINE);
    EXPECT_TRUE(prompt.InputPrompts().empty());
    EXPECT_EQ(cmm.GetLastError(),
              "The controller address \"cmm controller\" is not an IP address or a host name.\n");
    EXPECT_EQ(controller.Connections(), 0u);
}

TEST_F(KavorTcpTest, ControllerThatCannotBeReachedLeavesTheDriverOffline) {
    AtPort<CProtocolKavorTcpip> nowhere(tcp_test::UnusedPort());
    EXPECT_EQ(nowhere.Connect(CProtocolKavorTcpip::kStoredAddressPort), CMM_OFFLINE);
    EXPECT_EQ(nowhere.GetLastError(), "A non-specified TCPIP error occurred.\n");
    EXPECT_EQ(nowhere.IsConnected(), 0u);
    // No waits at all: the clock's sleeps begin only once a connection has been made.
    EXPECT_TRUE(clock.Sleeps().empty());

    // A controller that is switched off answers nothing after the connection.
    controller.SetSilent(true);
    // A silent controller gets the 3000 ms and 200 ms waits and fails the first status request,
    // after which the driver hangs up.
    EXPECT_EQ(cmm.Connect(CProtocolKavorTcpip::kStoredAddressPort), CMM_OFFLINE);
    EXPECT_EQ(clock.Sleeps(), (std::vector<unsigned>{3000, 200}));
    EXPECT_EQ(cmm.GetLastError(), kavor_test::NoAnswer(kavor_test::kStatusRequest) +
                                      "Failed to get a response to a get status request\n");
    EXPECT_EQ(cmm.IsConnected(), 0u);
    EXPECT_TRUE(controller.WaitForHangUp());
}

TEST_F(KavorTcpTest, IpcControllerWhoseMaximaCannotBeReadIsNotConnected) {
    const struct {
        const char* muted;
        const char* error;
    } cases[] = {{"SHOW CONSTANTS, 1", "Failed to get the Maximum Accelerations\n"},
                 {"SHOW CONSTANTS, 2", "Failed to get the Maximum Velocities\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.muted);
        TcpControllerSim ipc(clock, true);
        AnswerAsKavor(ipc, kIpcType);
        ipc.Mute(c.muted);
        AtPort<CProtocolKavorTcpip> driver(ipc.Port());
        // If either CONSTANTS query goes unanswered, the connection fails with an error naming
        // that query and the missing maxima, and the driver hangs up.
        EXPECT_EQ(driver.Connect(CProtocolKavorTcpip::kStoredAddressPort), CMM_OFFLINE);
        EXPECT_EQ(driver.GetLastError(), kavor_test::NoAnswer(kavor_test::CommandRequest(c.muted)) + c.error);
        EXPECT_EQ(driver.IsConnected(), 0u);
        EXPECT_TRUE(ipc.WaitForHangUp());
    }
}

// A command that is not answered fails after the line's time limit as a reply that did not come in
// time, not as a lost line: the connection is still there.
TEST_F(KavorTcpTest, UnansweredCommandTimesOutAfterTheLineTimeLimitOnALineStillConnected) {
    Connect();
    controller.Mute("GETPOS");
    std::string reply;
    // This measures real time, not the fake clock; the two bounds bracket the line's time limit.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(cmm.Command("GETPOS", reply, 0, 1, 0, 0), CMM_COMM_WARNING);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(650));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    EXPECT_EQ(cmm.GetLastError(), kavor_test::NoAnswer(kavor_test::CommandRequest("GETPOS")));

    // A silent status request also gives only a warning, and the driver stays connected on the
    // same port.
    controller.Mute("\x02");
    EXPECT_EQ(cmm.GetStatus(0), CMM_COMM_WARNING);
    EXPECT_NE(cmm.GetLastError().find(kavor_test::NoAnswer(kavor_test::kStatusRequest)), std::string::npos);
    EXPECT_EQ(cmm.IsConnected(), CProtocolKavorTcpip::kStoredAddressPort);
}

// One answer comes late, then the controller answers in order and in 20 ms: the read it struck
// fails, and every later read gets its own answer.
TEST_F(KavorTcpTest, AfterALateAnswerEveryLaterReadGetsItsOwnAnswer) {
    Connect();
    controller.SetReply("SHOW VOLCOMP", {"VOLCOMP 0"});
    controller.SetReplyDelayMs(20);
    for (const kavor_test::LateAnswer& c : kavor_test::LateAnswers(true)) {
        SCOPED_TRACE(c.late);
        // Each case is compared with AllRightBut for the read that case names as struck.
        EXPECT_EQ(kavor_test::ReadAcross(cmm, controller, c, [&](auto* plan) { controller.SetFaults(plan); }),
                  kavor_test::AllRightBut(20, c.struck));
    }
}

// Two, three and four status answers in a row come late, the answers to the requests that bring
// the line back in step among them: each read they strike fails, and every later read gets its own.
TEST_F(KavorTcpTest, AfterLateAnswersInARowEveryLaterReadGetsItsOwnAnswer) {
    Connect();
    controller.SetReply("SHOW VOLCOMP", {"VOLCOMP 0"});
    for (size_t late : {2, 3, 4}) {
        SCOPED_TRACE(late);
        // Two to four late status answers in a row; FailedThenRight gives the expected outcome for
        // each count.
        EXPECT_EQ(kavor_test::ReadAcrossLateInARow(cmm, controller, late, "100", true,
                                                   [&](auto* plan) { controller.SetFaults(plan); }),
                  kavor_test::FailedThenRight(20, late));
    }
    for (const std::vector<std::string>& late : kavor_test::LateCommandsInARow("100")) {
        SCOPED_TRACE(testing::PrintToString(late));
        // Late answers to other commands in a row: no read may get a wrong answer or stay out of
        // step.
        EXPECT_EQ(kavor_test::WrongOrNotBackInStep(
                      kavor_test::ReadAcrossLate(cmm, late, [&](auto* plan) { controller.SetFaults(plan); })),
                  std::vector<std::string>());
    }
}

// A status request the controller never answers cannot be told from one answered late: the reads
// after it fail until five resyncs in a row waited out their bound, then what is owed is written
// off and every read gets its own answer again.
TEST_F(KavorTcpTest, AStatusRequestNeverAnsweredIsWrittenOffAfterFiveResyncsInARow) {
    Connect();
    controller.SetReply("SHOW VOLCOMP", {"VOLCOMP 0"});
    // The expected failures are the read the request struck plus one for each resync before the
    // write-off.
    EXPECT_EQ(kavor_test::ReadAcrossLate(
                  cmm, {"STATUS#1"}, [&](auto* plan) { controller.SetFaults(plan); },
                  cmm_standin::CLineFaults::Kind::kTimeout),
              kavor_test::FailedThenRight(20, 1 + COwedAnswers::kResyncsBeforeWriteOff));
}

TEST_F(KavorTcpTest, ConnectionLostDuringACommandFailsItWithTheSocketSentence) {
    Connect();
    // The simulator drops the connection on GETPOS; the position keeps its 5, and the error gives
    // the socket's sentence.
    controller.DropOn("GETPOS", true);
    tagCMMPOS position;
    position.x = 5.0f;
    EXPECT_EQ(cmm.GetPosition(position), CMM_COMM_ERROR);
    EXPECT_EQ(position.x, 5.0f);
    EXPECT_EQ(cmm.GetLastError(),
              kavor_test::LineLost("The virtual circuit was reset by the remote side.") + "\n");
    std::string reply;
    // The next command fails on the shut-down socket with a different sentence.
    EXPECT_EQ(cmm.Command("VERSION", reply, 1, 1, 0, 0), CMM_COMM_ERROR);
    EXPECT_EQ(
        cmm.GetLastError(),
        kavor_test::LineLost("The socket has been shut down; it is not possible to call Send on a socket "
                             "after ShutDown has been invoked with nHow set to 1 or 2.") +
            "\n");
}

TEST_F(KavorTcpTest, TemperaturesGoOnPastASilentChannelAndStopWhenTheConnectionIsLost) {
    Connect();
    // Channel 2 is silent and reading goes on past it, but the loss on channel 5 ends the loop. So
    // channels 1, 3 and 4 are read, channels 2 and 5 to 32 keep 99, and READTP 5 is the last
    // command sent.
    controller.Mute("READTP 2");
    controller.DropOn("READTP 5", true);
    std::array<double, 32> temps;
    temps.fill(99.0);
    EXPECT_EQ(cmm.GetAllTemps(temps), CMM_COMM_ERROR);
    for (size_t i = 0; i < 32; ++i)
        EXPECT_DOUBLE_EQ(temps[i], i == 0 || i == 2 || i == 3 ? 20.0 + double(i + 1) / 100.0 : 99.0) << i;
    EXPECT_EQ(cmm.GetLastError(),
              kavor_test::NoAnswer(kavor_test::CommandRequest("READTP 2")) +
                  "The temperature of channel 2 could not be read.\n" +
                  kavor_test::LineLost("The virtual circuit was reset by the remote side.") +
                  "\nThe temperature of channel 5 could not be read.\n");
    EXPECT_TRUE(controller.WaitForHangUp());
    EXPECT_EQ(controller.Commands().back(), "READTP 5");
}

TEST_F(KavorTcpTest, JogKeysBetweenCommandsArePostedAndTheNextCommandGetsItsOwnReply) {
    Connect();
    // The window receives jog-key messages from lines the controller sends between commands.
    cmm.regWndNotify(&window);
    controller.SendUnasked("KEYDONE\r\n");
    ASSERT_TRUE(WaitUntil([&] { return window.Count(fw::msg::kJogKeyDone) == 1; }, 2000));
    clock.Advance(500);
    controller.SendUnasked("KEYDELPNT\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // KEYDELPNT is logged but posts no message, as the single id shows.
    EXPECT_EQ(window.Ids(), (std::vector<uint32_t>{fw::msg::kJogKeyDone}));

    tagCMMPOS position;
    // The unasked lines do not take the place of the GETPOS reply.
    ASSERT_EQ(cmm.GetPosition(position), CMM_READY);
    EXPECT_EQ(position.z, 33.0f);
    const std::vector<std::string> log = cmm.GetListCommLog().Lines();
    EXPECT_NE(std::find(log.begin(), log.end(), ">> KEYDELPNT"), log.end());

    clock.Advance(1000);
    controller.SendUnasked("KEYPRINT  abc \r\n");
    ASSERT_TRUE(WaitUntil([&] { return window.Count(fw::msg::kJogKeyPrint) == 1; }, 2000));
    const auto records = window.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[1].posted);
    // KEYPRINT's text is posted with its blanks trimmed, as "abc".
    EXPECT_EQ(std::any_cast<std::string>(records[1].message.data), "abc");
    ASSERT_EQ(cmm.GetPosition(position), CMM_READY);
    EXPECT_EQ(position.x, 11.0f);
}

TEST_F(KavorTcpTest, DisconnectReturnsTheControllerToEchoCommunication) {
    Connect();
    const size_t slept = clock.Sleeps().size();
    // Disconnect sends only the byte that the log shows as CTRL-E, waits 1000 ms, and leaves
    // IsConnected at 0.
    EXPECT_EQ(cmm.Disconnect(), CMM_OFFLINE);
    // Once the controller saw the hang-up it has read every byte sent before it.
    EXPECT_TRUE(controller.WaitForHangUp());
    EXPECT_EQ(controller.RawBytes(), "\x05");
    EXPECT_EQ(SleepsSince(clock, slept), (std::vector<unsigned>{1000}));
    EXPECT_EQ(cmm.IsConnected(), 0u);
    EXPECT_EQ(cmm.GetListCommLog().Lines().back(), "<< CTRL-E (Echo Communication)");
}
