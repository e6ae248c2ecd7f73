/*
 * Provides the serial-line half of the electronic levels. Connect opens the port with the
 * subclass's settings and resets the units to metric. Reset stores the level's current reading as
 * the zero, and GetValueIFM turns each later reading into radians relative to that zero.
 * Subclasses supply PortSettings and ReadLevel, and end Initialize through InitializeFailed or
 * InitializeSucceeded, which keep the initialized flag and the status text in step.
 */
#include "instruments/levels/LevelSerial.h"

#include "instruments/ResultCodes.h"

#include <cmath>

namespace {
// A level set to inch units gives its numbers on this scale of the metric one.
constexpr double kInchToRadians = 0.206265;
} // namespace

CLevelSerial::CLevelSerial(const char* name, const char* description)
    : CLevelBase(name, description, "Driver Object:\tRS232", "RS232:COM=1") {}

CLevelSerial::~CLevelSerial() {
    // The qualified call stays in this class; a virtual call from a destructor could not reach a
    // subclass anyway.
    if (m_connected)
        CLevelSerial::Disconnect();
}

std::string CLevelSerial::GetSupportedHWInterfaces() {
    return kSupportedInterfaces;
}

int CLevelSerial::ParseHWInterfaceString(const std::string& hw, std::string& kind) {
    return ParseSerialInterface(hw, kind);
}

int CLevelSerial::Connect() {
    if (m_connected)
        return instr::kSuccess;
    if (const int checked = CheckConnectInterface(m_hwInterface); checked != instr::kSuccess)
        return checked;
    std::string comError;
    if (!OpenLine(PortSettings(), comError)) {
        ReportError(comError);
        m_systemStatus = comError;
        return instr::kErrConnect;
    }
    m_connected = true;
    // Every new connection starts in metric units.
    SetUnits(UNITS_METRIC);
    m_systemStatus = "Connected";
    OnConnected();
    return instr::kSuccess;
}

int CLevelSerial::Disconnect() {
    CloseLine();
    m_connected = false;
    m_initialized = false;
    m_systemStatus = "Not Connected";
    return kDisconnected;
}

int CLevelSerial::InitializeFailed(const std::string& text) {
    m_initialized = false;
    m_systemStatus = "Not Initialized";
    if (!text.empty())
        ReportError(text);
    return instr::kErrInitialize;
}

int CLevelSerial::InitializeSucceeded() {
    m_systemStatus = "Connected";
    return 0;
}

void CLevelSerial::ReportError(const std::string& cause, const std::string& entry) {
    m_errorCause = cause;
    AddError(entry);
}

void CLevelSerial::UpdateSystemStatus(int) {}

void CLevelSerial::UpdateErrorCause(int) {
    m_errorCause = "Unknown error";
    m_systemStatus = m_errorCause;
}

int CLevelSerial::ReadNumber(double& reading) {
    if (const int result = ReadLevel(reading); result != instr::kSuccess)
        return result;
    // "nan" and "inf" parse as numbers; neither may reach a reading or the zero.
    if (!std::isfinite(reading)) {
        ReportError("The level gave a reading that is not a number.");
        return kReadFailed;
    }
    return instr::kSuccess;
}

int CLevelSerial::Reset() {
    // The zero is cleared first, so a failed or refused Reset leaves readings uncorrected rather
    // than measured against an old zero.
    m_zero = 0.0;
    if (!m_initialized)
        return instr::kErrNotInitialized;
    double reading = 0.0;
    if (const int result = ReadNumber(reading); result != instr::kSuccess)
        return result;
    // The zero is the level's own number, so that an unmoved level reads 0 in either unit.
    m_zero = reading;
    return instr::kSuccess;
}

void CLevelSerial::regWndNotify(fw::MessageSink* window) {
    NotifyKeysTo(window);
}

int CLevelSerial::GetValueIFM(double& value) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    double reading = 0.0;
    if (const int result = ReadNumber(reading); result != instr::kSuccess) {
        // A failed read leaves 0 rather than the caller's old value.
        value = 0.0;
        return result;
    }
    // Example: a reading of 0.0012 with a zero of 0.0002 and sense -1 gives -0.001; in inch units
    // that is then multiplied by 0.206265.
    value = (reading - m_zero) * Sense();
    if (Units() == UNITS_INCH)
        value *= kInchToRadians;
    return instr::kSuccess;
}
