/*
 * Drives the card byte by byte through CardAccess. WriteByte first waits until the card is neither
 * busy nor holding a reply. ReadByte waits for the data-ready status bit before taking each reply
 * byte. The public calls have to follow an order: Connect registers the card, Initialize checks
 * its status and marks it usable, and most other calls return kNotInitialized until then. Each
 * setter reads the status, sends toggle or mode commands that must each be acknowledged with the
 * handshake byte, and ends with a datum. The Update readers parse replies into members, and the
 * getters return those members as codes and texts.
 */
#include "laserlibs/tallyport/PC10BoardISA.h"

#include "framework/core/Clock.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "laserlibs/tallyport/PC10Status.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Card commands.
enum : uint8_t {
    kCmdLaserValue = 128,
    kCmdStatus = 129,
    kCmdPC10Version = 130,
    kCmdSignal = 131,
    kCmdPreset = 132,
    kCmdEFactor = 136,
    kCmdToggleUnits = 137,
    kCmdToggleDirection = 138,
    kCmdToggleAveraging = 139,
    kCmdAngle = 140,
    kCmdVelocity = 141,
    kCmdStraightness = 142,
    kCmdLinear = 143,
    kCmdReset = 144,
    kCmdDatum = 145,
    kCmdAirTemp = 152,
    kCmdAirPressure = 153,
    kCmdAirHumidity = 154,
    kCmdAvgMatTemp = 155,
    kCmdExpanCoef = 156,
    kCmdToggleEC10 = 157,
    kCmdMatTemp1 = 158,
    kCmdReadExpanCoef = 161,
    kCmdLongAveraging = 169,
    kCmdShortAveraging = 170,
    kCmdLongStraightness = 171,
    kCmdVersion = 173,
    kCmdZeros = 174,
};

// Every accepted command is answered with this byte, which HandShake compares against.
constexpr uint8_t kHandshake = 0xBB;
// These are bit numbers in the byte read from the status port.
constexpr int kStatusBusy = 0;
constexpr int kStatusDataReady = 1;
constexpr unsigned kDatumWaitMs = 50;
constexpr unsigned kResetWaitMs = 15000;
// UpdateLaserValue stores this value when the card sends its display's text instead of a number.
constexpr float kNoLaserValue = 99999.99f;
constexpr uint8_t kFullSignal = 31;
const char kNoData[] = "No Data Available (PC10)";

// Codes -3 to -7 come only from Initialize's status check and have no names here.
enum : int {
    kOk = 0,
    kNoBoard = -1,
    kNotInitialized = -2,
    kBoardError = -8,
    kReadTimeout = -9,
    kWriteTimeout = -10,
    kNoHandshake = -11,
    kWrongArgument = -12,
    kPresetRange = -16,
    kNotANumber = -20,
    kNoAccess = -60,
};

struct ErrorText {
    int code;
    const char* text;
};
// ErrHandling searches this table for the code, and a code missing from it gets "Error Code is
// undefined".
const ErrorText kErrorTexts[] = {
    {0, "OK"},
    {-1, "The program could not detect the PC10 board."},
    {-2, "PC10 board not initialized."},
    {-3, "PC10: HT failure in the laser"},
    {-4, "PC10: Overtemperature of the laser"},
    {-5, "PC10: Memory fail"},
    {-6, "PC10: Laser fail"},
    {-7, "PC10: Memory fail on laser"},
    {-8, "PC10: Board error"},
    {-9, "PC10: Timeout while reading"},
    {-10, "PC10: Timeout while writing"},
    {-11, "PC10: No Handshake recognized"},
    {-12, "PC10: Wrong Function Argument"},
    {-13, "PC10: Expansion Coeff must lie between 0 and 99.99"},
    {-14, "PC10: Env Factor must lie between 0 and .99999999"},
    {-15, "PC10: Error sending Env Factor"},
    {-16, "PC10: Preset Value must lie between -99999 and 99999"},
    {-20, "PC10: The reply of the card is not a number"},
    {-60, "Driver Error: PC10-Board could not be accessed"},
};

// The system's time when the program gives the library no clock of its own.
class SystemClock : public fw::Clock {
public:
    std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
    // Ticks come from the steady clock, so the exchange deadlines are not moved by changes to the
    // system time.
    uint64_t TickMs() override {
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count());
    }
    void SleepMs(unsigned ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

void CopyText(const std::string& text, char* buffer, size_t size) {
    if (!buffer || size == 0)
        return;
    // Text longer than the buffer is cut to size - 1 characters and always ends in a zero; a null
    // buffer or a size of 0 writes nothing.
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// A reply text as a number, whatever the program's locale: leading blanks and a sign, then the
// digits, then nothing but blanks or zero bytes. False for any other text (the display's "-----" or
// "??????.?????", a number with a second sign, "nan", "inf"), which is no reading.
bool ParseNumber(const std::string& text, double& number) {
    // Text made only of blanks, or empty text, is no number.
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    bool negative = false;
    // std::from_chars accepts no '+', so the sign is read here and applied at the end.
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return false;
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data() + i, end, value);
    // A text that from_chars reads as nan or infinity is rejected by isfinite.
    if (parsed.ec != std::errc() || !std::isfinite(value))
        return false;
    // Trailing blanks and zero bytes are allowed because replies have a fixed length; anything
    // else after the digits rejects the text.
    for (const char* p = parsed.ptr; p != end; ++p)
        if (*p != ' ' && *p != '\0')
            return false;
    number = negative ? -value : value;
    return true;
}

// Fixed notation with six decimals.
std::string Fixed6(double value) {
    char buffer[64];
    // std::to_chars does not depend on the locale, so the decimal point is always '.'.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, r.ptr);
}

} // namespace

PC10BoardISA::PC10BoardISA() : PC10BoardISA(PC10Host{}) {}

PC10BoardISA::PC10BoardISA(const PC10Host& host) : m_host(host), m_revision(TALLYPORT_VERSION) {
    // Without a clock from the host, the object creates one of its own and keeps it in m_ownClock,
    // which must live as long as m_host.clock points to it.
    if (!m_host.clock) {
        m_ownClock = std::make_unique<SystemClock>();
        m_host.clock = m_ownClock.get();
    }
}

PC10BoardISA::~PC10BoardISA() {
    // Destroying the object always releases the card registration.
    Disconnect();
}

uint64_t PC10BoardISA::NowSeconds() const {
    return m_host.clock->TickMs() / 1000;
}

int PC10BoardISA::Connect() {
    if (m_connected)
        return kOk;
    // When CardOpen fails, its cause stays in m_lastCardError and the caller gets kNoAccess.
    if (!CardOpen(m_host.driver, m_card, m_lastCardError))
        return kNoAccess;
    m_connected = 1;
    return kOk;
}

int PC10BoardISA::Disconnect() {
    if (m_connected)
        CardClose(m_card);
    m_connected = 0;
    // Initialize has to run again after any Disconnect.
    m_initialized = 0;
    return kOk;
}

int PC10BoardISA::Initialize() {
    if (m_initialized)
        return kOk;
    uint8_t s[4];
    if (int r = GetStatus(s))
        return r;
    struct Refusal {
        int byte, bit, code;
    };
    // Each entry names a status byte, a bit and the code returned when that bit is set. The
    // entries are tested in order, and the first set bit decides the result.
    static const Refusal kRefusals[] = {{2, 1, -2}, {2, 2, -3}, {3, 1, -4}, {2, 7, -5}, {3, 6, -6}};
    for (const Refusal& f : kRefusals)
        if (PC10Status::Bit(s[f.byte], f.bit))
            return f.code;
    // The flag must be set before UpdateStatus, because UpdateStatus refuses to run on an
    // uninitialised card. It is cleared again if that first status read fails.
    m_initialized = 1;
    if (int r = UpdateStatus()) {
        m_initialized = 0;
        return r;
    }
    return kOk;
}

// The byte exchange ------------------------------------------------------------------------------

bool PC10BoardISA::WaitForReply() {
    // Whole seconds, as the card's time limit has always been counted: 2 to 3 s for 2.
    const uint64_t deadline = NowSeconds() + uint64_t(m_timeout);
    for (;;) {
        const uint8_t status = CardReadByte(m_card, kStatusPort);
        // The card is polled every millisecond. A reply found on the first read still costs that
        // millisecond.
        m_host.clock->SleepMs(1);
        if (PC10Status::Bit(status, kStatusDataReady))
            return true;
        // NowSeconds rounds down to whole seconds, so the deadline is compared in whole seconds.
        if (NowSeconds() > deadline)
            return false;
    }
}

bool PC10BoardISA::WaitUntilWritable() {
    const uint64_t deadline = NowSeconds() + uint64_t(m_timeout);
    for (;;) {
        const uint8_t status = CardReadByte(m_card, kStatusPort);
        // A pending reply byte is read and thrown away, and the loop checks again at once without
        // sleeping. The card counts as writable only when it is neither ready nor busy.
        if (PC10Status::Bit(status, kStatusDataReady))
            CardReadByte(m_card, kDataPort); // a stale reply would be taken for the next one
        else if (!PC10Status::Bit(status, kStatusBusy))
            return true;
        else
            m_host.clock->SleepMs(1);
        if (NowSeconds() > deadline)
            return false;
    }
}

int PC10BoardISA::ReadByte(uint8_t& byte) {
    byte = 0;
    if (!m_connected)
        return kNoBoard;
    if (!WaitForReply()) {
        // A timeout is reported to the user at this point, before the code is returned.
        ErrHandling(kReadTimeout);
        return kReadTimeout;
    }
    byte = CardReadByte(m_card, kDataPort);
    return kOk;
}

int PC10BoardISA::WriteByte(uint8_t byte) {
    if (!m_connected)
        return kNoBoard;
    if (!WaitUntilWritable()) {
        ErrHandling(kWriteTimeout);
        return kWriteTimeout;
    }
    CardWriteByte(m_card, kDataPort, byte);
    return kOk;
}

int PC10BoardISA::HandShake() {
    if (!m_initialized)
        return kNotInitialized;
    uint8_t byte = 0;
    if (int r = ReadByte(byte))
        return r;
    return byte == kHandshake ? kOk : kNoHandshake;
}

int PC10BoardISA::Command(uint8_t command) {
    if (int r = WriteByte(command))
        return r;
    // Each command succeeds only when the card answers it with the handshake byte.
    return HandShake();
}

int PC10BoardISA::Datum() {
    if (!m_initialized)
        return kNotInitialized;
    if (int r = WriteByte(kCmdDatum))
        return r;
    // The card gets 50 ms after the datum command before its handshake is read.
    m_host.clock->SleepMs(kDatumWaitMs);
    return HandShake();
}

int PC10BoardISA::GetStatus(uint8_t bytes[4]) {
    if (!m_connected)
        return kNoBoard;
    if (int r = WriteByte(kCmdStatus))
        return r;
    // The status reply is always four bytes. A failure part-way leaves the remaining bytes of the
    // array as they were.
    for (int i = 0; i < 4; ++i)
        if (int r = ReadByte(bytes[i]))
            return r;
    return kOk;
}

int PC10BoardISA::Ask(uint8_t command, size_t n, std::string& reply) {
    reply.clear();
    if (int r = WriteByte(command))
        return r;
    for (size_t i = 0; i < n; ++i) {
        uint8_t byte = 0;
        if (int r = ReadByte(byte))
            return r;
        // Reply bytes are kept as raw characters, including blanks and zero bytes.
        reply.push_back(char(byte));
    }
    return kOk;
}

int PC10BoardISA::AskNumber(uint8_t command, size_t n, float& value) {
    if (!m_initialized)
        return kNotInitialized;
    std::string reply;
    if (int r = Ask(command, n, reply))
        return r;
    double number = 0.0;
    if (!ParseNumber(reply, number))
        return kNotANumber;
    value = float(number);
    return kOk;
}

// Settings ---------------------------------------------------------------------------------------

int PC10BoardISA::SetEC10Mode(int mode) {
    if (!m_initialized)
        return kNotInitialized;
    if (mode != 1 && mode != 2)
        return kWrongArgument;
    uint8_t s[4];
    if (int r = GetStatus(s))
        return r;
    // Bit 7 of status byte 0 is set exactly when the card is in mode 1, so the toggle is sent only
    // when the current mode differs.
    if (PC10Status::Bit(s[0], 7) != (mode == 1))
        if (int r = Command(kCmdToggleEC10))
            return r;
    return Datum();
}

int PC10BoardISA::SetAveraging(int mode) {
    if (!m_initialized)
        return kNotInitialized;
    if (mode < 1 || mode > 3)
        return kWrongArgument;
    uint8_t s[4];
    if (int r = GetStatus(s))
        return r;
    const bool averaging = PC10Status::Bit(s[1], 0);
    const bool longAveraging = PC10Status::Bit(s[3], 3);
    // Mode 1 means no averaging, and modes 2 and 3 need averaging on. Mode 2 then selects long
    // averaging and mode 3 short averaging, and each command is sent only when the card differs
    // from the request.
    if (averaging != (mode != 1))
        if (int r = Command(kCmdToggleAveraging))
            return r;
    if (mode == 2 && !longAveraging)
        if (int r = Command(kCmdLongAveraging))
            return r;
    if (mode == 3 && longAveraging)
        if (int r = Command(kCmdShortAveraging))
            return r;
    return Datum();
}

int PC10BoardISA::SetMeasurementMode(int mode) {
    if (!m_initialized)
        return kNotInitialized;
    // Modes 1 to 5 index this table from 0. Modes 4 and 5 both send the straightness command, and
    // mode 5 then adds the long-straightness command.
    static const uint8_t kCommands[] = {kCmdLinear, kCmdAngle, kCmdVelocity, kCmdStraightness,
                                        kCmdStraightness};
    if (mode < 1 || mode > 5)
        return kWrongArgument;
    uint8_t s[4];
    if (int r = GetStatus(s))
        return r;
    if (int r = Command(kCommands[mode - 1]))
        return r;
    if (mode == 5)
        if (int r = Command(kCmdLongStraightness))
            return r;
    return Datum();
}

int PC10BoardISA::SetDirSns(int sense) {
    if (!m_initialized)
        return kNotInitialized;
    if (sense < 1 || sense > 3)
        return kWrongArgument;
    uint8_t s[4];
    if (int r = GetStatus(s))
        return r;
    // Sense 3 always toggles once. Senses 1 and 2 repeat the toggle until bit 1 of status byte 0
    // matches the request, where a set bit means sense 2.
    if (sense == 3) {
        if (int r = Command(kCmdToggleDirection))
            return r;
    } else {
        // A card that acknowledges the toggle without changing its sense is given the exchange's
        // time limit, not forever.
        const uint64_t deadline = NowSeconds() + uint64_t(m_timeout);
        while (PC10Status::Bit(s[0], 1) != (sense == 2)) {
            if (NowSeconds() > deadline)
                return kBoardError;
            if (int r = Command(kCmdToggleDirection))
                return r;
            if (int r = GetStatus(s))
                return r;
        }
    }
    return Datum();
}

int PC10BoardISA::SetUnits(int units) {
    if (!m_initialized)
        return kNotInitialized;
    if (units < 1 || units > 3)
        return kWrongArgument;
    uint8_t s[4];
    if (int r = GetStatus(s))
        return r;
    // Units 3 always toggles. Units 1 and 2 toggle only when bit 0 of status byte 0 differs from
    // the request, where a set bit means units 2.
    if (units == 3 || PC10Status::Bit(s[0], 0) != (units == 2))
        if (int r = Command(kCmdToggleUnits))
            return r;
    return Datum();
}

int PC10BoardISA::SetLaserPreset(float value) {
    if (!m_initialized)
        return kNotInitialized;
    // The comparison is written so that a NaN fails it and is refused as out of range.
    if (!(value >= -99999.0f && value <= 99999.0f))
        return kPresetRange;
    // Sign, five integer digits, a point and six decimals: 13 characters.
    std::string digits = Fixed6(std::fabs(double(value)));
    // A negative value that rounds to zero is sent with '+'. For example, -12.5 gives "12.500000",
    // which is padded to "00012.500000" and sent as "-00012.500000".
    const bool negative = value < 0 && digits != "0.000000";
    // Zeros are added in front up to 12 characters, so 99999 gives "99999.000000" with no padding.
    digits.insert(0, std::string(size_t(std::max(0, 12 - int(digits.size()))), '0'));
    const std::string text = (negative ? "-" : "+") + digits;
    if (int r = WriteByte(kCmdPreset))
        return r;
    for (char c : text)
        if (int r = WriteByte(uint8_t(c)))
            return r;
    if (int r = HandShake())
        return r;
    return Datum();
}

int PC10BoardISA::SetExpanCoef(float coefficient) {
    if (!m_initialized)
        return kNotInitialized;
    if (!(coefficient >= 0.0f && coefficient <= 99.99f))
        return kWrongArgument;
    // The coefficient is sent as a fraction of 100 with a fixed exponent. For example, 12.5 gives
    // "0.125000E+02", and replacing the leading '0' with '+' gives the 12 characters
    // "+.125000E+02".
    std::string text = Fixed6(double(coefficient) / 100.0) + "E+02";
    if (coefficient > 0)
        text[0] = '+';
    else
        text = std::string(1, '+') + text;
    if (int r = WriteByte(kCmdExpanCoef))
        return r;
    for (size_t i = 0; i < 12; ++i)
        if (int r = WriteByte(uint8_t(text[i])))
            return r;
    if (int r = HandShake())
        return r;
    return Datum();
}

int PC10BoardISA::SetZeros() {
    if (!m_initialized)
        return kNotInitialized;
    if (int r = Command(kCmdZeros))
        return r;
    return Datum();
}

int PC10BoardISA::SetManAirPressure(float) {
    return Datum();
}

int PC10BoardISA::SetManAirTemp(float) {
    return Datum();
}

int PC10BoardISA::SetManAirHumidity(float) {
    return Datum();
}

int PC10BoardISA::SetManMatTemp(float) {
    return Datum();
}

void PC10BoardISA::Reset() {
    if (!m_initialized)
        return;
    // No handshake follows a reset; the call only waits 15 s after the command is written.
    if (WriteByte(kCmdReset) == kOk)
        m_host.clock->SleepMs(kResetWaitMs);
}

// Identity texts ---------------------------------------------------------------------------------

int PC10BoardISA::VersionReply(std::string& reply) {
    if (!m_initialized)
        return kNotInitialized;
    // A single 14-byte reply holds both version texts, separated by the first blank.
    return Ask(kCmdVersion, 14, reply);
}

int PC10BoardISA::GetML10Version(char* text, size_t size) {
    std::string reply;
    const int r = VersionReply(reply);
    // On failure the buffer receives kNoData and the error code is returned. On success it
    // receives the reply up to the first blank, or the whole reply if there is no blank.
    CopyText(r ? kNoData : reply.substr(0, reply.find(' ')), text, size);
    return r;
}

int PC10BoardISA::GetEC10Version(char* text, size_t size) {
    std::string reply;
    const int r = VersionReply(reply);
    const size_t blank = reply.find(' ');
    // The part after the first blank is returned, and it is empty when the reply has no blank.
    CopyText(r ? kNoData : blank == std::string::npos ? std::string() : reply.substr(blank + 1), text, size);
    return r;
}

int PC10BoardISA::GetPC10Version(char* text, size_t size) {
    std::string reply;
    const int r = m_initialized ? Ask(kCmdPC10Version, 12, reply) : kNotInitialized;
    CopyText(r ? kNoData : reply, text, size);
    return r;
}

void PC10BoardISA::GetSensorType(char* text, size_t size) const {
    CopyText("1-D LASER", text, size);
}

void PC10BoardISA::GetManufacturerName(char* text, size_t size) const {
    CopyText("Renishaw", text, size);
}

void PC10BoardISA::GetDriverObject(char* text, size_t size) const {
    CopyText("Tallyport", text, size);
}

void PC10BoardISA::GetDriverRevision(char* text, size_t size) const {
    // The revision is the TALLYPORT_VERSION text set in the constructor.
    CopyText(m_revision, text, size);
}

void PC10BoardISA::GetDriverPlatform(char* text, size_t size) const {
    CopyText("Windows NT 4.0 (SP6)", text, size);
}

void PC10BoardISA::GetDriverRelease(char* text, size_t size) const {
    CopyText("12/03/2003", text, size);
}

// Readers ----------------------------------------------------------------------------------------

int PC10BoardISA::UpdateLaserValue() {
    if (!m_initialized)
        return kNotInitialized;
    std::string reply;
    if (int r = Ask(kCmdLaserValue, 13, reply))
        return r;
    // A reply that begins with a letter is the display's error message, not a value.
    if (uint8_t(reply[0]) >= 64) {
        m_laserValue = kNoLaserValue;
        return kOk;
    }
    double number = 0.0;
    if (!ParseNumber(reply, number))
        return kNotANumber;
    m_laserValue = float(number);
    return kOk;
}

int PC10BoardISA::UpdateSignalStrength() {
    if (!m_initialized)
        return kNotInitialized;
    std::string reply;
    if (int r = Ask(kCmdSignal, 1, reply))
        return r;
    // The card counts the signal up to 31; more would be above 100 %.
    if (uint8_t(reply[0]) > kFullSignal)
        return kNotANumber;
    m_signalStrength = int(uint8_t(reply[0]) / double(kFullSignal) * 100.0);
    return kOk;
}

int PC10BoardISA::UpdateAirTemp() {
    return AskNumber(kCmdAirTemp, 8, m_airTemperature);
}

int PC10BoardISA::UpdateAirPressure() {
    float millibar = 0;
    if (int r = AskNumber(kCmdAirPressure, 8, millibar))
        return r;
    // The card's millibar value is converted to millimetres of mercury, so 1013.25 becomes 760.
    m_airPressure = float(double(millibar) * 760.0 / 1013.25);
    return kOk;
}

int PC10BoardISA::UpdateAirHumidity() {
    return AskNumber(kCmdAirHumidity, 8, m_airHumidity);
}

int PC10BoardISA::UpdateAvgMatTemp() {
    return AskNumber(kCmdAvgMatTemp, 8, m_avgMaterialTemperature);
}

int PC10BoardISA::UpdateMatTemp(unsigned sensor) {
    if (!m_initialized)
        return kNotInitialized;
    if (sensor < 1 || sensor > 3)
        return kWrongArgument;
    // Sensors 1 to 3 use consecutive command bytes starting at kCmdMatTemp1, and each value goes
    // to its own slot in m_materialTemperature.
    return AskNumber(uint8_t(kCmdMatTemp1 + sensor - 1), 8, m_materialTemperature[sensor - 1]);
}

int PC10BoardISA::UpdateExpanCoef() {
    return AskNumber(kCmdReadExpanCoef, 12, m_expansionCoefficient);
}

int PC10BoardISA::UpdateEFactor() {
    if (!m_initialized)
        return kNotInitialized;
    std::string reply;
    if (int r = Ask(kCmdEFactor, 8, reply))
        return r;
    double number = 0.0;
    // The eight reply digits are the fraction's digits. A leading point is added so that, for
    // example, "99876543" reads as 0.99876543.
    if (!ParseNumber("." + reply, number))
        return kNotANumber;
    m_environmentFactor = float(number);
    return kOk;
}

int PC10BoardISA::UpdateStatus() {
    if (!m_initialized)
        return kNotInitialized;
    uint8_t s[4];
    if (int r = GetStatus(s))
        return r;
    // The status getters below return what this decode stored, so they stay unchanged until the
    // next UpdateStatus.
    m_status = PC10Status::Decode(s);
    return kOk;
}

int PC10BoardISA::UpdateAll() {
    // The readers run in the order listed and stop at the first error, which leaves every later
    // value as it was before.
    for (int (PC10BoardISA::*reader)() :
         {&PC10BoardISA::UpdateStatus, &PC10BoardISA::UpdateEFactor, &PC10BoardISA::UpdateExpanCoef,
          &PC10BoardISA::UpdateLaserValue, &PC10BoardISA::UpdateSignalStrength,
          &PC10BoardISA::UpdateAirHumidity, &PC10BoardISA::UpdateAirPressure, &PC10BoardISA::UpdateAirTemp,
          &PC10BoardISA::UpdateAvgMatTemp})
        if (int r = (this->*reader)())
            return r;
    for (unsigned sensor = 1; sensor <= 3; ++sensor)
        if (int r = UpdateMatTemp(sensor))
            return r;
    return kOk;
}

int PC10BoardISA::UpdateEnvironment() {
    for (int (PC10BoardISA::*reader)() : {&PC10BoardISA::UpdateStatus, &PC10BoardISA::UpdateAirTemp,
                                          &PC10BoardISA::UpdateAirPressure, &PC10BoardISA::UpdateAirHumidity})
        if (int r = (this->*reader)())
            return r;
    for (unsigned sensor = 1; sensor <= 3; ++sensor)
        if (int r = UpdateMatTemp(sensor))
            return r;
    return kOk;
}

// Codes with their texts -------------------------------------------------------------------------

int PC10BoardISA::GetML10Status(char* text, size_t size) const {
    CopyText(m_status.ml10Text, text, size);
    return m_status.ml10Status;
}

int PC10BoardISA::GetML10Mode(char* text, size_t size) const {
    CopyText(m_status.measModeText, text, size);
    return m_status.measMode;
}

int PC10BoardISA::GetEC10Status(char* text, size_t size) const {
    CopyText(m_status.ec10Text, text, size);
    return m_status.ec10Status;
}

int PC10BoardISA::GetEC10Mode(char* text, size_t size) const {
    CopyText(m_status.ec10ModeText, text, size);
    return m_status.ec10Mode;
}

int PC10BoardISA::GetDirSns(char* text, size_t size) const {
    CopyText(m_status.dirText, text, size);
    return m_status.dirSense;
}

int PC10BoardISA::GetAvgMode(char* text, size_t size) const {
    CopyText(m_status.avgText, text, size);
    return m_status.avgMode;
}

int PC10BoardISA::GetUnits(char* unit, size_t unitSize, char* system, size_t systemSize) const {
    CopyText(m_status.unitText, unit, unitSize);
    CopyText(m_status.unitSystemText, system, systemSize);
    return m_status.units;
}

// If a code appeared twice in the table, the search would keep the last matching text.
void PC10BoardISA::ErrHandling(int code, char* text, size_t size) {
    const char* found = "Error Code is undefined";
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code)
            found = e.text;
    CopyText(found, text, size);
}

void PC10BoardISA::ErrHandling(int code) const {
    if (code == kOk)
        return;
    char text[80];
    ErrHandling(code, text, sizeof text);
    // With no prompt from the host, the text goes to stderr, so a timeout never blocks on a
    // message box.
    if (m_host.prompt)
        m_host.prompt->Ask(text, "", fw::MB_OK | fw::MB_ICONSTOP, 0);
    else
        std::fprintf(stderr, "%s\n", text);
}
