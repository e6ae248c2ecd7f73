/*
 * Drives a laser interferometer through the CReniDevLibrary object m_library, keeping most
 * settings in members. Units, environment mode, direction sense, filter, measurement mode and the
 * last reading are stored locally and returned by the getters without asking the device. Connect
 * loads the library and a device module. Initialize puts the device into metric,
 * automatic-environment, linear, positive-sense operation, then captures everything once and fails
 * as a whole if that capture fails. Capture stores checked environment values in m_env and the
 * parsed reading in m_value. Filter and mode are linked: SetFilter records the averaging and then
 * re-sends the current mode, because SetMeasurementMode passes the averaging flag along with each
 * mode.
 */
#include "instruments/renishaw/LaserRenPCM10.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/DeviceReading.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "instruments/HWInterfaceString.h"
#include "instruments/ResultCodes.h"

#include <cmath>

namespace {

const char kPCM10Interface[] = "PCM";
// Passed to LoadDevice in Connect, where a return of 0 counts as failure.
const char kDeviceModule[] = "user@example.com";
// ParseReading treats this byte as a minus sign when it is the reading's first character, just
// like '-'.
constexpr unsigned char kDeviceMinus = 0xAB;
// How long Reset with RESET_RUN_START sleeps after setting the datum.
constexpr unsigned kPCM10RunStartDatumWaitMs = 1000;

} // namespace

CLaserRenPCM10::CLaserRenPCM10() {
    m_hwInterface = kPCM10Interface;
    m_systemInfo = "Description:\tRenishaw Laser\nSensor Type:\t1-D Laser\nSensor Model:\tML10 ML20\n"
                   "Manufacturer:\tRenishaw\n";
    m_driverInfo = "Driver Object:\tPCMDRV";
    m_serialNumber = "Not Available";
    m_name = "Renishaw Laser";
    m_systemStatus = "Not Connected";
}

std::string CLaserRenPCM10::GetSupportedHWInterfaces() {
    return kPCM10Interface;
}

int CLaserRenPCM10::ParseHWInterfaceString(const std::string& hw, std::string& kind) {
    return CHWInterfaceString::ParseOwn(hw, kPCM10Interface, kind);
}

// The code is ignored; the status simply becomes the current error-cause text.
void CLaserRenPCM10::UpdateSystemStatus(int) {
    m_systemStatus = m_errorCause;
}

// Every code produces the same generic cause.
void CLaserRenPCM10::UpdateErrorCause(int) {
    m_errorCause = "Unknown Error";
}

int CLaserRenPCM10::Connect() {
    ClearErrorCause();
    // A second Connect succeeds at once, without loading anything again.
    if (m_connected)
        return instr::kSuccess;
    std::string reason;
    // On any load failure the cause is also copied into the status, and m_connected stays false.
    if (!m_library.Load(reason)) {
        m_errorCause = fw::Format("Unable to load the Renishaw device library %s: %s", CReniDevLibrary::kName,
                                  reason.c_str());
        m_systemStatus = m_errorCause;
        return instr::kErrConnect;
    }
    if (m_library.LoadDevice(kDeviceModule) == 0) {
        m_errorCause = fw::Format("Unable to load device %s", kDeviceModule);
        m_systemStatus = m_errorCause;
        return instr::kErrConnect;
    }
    m_connected = true;
    m_throughStandin = m_library.IsStandin();
    return instr::kSuccess;
}

// No library call is made here; because m_connected becomes false, the next Connect loads the
// library and device again.
int CLaserRenPCM10::Disconnect() {
    m_connected = false;
    m_initialized = false;
    m_systemStatus = "Disconnected";
    return instr::kSuccess;
}

int CLaserRenPCM10::Initialize() {
    ClearErrorCause();
    if (!m_connected)
        return instr::kErrNotConnected;
    m_systemStatus = "Initializing...";
    // m_initialized is set before the setters below because each of them otherwise refuses with
    // kErrNotInitialized. Their results are discarded.
    m_library.Initialise();
    m_initialized = true;
    SetUnits(UNITS_METRIC);
    SetEnvMode(ENV_MODE_AUTOMATIC);
    SetMeasurementMode(MEAS_MODE_LINEAR);
    SetDirSense(DIR_SENSE_POSITIVE);
    // A failed first capture clears m_initialized and replaces the capture's own cause with a
    // fixed humidity message, whichever value actually failed.
    if (int r = Capture(CAPTURE_ALL); r != instr::kSuccess) {
        m_initialized = false;
        m_errorCause =
            "Failed to get a valid AirHumidy value from the laser. Your PC may need to be shutdown "
            "and restarted!";
        return r;
    }
    m_systemStatus = "Ready";
    return instr::kSuccess;
}

int CLaserRenPCM10::SetUnits(enUnits units) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The units are only stored; no device call is made.
    m_units = units;
    return instr::kSuccess;
}

int CLaserRenPCM10::GetUnits(enUnits& units) {
    // Returned from the stored value, even before initialization.
    units = m_units;
    return instr::kSuccess;
}

int CLaserRenPCM10::Capture(unsigned flags) {
    if (!IsAlive())
        return instr::kErrNotInitialized;
    ClearErrorCause();
    WaitForCaptureInterval();
    // CAPTURE_ALL includes both parts. The environment is read first, so an environment failure
    // returns early and leaves m_value as it was.
    const bool all = flags & CAPTURE_ALL;
    if (all || (flags & CAPTURE_ENVIRONMENT))
        if (int r = CaptureEnvironment(); r != instr::kSuccess)
            return r;
    if (all || (flags & CAPTURE_VALUE))
        if (int r = CaptureValue(); r != instr::kSuccess)
            return r;
    return instr::kSuccess;
}

int CLaserRenPCM10::CaptureEnvironment() {
    // Values are gathered in a local EnvReading and copied to m_env only after every check passes,
    // so a failed capture keeps the previous environment.
    EnvReading env;
    double humidity = 0.0;
    // The && chain stops at the first library call that returns 0, and the loop below then does
    // nothing.
    bool ok = m_library.GetHumidity(&humidity) != 0 && m_library.GetAirTemp(&env.airTemperature) != 0 &&
              m_library.GetAirPressure(&env.airPressure) != 0;
    // The library numbers the sensors 1..3; they are stored at indexes 0..2.
    for (int sensor = 1; ok && sensor <= 3; ++sensor)
        ok = m_library.GetMaterialTemp(sensor, &env.materialTemperature[sensor - 1]) != 0;
    if (!ok) {
        m_errorCause = "The laser gave no environment values.";
        return instr::kErrEnvMode;
    }
    // ToWholeInRange checks the humidity against 0..100 and writes the whole value into
    // env.humidity.
    if (!fw::ToWholeInRange(humidity, 0, 100, env.humidity)) {
        m_errorCause = "The laser gave no humidity between 0 and 100 %.";
        return instr::kErrEnvMode;
    }
    if (!fw::AllFinite({env.airTemperature, env.airPressure, env.materialTemperature[0],
                        env.materialTemperature[1], env.materialTemperature[2]})) {
        m_errorCause = "The laser gave an environment value that is not a number.";
        return instr::kErrEnvMode;
    }
    m_env = env;
    return instr::kSuccess;
}

int CLaserRenPCM10::CaptureValue() {
    char text[64] = "";
    double value = 0.0;
    // The buffer starts empty, so a library call that writes nothing gives empty text, which
    // ParseReading rejects.
    if (m_library.GetReading(text, int(sizeof text)) == 0 || !ParseReading(text, value)) {
        m_errorCause = "The laser gave no reading.";
        return instr::kErrRead;
    }
    m_value = value;
    return instr::kSuccess;
}

bool CLaserRenPCM10::ParseReading(const std::string& text, double& value) {
    if (text.empty())
        return false;
    const unsigned char sign = static_cast<unsigned char>(text[0]);
    const bool negative = sign == kDeviceMinus || sign == '-';
    const bool hasSign = negative || sign == '+' || sign == ' ';
    bool whole = false;
    const double magnitude = fw::ToDouble(std::string_view(text).substr(hasSign ? 1 : 0), &whole);
    if (!whole || !std::isfinite(magnitude))
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

int CLaserRenPCM10::SetEnvMode(enEnvMode mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Manual mode calls SetEc10Off. Every other value, including an unknown one, calls SetEc10On
    // and is still stored.
    if (mode == ENV_MODE_MANUAL)
        m_library.SetEc10Off();
    else
        m_library.SetEc10On();
    m_envMode = mode;
    return instr::kSuccess;
}

// Manual values are refused whatever the environment mode is.
int CLaserRenPCM10::SetEnvDataManual(int, double, double, double) {
    return instr::kErrNotSupported;
}

int CLaserRenPCM10::GetEnvMode(enEnvMode& mode) {
    mode = m_envMode;
    return instr::kSuccess;
}

int CLaserRenPCM10::GetEnvData(int& humidity, double& airTemperature, double& materialTemperature1,
                               double& materialTemperature2, double& materialTemperature3,
                               double& airPressure) {
    return CopyEnvData(humidity, airTemperature, materialTemperature1, materialTemperature2,
                       materialTemperature3, airPressure);
}

int CLaserRenPCM10::GetExpCoeff(double& coefficient) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    coefficient = m_library.GetExpansionCoefficient();
    return instr::kSuccess;
}

int CLaserRenPCM10::SetExpCoeff(double coefficient) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    if (const int refused = CheckExpCoeff(coefficient); refused != instr::kSuccess)
        return refused;
    // The old coefficient is read first to decide whether to warn. A change above 0.01 shows the
    // message: 11.5 to 11.6 does, while 11.5 to 11.505 does not.
    const double old = m_library.GetExpansionCoefficient();
    m_library.SetExpansionCoefficient(coefficient);
    if (std::fabs(old - coefficient) > 0.01)
        fw::MessageBox(
            "A change in the laser expansion coefficient has occurred.\nIt will take the Renishaw EC10 "
            "module 2 minutes to recognize this change\nIf you are about to start linear data "
            "collection you should wait 2 minutes otherwise invalid data will get collected.",
            fw::MB_OK | fw::MB_ICONINFORMATION);
    return instr::kSuccess;
}

int CLaserRenPCM10::GetDeadPathIFM(double& deadPath) {
    deadPath = 0.0;
    return instr::kErrNotSupported;
}

int CLaserRenPCM10::SetDeadPathIFM(double) {
    return instr::kErrNotSupported;
}

int CLaserRenPCM10::SetPresetIFM(double value) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The card's counter takes whole units only.
    m_library.SetCounterValues(long(std::trunc(value)));
    return instr::kSuccess;
}

int CLaserRenPCM10::Reset(enResetType type) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // RESET_RUN_START also sleeps after setting the datum. Every other type, including RESET_FULL,
    // resets the board. Library results are not checked, so this always reports success.
    switch (type) {
    case RESET_ZERO:
        m_library.SetDatum();
        break;
    case RESET_RUN_START:
        m_library.SetDatum();
        fw::Context().clock->SleepMs(kPCM10RunStartDatumWaitMs);
        break;
    default:
        m_library.ResetBoard();
        break;
    }
    return instr::kSuccess;
}

int CLaserRenPCM10::GetIntensityIFM(int& intensity) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The card counts the beam in 31 steps; a count beyond them is no intensity.
    const int percent = m_library.GetBeam() * 100 / 31;
    if (!fw::ToWholeInRange(percent, 0, 100, intensity)) {
        m_errorCause = fw::Format("The laser gave a beam intensity of %i %%, outside 0 to 100 %%.", percent);
        return instr::kErrRead;
    }
    return instr::kSuccess;
}

int CLaserRenPCM10::GetRangeIFM(enSensorRange& range) {
    // The range is not read from the device, so it is always reported as in range.
    range = SENSOR_IN_RANGE;
    return instr::kSuccess;
}

int CLaserRenPCM10::GetStatusIFM(std::string& text, enStatusIFM& status) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    struct Fault {
        unsigned long bit;
        const char* text;
    };
    static const Fault kFaults[] = {
        {0x4000, "Beam low"},
        {0x8000, "Beam lost"},
        {0x10000, "Stability lost"},
        {0x20000, "HT failure in the laser"},
        {0x40000, "Over temperature of laser"},
        {0x80000, "Preheat"},
        {0x100000, "Laser too cold"},
        {0x200000, "Laser too hot"},
        {0x400000, "Laser unstable"},
        {0x800000, "Laser fail"},
        {0x1000000, "ML10 Not responding"},
        {0x2000000, "PC10 Not responding"},
        {0x4000000, "EC10 Not responding"},
        {0x40000000, "Memory failure on laser"},
        {0x80000000, "Hi speed error on laser"},
    };
    // Bits are tested in table order and the first one set wins. With both 0x4000 and 0x8000 set,
    // only "Beam low" is reported. Bits that are not in the table read as normal, with empty text.
    const unsigned long bits = m_library.GetDeviceStatus();
    for (const Fault& f : kFaults)
        if (bits & f.bit) {
            text = f.text;
            status = STATUS_IFM_UNKNOWN;
            return instr::kSuccess;
        }
    text.clear();
    status = STATUS_IFM_NORMAL;
    return instr::kSuccess;
}

int CLaserRenPCM10::GetValueIFM(double& value) {
    value = m_value;
    return instr::kSuccess;
}

int CLaserRenPCM10::SetDirSense(enDirSense sense) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    if (sense < DIR_SENSE_POSITIVE || sense > DIR_SENSE_TOGGLE)
        return instr::kErrArgument;
    // The device only toggles its sense.
    const enDirSense wanted = sense != DIR_SENSE_TOGGLE          ? sense
                              : m_dirSense == DIR_SENSE_POSITIVE ? DIR_SENSE_NEGATIVE
                                                                 : DIR_SENSE_POSITIVE;
    // The device is toggled only when the wanted sense differs from m_dirSense, so m_dirSense must
    // match the device. For example, stored positive plus TOGGLE gives negative and one toggle
    // call.
    if (wanted != m_dirSense)
        m_library.ToggleDirectionSense();
    m_dirSense = wanted;
    return instr::kSuccess;
}

int CLaserRenPCM10::GetDirSense(enDirSense& sense) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    sense = m_dirSense;
    return instr::kSuccess;
}

int CLaserRenPCM10::SetFilter(enFilterIFM filter) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Values 0 and 1 both mean no filter and make no library call; the averaging flag is then
    // turned off by SetMeasurementMode.
    switch (int(filter)) {
    case 0:
    case 1:
        m_filter = FILTER_NONE;
        break;
    case FILTER_LONG:
        m_library.SetLongTermAveraging();
        m_filter = FILTER_LONG;
        break;
    case FILTER_SHORT:
        m_library.SetShortTermAveraging();
        m_filter = FILTER_SHORT;
        break;
    default:
        return instr::kErrArgument;
    }
    // The device takes the averaging with the measurement mode.
    return SetMeasurementMode(m_measMode);
}

int CLaserRenPCM10::GetFilter(enFilterIFM& filter) {
    filter = m_filter;
    return instr::kSuccess;
}

int CLaserRenPCM10::SetMeasurementMode(enMeasMode mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Any filter other than FILTER_NONE sends averaging flag 1 with the mode.
    const int averaging = m_filter != FILTER_NONE ? 1 : 0;
    switch (mode) {
    case MEAS_MODE_LINEAR:
        m_library.SetLinearMode(averaging);
        break;
    case MEAS_MODE_ANGULAR:
        m_library.SetAngleMode(averaging);
        break;
    case MEAS_MODE_VELOCITY:
        m_library.SetVelocityMode(averaging);
        break;
    case MEAS_MODE_STRAIGHTNESS_LONG:
    // Both straightness modes use the same library call; m_measMode still records which of the two
    // was asked for.
    case MEAS_MODE_STRAIGHTNESS_SHORT:
        m_library.SetStraightMode(averaging);
        break;
    default:
        return instr::kErrArgument;
    }
    // The mode is stored only after a library call succeeds in being made, so an unknown mode
    // leaves m_measMode unchanged.
    m_measMode = mode;
    return instr::kSuccess;
}

int CLaserRenPCM10::GetMeasurementMode(enMeasMode& mode) {
    // Returned from the stored value, with no device query and no initialization check.
    mode = m_measMode;
    return instr::kSuccess;
}
