/*
 * Drives the probe amplifier over a serial line. Connect opens the line, and Initialize only marks
 * the driver ready. Capture sends ENQ, reads one reply line ending in a carriage return, and keeps
 * the parsed number for GetSensor. Units are accepted but never sent to the device.
 */
#include "instruments/amplifier/AmpTnk1025.h"

#include "framework/core/Format.h"
#include "instruments/ResultCodes.h"

namespace {
const char kNotAlive[] = "TNK 1025 Amplifier not alive.";
constexpr int kEnq = 0x05;
} // namespace

// These defaults describe the device before it is connected; the status stays not alive until
// Connect succeeds.
CAmpTnk1025::CAmpTnk1025() {
    m_hwInterface = "RS232:COM=1";
    m_systemInfo = "Description:\tAmplifier 1025\nSensor Type:\tGeneral\nManufacturer:\tTalbot & Kerr, Inc.\n"
                   "Model Number:\tTNK 1025";
    m_driverInfo = "Driver Object:\tRS232";
    m_serialNumber = "Not Available";
    m_name = "TNK 1025 Amplifier";
    m_systemStatus = kNotAlive;
}

CAmpTnk1025::~CAmpTnk1025() {
    if (m_connected)
        CAmpTnk1025::Disconnect();
}

std::string CAmpTnk1025::GetSupportedHWInterfaces() {
    return kSupportedInterfaces;
}

int CAmpTnk1025::ParseHWInterfaceString(const std::string& hw, std::string& kind) {
    return ParseSerialInterface(hw, kind);
}

// A second Connect returns 1 without reopening the line. An interface that CheckConnectInterface
// refuses returns that check's own code, and a failed open leaves its reason in the error cause
// and gives -20.
int CAmpTnk1025::Connect() {
    ClearErrorCause();
    if (m_connected)
        return instr::kSuccess;
    if (const int checked = CheckConnectInterface(m_hwInterface); checked != instr::kSuccess)
        return checked;
    if (!OpenLine(LineSettings(9600, 'N', 8, 2, 1, 1, 0, 0, 0), m_errorCause))
        return instr::kErrConnect;
    m_connected = true;
    m_systemStatus = "OK";
    return instr::kSuccess;
}

// Always gives 1 and clears both flags, so Initialize must follow the next Connect.
int CAmpTnk1025::Disconnect() {
    ClearErrorCause();
    CloseLine();
    m_connected = false;
    m_initialized = false;
    m_systemStatus = kNotAlive;
    return instr::kSuccess;
}

int CAmpTnk1025::Initialize() {
    ClearErrorCause();
    if (!m_connected)
        return instr::kErrNotConnected;
    m_initialized = true;
    m_systemStatus = "OK";
    return instr::kSuccess;
}

// Only metric and inch are accepted, and nothing is sent to the amplifier.
int CAmpTnk1025::SetUnits(enUnits units) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    return units == UNITS_METRIC || units == UNITS_INCH ? instr::kSuccess : instr::kErrArgument;
}

int CAmpTnk1025::GetUnits(enUnits& units) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    units = UNITS_METRIC;
    return instr::kSuccess;
}

void CAmpTnk1025::UpdateSystemStatus(int) {
    m_systemStatus = "OK";
}

void CAmpTnk1025::UpdateErrorCause(int) {
    m_errorCause = "OK";
}

int CAmpTnk1025::Capture(unsigned) {
    ClearErrorCause();
    if (!IsAlive())
        return instr::kErrNotInitialized;
    RS232& port = *Line();
    // A send error only sets a warning: the read below still runs, and a later success sets the
    // status back to OK.
    SendByte(kEnq);
    if (port.ErrorStatus() != RS232_SUCCESS) {
        // The read below tells whether the line still works.
        m_errorCause = ComError(port, port.ErrorStatus());
        m_systemStatus = "COM Warning";
    }
    std::string reply;
    if (const int result = ReceiveText(reply, 100, 500, "\r"); result != RS232_SUCCESS) {
        m_errorCause = port.ErrorName(result);
        const int status = port.ErrorStatus();
        // The code depends on the port's error status, not on the read result: a status within the
        // RS232 error range gives -40, and anything else gives -50.
        return status >= RS232_ERROR && status <= RS232_NEXT_FREE_ERROR ? instr::kErrRead
                                                                        : instr::kErrNoReply;
    }
    // After a failed read m_value keeps the last good value, which GetSensor goes on returning.
    m_value = fw::ToDouble(reply);
    m_systemStatus = "OK";
    return instr::kSuccess;
}
