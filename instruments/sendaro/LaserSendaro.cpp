/*
 * Drives the E1735A laser-axis module and the E1736A environment hub through two shared libraries.
 * Connect resolves their entry points into m_fn, and every later call goes through those pointers,
 * so Connect must succeed before Capture, Reset, SetExpCoeff and the rest reach the hardware.
 * Capture reads the hub and pushes its values into the module for compensation. It then takes a
 * sample, scales it by the measurement mode and stores it with the module's last error.
 * GetValueIFM and GetStatusIFM report what the last capture stored, and a stored fault makes
 * GetStatusIFM reset the module. Disconnect clears the pointers and closes both libraries.
 */
#include "instruments/sendaro/LaserSendaro.h"

#include "framework/core/DeviceReading.h"
#include "framework/core/Format.h"
#include "instruments/HWInterfaceString.h"
#include "instruments/ResultCodes.h"

#include <cmath>

namespace {

const char kInterface[] = "USB";

// Parameter ids passed to the module's SetParameter and GetParameter.
enum ParameterId : int32_t {
    kParamAirTemperature = 1,
    kParamAirPressure = 2,
    kParamHumidity = 3,
    kParamMaterialTemperature = 5,
    kParamExpCoeff = 6,
    kParamDirSense = 9,
};

// The texts of the module's last-error codes; 8 and the codes not listed are no fault.
const char* FaultText(int code) {
    // The error code itself is the index, so slots 0 and 8 are null; the table has 15 entries, and
    // code 14 has the last text.
    static const char* const texts[] = {nullptr,
                                        "Laser head has no power",
                                        "Laser beam not returned",
                                        "Slew error of signal",
                                        "Signals lost of lock",
                                        "AQB count error",
                                        "Communication error",
                                        "Buffer overflow",
                                        nullptr,
                                        "Data processing exception",
                                        "No time base data is returned",
                                        "Unknown error",
                                        "Invalid interval value",
                                        "Cannot read sample while timer is off",
                                        "Cannot setup timer while it is on"};
    // Code 0, negative codes and codes of 15 or more give null. For example, 2 gives the beam text
    // and 15 gives null.
    return code > 0 && code < int(std::size(texts)) ? texts[code] : nullptr;
}

} // namespace

CLaserSendaro::CLaserSendaro(std::string axisLibrary, std::string environmentLibrary)
    : m_axisLibraryName(std::move(axisLibrary)), m_environmentLibraryName(std::move(environmentLibrary)) {
    m_hwInterface = kInterface;
    m_systemInfo = "Description:\tAgilent 5530 Laser\n";
    m_driverInfo = "Driver Object:\tUSBDRV";
    m_serialNumber = "Not Available";
    m_name = "Agilent 5530";
    m_systemStatus = "Not Connected";
}

std::string CLaserSendaro::GetSupportedHWInterfaces() {
    return kInterface;
}

int CLaserSendaro::ParseHWInterfaceString(const std::string& hw, std::string& kind) {
    return CHWInterfaceString::ParseOwn(hw, kInterface, kind);
}

std::string CLaserSendaro::LoadLibraries() {
    const char* missing = nullptr;
    // Once a name fails to resolve, later lookups are skipped, so missing holds the first absent
    // entry point.
    auto take = [&](const fw::SharedLibrary& library, const char* name, auto& fn) {
        if (!missing && !library.Resolve(name, fn))
            missing = name;
    };
    if (!m_axisLibrary.Open(m_axisLibraryName))
        return "Failed to connect to E1735A.dll";
    take(m_axisLibrary, "E1735A_ReadDeviceCount", m_fn.readDeviceCount);
    take(m_axisLibrary, "E1735A_SelectDevice", m_fn.selectDevice);
    take(m_axisLibrary, "E1735A_BlinkLED", m_fn.blinkLED);
    take(m_axisLibrary, "E1735A_ResetDevice", m_fn.resetDevice);
    take(m_axisLibrary, "E1735A_SetParameter", m_fn.setParameter);
    take(m_axisLibrary, "E1735A_GetParameter", m_fn.getParameter);
    take(m_axisLibrary, "E1735A_ReadSample", m_fn.readSample);
    take(m_axisLibrary, "E1735A_ReadBeamStrength", m_fn.readBeamStrength);
    take(m_axisLibrary, "E1735A_ReadLastError", m_fn.readLastError);
    take(m_axisLibrary, "E1735A_SetOptics", m_fn.setOptics);
    take(m_axisLibrary, "E1735A_GetAllRevisions", m_fn.getAllRevisions);
    if (missing)
        return fw::Format("Failed to get process address %s", missing);
    // Exactly one attached module is accepted; a count of zero or of two both fail.
    if (m_fn.readDeviceCount() != 1)
        return "Invalid Card Value";
    uint32_t revisions[5] = {};
    m_fn.getAllRevisions(&revisions[0], &revisions[1], &revisions[2], &revisions[3], &revisions[4]);
    // The firmware revision is printed in hex, so 418 shows as 1A2h.
    m_systemInfo = fw::Format("Description:\tHP 5530 Laser\nFirmware Revision:\t%Xh", revisions[0]);
    m_fn.blinkLED();
    // The module is selected only after the count check, so index 0 is the single module.
    m_fn.selectDevice(0);

    // The hub library is opened only after the axis module has checked out. On a failure here,
    // Connect's UnloadLibraries closes the axis library that is already open.
    if (!m_environmentLibrary.Open(m_environmentLibraryName))
        return "Failed to connect to E1736A.dll";
    take(m_environmentLibrary, "E1736A_BlinkLED", m_fn.hubBlinkLED);
    take(m_environmentLibrary, "E1736A_ReadEnvironment", m_fn.readEnvironment);
    if (missing)
        return fw::Format("Failed to get process address %s", missing);
    m_fn.hubBlinkLED();
    // An empty string is the success signal that Connect tests for.
    return std::string();
}

void CLaserSendaro::UnloadLibraries() {
    // The pointers are cleared before the libraries close, so none of them points into an unloaded
    // library.
    m_fn = EntryPoints{};
    m_environmentLibrary.Close();
    m_axisLibrary.Close();
}

int CLaserSendaro::Connect() {
    // A second Connect keeps the loaded libraries and does not reload them.
    if (m_connected)
        return instr::kSuccess;
    ClearErrorCause();
    if (std::string cause = LoadLibraries(); !cause.empty()) {
        // A laser that did not connect keeps no library loaded.
        UnloadLibraries();
        m_errorCause = cause;
        return instr::kErrNotConnected;
    }
    m_connected = true;
    m_throughStandin = m_axisLibrary.IsStandin() || m_environmentLibrary.IsStandin();
    m_systemStatus = "Ready";
    return instr::kSuccess;
}

int CLaserSendaro::Disconnect() {
    UnloadLibraries();
    m_connected = false;
    // m_lastError is cleared so that GetStatusIFM after a reconnect reports no fault left over
    // from the earlier session.
    m_initialized = false;
    m_lastError = 0;
    m_systemStatus = "Disconnected";
    return instr::kSuccess;
}

int CLaserSendaro::Initialize() {
    if (!m_connected)
        return instr::kErrNotConnected;
    // Initialize only checks the connection. GetEnvData, GetExpCoeff and the direction-sense calls
    // need it.
    m_initialized = true;
    return instr::kSuccess;
}

int CLaserSendaro::SetUnits(enUnits units) {
    m_units = units;
    return instr::kSuccess;
}

int CLaserSendaro::GetUnits(enUnits& units) {
    units = m_units;
    return instr::kSuccess;
}

void CLaserSendaro::UpdateErrorCause(int) {
    m_errorCause = "Unknown Error";
}

int CLaserSendaro::Capture(unsigned flags) {
    if (!IsAlive())
        return instr::kErrNotInitialized;
    // With CAPTURE_ALL both parts run. Otherwise CAPTURE_ENVIRONMENT or CAPTURE_VALUE must be set,
    // so flags of 0 return kErrArgument.
    const bool all = (flags & CAPTURE_ALL) != 0;
    if (!all && !(flags & (CAPTURE_ENVIRONMENT | CAPTURE_VALUE)))
        return instr::kErrArgument;
    if (all || (flags & CAPTURE_ENVIRONMENT)) {
        // A failed environment read returns before the sample, so no value is captured in that
        // call.
        if (const int rc = CaptureEnvironment(); rc != instr::kSuccess)
            return rc;
    }
    if (all || (flags & CAPTURE_VALUE))
        return CaptureValue();
    return instr::kSuccess;
}

int CLaserSendaro::CaptureEnvironment() {
    double pressure = 0, air = 0, humidity = 0, material[3] = {0, 0, 0};
    if (m_fn.readEnvironment(&pressure, &air, &humidity, &material[0], &material[1], &material[2]) == 0) {
        m_errorCause = "Error when reading environment data";
        return instr::kErrRead;
    }
    // A second or third material sensor that is not attached reads as not a number and stands in
    // for the first; any other value that is no number would spoil the module's compensation.
    for (int i = 1; i < 3; ++i)
        if (std::isnan(material[i]))
            material[i] = material[0];
    // Humidity 45.0 gives 45. A value outside 0 to 100 refuses the whole reading before anything
    // is stored.
    int wholeHumidity = 0;
    if (!fw::ToWholeInRange(humidity, 0, 100, wholeHumidity)) {
        m_errorCause = "The humidity sensor gave no humidity between 0 and 100 %.";
        return instr::kErrRead;
    }
    // m_env and the module change only when every value is finite, so a failed read leaves the
    // previous values in place.
    if (!fw::AllFinite({air, pressure, material[0], material[1], material[2]})) {
        m_errorCause = "The air temperature, air pressure or material temperature sensor gave no value.";
        return instr::kErrRead;
    }
    m_env.humidity = wholeHumidity;
    m_env.airTemperature = air;
    for (int i = 0; i < 3; ++i)
        m_env.materialTemperature[i] = material[i];
    m_env.airPressure = pressure;
    m_fn.setParameter(kParamAirTemperature, m_env.airTemperature);
    m_fn.setParameter(kParamAirPressure, m_env.airPressure);
    // Only the first material temperature goes to the module; the other two are kept for
    // GetEnvData.
    m_fn.setParameter(kParamHumidity, m_env.humidity);
    m_fn.setParameter(kParamMaterialTemperature, m_env.materialTemperature[0]);
    return instr::kSuccess;
}

int CLaserSendaro::CaptureValue() {
    ClearErrorCause();
    const double sample = m_fn.readSample();
    // The error code is stored even when the sample is refused, so GetStatusIFM can still report
    // it.
    m_lastError = m_fn.readLastError();
    if (!std::isfinite(sample)) {
        m_errorCause = "The laser gave a reading that is not a number.";
        return instr::kErrCapture;
    }
    // A good sample resets range, status and status text, which clears any fault text left from an
    // earlier GetStatusIFM.
    m_range = SENSOR_IN_RANGE;
    m_status = 0;
    m_statusText.clear();
    m_systemStatus = "OK";
    m_value = sample;
    // For example, a sample of 0.25 becomes 2.5 in long straightness mode, and a sample of 12
    // becomes 0.012 in angular mode. Other modes keep the sample as read.
    if (m_measMode == MEAS_MODE_STRAIGHTNESS_LONG)
        m_value *= 10.0;
    else if (m_measMode == MEAS_MODE_ANGULAR)
        m_value /= 1000.0;
    return instr::kSuccess;
}

int CLaserSendaro::SetEnvMode(enEnvMode) {
    return instr::kSuccess;
}

int CLaserSendaro::SetEnvDataManual(int, double, double, double) {
    return instr::kErrNotSupported;
}

int CLaserSendaro::GetEnvMode(enEnvMode& mode) {
    mode = ENV_MODE_AUTOMATIC;
    return instr::kErrNotSupported;
}

int CLaserSendaro::GetEnvData(int& humidity, double& airTemperature, double& materialTemperature1,
                              double& materialTemperature2, double& materialTemperature3,
                              double& airPressure) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // CopyEnvData gives back the values that CaptureEnvironment last stored.
    return CopyEnvData(humidity, airTemperature, materialTemperature1, materialTemperature2,
                       materialTemperature3, airPressure);
}

int CLaserSendaro::GetExpCoeff(double& coefficient) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Read back from the module, not from m_expCoeff.
    coefficient = m_fn.getParameter(kParamExpCoeff);
    return instr::kSuccess;
}

int CLaserSendaro::SetExpCoeff(double coefficient) {
    if (!m_connected)
        return instr::kErrNotConnected;
    // The module compensates every later reading with it.
    if (const int refused = CheckExpCoeff(coefficient); refused != instr::kSuccess)
        return refused;
    m_expCoeff = coefficient;
    if (m_fn.setParameter(kParamExpCoeff, coefficient) == 0) {
        m_errorCause = "Error when setting expansion coefficient";
        return instr::kErrRead;
    }
    return instr::kSuccess;
}

int CLaserSendaro::GetDeadPathIFM(double& deadPath) {
    deadPath = 0.0;
    return instr::kErrNotSupported;
}

int CLaserSendaro::SetDeadPathIFM(double) {
    return instr::kErrNotSupported;
}

int CLaserSendaro::SetPresetIFM(double) {
    return instr::kSuccess;
}

int CLaserSendaro::Reset(enResetType) {
    if (!m_connected)
        return instr::kErrNotConnected;
    m_fn.resetDevice();
    m_fn.resetDevice();
    return instr::kSuccess;
}

int CLaserSendaro::GetIntensityIFM(int& intensity) {
    if (!m_connected)
        return instr::kErrNotConnected;
    // The module's 0 to 1 strength is scaled to percent, so 0.5 gives 50 and 1.2 gives 120, which
    // is refused.
    if (!fw::ToWholeInRange(m_fn.readBeamStrength() * 100, 0, 100, intensity)) {
        m_errorCause = "The laser gave a beam strength outside 0 to 100 %.";
        return instr::kErrRead;
    }
    return instr::kSuccess;
}

int CLaserSendaro::GetRangeIFM(enSensorRange& range) {
    range = m_range;
    return instr::kSuccess;
}

int CLaserSendaro::GetStatusIFM(std::string& text, enStatusIFM& status) {
    ClearErrorCause();
    // m_lastError is the code that CaptureValue took with the last sample. Codes 0 and 8 count as
    // no fault.
    const char* fault = FaultText(m_lastError);
    // Any fault reports status 9 with its text. For example, code 2 gives 9 and the
    // beam-not-returned text.
    m_status = fault ? 9 : 0;
    m_statusText = fault ? fault : "";
    text = m_statusText;
    status = enStatusIFM(m_status);
    // Only a fault restarts the module: a reset zeroes the reading of a run that is going on.
    if (fault)
        Reset(RESET_ZERO);
    return instr::kSuccess;
}

int CLaserSendaro::GetValueIFM(double& value) {
    value = m_value;
    return instr::kSuccess;
}

int CLaserSendaro::SetDirSense(enDirSense sense) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    switch (sense) {
    case DIR_SENSE_POSITIVE:
    case DIR_SENSE_NEGATIVE:
        m_sense = sense;
        break;
    case DIR_SENSE_TOGGLE:
        // Toggle flips the stored sense. Because the sense starts negative, the first toggle after
        // construction gives positive.
        m_sense = m_sense == DIR_SENSE_POSITIVE ? DIR_SENSE_NEGATIVE : DIR_SENSE_POSITIVE;
        break;
    default:
        return instr::kErrArgument;
    }
    // The module takes the sense as +1.0 or -1.0 under parameter 9.
    m_fn.setParameter(kParamDirSense, m_sense == DIR_SENSE_POSITIVE ? 1.0 : -1.0);
    return instr::kSuccess;
}

int CLaserSendaro::GetDirSense(enDirSense& sense) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    sense = m_sense;
    return instr::kSuccess;
}

int CLaserSendaro::SetFilter(enFilterIFM) {
    return instr::kSuccess;
}

int CLaserSendaro::GetFilter(enFilterIFM& filter) {
    filter = FILTER_NONE;
    return instr::kSuccess;
}

int CLaserSendaro::SetMeasurementMode(enMeasMode mode) {
    int32_t optics = 0;
    // Linear and velocity share optics 0, angular uses 3, and both straightness modes use 4.
    switch (mode) {
    case MEAS_MODE_LINEAR:
    case MEAS_MODE_VELOCITY:
        optics = 0;
        break;
    case MEAS_MODE_ANGULAR:
        optics = 3;
        break;
    case MEAS_MODE_STRAIGHTNESS_LONG:
    case MEAS_MODE_STRAIGHTNESS_SHORT:
        optics = 4;
        break;
    default:
        return instr::kErrArgument;
    }
    // The mode is checked before the connection, so an unknown mode returns kErrArgument even when
    // disconnected. m_measMode changes only after the optics are sent.
    if (!m_connected)
        return instr::kErrNotConnected;
    m_fn.setOptics(optics);
    m_measMode = mode;
    return instr::kSuccess;
}

int CLaserSendaro::GetMeasurementMode(enMeasMode& mode) {
    mode = m_measMode;
    return instr::kSuccess;
}
