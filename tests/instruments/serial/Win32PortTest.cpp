/*
 * Tests the serial port class against a pseudo-terminal: the test writes and reads the far end
 * through PtyPeer, and the in-memory settings store in the app context maps COM names to device
 * paths. The SerialLine fixture installs that context and maps COM5 to the peer's slave before any
 * port opens. Open then builds a port on COM5 with the given baud. Each test opens ports, drives
 * bytes from the peer, and checks the status codes, counts, timings and posted messages the port
 * reports.
 */
#include "devices/serial/Win32Port.h"

#include "tests/common/PtyPeer.h"
#include "tests/common/TestHome.h"

#include "framework/core/AppContext.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

using serial_test::PtyPeer;
using serial_test::WaitUntil;

namespace {

using Steady = std::chrono::steady_clock;

// Milliseconds on the steady clock since start, truncated by duration_cast; used to bound how long
// a blocking port call or a trial took.
long MsSince(Steady::time_point start) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count());
}

// A serial line whose far end the test drives: "COM5" is mapped to the slave side of a pseudo-terminal.
struct SerialLine : ::testing::Test {
    // Declared before context, because members are built in declaration order and the context
    // keeps a pointer to this store.
    fw::MemorySettingsStore settings;
    fw::RecordingMessageSink window;
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.settings = &settings;
        return c;
    }()};
    // Built before the constructor body runs, so SlavePath is valid when COM5 is mapped below.
    PtyPeer peer;

    // Every fixture test reaches the peer through the name COM5.
    SerialLine() { settings.SetText("Ports", "COM5", peer.SlavePath()); }

    std::unique_ptr<Win32Port> Open(long baud = 9600) {
        // Parity 'N', 8 data bits, 1 stop bit; the remaining settings are zero.
        auto port = std::make_unique<Win32Port>("COM5", baud, 'N', 8, 1, 0, 0, 0, 0, 0);
        // EXPECT rather than ASSERT, because gtest's fatal assertions compile only in functions
        // returning void. A port that failed to open is still returned, and every later call on it
        // reports the status.
        EXPECT_EQ(port->ErrorStatus(), 0) << port->ErrorName(port->ErrorStatus());
        return port;
    }
};

// The same seed always gives the same bytes, so a failed transfer repeats exactly. Any byte value
// can occur, NUL included, because the string is sized rather than terminated.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = char(random() & 0xFF);
    return s;
}

TEST(Win32PortNames, ComNamesGiveTheirNumberAndDevice) {
    fw::MemorySettingsStore settings;
    fw::ScopedContext context([&] {
        fw::AppContext c;
        c.settings = &settings;
        return c;
    }());
    settings.SetText("Ports", "COM3", "/dev/ttyUSB0");
    struct Case {
        const char* name;
        int number;
        const char* path;
    };
    const Case cases[] = {
        {"COM12", 11, "/dev/ttyS11"},
        {"\\\\.\\COM12", 11, "/dev/ttyS11"},
        {"COM1", 0, "/dev/ttyS0"},
        {"COM3", 2, "/dev/ttyUSB0"},
        {"\\\\.\\com3", 2, "/dev/ttyUSB0"},
        {"COM0", -1, ""},
        {"COMX", -1, ""},
        {"/dev/ttyACM0", -1, "/dev/ttyACM0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Win32Port::PortNumberOf(c.name), c.number) << c.name;
        EXPECT_EQ(Win32Port::DevicePathOf(c.name), c.path) << c.name;
    }
}

// COM12 is mapped to the same slave as COM5. So the second port below asks for a device the first
// already holds, and it is refused with -197, "Port in use".
TEST_F(SerialLine, OpensTheMappedDeviceExclusively) {
    settings.SetText("Ports", "COM12", peer.SlavePath());
    Win32Port port("\\\\.\\COM12", 19200, 'O', 8, 1, 0, 0, 1, 0, 0);
    ASSERT_EQ(port.ErrorStatus(), 0) << port.ErrorName(port.ErrorStatus());
    EXPECT_EQ(port.PortNumber(), 11);
    EXPECT_EQ(port.DevicePath(), peer.SlavePath());
    // Every setting passed to the constructor is kept, in the same order as the constructor's
    // arguments.
    EXPECT_EQ(port.CurrentSettings(), (Settings{19200, 'O', 8, 1, 0, 0, 1, 0, 0}));

    Win32Port second("COM5");
    EXPECT_EQ(second.ErrorStatus(), -197);
    EXPECT_EQ(second.ErrorName(second.ErrorStatus()), "Port in use");
}

// The exclusive mode keeps other programs out only while the port is open: once closed, the same
// user (or a terminal program) opens the line again.
TEST_F(SerialLine, ExclusiveUseEndsWithTheClose) {
    auto exclusive = [this] {
        // Opens its own nonblocking descriptor and reads the TIOCGEXCL flag. O_NOCTTY keeps the
        // slave from becoming the test process's controlling terminal.
        const int fd = open(peer.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        int flag = -1;
        EXPECT_EQ(ioctl(fd, TIOCGEXCL, &flag), 0) << strerror(errno);
        close(fd);
        return flag;
    };
    {
        // The block ends the port's life, so the flag read after it shows what closing left
        // behind.
        auto port = Open();
        // Root may open an exclusive line; the flag it reads is the one an ordinary user meets.
        EXPECT_EQ(exclusive(), 1);
    }
    EXPECT_EQ(exclusive(), 0);
    auto again = Open();
    EXPECT_EQ(exclusive(), 1);
}

// A line with parity on a pseudo-terminal (the controller stand-ins) opens again after it closed.
TEST_F(SerialLine, AParityLineOnAPseudoTerminalOpensAgain) {
    settings.SetText("Ports", "COM12", peer.SlavePath());
    // Each port is destroyed at the end of its iteration, so every later open meets a line that a
    // port with odd parity has just closed.
    for (int open = 0; open < 3; ++open) {
        Win32Port port("COM12", 19200, 'O', 8, 1, 0, 0, 1, 0, 0);
        ASSERT_EQ(port.ErrorStatus(), 0) << open << ": " << port.ErrorName(port.ErrorStatus());
        EXPECT_EQ(port.CurrentSettings(), (Settings{19200, 'O', 8, 1, 0, 0, 1, 0, 0}));
    }
}

// Expected codes: -198 for a path that does not exist and for COM0, which maps to none. -193 for a
// plain file that refuses the terminal ioctls. -95, -96 and -94 for a bad word length, parity or
// stop-bit count on a good line.
TEST_F(SerialLine, OpeningFailuresLeaveThePortClosedWithTheirCode) {
    const std::string folder = testing_support::MakeTempFolder("serial");
    const std::string plainFile = folder + "/not-a-line";
    // Gives the file one byte so it exists; the temporary stream closes at the end of the
    // statement.
    std::ofstream(plainFile) << "x";
    settings.SetText("Ports", "COM7", folder + "/missing");
    settings.SetText("Ports", "COM8", plainFile);
    struct Case {
        const char* name;
        int wordLength;
        int parity;
        int stopBits;
        int status;
        const char* text;
    };
    const Case cases[] = {
        {"COM7", 8, 'N', 1, -198, "Port not found"},
        {"COM0", 8, 'N', 1, -198, "Port not found"},
        {"COM8", 8, 'N', 1, -193, "Inappropriate ioctl for device"},
        {"COM5", 9, 'N', 1, -95, "Illegal word length"},
        {"COM5", 8, 'X', 1, -96, "Illegal parity setting"},
        {"COM5", 8, 'N', 3, -94, "Illegal stop bits"},
    };
    for (const Case& c : cases) {
        // Uses the short constructor, leaving the other settings to their defaults.
        Win32Port port(c.name, 9600, c.parity, c.wordLength, c.stopBits);
        EXPECT_EQ(port.ErrorStatus(), c.status) << c.name;
        EXPECT_EQ(port.ErrorName(port.ErrorStatus()), c.text) << c.name;
        // A failed port refuses all work with its status.
        char buffer[4];
        // Write, Read, RXSpaceUsed and Dtr are each checked to return the opening status rather
        // than touch the line.
        EXPECT_EQ(port.Write("x"), c.status) << c.name;
        EXPECT_EQ(port.Read(buffer, sizeof buffer, 10, "\r"), c.status) << c.name;
        EXPECT_EQ(port.RXSpaceUsed(), c.status) << c.name;
        EXPECT_EQ(port.Dtr(1), c.status) << c.name;
    }
    // The refused settings did not keep the line: it opens again.
    EXPECT_EQ(Win32Port("COM5").ErrorStatus(), 0);
}

// The terminator is consumed but not stored: seven bytes are sent, six are counted, and the buffer
// holds a NUL-terminated "12.345".
TEST_F(SerialLine, ReadsALineUpToItsTerminatorOrTimesOut) {
    auto port = Open();
    char buffer[30];
    peer.Send("12.345\r");
    EXPECT_EQ(port->Read(buffer, 30, 500, "\r"), 0);
    EXPECT_STREQ(buffer, "12.345");
    EXPECT_EQ(port->ByteCount(), 6u);

    peer.Send("12.345");
    const auto start = Steady::now();
    // Without the terminator the read waits out its whole 500 ms and returns -98. The six bytes it
    // did get are still left in the buffer and the count.
    EXPECT_EQ(port->Read(buffer, 30, 500, "\r"), -98);
    const long took = MsSince(start);
    // The lower bound allows for clock granularity; the upper one leaves room for a busy machine.
    EXPECT_GE(took, 490);
    EXPECT_LT(took, 3000);
    EXPECT_GE(port->ElapsedTime(), 500);
    EXPECT_STREQ(buffer, "12.345");
    EXPECT_EQ(port->ByteCount(), 6u);
}

// All 255 non-zero byte values, then NUL, CR/LF and control characters. Any translation, echo or
// flow control in the line settings would alter or drop some of them.
TEST_F(SerialLine, BytesPassUntouchedBothWays) {
    auto port = Open();
    std::string all;
    for (int c = 1; c < 256; ++c)
        all.push_back(char(c));
    // The length is given explicitly because the literal starts with NUL; without it the
    // constructor would stop at that first byte and append nothing.
    all += std::string("\0\r\n\r\x03\x11\x13\x1A\x7F", 10);
    peer.Send(all);
    std::vector<char> buffer(all.size() + 1);
    // The buffer has one byte more than the data, for the NUL the read appends.
    ASSERT_EQ(port->Read(buffer.data(), unsigned(buffer.size()), 2000), 0);
    EXPECT_EQ(std::string(buffer.data(), all.size()), all);

    // The terminator is appended and counted. With 265 data bytes, 267 are written and the peer
    // receives 267.
    ASSERT_EQ(port->Write(all.data(), unsigned(all.size()), 1000, "\r\n"), 0);
    EXPECT_EQ(port->ByteCount(), all.size() + 2);
    EXPECT_EQ(peer.Receive(all.size() + 2, 2000), all + "\r\n");
}

// Packets recognized as jog keys are taken off the data and posted to the window. The print key
// carries its text with the padding gone: "POS  X1 " gives "X1". An unrecognized packet and plain
// text stay data, and no message is posted for them.
TEST_F(SerialLine, JogBoxKeysBecomeMessagesToTheRegisteredWindow) {
    struct Case {
        std::string bytes;
        uint32_t message; // 0: data
        std::string text;
    };
    const Case cases[] = {
        {"\x8FP\x8FM", fw::msg::kJogKeyDone, ""},
        {"\x8FP\x8FS", fw::msg::kJogKeyDeletePoint, ""},
        {"\x8FzPOS  X1 ", fw::msg::kJogKeyPrint, "X1"},
        {"\x8FP\x8FQ", 0, ""},
        {"12.345\r", 0, ""},
    };
    auto port = Open();
    port->regWndNotify(&window);
    port->regWndNotify(nullptr); // ignored: the window stays
    for (const Case& c : cases) {
        // Records are cleared per case so each case's count and records concern only its own
        // bytes.
        window.Clear();
        peer.Send(c.bytes);
        char buffer[32];
        if (c.message) {
            ASSERT_TRUE(WaitUntil([&] { return window.Count(c.message) > 0; }, 2000)) << c.bytes;
            // A recognized packet is consumed whole: a read finds nothing within 100 ms and counts
            // no bytes.
            EXPECT_EQ(port->Read(buffer, sizeof buffer, 100), -98) << c.bytes;
            EXPECT_EQ(port->ByteCount(), 0u) << c.bytes;
            const auto records = window.Records();
            ASSERT_EQ(records.size(), 1u) << c.bytes;
            // The message is posted, not sent, with both parameters zero. The print text travels
            // in the message's std::any data and is also kept by the port.
            EXPECT_TRUE(records[0].posted);
            EXPECT_EQ(records[0].message.wParam, 0);
            EXPECT_EQ(records[0].message.lParam, 0);
            if (c.message == fw::msg::kJogKeyPrint) {
                EXPECT_EQ(std::any_cast<std::string>(records[0].message.data), c.text);
                EXPECT_EQ(port->PrintKeyText(), c.text);
            }
        } else {
            // Reading exactly the bytes sent, with room for the NUL, returns 0 well before the
            // timeout.
            EXPECT_EQ(port->Read(buffer, unsigned(c.bytes.size() + 1), 1000), 0) << c.bytes;
            EXPECT_EQ(std::string(buffer, c.bytes.size()), c.bytes);
            EXPECT_TRUE(window.Records().empty()) << c.bytes;
        }
    }
}

// Without a registered window, no packet recognition happens: the four bytes come through as
// ordinary data.
TEST_F(SerialLine, KeyBytesAreDataWithoutARegisteredWindow) {
    auto port = Open();
    peer.Send("\x8FP\x8FM");
    char buffer[5];
    EXPECT_EQ(port->Read(buffer, sizeof buffer, 1000), 0);
    EXPECT_EQ(std::string(buffer, 4), "\x8FP\x8FM");
}

TEST_F(SerialLine, AKeyPacketArrivingInPiecesIsStillOneKey) {
    // At 300 baud the line must stay quiet for some 70 ms before a packet counts as complete. The
    // second piece goes out once the port took the first off the line. A busy machine may hold the
    // test back longer than the quiet time between the two pieces; such a trial shows nothing and
    // is made again.
    // A second opening of the line, made before the port's exclusive one, tells what waits unread.
    const int observer = open(peer.SlavePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    // The observer must open before the port does; once the port holds the line exclusively, a new
    // open of it would be refused.
    ASSERT_GE(observer, 0);
    // FIONREAD on the observer gives how many bytes still wait in the slave's input, or -1 if the
    // call fails.
    const auto unread = [&] {
        int n = -1;
        return ioctl(observer, FIONREAD, &n) == 0 ? n : -1;
    };
    auto port = Open(300);
    port->regWndNotify(&window);
    for (int trial = 0; trial < 20; ++trial) {
        window.Clear();
        const auto before = Steady::now();
        peer.Send("\x8FP");
        // Waiting until nothing is unread means the port has taken the first piece off the line,
        // so the second piece really arrives apart.
        ASSERT_TRUE(WaitUntil([&] { return unread() == 0; }, 10000));
        peer.Send("\x8FM");
        // Fifty ms or more between the two sends may already exceed the quiet time, so the first
        // piece may rightly have counted as a packet of its own.
        if (MsSince(before) >= 50) {
            // Either outcome is accepted in such a trial: one key, or four data bytes. The flush
            // empties the queue so the next trial starts from nothing.
            ASSERT_TRUE(WaitUntil([&] { return window.Count(fw::msg::kJogKeyDone) > 0 || port->RXSpaceUsed() == 4; },
                                  10000));
            port->FlushRXBuffer();
            continue;
        }
        // Sent within 50 ms, the two pieces must make exactly one key message and leave no data
        // behind.
        ASSERT_TRUE(WaitUntil([&] { return window.Count(fw::msg::kJogKeyDone) > 0; }, 10000));
        EXPECT_EQ(window.Records().size(), 1u);
        EXPECT_EQ(port->RXSpaceUsed(), 0);
        close(observer);
        return;
    }
    close(observer);
    FAIL() << "in 20 trials the machine never let the test send both pieces within 50 ms";
}

TEST_F(SerialLine, AMegabyteEachWayArrivesCompleteAndInOrder) {
    auto port = Open(115200);
    const size_t size = 1 << 20;
    const std::string outgoing = RandomBytes(size, 1);
    const std::string incoming = RandomBytes(size, 2);
    // Both ends go on for as long as bytes keep moving, however slowly a busy machine moves them;
    // only a line on which nothing moves for long ends the test.
    constexpr long kStalledMs = 20000;
    std::string atPeer;
    // Collects on its own thread what the port writes. It stops at the full size, or when a
    // Receive returns nothing after a whole stall period.
    std::thread peerReader([&] {
        while (atPeer.size() < size) {
            const std::string got = peer.Receive(size - atPeer.size(), int(kStalledMs));
            if (got.empty())
                break;
            atPeer += got;
        }
    });
    // Sends the port's incoming megabyte at the same time, so the port must move both directions
    // at once.
    std::thread peerWriter([&] { peer.Send(incoming); });

    std::string received;
    size_t written = 0;
    char buffer[1024];
    auto moved = Steady::now();
    // The loop runs until both directions are complete. It gives up only when neither direction
    // has moved a byte for kStalledMs.
    while ((written < size || received.size() < size) && MsSince(moved) < kStalledMs) {
        if (written < size) {
            // A zero timeout returns at once; ByteCount tells how much of the chunk, at most 1500
            // bytes, the queue took.
            port->Write(outgoing.data() + written, unsigned(std::min<size_t>(size - written, 1500)), 0);
            written += port->ByteCount();
            if (port->ByteCount() > 0)
                moved = Steady::now();
        }
        // A zero-timeout read takes whatever is queued, possibly nothing; ByteCount tells how much
        // arrived.
        port->Read(buffer, sizeof buffer, 0);
        received.append(buffer, port->ByteCount());
        if (port->ByteCount() > 0)
            moved = Steady::now();
    }
    peerWriter.join();
    peerReader.join();
    EXPECT_EQ(port->ErrorStatus(), 0);
    EXPECT_EQ(received.size(), size);
    EXPECT_TRUE(received == incoming) << "the received bytes differ";
    EXPECT_EQ(atPeer.size(), size);
    EXPECT_TRUE(atPeer == outgoing) << "the written bytes differ";
}

TEST_F(SerialLine, AFullReceiveQueueHoldsBytesBackWithoutLosingOrBlockingOutput) {
    auto port = Open();
    // 77 bytes over three queues' worth, far more than the receive queue can hold.
    const std::string burst = RandomBytes(3 * Win32Port::kQueueSize + 77, 3);
    peer.Send(burst);
    ASSERT_TRUE(WaitUntil([&] { return port->RXSpaceUsed() == Win32Port::kQueueSize; }, 2000));
    // Fifty ms later the queue still holds exactly its size: bytes beyond it were left on the
    // line, not taken and dropped.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(port->RXSpaceUsed(), Win32Port::kQueueSize);

    // A count of 0 writes the string up to its NUL, here 4 bytes, and output is not held up by the
    // full input.
    ASSERT_EQ(port->Write("ping", 0, 1000), 0);
    EXPECT_EQ(peer.Receive(4, 2000), "ping");

    std::vector<char> buffer(burst.size() + 1);
    // One read drains the queue and then the rest from the line; the comparison proves order and
    // completeness.
    ASSERT_EQ(port->Read(buffer.data(), unsigned(buffer.size()), 5000), 0);
    EXPECT_TRUE(std::string(buffer.data(), burst.size()) == burst) << "bytes lost or reordered";
}

TEST_F(SerialLine, AFullTransmitQueueTimesOutAndClosingStaysPrompt) {
    auto port = Open();
    // The peer reads nothing: once the line buffers are full the transmit queue fills up.
    const std::string chunk(Win32Port::kQueueSize, 'w');
    const auto start = Steady::now();
    // Keeps writing until a write both times out with -98 and takes nothing, which happens only
    // when the transmit queue is full. The loop is capped at 20 s.
    while (MsSince(start) < 20000) {
        if (port->Write(chunk.data(), unsigned(chunk.size()), 50) == -98 && port->ByteCount() == 0)
            break;
    }
    ASSERT_EQ(port->TXSpaceFree(), 0);
    EXPECT_EQ(port->TXSpaceUsed(), Win32Port::kQueueSize);
    // A single character with zero timeout on a full queue also returns -98.
    EXPECT_EQ(port->Write('x', 0), -98);

    // A full receive queue as well, and the output thread waits for the line.
    peer.SendSome(std::string(3 * Win32Port::kQueueSize, 'r'));
    // With both queues full and the output thread waiting on the line, destruction must still end
    // within 1.5 s.
    ASSERT_TRUE(WaitUntil([&] { return port->RXSpaceUsed() == Win32Port::kQueueSize; }, 2000));
    const auto closing = Steady::now();
    port.reset();
    EXPECT_LT(MsSince(closing), 1500);
}

TEST_F(SerialLine, FlushDiscardsWhatCameAndPeekKeepsIt) {
    auto port = Open();
    peer.Send("stale");
    ASSERT_TRUE(WaitUntil([&] { return port->RXSpaceUsed() == 5; }, 2000));
    // Flushing discards the five queued bytes, so only the later "fresh" is seen.
    EXPECT_EQ(port->FlushRXBuffer(), 0);
    EXPECT_EQ(port->RXSpaceUsed(), 0);
    peer.Send("fresh");
    ASSERT_TRUE(WaitUntil([&] { return port->RXSpaceUsed() == 5; }, 2000));
    EXPECT_EQ(port->Peek(), 'f');
    char buffer[4];
    // Peek into a four-byte buffer copies three bytes and a NUL, and leaves the queue as it was.
    EXPECT_EQ(port->Peek(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "fre");
    // The single-byte read returns the byte itself and consumes it: 5 queued become 4.
    EXPECT_EQ(port->Read(1000), 'f');
    EXPECT_EQ(port->RXSpaceUsed(), 4);
    EXPECT_EQ(port->FlushTXBuffer(), 0);
    EXPECT_EQ(port->TXSpaceUsed(), 0);
}

TEST_F(SerialLine, HandshakesAndControlLines) {
    auto port = Open();
    // Each setter returns the state now in force, so calling with no argument reads it back.
    EXPECT_EQ(port->XonXoffHandshaking(), 0);
    EXPECT_EQ(port->XonXoffHandshaking(1), 1);
    EXPECT_EQ(port->XonXoffHandshaking(), 1);
    EXPECT_EQ(port->XonXoffHandshaking(0), 0);

    EXPECT_EQ(port->RtsCtsHandshaking(1), 1);
    // While RTS/CTS handshaking is on, the RTS line belongs to it and direct control is refused
    // with -191. Once handshaking is off, Rts(1) returns the new state, 1.
    EXPECT_EQ(port->Rts(1), -191);
    EXPECT_EQ(port->RtsCtsHandshaking(0), 0);
    EXPECT_EQ(port->Rts(1), 1);

    // DTR/DSR handshaking is kept and reported although the system has none.
    EXPECT_EQ(port->Dtr(), 0);
    EXPECT_EQ(port->DtrDsrHandshaking(1), 1);
    // The refused Dtr(1) leaves DTR as it was, so the next read still gives 0.
    EXPECT_EQ(port->Dtr(1), -191);
    EXPECT_EQ(port->Dtr(), 0);
    EXPECT_EQ(port->ErrorName(-191), "Handshake line is already in use");
    bool reported = false;
    // The debug text must contain a line that starts by reporting DTR/DSR handshaking as on but
    // unavailable.
    for (int line = 0; line < port->DebugLineCount(); ++line)
        reported =
            reported || port->FormatDebugOutput(line).find("DTR/DSR handshaking: on, but not available") == 0;
    EXPECT_TRUE(reported);

    // A pseudo-terminal has no modem lines nor error counts: everything reads as inactive.
    EXPECT_EQ(port->Cts(), 0);
    EXPECT_EQ(port->Dsr(), 0);
    EXPECT_EQ(port->Cd(), 0);
    EXPECT_EQ(port->Ri(), 0);
    EXPECT_EQ(port->ParityError(), 0);
    EXPECT_EQ(port->FramingError(1), 0);
    EXPECT_EQ(port->Break(100), 0);
    // Unlike the other readings, RXSpaceFree gives -99 on this line rather than 0.
    EXPECT_EQ(port->RXSpaceFree(), -99);
}

TEST_F(SerialLine, RefusedSettingsChangeNothing) {
    auto port = Open();
    const Settings before = port->CurrentSettings();
    // The bad parity 'X' is refused with -96, and none of the other values in the same call are
    // applied.
    EXPECT_EQ(port->Set(19200, 'X', 7, 2), -96);
    // A baud of 14400 is refused with -97.
    EXPECT_EQ(port->Set(14400), -97);
    EXPECT_EQ(port->CurrentSettings(), before);
    // A refused Set does not become the port's error status.
    EXPECT_EQ(port->ErrorStatus(), 0);
    EXPECT_EQ(port->Set(19200, 'e', 7, 2), 0);
    // Lower-case parity is accepted and stored upper-case; the settings not passed to Set are
    // zero.
    EXPECT_EQ(port->CurrentSettings(), (Settings{19200, 'E', 7, 2, 0, 0, 0, 0, 0}));
    ASSERT_EQ(port->Write("ok"), 0);
    EXPECT_EQ(peer.Receive(2, 2000), "ok");
}

TEST_F(SerialLine, ALineThatFailsMakesTheErrorFinal) {
    auto port = Open();
    // Hanging up the master makes the next line operation fail; the write only provokes it.
    peer.HangUp();
    port->Write("lost", 0, 100);
    ASSERT_TRUE(WaitUntil([&] { return port->ErrorStatus() < 0; }, 2000));
    // The error is -193, "Input/output error", and it stays: later reads and writes return it
    // without trying the line.
    EXPECT_EQ(port->ErrorStatus(), -193);
    EXPECT_EQ(port->ErrorName(-193), "Input/output error");
    EXPECT_EQ(port->Read(100), -193);
    EXPECT_EQ(port->Write("more"), -193);
}

} // namespace
