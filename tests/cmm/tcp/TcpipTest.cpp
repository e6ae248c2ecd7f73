/*
 * Tests CTcpip on its own and against a TcpControllerSim on the loopback interface. The static
 * helpers are tested for recognising jog-box keys in waiting bytes, for validating addresses and
 * for choosing a port by controller kind. The connected fixture checks several behaviours:
 * reception of one line at a time with a time limit, raw sending, posting of each key once with a
 * minimum interval on the fake clock, treating bytes that arrive during a read as the reply, and
 * failure and reconnection after the controller ends the connection.
 */
#include "cmm/tcp/Tcpip.h"
#include "tests/cmm/tcp/TcpControllerSim.h"
#include "tests/common/PtyPeer.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <string>
#include <thread>

using serial_test::WaitUntil;
using tcp_test::TcpControllerSim;
using Key = JogBoxFilter::Key;

namespace {

// Sleeps in real time, because the fake clock never moves on its own. This gives the link's
// background reading time to happen.
void SleepReal(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A link connected to a simulated controller; the key interval runs on a fake clock.
struct TcpipTest : ::testing::Test {
    fw::FakeClock clock;
    // An immediately invoked lambda builds the context with the fake clock's address. Because it
    // is declared after clock, that member already exists.
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.clock = &clock;
        return c;
    }()};
    // Declared after clock, so it can record on it. true makes text replies end with a "%" line.
    TcpControllerSim controller{clock, true};
    fw::RecordingMessageSink window;
    CTcpip link;

    void SetUp() override {
        // ConnectToPort returns non-zero on success. On failure, the link's error text is shown.
        ASSERT_NE(link.ConnectToPort("127.0.0.1", controller.Port()), 0) << link.GetLastError();
        ASSERT_TRUE(controller.WaitForConnection());
    }

    // Waits until the link has the bytes; the key watcher has looked at them by then.
    void Arrive(const std::string& bytes) {
        controller.SendUnasked(bytes);
        SleepReal(100);
    }
};

} // namespace

// Each case pairs bytes with the key and text RecogniseKey should find. Print text loses its
// surrounding spaces, so "KEYPRINT  abc \r\n" gives "abc".
TEST(TcpipKeys, WaitingBytesAreToldApartFromReplies) {
    const struct {
        std::string bytes;
        Key key;
        std::string text;
    } cases[] = {
        {"KEYDONE\r\n", Key::Done, ""},
        {"KEYDELPNT\r\n", Key::DeletePoint, ""},
        {"KEYPRINT  abc \r\n", Key::Print, "abc"},
        {"KEYPRINT\r\n", Key::Print, ""},
        {"\x8FP\x8FM", Key::Done, ""},
        {"\x8FP\x8FS", Key::DeletePoint, ""},
        {"\x8FzPOS  P12 \r\n", Key::Print, "P12"},
        // A packet with a line end behind it is no key; nor is a key word among other lines.
        {"\x8FP\x8FM\r\n", Key::None, ""},
        {"KEYDONE\r\n%\r\n", Key::None, ""},
        {"KEYDONEX\r\n", Key::None, ""},
        {"POS 1.0,2.0,3.0\r\n", Key::None, ""},
    };
    for (const auto& c : cases) {
        const JogBoxFilter::Packet packet = CTcpip::RecogniseKey(c.bytes);
        EXPECT_EQ(packet.key, c.key) << c.bytes;
        EXPECT_EQ(packet.text, c.text) << c.bytes;
    }
}

// Rejected inputs include trailing spaces, separators, control characters, labels that start or
// end with a hyphen, empty labels, octets above 255, three-part addresses, bracketed IPv6 and
// URLs.
TEST(TcpipAddress, OnlyIPv4AddressesAndHostNamesAreAccepted) {
    const struct {
        const char* address;
        bool valid;
    } cases[] = {
        {"192.168.0.10", true},
        {"127.0.0.1", true},
        {"localhost", true},
        {"cmm-7.lab.example", true},
        {"", false},
        {"192.168.0.10 ", false},
        {"10.0.0.1;reboot", false},
        {"host\nname", false},
        {"-host", false},
        {"host-.lab", false},
        {"a..b", false},
        {"999.1.1.1", false},
        {"1.2.3", false},
        {"[::1]", false},
        {"http://10.0.0.1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTcpip::IsValidAddress(c.address), c.valid) << c.address;
}

TEST(TcpipAddress, ControllerKindChoosesThePort) {
    // "DC" gives 1234, while the empty kind gives 2001.
    EXPECT_EQ(CTcpip::PortFor("DC"), 1234u);
    EXPECT_EQ(CTcpip::PortFor(""), 2001u);
}

TEST(TcpipConnect, PortWhereNothingListensIsReportedWithASentence) {
    CTcpip link;
    // A refused connection returns 0, sets this sentence as the last error, and leaves the link
    // closed.
    EXPECT_EQ(link.ConnectToPort("127.0.0.1", tcp_test::UnusedPort()), 0);
    EXPECT_EQ(link.GetLastError(), "A non-specified TCPIP error occurred.");
    EXPECT_FALSE(link.IsOpen());
    // An address with spaces and a semicolon is refused as well, returning 0.
    EXPECT_EQ(link.ConnectToPort("127.0.0.1 ; x", 2001), 0);
}

TEST_F(TcpipTest, ReceiveTakesOneLineAtATimeAndNothingAfterItsTimeLimit) {
    // The controller sends two lines at once, and each GetReceiveBuffer call returns one of them
    // without its CR LF.
    Arrive("POS 1.0\r\n%\r\n");
    EXPECT_EQ(link.HasData(), 1);
    std::string text;
    EXPECT_EQ(link.GetReceiveBuffer(text), 1);
    EXPECT_EQ(text, "POS 1.0");
    EXPECT_EQ(link.GetReceiveBuffer(text), 1);
    EXPECT_EQ(text, "%");
    EXPECT_EQ(link.HasData(), 0);

    const auto start = std::chrono::steady_clock::now();
    text = "old";
    // With nothing waiting, the call returns 0 and clears text after a real wait of at least 650
    // ms and less than 3 s.
    EXPECT_EQ(link.GetReceiveBuffer(text), 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(text, "");
    EXPECT_GE(waited, std::chrono::milliseconds(650));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
}

TEST_F(TcpipTest, SentTextReachesTheControllerAsItIs) {
    // A lone control byte and a command line both arrive byte for byte, in the order they were
    // sent.
    EXPECT_EQ(link.Send(std::string(1, '\x0E')), 1);
    EXPECT_EQ(link.Send("GETPOS\r\n"), 1);
    ASSERT_TRUE(controller.WaitForCommands(2));
    EXPECT_EQ(controller.RawBytes(), "\x0EGETPOS\r\n");
}

TEST_F(TcpipTest, KeysArePostedOnceEachWithTheIntervalBetweenThem) {
    link.regWndNotify(&window);
    // The key is posted to the window, and the driver does not see it, so HasData stays 0.
    Arrive("\x8FP\x8FM");
    ASSERT_TRUE(WaitUntil([&] { return window.Count(fw::msg::kJogKeyDone) == 1; }, 2000));
    EXPECT_EQ(link.HasData(), 0);

    // Within the interval the key stays for the driver, and is not taken later either.
    clock.Advance(500);
    Arrive("\x8FP\x8FS");
    clock.Advance(1000);
    SleepReal(100);
    EXPECT_EQ(window.Records().size(), 1u);
    std::string text;
    ASSERT_EQ(link.GetReceiveBuffer(text), 1);
    EXPECT_EQ(text, "\x8FP\x8FS");

    // By now 1500 ms of fake time have passed since the first key, so this print key is posted
    // with its text trimmed to "P12".
    Arrive("\x8FzPOS P12 \r\n");
    ASSERT_TRUE(WaitUntil([&] { return window.Count(fw::msg::kJogKeyPrint) == 1; }, 2000));
    const auto records = window.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[1].posted);
    EXPECT_EQ(std::any_cast<std::string>(records[1].message.data), "P12");
}

TEST_F(TcpipTest, BytesThatComeWhileTheDriverReadsAreItsReply) {
    link.regWndNotify(&window);
    // The key arrives 150 ms after GetReceiveBuffer has begun waiting, so it is returned as the
    // reply and nothing is posted to the window.
    std::thread late([&] {
        SleepReal(150);
        controller.SendUnasked("KEYDONE\r\n");
    });
    std::string text;
    EXPECT_EQ(link.GetReceiveBuffer(text), 1);
    late.join();
    EXPECT_EQ(text, "KEYDONE");
    SleepReal(100);
    EXPECT_EQ(window.Records().size(), 0u);
}

TEST_F(TcpipTest, ControllerThatEndsTheConnectionFailsTheReceive) {
    // Both a reset and an orderly close are tried. Each round reconnects at its end, so the next
    // round starts on a fresh connection.
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        controller.DropOn("GETPOS", reset);
        ASSERT_EQ(link.Send("GETPOS\r\n"), 1);
        ASSERT_TRUE(controller.WaitForHangUp());
        std::string text;
        // Either way the receive returns -1 with an empty text and the same error sentence.
        EXPECT_EQ(link.GetReceiveBuffer(text), -1);
        EXPECT_EQ(text, "");
        EXPECT_EQ(link.GetLastError(), "The virtual circuit was reset by the remote side.");
        if (reset) {
            // Only after a reset does a later Send fail, and it reports the shutdown sentence.
            EXPECT_EQ(link.Send("GETPOS\r\n"), 0);
            EXPECT_EQ(link.GetLastError(),
                      "The socket has been shut down; it is not possible to call Send on a "
                      "socket after ShutDown has been invoked with nHow set to 1 or 2.");
        }
        // The count is taken before reconnecting, so the wait only succeeds on a newly accepted
        // connection.
        const size_t before = controller.Connections();
        ASSERT_NE(link.ConnectToPort("127.0.0.1", controller.Port()), 0);
        ASSERT_TRUE(WaitUntil([&] { return controller.Connections() > before; }, 3000));
    }
}
