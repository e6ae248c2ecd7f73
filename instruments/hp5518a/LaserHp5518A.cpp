/*
 * Drives a 1-D laser over a serial line through a converter: SendToLaser wraps each laser command
 * as "OA;03;" + command + CR LF, while converter commands go out bare. Connect opens the line and
 * checks that the converter answers, Initialize sets up the converter and then the laser, and
 * Capture reads the environment and the value. Most calls need m_connected or m_initialized. Each
 * register read or capture starts with ClearErrorCause, so the error cause, system status and
 * status code reported afterwards come from the latest failure only.
 */
#include "instruments/hp5518a/LaserHp5518A.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "instruments/ResultCodes.h"

#include <algorithm>
#include <cmath>

namespace {

const char kInterface[] = "RS232:COM=1";
const char kNoConverterReply[] = "Unable to get a response from the Micro488 Initialization";
// A register read is at most this long and comes within this time.
constexpr unsigned kReplyChars = 30;
constexpr long kReplyTimeoutMs = 500;
// The environment registers are read at most once in this many milliseconds; Capture calls in
// between keep the last values.
constexpr int64_t kEnvironmentCacheMs = 15000;
// Arc seconds in a radian: the laser shows angles in arc seconds.
constexpr double kArcSecondsPerRadian = 206264.80624709636;
// A temperature register without a sensor.
constexpr double kNoSensor = 999999999.0;
constexpr double kMaxHumidity = 100.0;

// Codes the error-cause table knows beside the result codes.
constexpr int kCauseNoResponse = 9;
constexpr int kCauseLaserError = 2;

// Digit count and resolution command of the display in each measurement mode.
struct Resolution {
    int digits;
    const char* command;
};
// Both tables are indexed by the measurement mode's value, so their five entries must follow
// enMeasMode's order; SetMeasurementMode checks the range before indexing.
const Resolution kResolutions[] = {{6, "R1"}, {1, "R3"}, {2, "R2"}, {5, "R4"}, {6, "R5"}};
const char* const kModeCommands[] = {"M1", "M3", "M2", "M4", "M5"};

int64_t NowMs() {
    return int64_t(fw::Context().clock->TickMs());
}

// Removes spaces only, so "- 12.5" becomes "-12.5"; tabs and other blanks stay.
std::string WithoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// A number and nothing else (surrounding blanks aside); the laser's error reports are not.
bool ParseNumber(const std::string& text, double& number) {
    if (text.find("ERROR") != std::string::npos)
        return false;
    bool whole = false;
    number = fw::ToDouble(text, &whole);
    // Besides needing the whole text to convert, infinities and NaN are refused.
    return whole && std::isfinite(number);
}

} // namespace

// Dating the last environment reading one cache period back makes the first CaptureEnvironment
// read the registers.
CLaserHp5518A::CLaserHp5518A() : m_lastEnvReadingMs(NowMs() - kEnvironmentCacheMs) {
    m_hwInterface = kInterface;
    m_systemInfo =
        "Description:\tHP Laser\nSensor Type:\t1-D Laser\nSensor Model:\t5518A\nManufacturer:\tHP\n"
        "Model Number:\t0";
    m_driverInfo = "Driver Object:\tRS232";
    m_serialNumber = "Not Available";
    m_name = "HP Laser";
    m_systemStatus = "Not Connected";
}

std::string CLaserHp5518A::GetSupportedHWInterfaces() {
    return kSupportedInterfaces;
}

int CLaserHp5518A::ParseHWInterfaceString(const std::string& hw, std::string& kind) {
    return ParseSerialInterface(hw, kind);
}

void CLaserHp5518A::Wait(unsigned ms) {
    fw::Context().clock->SleepMs(ms);
}

void CLaserHp5518A::SendToLaser(const std::string& command) {
    SendText("OA;03;" + command + "\r\n");
}

int CLaserHp5518A::Connect() {
    if (m_connected)
        return instr::kSuccess;
    if (const int checked = CheckConnectInterface(m_hwInterface); checked != instr::kSuccess)
        return checked;

    std::string comError;
    if (!OpenLine(LineSettings(9600, 'N', 8, 1, 1, 1, 1, 0, 0), comError)) {
        m_errorCause = comError;
        m_systemStatus = comError;
        return instr::kErrConnect;
    }

    // A few carriage returns first; whatever the converter says to them is dropped.
    std::string reply;
    Wait(100);
    for (int i = 0; i < 5; ++i) {
        SendText("\r");
        Wait(100);
    }
    // Drains the answers to the carriage returns so they are not taken as the reply to "I".
    ReceiveText(reply, kReplyChars, kReplyTimeoutMs);

    SendText("I\r");
    Wait(100);
    ReceiveText(reply, kReplyChars, kReplyTimeoutMs);
    // An empty reply, or one that begins with '>', counts as no answer; the line is closed so a
    // later Connect starts over.
    if (reply.empty() || reply[0] == '>') {
        m_errorCause = kNoConverterReply;
        m_systemStatus = kNoConverterReply;
        CloseLine();
        return instr::kErrConnect;
    }

    // These defaults are only kept here; Initialize sends them to the laser.
    m_connected = true;
    m_units = UNITS_METRIC;
    m_measMode = MEAS_MODE_LINEAR;
    m_resolutionFactor = 1;
    m_dirSense = DIR_SENSE_POSITIVE;
    m_systemStatus = "Connected";
    return instr::kSuccess;
}

int CLaserHp5518A::Disconnect() {
    CloseLine();
    m_connected = false;
    m_initialized = false;
    m_systemStatus = "Disconnected";
    return instr::kSuccess;
}

int CLaserHp5518A::Initialize() {
    if (!m_connected)
        return instr::kErrNotConnected;
    ClearErrorCause();

    // The converter's own set-up for passing the laser's answers on.
    for (const char* command : {"EC;0\r", "H;0\r", "X;1\r", "TC;4\r", "TB;4\r\n"})
        SendText(command);
    Wait(100);

    // Set before the calls below because SetUnits and SetDirSense refuse while not initialized;
    // their results are not checked.
    m_initialized = true;
    SetUnits(m_units);
    SetMeasurementMode(MEAS_MODE_LINEAR);
    SetDirSense(enDirSense(m_dirSense));
    m_systemStatus = "Ready";

    // The humidity register shows whether the laser answers at all.
    std::string reply;
    // On no reply ReadRegister sets the cause and status to "No Response", and the cause is then
    // replaced by the one below.
    ReadRegister("AH", reply);
    if (reply.empty()) {
        // A laser that does not answer is not ready for captures.
        m_initialized = false;
        m_errorCause = "Failed to Initialize";
        return instr::kErrInitialize;
    }
    return instr::kSuccess;
}

int CLaserHp5518A::SetUnits(enUnits units) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    if (units == UNITS_METRIC)
        SendToLaser("UM");
    else if (units == UNITS_INCH)
        SendToLaser("UE");
    else
        return instr::kErrArgument;
    m_units = units;
    return instr::kSuccess;
}

int CLaserHp5518A::GetUnits(enUnits& units) {
    units = m_units;
    return instr::kSuccess;
}

int CLaserHp5518A::SetEnvMode(enEnvMode mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Manual mode also sets the coefficient to zero; if that fails the kept mode is not changed,
    // although "C0" has already been sent.
    if (mode == ENV_MODE_MANUAL) {
        SendToLaser("C0");
        if (const int result = SetExpCoeff(0.0); result != instr::kSuccess)
            return result;
    } else if (mode == ENV_MODE_AUTOMATIC) {
        SendToLaser("C1");
    } else {
        return instr::kErrArgument;
    }
    m_envMode = mode;
    return instr::kSuccess;
}

int CLaserHp5518A::SetEnvDataManual(int, double, double, double) {
    return instr::kErrNotSupported;
}

int CLaserHp5518A::GetEnvMode(enEnvMode& mode) {
    mode = m_envMode;
    return instr::kErrNotSupported;
}

int CLaserHp5518A::GetEnvData(int& humidity, double& airTemperature, double& materialTemperature1,
                              double& materialTemperature2, double& materialTemperature3,
                              double& airPressure) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    return CopyEnvData(humidity, airTemperature, materialTemperature1, materialTemperature2,
                       materialTemperature3, airPressure);
}

int CLaserHp5518A::GetExpCoeff(double& coefficient) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    coefficient = m_expCoeff;
    return instr::kSuccess;
}

// Needs only a connection, unlike GetExpCoeff. 11.5 goes out as "11.5EC". m_expCoeff is not
// changed here; it follows the laser only when CaptureEnvironment reads the EC register.
int CLaserHp5518A::SetExpCoeff(double coefficient) {
    if (!m_connected)
        return instr::kErrNotConnected;
    if (const int refused = CheckExpCoeff(coefficient); refused != instr::kSuccess)
        return refused;
    SendToLaser(fw::Format("%3.1fEC", coefficient));
    return instr::kSuccess;
}

int CLaserHp5518A::GetDeadPathIFM(double& deadPath) {
    deadPath = 0.0;
    return instr::kErrNotSupported;
}

int CLaserHp5518A::SetDeadPathIFM(double) {
    return instr::kErrNotSupported;
}

int CLaserHp5518A::SetPresetIFM(double) {
    return instr::kErrNotSupported;
}

int CLaserHp5518A::Reset(enResetType type) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Any reset other than a full one sends only "RS" and keeps the settings.
    if (type == RESET_FULL)
        return Initialize();
    SendToLaser("RS");
    return instr::kSuccess;
}

int CLaserHp5518A::GetIntensityIFM(int&) {
    return instr::kSuccess;
}

int CLaserHp5518A::GetRangeIFM(enSensorRange& range) {
    range = SENSOR_IN_RANGE;
    return instr::kSuccess;
}

int CLaserHp5518A::GetStatusIFM(std::string&, enStatusIFM& status) {
    // The code is the last one given to UpdateErrorCause, 0 after ClearErrorCause.
    status = enStatusIFM(m_statusCode);
    return instr::kSuccess;
}

int CLaserHp5518A::GetValueIFM(double& value) {
    value = m_value;
    return instr::kSuccess;
}

int CLaserHp5518A::SetDirSense(enDirSense sense) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // A toggle turns a kept positive sense into negative and anything else into positive; positive
    // goes out as "D1", negative as "D2".
    int wanted = sense;
    if (sense == DIR_SENSE_TOGGLE)
        wanted = m_dirSense == DIR_SENSE_POSITIVE ? DIR_SENSE_NEGATIVE : DIR_SENSE_POSITIVE;
    else if (sense != DIR_SENSE_POSITIVE && sense != DIR_SENSE_NEGATIVE)
        return instr::kErrArgument;
    SendToLaser(wanted == DIR_SENSE_POSITIVE ? "D1" : "D2");
    m_dirSense = wanted;
    return instr::kSuccess;
}

int CLaserHp5518A::GetDirSense(enDirSense& sense) {
    sense = enDirSense(m_dirSense);
    return instr::kSuccess;
}

int CLaserHp5518A::SetFilter(enFilterIFM) {
    return instr::kSuccess;
}

int CLaserHp5518A::GetFilter(enFilterIFM& filter) {
    filter = FILTER_NONE;
    return instr::kSuccess;
}

int CLaserHp5518A::SetMeasurementMode(enMeasMode mode) {
    // The range is checked before the connection so that an out-of-range mode never indexes
    // kModeCommands.
    if (mode < MEAS_MODE_LINEAR || mode > MEAS_MODE_STRAIGHTNESS_SHORT)
        return instr::kErrArgument;
    if (!m_connected)
        return instr::kErrNotConnected;
    SendToLaser(kModeCommands[mode]);
    m_measMode = mode;
    // Changing the mode also resends the display resolution and resets the display.
    SetDisplayResolution();
    return instr::kSuccess;
}

int CLaserHp5518A::GetMeasurementMode(enMeasMode& mode) {
    mode = m_measMode;
    return instr::kSuccess;
}

void CLaserHp5518A::SetDisplayResolution() {
    // Every mode except angular sets the kept units to metric without sending "UM". With a factor
    // of 1, the entry {1, "R3"} goes out as "1R3".
    const Resolution& resolution = kResolutions[m_measMode];
    if (m_measMode != MEAS_MODE_ANGULAR)
        m_units = UNITS_METRIC;
    SendToLaser(fw::Format("%d%s", resolution.digits * m_resolutionFactor, resolution.command));
    Wait(1);
    SendToLaser("RS");
    Wait(1);
}

int CLaserHp5518A::ElapseTimerIdle() {
    return 2000;
}

int CLaserHp5518A::Capture(unsigned flags) {
    if (!IsAlive())
        return instr::kErrNotInitialized;
    const bool all = (flags & CAPTURE_ALL) != 0;
    // The environment is taken before the value; a failure there returns at once and the value is
    // not captured.
    if (all || (flags & CAPTURE_ENVIRONMENT)) {
        if (const int result = CaptureEnvironment(); result != instr::kSuccess)
            return result;
    }
    if (all || (flags & CAPTURE_VALUE)) {
        if (const int result = CaptureValue(); result != instr::kSuccess)
            return result;
    }
    return instr::kSuccess;
}

// Sends the register code, then "RC", then "EN;03" so the converter passes the laser's answer
// back, and reads up to a carriage return.
int CLaserHp5518A::ReadRegister(const char* code, std::string& reply) {
    ClearErrorCause();
    // Whatever the converter still holds belongs to an earlier command.
    ReceiveText(reply, kReplyChars, kReplyTimeoutMs);

    SendToLaser(code);
    SendToLaser("RC");
    SendText("EN;03\r\n");
    Wait(1);
    ReceiveText(reply, kReplyChars, kReplyTimeoutMs, "\r");
    if (reply.empty()) {
        UpdateErrorCause(kCauseNoResponse);
        return instr::kErrRead;
    }
    // Leading blanks are dropped, and when the reply ends in a point, every point is removed: "
    // 45." becomes "45".
    reply.erase(0, reply.find_first_not_of(' '));
    // A reply that ends in a point is taken without its points.
    if (!reply.empty() && reply.back() == '.')
        reply.erase(std::remove(reply.begin(), reply.end(), '.'), reply.end());
    return instr::kSuccess;
}

// On failure the cause is set to "Laser Error" and the number is left as ParseNumber left it.
bool CLaserHp5518A::RegisterNumber(const std::string& reply, double& number) {
    if (ParseNumber(reply, number))
        return true;
    UpdateErrorCause(kCauseLaserError);
    return false;
}

int CLaserHp5518A::CaptureValue() {
    ClearErrorCause();
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The kept value is zeroed on every failure, so GetValueIFM never returns a stale reading
    // after a failed capture.
    SendText("TR;03\r\n");
    SendText("EN;03\r\n");
    Wait(100);
    std::string reply;
    ReceiveText(reply, kReplyChars, kReplyTimeoutMs, "\r");
    if (reply.empty()) {
        UpdateErrorCause(instr::kErrNoStatusReply);
        m_value = 0.0;
        return instr::kErrCapture;
    }
    double number = 0.0;
    if (!ParseNumber(WithoutBlanks(reply), number)) {
        // An error report or a garbled answer is no reading.
        UpdateErrorCause(kCauseLaserError);
        m_value = 0.0;
        return instr::kErrCapture;
    }
    // Angular readings arrive in arc seconds and are kept in radians, so 206264.8 becomes 1.0;
    // other modes are kept as read.
    m_value = m_measMode == MEAS_MODE_ANGULAR ? number / kArcSecondsPerRadian : number;
    return instr::kSuccess;
}

int CLaserHp5518A::CaptureEnvironment() {
    ClearErrorCause();
    if (!m_initialized)
        return instr::kErrNotInitialized;
    const int64_t now = NowMs();
    // The time is recorded only after all seven registers succeed, so a failed burst is tried
    // again on the next capture rather than after the cache period.
    if (now - m_lastEnvReadingMs < kEnvironmentCacheMs)
        return instr::kSuccess;

    // All seven registers or none: a failed burst keeps the last values and is tried again next time.
    const char* const registers[] = {"AH", "AT", "T1", "T2", "T3", "AP", "EC"};
    double values[7] = {};
    int result = instr::kSuccess;
    // The loop stops at the first failure. A missing reply ends with the cause "No Response",
    // overriding the "Communications Error" that ReadRegister would not set anyway.
    for (size_t i = 0; i < std::size(registers) && result == instr::kSuccess; ++i) {
        std::string reply;
        if (ReadRegister(registers[i], reply) != instr::kSuccess) {
            UpdateErrorCause(instr::kErrNoStatusReply);
            result = instr::kErrNoStatusReply;
        } else if (!RegisterNumber(reply, values[i])) {
            result = instr::kErrEnvMode;
        } else if (i == 0 && !(values[0] >= 0.0 && values[0] <= kMaxHumidity)) {
            // The humidity is a relative humidity in per cent, stored as a whole number.
            UpdateErrorCause(kCauseLaserError);
            result = instr::kErrEnvMode;
        }
    }
    // The register reads changed the display; the measurement comes back on it either way.
    SetMeasurementMode(m_measMode);
    if (result != instr::kSuccess)
        return result;

    m_lastEnvReadingMs = now;
    // The humidity is truncated, so 45.7 is kept as 45.
    m_env.humidity = int(values[0]);
    m_env.airTemperature = values[1];
    for (int i = 0; i < 3; ++i)
        m_env.materialTemperature[i] = values[2 + i] == kNoSensor ? 0.0 : values[2 + i];
    m_env.airPressure = values[5];
    m_expCoeff = values[6];
    return instr::kSuccess;
}

// The code is ignored; the status changes only through UpdateErrorCause and ClearErrorCause.
void CLaserHp5518A::UpdateSystemStatus(int) {}

void CLaserHp5518A::UpdateErrorCause(int code) {
    // Result codes and the file's own cause codes share this switch; any code not listed gives
    // "Unknown error".
    switch (code) {
    case instr::kErrNoStatusReply:
    case kCauseNoResponse:
        m_errorCause = "No Response";
        break;
    case instr::kErrRead:
        m_errorCause = "Communications Error";
        break;
    case kCauseLaserError:
        m_errorCause = "Laser Error";
        break;
    case instr::kErrExpCoeff:
        m_errorCause = "Invalid Exp Coeff";
        break;
    case instr::kErrPreset:
        m_errorCause = "Failed to Preset Laser";
        break;
    default:
        m_errorCause = "Unknown error";
        break;
    }
    // The status text mirrors the cause, and the code is kept for GetStatusIFM.
    m_systemStatus = m_errorCause;
    m_statusCode = code;
}

void CLaserHp5518A::ClearErrorCause() {
    // Clearing the cause sets the status back to "Ready" and the code to 0.
    m_errorCause.clear();
    m_systemStatus = "Ready";
    m_statusCode = 0;
}
