/*
 * Tests the timed read and write loops of the RS232 base through a port subclass whose byte queues
 * the test fills and limits. The subclass supplies only the low-level buffer and byte transfers
 * and an idle hook. The base's Read and Write build on these, retry them until their timeout runs
 * out on the clock taken from the application context, and report through ByteCount and
 * ElapsedTime. The last two tests check the base's error-name table and the operations the base
 * leaves unsupported.
 */
#include "devices/serial/RS232.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>

namespace {

// A port whose queues the test fills and limits, to watch the timed operations of the base on a
// fake clock.
class ScriptedPort : public RS232 {
public:
    std::deque<char> incoming;
    std::string sent;
    unsigned takesPerTry = 1u << 30; // how many bytes the transmit queue takes per try
    int idleCalls = 0;
    // The idle call whose count equals this value returns RS232_WARNING; -1 never matches, because
    // the count starts at 0 and only rises.
    int idleFailsAfter = -1;

    // Moves up to size - 1 bytes and zero-terminates them. It returns a timeout when the queue
    // runs out before that many were taken, so a size of 1 takes nothing yet succeeds.
    int read_buffer(char* buffer, unsigned size) override {
        unsigned n = 0;
        while (size > 0 && n < size - 1 && !incoming.empty()) {
            buffer[n++] = incoming.front();
            incoming.pop_front();
        }
        if (size > 0)
            buffer[n] = 0;
        m_byteCount = n;
        return size > 0 && n < size - 1 ? RS232_TIMEOUT : RS232_SUCCESS;
    }
    // Takes at most takesPerTry bytes and reports a timeout for the rest, which lets a test force
    // partial writes.
    int write_buffer(const char* buffer, unsigned n) override {
        const unsigned k = std::min(n, takesPerTry);
        sent.append(buffer, k);
        m_byteCount = k;
        return k < n ? RS232_TIMEOUT : RS232_SUCCESS;
    }
    int read_byte() override {
        if (incoming.empty())
            return RS232_TIMEOUT;
        const unsigned char c = static_cast<unsigned char>(incoming.front());
        incoming.pop_front();
        return c;
    }
    // A takesPerTry of 0 makes every single-byte write time out.
    int write_byte(int c) override {
        if (takesPerTry == 0)
            return RS232_TIMEOUT;
        sent.push_back(char(c));
        return RS232_SUCCESS;
    }
    int Set(long, int, int, int) override { return 0; }
    int TXSpaceFree() override { return 0; }
    int RXSpaceUsed() override { return int(incoming.size()); }
    int Cd() override { return 0; }
    int Ri() override { return 0; }
    int Cts() override { return 0; }
    int Dsr() override { return 0; }
    int ParityError(int) override { return 0; }
    int BreakDetect(int) override { return 0; }
    int FramingError(int) override { return 0; }
    int HardwareOverrunError(int) override { return 0; }
    int IdleFunction() override { return ++idleCalls == idleFailsAfter ? RS232_WARNING : 0; }

    void Receive(const std::string& bytes) { incoming.insert(incoming.end(), bytes.begin(), bytes.end()); }
    std::string Left() const { return std::string(incoming.begin(), incoming.end()); }
};

// Installs the fake clock in a scoped application context for the length of each test, so the
// base's waits advance it instead of real time.
struct OnFakeClock : ::testing::Test {
    fw::FakeClock clock;
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.clock = &clock;
        return c;
    }()};
};

using RS232Timed = OnFakeClock;

TEST_F(RS232Timed, ReadsEndAtTheTerminatorOrAFullBufferAndTheZeroStaysInside) {
    struct Case {
        const char* line;
        unsigned size;
        const char* terminator;
        int rc;
        const char* text;
        const char* left;
    };
    // With a terminator, the read ends at it and keeps it out of the text; "\r\n" leaves the X
    // after it in the queue. A buffer of 8 holds 7 bytes and the zero and ends with success.
    // Running out before either ends in -98 once the 100 ms pass, keeping what came. A size of 1
    // holds only the zero.
    const Case cases[] = {
        {"12.345\r", 30, "\r", 0, "12.345", ""},
        {"12.345\r\nX", 30, "\r\n", 0, "12.345", "X"},
        {"ABCDEFGHIJ", 8, "\r", 0, "ABCDEFG", "HIJ"},
        {"12.3", 30, "\r", -98, "12.3", ""},
        {"\r", 30, "\r", 0, "", ""},
        {"ABCDEFGHIJ", 8, nullptr, 0, "ABCDEFG", "HIJ"},
        {"ABC", 8, nullptr, -98, "ABC", ""},
        {"ABC", 1, "\r", 0, "", "ABC"},
    };
    for (const Case& c : cases) {
        ScriptedPort port;
        port.Receive(c.line);
        char buffer[40];
        std::memset(buffer, '#', sizeof buffer);
        const int rc =
            c.terminator ? port.Read(buffer, c.size, 100, c.terminator) : port.Read(buffer, c.size, 100);
        EXPECT_EQ(rc, c.rc) << c.line;
        EXPECT_STREQ(buffer, c.text) << c.line;
        EXPECT_EQ(port.ByteCount(), std::strlen(c.text)) << c.line;
        // The byte at index size must still be the fill, which shows the zero was written inside
        // the buffer.
        EXPECT_EQ(buffer[c.size], '#') << c.line << ": written past the buffer";
        EXPECT_EQ(port.Left(), c.left) << c.line;
    }
}

TEST_F(RS232Timed, TimeoutsRunOnTheClockAndTheIdleFunctionCanEndThem) {
    ScriptedPort port;
    char buffer[10];
    // With no data, the read waits its whole 500 ms on the fake clock.
    EXPECT_EQ(port.Read(buffer, sizeof buffer, 500, "\r"), -98);
    EXPECT_EQ(port.ElapsedTime(), 500);
    EXPECT_EQ(clock.TotalSleptMs(), 500u);

    EXPECT_EQ(port.Read(0), -98); // a single attempt
    EXPECT_EQ(port.ElapsedTime(), 0);

    port.idleCalls = 0;
    port.idleFailsAfter = 3;
    // Here the read with timeout -1 is ended by the idle function's RS232_WARNING on its third
    // call, 2 ms in.
    EXPECT_EQ(port.Read(-1), RS232_WARNING);
    EXPECT_EQ(port.ElapsedTime(), 2);
}

TEST_F(RS232Timed, WritesRetryThePartNotTakenUntilTheirTime) {
    ScriptedPort port;
    port.takesPerTry = 3;
    // Length 0 writes the string up to its zero and appends the terminator. Taking 3 bytes a try,
    // the base retries the rest until all 10 bytes are taken.
    EXPECT_EQ(port.Write("ABCDEFGH", 0, 100, "\r\n"), 0);
    EXPECT_EQ(port.sent, "ABCDEFGH\r\n");
    EXPECT_EQ(port.ByteCount(), 10u);

    port.sent.clear();
    EXPECT_EQ(port.Write("ABCDEFGH", 0, 0, "\r\n"), -98); // timeout 0: one attempt
    EXPECT_EQ(port.sent, "ABC");
    EXPECT_EQ(port.ByteCount(), 3u);

    port.sent.clear();
    EXPECT_EQ(port.Write("AB\0CD", 5, 100), 0); // an explicit length passes zero bytes
    EXPECT_EQ(port.sent, std::string("AB\0CD", 5));

    port.takesPerTry = 0;
    // A single-byte write that is never taken times out, and with timeout 20 the base keeps
    // retrying for the full 20 ms.
    EXPECT_EQ(port.Write(0x0E, 0), -98);
    EXPECT_EQ(port.Write(0x0E, 20), -98);
    EXPECT_EQ(port.ElapsedTime(), 20);
}

TEST(RS232, ErrorNamesCoverTheTableAndItsGaps) {
    ScriptedPort port;
    // Codes -100 to -86 and -200 to -194 have names. Gaps inside the span from -200 to 0 read
    // "Undefined error", and codes outside that span read "Error code undefined".
    const std::pair<int, const char*> names[] = {
        {0, "Success"},
        {-100, "General Warning"},
        {-99, "Function not supported"},
        {-98, "Timeout"},
        {-97, "Illegal baud rate"},
        {-96, "Illegal parity setting"},
        {-95, "Illegal word length"},
        {-94, "Illegal stop bits"},
        {-93, "Illegal line number"},
        {-92, "No modem response"},
        {-91, "No terminator"},
        {-90, "DTR control not supported"},
        {-89, "RTS control not supported"},
        {-88, "RTS/CTS handshaking not supported"},
        {-87, "DTR/DSR handshaking not supported"},
        {-86, "XON/XOFF handshaking not supported"},
        {-200, "General Error"},
        {-199, "IRQ line in use"},
        {-198, "Port not found"},
        {-197, "Port in use"},
        {-196, "Illegal IRQ"},
        {-195, "Memory allocation error"},
        {-194, "Serial communication aborted"},
        {-193, "Undefined error"},
        {-150, "Undefined error"},
        {-101, "Undefined error"},
        {-85, "Undefined error"},
        {-1, "Undefined error"},
        {-201, "Error code undefined"},
        {1, "Error code undefined"},
    };
    for (const auto& [code, name] : names)
        EXPECT_EQ(port.ErrorName(code), name) << code;
}

TEST(RS232, OperationsTheBaseLacksAreNotSupported) {
    ScriptedPort port;
    char buffer[4];
    for (int rc : {port.Break(10), port.SoftwareOverrunError(), port.XonXoffHandshaking(1),
                   port.RtsCtsHandshaking(1), port.DtrDsrHandshaking(1), port.Dtr(1), port.Rts(1),
                   port.Peek(buffer, 4), port.RXSpaceFree(), port.TXSpaceUsed(), port.FlushTXBuffer()})
        EXPECT_EQ(rc, -99);
    // FlushRXBuffer is supported: it returns 0 and empties the incoming queue.
    port.Receive(std::string(100, 'x'));
    EXPECT_EQ(port.FlushRXBuffer(), 0);
    EXPECT_EQ(port.Left(), "");
}

} // namespace
