/*
 * Tests the building blocks under the serial ports, each on its own and without opening a device.
 * Settings keeps line settings that Adjust changes selectively. Dcb32 checks line settings, turns
 * them into POSIX terminal attributes and reads them back. MTdeque is a bounded byte queue.
 * JogBoxFilter sorts received blocks into key packets and plain data and gives each key a message
 * id.
 */
#include "devices/serial/Dcb32.h"
#include "devices/serial/JogBoxFilter.h"
#include "devices/serial/MTdeque.h"
#include "devices/serial/Settings.h"

#include "framework/core/Messages.h"

#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <termios.h>

TEST(Settings, AdjustKeepsMinusOneValuesAndUpperCasesParity) {
    Settings s;
    // Arguments of -1 keep the current value, so on a fresh Settings the word length stays 8, RTS
    // stays 1, and RTS/CTS and DTR/DSR stay 0. Parity 'o' is stored as 'O'.
    s.Adjust(19200, 'o', -1, 2, 0, -1, 1, -1, -1);
    EXPECT_EQ(s.BaudRate, 19200);
    EXPECT_EQ(s.Parity, 'O');
    EXPECT_EQ(s.WordLength, 8);
    EXPECT_EQ(s.StopBits, 2);
    EXPECT_EQ(s.Dtr, 0);
    EXPECT_EQ(s.Rts, 1);
    EXPECT_EQ(s.XonXoff, 1);
    EXPECT_EQ(s.RtsCts, 0);
    EXPECT_EQ(s.DtrDsr, 0);
}

TEST(Dcb32, SettersRefuseValuesTheLineCannotTakeAndKeepTheOldOne) {
    struct Case {
        const char* what;
        int (Dcb32::*setter)(int);
        int value;
        int expected;
    };
    // A refused value returns the RS232 error for its kind (-96 parity, -95 word length, -94 stop
    // bits). Word lengths 4 and 9 and stop bits 0 and 3 are refused, lower-case 'e' is accepted,
    // and -1 changes nothing and succeeds.
    const Case cases[] = {
        {"parity X", &Dcb32::SetParity, 'X', -96},        {"parity e", &Dcb32::SetParity, 'e', 0},
        {"word length 9", &Dcb32::SetWordLength, 9, -95}, {"word length 4", &Dcb32::SetWordLength, 4, -95},
        {"word length 5", &Dcb32::SetWordLength, 5, 0},   {"stop bits 3", &Dcb32::SetStopBits, 3, -94},
        {"stop bits 0", &Dcb32::SetStopBits, 0, -94},     {"stop bits 2", &Dcb32::SetStopBits, 2, 0},
        {"unchanged", &Dcb32::SetWordLength, -1, 0},
    };
    for (const Case& c : cases) {
        Dcb32 dcb;
        // A copy taken before the call lets a refused value be checked against the fields it must
        // not change.
        const Dcb32 before = dcb;
        EXPECT_EQ((dcb.*c.setter)(c.value), c.expected) << c.what;
        if (c.expected < 0 || c.value == -1) {
            EXPECT_EQ(dcb.ByteSize, before.ByteSize) << c.what;
            EXPECT_EQ(dcb.StopBits, before.StopBits) << c.what;
            EXPECT_EQ(dcb.ParityLetter(), before.ParityLetter()) << c.what;
        }
    }
}

TEST(Dcb32, HandshakesTakeOverTheirControlLineAndOffClearsOnlyTheFlowControl) {
    Dcb32 dcb;
    dcb.SetRtsCts(1);
    dcb.SetDtrDsr(1);
    EXPECT_EQ(dcb.RtsControl, Dcb32::LineControl::Handshake);
    EXPECT_TRUE(dcb.OutxCtsFlow);
    EXPECT_EQ(dcb.DtrControl, Dcb32::LineControl::Handshake);
    EXPECT_TRUE(dcb.OutxDsrFlow);
    // Turning a handshake off clears only its flow flag, and both control lines stay in Handshake
    // mode; SetDtr(0) then lowers DTR.
    dcb.SetRtsCts(0);
    dcb.SetDtrDsr(0);
    EXPECT_FALSE(dcb.OutxCtsFlow);
    EXPECT_FALSE(dcb.OutxDsrFlow);
    EXPECT_EQ(dcb.RtsControl, Dcb32::LineControl::Handshake);
    EXPECT_EQ(dcb.DtrControl, Dcb32::LineControl::Handshake);
    dcb.SetDtr(0);
    EXPECT_FALSE(dcb.DtrRaised());
}

namespace {

// Builds a DCB from the given settings and writes it into a terminal state that starts with
// cooked-mode flags set, so each check sees what ToTermios clears or replaces.
termios Build(long baud, int parity, int wordLength, int stopBits, int xonXoff, int rtsCts) {
    Dcb32 dcb;
    dcb.SetBaudRate(baud);
    dcb.SetParity(parity);
    dcb.SetWordLength(wordLength);
    dcb.SetStopBits(stopBits);
    dcb.SetXonXoff(xonXoff);
    dcb.SetRtsCts(rtsCts);
    termios t{};
    // Start from a cooked terminal, so that the test sees every editing flag go.
    t.c_iflag = ICRNL | IXANY | ISTRIP | INLCR | BRKINT;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ISIG | IEXTEN | ECHOE;
    // The starting CS7 and parity bit must be replaced by the frame the DCB sets.
    t.c_cflag = CS7 | PARENB | HUPCL;
    EXPECT_EQ(dcb.ToTermios(t), 0);
    return t;
}

} // namespace

TEST(Dcb32, BuildsRawTerminalAttributesForTheLineSettings) {
    const termios t = Build(19200, 'O', 8, 1, 1, 0);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
    EXPECT_EQ(cfgetispeed(&t), speed_t(B19200));
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), tcflag_t(PARENB | PARODD));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
    // Raw: bytes pass untouched both ways.
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXANY | BRKINT | INPCK), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    // VMIN 1 makes a read wait for at least one byte; 17 and 19 are the usual XON and XOFF
    // characters.
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VSTART], 17);
    EXPECT_EQ(t.c_cc[VSTOP], 19);
}

TEST(Dcb32, FramesAndFlowControlTranslateBothWays) {
    struct Case {
        long baud;
        int parity;
        int wordLength;
        int stopBits;
        int rtsCts;
        speed_t speed;
        tcflag_t cflags; // of PARENB | PARODD | CMSPAR | CSIZE | CSTOPB | CRTSCTS
    };
    // Mark parity maps to PARENB, PARODD and CMSPAR, and space parity to PARENB and CMSPAR; 2 stop
    // bits set CSTOPB and RTS/CTS sets CRTSCTS.
    const Case cases[] = {
        {9600, 'N', 8, 1, 0, B9600, CS8},
        {9600, 'N', 7, 2, 0, B9600, CS7 | CSTOPB},
        {115200, 'E', 7, 1, 0, B115200, CS7 | PARENB},
        {300, 'M', 6, 1, 0, B300, CS6 | PARENB | PARODD | CMSPAR},
        {38400, 'S', 5, 2, 1, B38400, CS5 | PARENB | CMSPAR | CSTOPB | CRTSCTS},
    };
    const tcflag_t mask = PARENB | PARODD | CMSPAR | CSIZE | CSTOPB | CRTSCTS;
    for (const Case& c : cases) {
        const termios t = Build(c.baud, c.parity, c.wordLength, c.stopBits, 0, c.rtsCts);
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.baud;
        EXPECT_EQ(t.c_cflag & mask, c.cflags) << c.baud << " " << char(c.parity);

        // Reading the device's attributes back gives the same settings.
        Dcb32 back;
        // The modem bits passed in, with DTR and RTS raised, make DtrRaised true on the way back.
        back.FromTermios(t, TIOCM_DTR | TIOCM_RTS);
        EXPECT_EQ(back.BaudRate, c.baud);
        EXPECT_EQ(back.ParityLetter(), char(c.parity));
        EXPECT_EQ(back.ByteSize, c.wordLength);
        EXPECT_EQ(back.StopBits == Dcb32::StopBitMode::Two ? 2 : 1, c.stopBits);
        EXPECT_EQ(back.OutxCtsFlow, c.rtsCts == 1);
        EXPECT_TRUE(back.DtrRaised());
    }
}

TEST(Dcb32, ASpeedTheSystemLacksIsAnIllegalBaudRate) {
    Dcb32 dcb;
    // 14400 is stored, but the system has no speed constant for it, so ToTermios returns -97
    // (Illegal baud rate) and leaves the speed it found.
    EXPECT_EQ(dcb.SetBaudRate(14400), 0);
    termios t{};
    cfsetospeed(&t, B9600);
    EXPECT_EQ(dcb.ToTermios(t), -97);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
}

TEST(MTdeque, KeepsOrderAndCapacity) {
    MTdeque q(4);
    const unsigned char in[] = {1, 2, 3, 4, 5, 6};
    // A capacity of 4 takes the first 4 of the 6 bytes and returns how many it took. A single
    // insert into a full queue returns -1, and one that succeeds returns the byte.
    EXPECT_EQ(q.Insert(in, 6), 4);
    EXPECT_EQ(q.Insert(0xFF), -1);
    EXPECT_EQ(q.SpaceFree(), 0);
    unsigned char out[8] = {};
    // Peek copies without removing, so all 4 bytes stay in use.
    EXPECT_EQ(q.Peek(out, 2), 2);
    EXPECT_EQ(q.SpaceUsed(), 4);
    EXPECT_EQ(q.Extract(), 1);
    EXPECT_EQ(q.Insert(0xFF), 0xFF);
    EXPECT_EQ(q.Extract(out, 8), 4);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 4), (std::vector<unsigned char>{2, 3, 4, 0xFF}));
    // Extract on an empty queue returns -1.
    EXPECT_EQ(q.Extract(), -1);
    EXPECT_EQ(q.SpaceFree(), 4);
    q.Insert(7);
    q.Clear();
    EXPECT_EQ(q.SpaceUsed(), 0);
}

TEST(JogBoxFilter, TellsKeyPacketsFromData) {
    using Key = JogBoxFilter::Key;
    struct Case {
        std::string block;
        Key key;
        std::string text;
    };
    // A key packet is exactly 0x8F, P, 0x8F and a letter: M is Done and S is DeletePoint, while
    // another letter, an extra byte or another order gives None. A block starting with 0x8F, z and
    // POS is Print, and its text is what follows, trimmed of spaces, tabs and line ends and cut at
    // a zero byte. POS with nothing after it is None, but with only spaces after it the block is
    // Print with empty text.
    const Case cases[] = {
        {"\x8FP\x8FM", Key::Done, ""},
        {"\x8FP\x8FS", Key::DeletePoint, ""},
        {"\x8FP\x8FX", Key::None, ""},
        {"\x8FP\x8FM\r", Key::None, ""},
        {"P\x8FM\x8F", Key::None, ""},
        {"\x8FzPOS  X1 ", Key::Print, "X1"},
        {"\x8FzPOS\t Y 2\r\n", Key::Print, "Y 2"},
        {"\x8FzPOS   ", Key::Print, ""},
        {"\x8FzPOS", Key::None, ""},
        {"\x8FzPOT  X1", Key::None, ""},
        {std::string("\x8FzPOS AB\0CD", 11), Key::Print, "AB"},
    };
    for (const Case& c : cases) {
        const auto packet =
            JogBoxFilter::Classify(reinterpret_cast<const unsigned char*>(c.block.data()), c.block.size());
        EXPECT_EQ(packet.key, c.key) << c.block;
        EXPECT_EQ(packet.text, c.text) << c.block;
    }
    // Each key has its own message id, counting up from 0x580.
    EXPECT_EQ(JogBoxFilter::MessageId(Key::Done), 0x580u);
    EXPECT_EQ(JogBoxFilter::MessageId(Key::DeletePoint), 0x581u);
    EXPECT_EQ(JogBoxFilter::MessageId(Key::Print), 0x582u);
}
