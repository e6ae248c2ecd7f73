/*
 * Holds a serial port's line settings as plain fields and translates them to and from the device's
 * termios attributes. Each setter checks one setting and changes only its own fields, with -1
 * meaning no change. FromTermios loads the fields from what the device currently has, and
 * ToTermios writes them back after checking speed and word length. Speeds go through the kSpeeds
 * table in both directions, so only the listed rates can be set on a device.
 */
#include "devices/serial/Dcb32.h"

#include "devices/serial/RS232Error.h"

#include <cctype>
#include <sys/ioctl.h>
#include <termios.h>

namespace {

struct Speed {
    long baud;
    speed_t code;
};

// Pairs each numeric rate with its termios speed constant; SpeedCode and SpeedBaud both scan it,
// so a rate missing here is rejected by ToTermios and ignored by FromTermios.
constexpr Speed kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// Linear search by rate: 9600 yields B9600 and true, while an unlisted rate such as 14400 leaves
// code untouched and returns false.
bool SpeedCode(long baud, speed_t& code) {
    for (const Speed& s : kSpeeds)
        if (s.baud == baud) {
            code = s.code;
            return true;
        }
    return false;
}

// The reverse lookup; 0 marks a code the table lacks.
long SpeedBaud(speed_t code) {
    for (const Speed& s : kSpeeds)
        if (s.code == code)
            return s.baud;
    return 0;
}

} // namespace

int Dcb32::SetBaudRate(long baudRate) {
    if (baudRate != -1)
        BaudRate = baudRate;
    return RS232_SUCCESS;
}

int Dcb32::SetParity(int letter) {
    if (letter == -1)
        return RS232_SUCCESS;
    // Masking to a byte keeps the argument in the range std::toupper accepts, and upper-casing
    // lets 'e' and 'E' both select even parity.
    switch (std::toupper(letter & 0xFF)) {
    // 'N' returns at once, so only the other letters reach the line that switches ParityCheck on.
    case 'N':
        ParityCheck = false;
        Parity = ParityMode::None;
        return RS232_SUCCESS;
    case 'O':
        Parity = ParityMode::Odd;
        break;
    case 'E':
        Parity = ParityMode::Even;
        break;
    case 'M':
        Parity = ParityMode::Mark;
        break;
    case 'S':
        Parity = ParityMode::Space;
        break;
    default:
        return RS232_ILLEGAL_PARITY_SETTING;
    }
    ParityCheck = true;
    return RS232_SUCCESS;
}

int Dcb32::SetWordLength(int wordLength) {
    if (wordLength == -1)
        return RS232_SUCCESS;
    // Only frames of 5 to 8 data bits are accepted; ToTermios relies on this range to index its
    // size table.
    if (wordLength < 5 || wordLength > 8)
        return RS232_ILLEGAL_WORD_LENGTH;
    ByteSize = wordLength;
    return RS232_SUCCESS;
}

int Dcb32::SetStopBits(int stopBits) {
    switch (stopBits) {
    case -1:
        return RS232_SUCCESS;
    case 1:
        StopBits = StopBitMode::One;
        return RS232_SUCCESS;
    case 2:
        StopBits = StopBitMode::Two;
        return RS232_SUCCESS;
    default:
        return RS232_ILLEGAL_STOP_BITS;
    }
}

int Dcb32::SetDtr(int on) {
    if (on != -1)
        DtrControl = on ? LineControl::Enable : LineControl::Disable;
    return RS232_SUCCESS;
}

int Dcb32::SetRts(int on) {
    if (on != -1)
        RtsControl = on ? LineControl::Enable : LineControl::Disable;
    return RS232_SUCCESS;
}

int Dcb32::SetXonXoff(int on) {
    if (on != -1)
        OutX = InX = on != 0;
    return RS232_SUCCESS;
}

namespace {

// On, the handshake drives the control line and watches its partner; off, only the watching ends.
void SetHandshake(Dcb32::LineControl& control, bool& outputFlow, int on) {
    if (on == -1)
        return;
    if (on)
        control = Dcb32::LineControl::Handshake;
    outputFlow = on != 0;
}

} // namespace

// Switching on puts RTS under handshake control, and ToTermios sets CRTSCTS when either RtsControl
// is Handshake or OutxCtsFlow is set.
int Dcb32::SetRtsCts(int on) {
    SetHandshake(RtsControl, OutxCtsFlow, on);
    return RS232_SUCCESS;
}

// DTR gets the Handshake mode, which DtrRaised counts as raised; ToTermios has no DTR/DSR flag to
// set from it.
int Dcb32::SetDtrDsr(int on) {
    SetHandshake(DtrControl, OutxDsrFlow, on);
    return RS232_SUCCESS;
}

void Dcb32::FromTermios(const termios& t, int modemLines) {
    // An unknown speed code leaves BaudRate as it was.
    if (long baud = SpeedBaud(cfgetospeed(&t)))
        BaudRate = baud;
    ParityCheck = (t.c_cflag & PARENB) != 0;
    // With CMSPAR the parity bit is fixed rather than computed: PARODD set makes it always 1
    // (mark), cleared always 0 (space).
    if (!ParityCheck)
        Parity = ParityMode::None;
    else if (t.c_cflag & CMSPAR)
        Parity = (t.c_cflag & PARODD) ? ParityMode::Mark : ParityMode::Space;
    else
        Parity = (t.c_cflag & PARODD) ? ParityMode::Odd : ParityMode::Even;
    switch (t.c_cflag & CSIZE) {
    case CS5:
        ByteSize = 5;
        break;
    case CS6:
        ByteSize = 6;
        break;
    case CS7:
        ByteSize = 7;
        break;
    // CS8 comes out as 8 bits, and so does any other size value.
    default:
        ByteSize = 8;
        break;
    }
    StopBits = (t.c_cflag & CSTOPB) ? StopBitMode::Two : StopBitMode::One;
    OutX = (t.c_iflag & IXON) != 0;
    InX = (t.c_iflag & IXOFF) != 0;
    XonChar = t.c_cc[VSTART];
    XoffChar = t.c_cc[VSTOP];
    const bool rtsCts = (t.c_cflag & CRTSCTS) != 0;
    OutxCtsFlow = rtsCts;
    OutxDsrFlow = false; // the system has no DTR/DSR flow control
    // With CRTSCTS on, RTS reads as handshake whatever its level; otherwise the modem bits decide,
    // so a device with no control lines (modemLines 0) reads as both lines disabled.
    RtsControl = rtsCts ? LineControl::Handshake
                        : ((modemLines & TIOCM_RTS) ? LineControl::Enable : LineControl::Disable);
    DtrControl = (modemLines & TIOCM_DTR) ? LineControl::Enable : LineControl::Disable;
}

int Dcb32::ToTermios(termios& t) const {
    speed_t speed;
    // Both checks come before any attribute is written, so a failure leaves the attributes
    // unchanged.
    if (!SpeedCode(BaudRate, speed))
        return RS232_ILLEGAL_BAUD_RATE;
    if (ByteSize < 5 || ByteSize > 8)
        return RS232_ILLEGAL_WORD_LENGTH;

    // Bytes with a parity or framing error pass as they came and a break inserts nothing, as on the
    // original line: the driver counts these errors, and the port reports them from those counts.
    t.c_iflag = IGNBRK;
    if (OutX)
        t.c_iflag |= IXON;
    if (InX)
        t.c_iflag |= IXOFF;
    t.c_oflag = 0;
    t.c_lflag = 0;

    // Of the old control flags only the hang-up-on-close choice is kept; CREAD turns the receiver
    // on and CLOCAL stops the modem lines from gating the port.
    tcflag_t c = t.c_cflag & HUPCL;
    c |= CREAD | CLOCAL;
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // ByteSize 5 to 8 maps to index 0 to 3, so 7 picks CS7.
    c |= kSizes[ByteSize - 5];
    if (StopBits == StopBitMode::Two)
        c |= CSTOPB;
    // A block with ParityCheck on but Parity None gets no parity bit.
    if (ParityCheck) {
        switch (Parity) {
        case ParityMode::Odd:
            c |= PARENB | PARODD;
            break;
        case ParityMode::Even:
            c |= PARENB;
            break;
        case ParityMode::Mark:
            c |= PARENB | CMSPAR | PARODD;
            break;
        case ParityMode::Space:
            c |= PARENB | CMSPAR;
            break;
        case ParityMode::None:
            break;
        }
    }
    // CRTSCTS is the system's single RTS/CTS switch, so either flag turns it on.
    if (OutxCtsFlow || RtsControl == LineControl::Handshake)
        c |= CRTSCTS;
    t.c_cflag = c;
    // The speed lives in the control flags too, so it is set after them.
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);

    t.c_cc[VSTART] = XonChar;
    t.c_cc[VSTOP] = XoffChar;
    // In blocking mode a read then returns as soon as one byte is there, with no inter-byte timer.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return RS232_SUCCESS;
}

// Gives the upper-case letters SetParity accepts; a Parity of None with checking on also gives
// 'N'.
char Dcb32::ParityLetter() const {
    if (!ParityCheck)
        return 'N';
    switch (Parity) {
    case ParityMode::Odd:
        return 'O';
    case ParityMode::Even:
        return 'E';
    case ParityMode::Mark:
        return 'M';
    case ParityMode::Space:
        return 'S';
    case ParityMode::None:
        break;
    }
    return 'N';
}
