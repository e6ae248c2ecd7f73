/*
 * Drives an HP 5518A laser through a 55292A USB box, using the PCAL board for position and
 * intensity and the compensation board for air and material sensors. Connect loads the box
 * library, finds and opens the boards. Initialize then sets up both boards and must run before
 * most setters and the getters that check m_initialized. Capture reads the boards into m_value,
 * m_intensity, m_range, the status fields and m_env, and the IFM getters only return those stored
 * values. Failures store a text in m_errorCause through Fail or ReadSensor and return an instr
 * error code.
 */
#include "instruments/hpusb/LaserHpUSB.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/DeviceReading.h"
#include "instruments/HWInterfaceString.h"
#include "instruments/ResultCodes.h"

#include <cmath>

namespace {

const char kInterface[] = "USB";
constexpr double kLambdaNm = 632.991372;
constexpr int32_t kTimeoutMs = 60000;
// The box needs this long after it was found before its boards answer.
constexpr unsigned kSettleAfterFindMs = 8000;
// Units code that the PCAL board gets after initialisation and in angular mode.
constexpr int32_t kUnitsNative = 4;

} // namespace

// Only descriptive strings are set here; the library stays unloaded until Connect runs.
CLaserHpUSB::CLaserHpUSB(std::string library) : m_library(std::move(library)) {
    m_hwInterface = kInterface;
    m_systemInfo = "Description:\tHP Laser\nSensor Type:\t1-D Laser\nSensor Model:\t5518A\nManufacturer:\t"
                   "Agilent\nModel Number:\t55292A";
    m_driverInfo = "Driver Object:\tUSBDRV";
    m_serialNumber = "Not Available";
    m_name = "HP Laser";
    m_systemStatus = "Not Connected";
}

// Keeps the cause and passes the code through, so each failing path is a single `return
// Fail(...)`.
int CLaserHpUSB::Fail(const char* cause, int code) {
    m_errorCause = cause;
    return code;
}

std::string CLaserHpUSB::GetSupportedHWInterfaces() {
    return kInterface;
}

int CLaserHpUSB::ParseHWInterfaceString(const std::string& hw, std::string& kind) {
    return CHWInterfaceString::ParseOwn(hw, kInterface, kind);
}

int CLaserHpUSB::Connect() {
    // A second Connect does nothing, so the boards are not searched for or opened twice.
    if (m_connected)
        return instr::kSuccess;
    std::string kind;
    if (int rc = ParseHWInterfaceString(m_hwInterface, kind); rc != instr::kSuccess)
        return rc;
    ClearErrorCause();
    // m_errorCause is handed to Load, so a load failure returns without setting any other cause
    // here.
    if (!m_api.Load(m_library, m_errorCause))
        return instr::kErrConnect;
    CA55292Api::Boards boards;
    // FindBoards reports a failure as a non-empty text; the library is unloaded again so a later
    // Connect starts clean.
    if (std::string failure = m_api.FindBoards(boards); !failure.empty()) {
        m_api.Unload();
        m_errorCause = failure;
        return instr::kErrConnect;
    }
    m_boards = boards;
    fw::Context().clock->SleepMs(kSettleAfterFindMs);
    // If the PCAL board will not open, the library is unloaded and the laser stays not connected.
    if (m_api.PcalOpen(m_boards.pcalBox, m_boards.pcal) != 0) {
        m_api.Unload();
        return Fail("Error when opening 10887 Board", instr::kErrConnect);
    }
    m_connected = true;
    m_throughStandin = m_api.IsStandin();
    m_systemStatus = "Connected";
    return instr::kSuccess;
}

int CLaserHpUSB::Initialize() {
    if (!m_connected)
        return instr::kErrNotConnected;
    ClearErrorCause();
    m_systemStatus = "Initializing...";
    const uint32_t box = m_boards.pcalBox;
    const uint16_t pcal = m_boards.pcal;
    // PCAL setup runs before the compensation checks, so a missing compensation board still leaves
    // the PCAL board initialised but m_initialized false.
    if (m_api.PcalInit(box, pcal) != 0)
        return Fail("Error Initializing 10887 Board", instr::kErrConnect);
    if (m_api.PcalSetTimeout(box, pcal, kTimeoutMs) != 0)
        return Fail("Error when setting the timeout", instr::kErrConnect);
    if (m_api.PcalSetSampleMode(box, pcal, 0, 0, 0, 4) != 0)
        return Fail("Error when setting the sample mode", instr::kErrConnect);
    if (m_boards.comp == CA55292Api::kNoSlot)
        return Fail("Unable to detect the Compensation Board", instr::kErrConnect);
    // After a failed self-calibration the slot is marked absent, so the next Initialize stops at
    // the check above with "Unable to detect".
    if (m_api.CompSelfCal(m_boards.compBox, m_boards.comp) != 0) {
        m_boards.comp = CA55292Api::kNoSlot;
        return Fail("Error when Calibrating Compensation Board\n - Sensors Ignored.\n", instr::kErrConnect);
    }
    // Set before the calls below because SetUnits, SetDirSense and Reset refuse to run while
    // m_initialized is false.
    m_initialized = true;
    SetUnits(UNITS_METRIC);
    SetMeasurementMode(MEAS_MODE_LINEAR);
    SetDirSense(DIR_SENSE_POSITIVE);
    m_api.PcalSetUnits(box, pcal, kUnitsNative);
    Reset(RESET_ZERO);
    m_systemStatus = "Ready";
    return instr::kSuccess;
}

int CLaserHpUSB::Disconnect() {
    ClearErrorCause();
    // Nothing is open before a connect, and the library is gone after a disconnect.
    if (m_connected) {
        // If closing fails, the method returns before the flags are cleared, so the laser still
        // counts as connected and Disconnect can be tried again.
        if (m_api.PcalClose(m_boards.pcalBox, m_boards.pcal) != 0)
            return Fail("Error Disconnecting 10887 Board", instr::kErrDisconnect);
        m_api.Unload();
    }
    m_connected = false;
    m_initialized = false;
    m_systemStatus = "Disconnected";
    return instr::kSuccess;
}

int CLaserHpUSB::SetUnits(enUnits units) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    if (units != UNITS_METRIC && units != UNITS_INCH)
        return instr::kErrArgument;
    // The board takes 0 for metric and 1 for inch.
    if (m_api.PcalSetUnits(m_boards.pcalBox, m_boards.pcal, units == UNITS_METRIC ? 0 : 1) != 0)
        return Fail("Error when setting the units", instr::kErrUnits);
    m_units = units;
    return instr::kSuccess;
}

int CLaserHpUSB::GetUnits(enUnits& units) {
    units = m_units;
    return instr::kSuccess;
}

// The code is ignored; every cause given this way is the same text.
void CLaserHpUSB::UpdateErrorCause(int) {
    m_errorCause = "Unknown Error";
}

int CLaserHpUSB::Capture(unsigned flags) {
    if (!IsAlive())
        return instr::kErrNotInitialized;
    const bool all = (flags & CAPTURE_ALL) != 0;
    // At least one flag is needed; for example, flags 0 give kErrArgument, and CAPTURE_ENVIRONMENT
    // alone reads only the sensors.
    if (!all && !(flags & (CAPTURE_ENVIRONMENT | CAPTURE_VALUE)))
        return instr::kErrArgument;
    // The environment is read first, and a failure there skips the value reading.
    if (all || (flags & CAPTURE_ENVIRONMENT)) {
        if (const int rc = CaptureEnvironment(); rc != instr::kSuccess)
            return rc;
    }
    if (all || (flags & CAPTURE_VALUE))
        return CaptureValue();
    return instr::kSuccess;
}

int CLaserHpUSB::CaptureValue() {
    ClearErrorCause();
    double position = 0.0;
    double intensity = 0.0;
    uint32_t flags = 0;
    const int rc = m_api.PcalGetCurState(m_boards.pcalBox, m_boards.pcal, &position, nullptr, nullptr,
                                         &intensity, &flags, nullptr);
    if (rc != 0) {
        // A laser fault is reported through GetStatusIFM, which the step capture asks first.
        constexpr int kLaserCold = 29;
        // For example, a return code of 29 gives status 1 and "Laser Cold", and any other non-zero
        // code gives status 9. The reading is then zeroed and Reset is called, with its result
        // ignored.
        m_status = rc == kLaserCold ? 1 : 9;
        m_statusText = rc == kLaserCold ? "Laser Cold" : "No laser signal";
        m_systemStatus = m_statusText;
        m_intensity = 0;
        m_value = 0.0;
        Reset(RESET_ZERO);
        m_range = SENSOR_NO_SIGNAL;
        // Returns success so the capture goes on; the caller sees the fault only through
        // GetStatusIFM and GetRangeIFM.
        return instr::kSuccess;
    }
    int wholeIntensity = 0;
    // Both checks run before any field is written, so a bad reading leaves the previous value,
    // intensity and status in place.
    if (!std::isfinite(position))
        return Fail("The laser gave a reading that is not a number.", instr::kErrCapture);
    if (!fw::ToWholeInRange(intensity, 0, 100, wholeIntensity))
        return Fail("The laser gave a beam intensity outside 0 to 100 %.", instr::kErrCapture);
    m_range = SENSOR_IN_RANGE;
    m_status = 0;
    m_statusText.clear();
    m_systemStatus = "OK";
    m_value = position;
    // The board reading is rescaled by mode: for example, angular 1500000 becomes 1.5, and long
    // straightness 0.2 becomes 2.0. The other modes keep the board value.
    if (m_measMode == MEAS_MODE_ANGULAR)
        m_value *= 1e-06;
    else if (m_measMode == MEAS_MODE_STRAIGHTNESS_LONG)
        m_value *= 10.0;
    m_intensity = wholeIntensity;
    return instr::kSuccess;
}

// The box call returns 0 on success, and it writes straight into the caller's float.
template <class Read> bool CLaserHpUSB::ReadSensor(Read read, const char* cause, float& value) {
    if (read(value) == 0)
        return true;
    m_errorCause = cause;
    return false;
}

int CLaserHpUSB::CaptureEnvironment() {
    ClearErrorCause();
    const uint32_t box = m_boards.compBox;
    const uint16_t comp = m_boards.comp;
    float humidity = 0, air = 0, pressure = 0, material[3] = {0, 0, 0};
    // The || chain stops at the first sensor that fails, so later sensors are not read and
    // ReadSensor has set that sensor's cause.
    if (!ReadSensor([&](float& v) { return m_api.CompAirHumid(box, comp, &v); },
                    "Error when Getting Air Humidity", humidity) ||
        !ReadSensor([&](float& v) { return m_api.CompAirTempC(box, comp, &v); },
                    "Error when Getting Air Temperature", air) ||
        !ReadSensor([&](float& v) { return m_api.CompMatTempC(box, comp, 1, &v); },
                    "Error when Getting Material Temperature", material[0]))
        return instr::kErrEnvMode;
    // Indexed by sensor number minus one; slot 0 is never read because the loop starts at sensor
    // 2.
    const char* causes[3] = {nullptr, "Error when Getting Material Temperature 2",
                             "Error when Getting Material Temperature 3"};
    for (int sensor = 2; sensor <= 3; ++sensor) {
        // A sensor that is not attached reads as the first one.
        constexpr int kNoSensor = 4;
        const int rc = m_api.CompMatTempC(box, comp, sensor, &material[sensor - 1]);
        // For example, if sensor 3 returns 4, material[2] copies material[0], so all three
        // material temperatures are always filled.
        if (rc == kNoSensor)
            material[sensor - 1] = material[0];
        else if (rc != 0)
            return Fail(causes[sensor - 1], instr::kErrEnvMode);
    }
    if (!ReadSensor([&](float& v) { return m_api.CompAirPresMM(box, comp, &v); },
                    "Error when Getting Air Pressure", pressure))
        return instr::kErrEnvMode;
    int wholeHumidity = 0;
    if (!fw::ToWholeInRange(humidity, 0, 100, wholeHumidity))
        return Fail("The humidity sensor gave no humidity between 0 and 100 %.", instr::kErrEnvMode);
    if (!fw::AllFinite({air, material[0], material[1], material[2], pressure}))
        return Fail("A temperature or pressure sensor gave a value that is not a number.",
                    instr::kErrEnvMode);
    // m_env is written only after every read and check has passed, so a failed capture keeps the
    // last good environment.
    m_env.humidity = wholeHumidity;
    m_env.airTemperature = air;
    for (int i = 0; i < 3; ++i)
        m_env.materialTemperature[i] = material[i];
    m_env.airPressure = pressure;
    return instr::kSuccess;
}

int CLaserHpUSB::SetEnvMode(enEnvMode mode) {
    // Automatic is the only mode the box has, so choosing it changes nothing. Manual is refused as
    // unsupported, and any other value is an argument error.
    if (mode == ENV_MODE_AUTOMATIC)
        return instr::kSuccess;
    return mode == ENV_MODE_MANUAL ? instr::kErrNotSupported : instr::kErrArgument;
}

int CLaserHpUSB::SetEnvDataManual(int, double, double, double) {
    return instr::kErrNotSupported;
}

int CLaserHpUSB::GetEnvMode(enEnvMode& mode) {
    mode = ENV_MODE_AUTOMATIC;
    return instr::kErrNotSupported;
}

int CLaserHpUSB::GetEnvData(int& humidity, double& airTemperature, double& materialTemperature1,
                            double& materialTemperature2, double& materialTemperature3, double& airPressure) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Hands back the values stored by the last successful environment capture; nothing is read
    // from the box here.
    return CopyEnvData(humidity, airTemperature, materialTemperature1, materialTemperature2,
                       materialTemperature3, airPressure);
}

int CLaserHpUSB::GetExpCoeff(double& coefficient) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    coefficient = m_expCoeff;
    return instr::kSuccess;
}

int CLaserHpUSB::SetExpCoeff(double coefficient) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    ClearErrorCause();
    // CheckExpCoeff may refuse the coefficient, and then m_expCoeff keeps its old value.
    if (const int refused = CheckExpCoeff(coefficient); refused != instr::kSuccess)
        return refused;
    m_expCoeff = coefficient;
    int32_t number = 0;
    // The compensation board turns the coefficient (scaled by 1e-6) into a TCN number, and the
    // PCAL board then uses that number. For example, 11.5 is sent as 11.5e-6. m_expCoeff has
    // already changed if either call fails.
    if (m_api.CompTCN(m_boards.compBox, m_boards.comp, float(coefficient * 1e-06), 1, &number) != 0)
        return Fail("Error when setting the Laser Exp Coeff", instr::kErrExpCoeff);
    if (m_api.PcalSetTCN(m_boards.pcalBox, m_boards.pcal, number) != 0)
        return Fail("Error when Sending TCN to Pcal Board", instr::kErrExpCoeff);
    return instr::kSuccess;
}

int CLaserHpUSB::GetDeadPathIFM(double& deadPath) {
    deadPath = 0.0;
    return instr::kErrNotSupported;
}

int CLaserHpUSB::SetDeadPathIFM(double) {
    return instr::kErrNotSupported;
}

int CLaserHpUSB::SetPresetIFM(double value) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    ClearErrorCause();
    // The given value becomes the board's current reading; Reset uses the same call with 0.0.
    if (m_api.PcalResetLaser(m_boards.pcalBox, m_boards.pcal, value) != 0)
        return Fail("Error when Presetting the laser", instr::kErrPreset);
    return instr::kSuccess;
}

// The reset type is not used.
int CLaserHpUSB::Reset(enResetType) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Every kind of reset restarts the reading from zero.
    if (m_api.PcalResetLaser(m_boards.pcalBox, m_boards.pcal, 0.0) != 0)
        return Fail("Error when Resetting the laser", instr::kErrReset);
    return instr::kSuccess;
}

int CLaserHpUSB::GetIntensityIFM(int& intensity) {
    intensity = m_intensity;
    return instr::kSuccess;
}

int CLaserHpUSB::GetRangeIFM(enSensorRange& range) {
    range = m_range;
    return instr::kSuccess;
}

int CLaserHpUSB::GetStatusIFM(std::string& text, enStatusIFM& status) {
    text = m_statusText;
    status = enStatusIFM(m_status);
    return instr::kSuccess;
}

int CLaserHpUSB::GetValueIFM(double& value) {
    value = m_value;
    return instr::kSuccess;
}

int CLaserHpUSB::SetDirSense(enDirSense sense) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    int sign = 0;
    switch (sense) {
    case DIR_SENSE_POSITIVE:
        sign = 1;
        break;
    case DIR_SENSE_NEGATIVE:
        sign = -1;
        break;
    // Toggle flips the stored sign, so from +1 the wavelength is sent negated and m_sense becomes
    // -1.
    case DIR_SENSE_TOGGLE:
        sign = -m_sense;
        break;
    default:
        return instr::kErrArgument;
    }
    ClearErrorCause();
    // The direction is set by sending the wavelength with the chosen sign; m_sense changes only
    // after the board accepts it.
    if (m_api.PcalSetLambda(m_boards.pcalBox, m_boards.pcal, kLambdaNm * sign) != 0)
        return Fail("Error Setting the Lambda value", instr::kErrConnect);
    m_sense = sign;
    return instr::kSuccess;
}

int CLaserHpUSB::GetDirSense(enDirSense& sense) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // m_sense only ever holds +1 or -1, so anything not positive reads as negative.
    sense = m_sense > 0 ? DIR_SENSE_POSITIVE : DIR_SENSE_NEGATIVE;
    return instr::kSuccess;
}

int CLaserHpUSB::SetFilter(enFilterIFM) {
    // Any filter is accepted and ignored; GetFilter always reports FILTER_NONE.
    return instr::kSuccess;
}

int CLaserHpUSB::GetFilter(enFilterIFM& filter) {
    filter = FILTER_NONE;
    return instr::kSuccess;
}

int CLaserHpUSB::SetMeasurementMode(enMeasMode mode) {
    int32_t optics = 0;
    switch (mode) {
    case MEAS_MODE_LINEAR:
        optics = 0;
        break;
    case MEAS_MODE_ANGULAR:
        optics = 3;
        break;
    case MEAS_MODE_VELOCITY:
        optics = 1;
        break;
    case MEAS_MODE_STRAIGHTNESS_LONG:
    // Both straightness modes use the same optics code; only CaptureValue's scaling tells them
    // apart.
    case MEAS_MODE_STRAIGHTNESS_SHORT:
        optics = 4;
        break;
    default:
        return instr::kErrArgument;
    }
    // The mode is checked before the connection, so an unknown mode gives kErrArgument even when
    // not connected. Only a connection is needed here, not initialisation.
    if (!m_connected)
        return instr::kErrNotConnected;
    ClearErrorCause();
    if (m_api.PcalSetOptics(m_boards.pcalBox, m_boards.pcal, optics) != 0)
        return Fail("Error when setting the Measurement Mode", instr::kErrMeasMode);
    // The result of this units call is ignored, so the mode change stands even if it fails.
    if (mode == MEAS_MODE_ANGULAR)
        m_api.PcalSetUnits(m_boards.pcalBox, m_boards.pcal, kUnitsNative);
    m_measMode = mode;
    return instr::kSuccess;
}

int CLaserHpUSB::GetMeasurementMode(enMeasMode& mode) {
    mode = m_measMode;
    return instr::kSuccess;
}
