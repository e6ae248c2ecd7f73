/*
 * Drives the 6-D laser through a device manager from a loaded library, plus one recording task.
 * The constructor parses the default interface and tries to get the manager. Connect straps the
 * serial port. Initialize loads the configuration, checks the calibration date, resets the laser,
 * sends the environment and creates the task. Each setting copies m_environment, changes option
 * bits or fields, and sends the copy; m_environment changes only when the send succeeds, and the
 * getters read it back instead of asking the device. Capture fills m_sensors by a live poll or
 * from a recording, and the value getters read places of it through Sensor.
 */
#include "instruments/api6d/LaserApi6D.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/DeviceReading.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "instruments/ResultCodes.h"
#include "instruments/api6d/SimTaskLMS.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <strings.h>

namespace {

// The default interface string, which is also what GetSupportedHWInterfaces reports.
const char kInterface[] = "RS232:COM=1:BPS=115200:DATABIT=8:STOPBIT=1:PARITY=N";
// The %s receives the date text exactly as it was read from the configuration.
const char kExpiredText[] = "The calibration of the API LASER is expired!\nThe system was last calibrated %s";
const char kExpiredCaption[] = "Laser Calibration Warning";
const char kConfigEnding[] = ".cnf";
// The calibration counts as expired only when more than 730 days have passed; exactly 730 does
// not.
constexpr int kCalibrationValidDays = 730;
// Copied into m_minCaptureIntervalMs by the constructor; live captures call WaitForCaptureInterval
// before polling.
constexpr uint64_t kMinCaptureIntervalMs = 3;

// Reset kinds of the library: a full reset, and zeroing the reading.
constexpr int kResetFull = 1;
constexpr int kResetZero = 2;
// The task states that StartRecTask treats as idle and ready for a new recording.
constexpr int kTaskIdle1 = 1;
constexpr int kTaskIdle2 = 2;
// Passed to setLaserMode before every strap.
constexpr int kLaserMode = 1;
// The options bit that makes the typed humidity the one the laser uses.
constexpr int kManualHumidityBit = 0x8;

// The places of the reading that hold measured values rather than states.
constexpr size_t kFirstMeasuredPlace = 1;
// Capture checks places 1 through 13 inclusive; the state places 0 and 14 are not checked.
constexpr size_t kLastMeasuredPlace = 13;

// Where each sensor's value, signal and range are in a reading; a signal index of -1 is always 100.
struct SensorPlace {
    int value;
    double divisor;
    int signal;
    int range;
};
// GetSensor indexes this table directly by the sensor's enum value, so the rows follow
// enSensorType from SENSOR_A. For the first row, the value is place 2 divided by 1000, the signal
// is place 8 and the range is place 15.
constexpr SensorPlace kSensorPlaces[] = {
    {2, 1000.0, 8, 15}, {3, 1000.0, 8, 16},   {4, 1000.0, -1, 19},  {5, 1.0, 9, 17},
    {6, 1.0, 9, 18},    {20, 1000.0, -1, 22}, {21, 1000.0, -1, 23},
};

// Any position past the end of the text counts as not a digit.
bool Digits(const std::string& text, size_t at, size_t count) {
    for (size_t i = at; i < at + count; ++i)
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// "mm/dd/yyyy": a real day of a month 1..12 and a four-digit year.
bool ParseCalibrationDate(const std::string& text, std::chrono::year_month_day& date) {
    // Only the digit positions are checked; the separators at 2 and 5 may be any character.
    // "02/29/2023" has the right digits, but ok() refuses it because 2023 has no February 29.
    if (!Digits(text, 0, 2) || !Digits(text, 3, 2) || !Digits(text, 6, 4))
        return false;
    const std::chrono::year_month_day parsed{std::chrono::year(std::stoi(text.substr(6, 4))),
                                             std::chrono::month(unsigned(std::stoi(text.substr(0, 2)))),
                                             std::chrono::day(unsigned(std::stoi(text.substr(3, 2))))};
    if (!parsed.ok())
        return false;
    date = parsed;
    return true;
}

std::chrono::year_month_day LocalDate(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    // localtime_r gives today's date in the local time zone, the same zone LocalMidnight uses.
    localtime_r(&t, &tm);
    return std::chrono::year_month_day{std::chrono::year(tm.tm_year + 1900),
                                       std::chrono::month(unsigned(tm.tm_mon + 1)),
                                       std::chrono::day(unsigned(tm.tm_mday))};
}

std::chrono::system_clock::time_point LocalMidnight(const std::chrono::year_month_day& date) {
    std::tm tm{};
    tm.tm_year = int(date.year()) - 1900;
    tm.tm_mon = int(unsigned(date.month())) - 1;
    tm.tm_mday = int(unsigned(date.day()));
    // A value of -1 lets mktime work out whether daylight saving applies on that day.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// The configuration is named without its extension: the library adds it.
std::string WithoutConfigEnding(const std::string& path) {
    const size_t n = std::strlen(kConfigEnding);
    if (path.size() >= n && strcasecmp(path.c_str() + path.size() - n, kConfigEnding) == 0)
        return path.substr(0, path.size() - n);
    return path;
}

} // namespace

// The parse fills m_serial from the default string. HaveManager is tried here so the identity
// texts exist before Connect; if it fails, only m_errorCause is set.
CLaserApi6D::CLaserApi6D() {
    m_hwInterface = kInterface;
    std::string kind;
    m_serial.Parse(m_hwInterface, kind);
    m_minCaptureIntervalMs = kMinCaptureIntervalMs;
    m_systemStatus = "Disconnected";
    HaveManager();
}

// Also runs when only a task is left, so that the task is deleted.
CLaserApi6D::~CLaserApi6D() {
    if (m_connected || m_task)
        Disconnect();
}

// The manager is created once; later calls return true without loading the library again. On
// failure m_manager stays empty, and Connect gives -20.
bool CLaserApi6D::HaveManager() {
    if (m_manager)
        return true;
    std::string error;
    if (!m_library.Load(error)) {
        m_errorCause = error;
        return false;
    }
    m_manager = m_library.CreateManager();
    if (!m_manager) {
        m_errorCause = "The 6-D laser's library gave no device manager.";
        return false;
    }
    ReadIdentity(false);
    return true;
}

std::string CLaserApi6D::Text(void (CSimMgrLMS::*getter)(char*, int)) {
    // The zero-filled buffer and the forced last nul keep the string terminated even when a getter
    // fills every byte.
    char text[kWinnerTextSize] = {};
    (m_manager.get()->*getter)(text, kWinnerTextSize);
    text[kWinnerTextSize - 1] = '\0';
    return text;
}

void CLaserApi6D::ReadIdentity(bool initialized) {
    const std::string driverObject = Text(&CSimMgrLMS::getWinnerDriverObject);
    const std::string driverRevision = Text(&CSimMgrLMS::getWinnerDriverRevision);
    const std::string driverPlatform = Text(&CSimMgrLMS::getWinnerDriverPlatform);
    const std::string apiObject = Text(&CSimMgrLMS::getWinnerApiObject);
    const std::string apiRevision = Text(&CSimMgrLMS::getWinnerApiRevision);
    Text(&CSimMgrLMS::getWinnerApiRelease);
    Text(&CSimMgrLMS::getName);
    const std::string description = Text(&CSimMgrLMS::getProductDescription);
    const std::string manufacturer = Text(&CSimMgrLMS::getManufacturerId);
    const std::string sensorType = Text(&CSimMgrLMS::getSensorType);
    const std::string model = Text(&CSimMgrLMS::getModelNumber);
    const std::string licenseOwner = Text(&CSimMgrLMS::getLicenseOwner);
    const std::string serial = Text(&CSimMgrLMS::getSerialNumber);
    const std::string month = Text(&CSimMgrLMS::getMonthOfManufacture);
    const std::string year = Text(&CSimMgrLMS::getYearOfManufacture);

    m_driverInfo =
        fw::Format("Driver Object:\t%s\nDriver Revision:\t%s\nDriver Platform:\t%s\nAPI Object:\t%s\n"
                   "API Revision:\t%s",
                   driverObject.c_str(), driverRevision.c_str(), driverPlatform.c_str(), apiObject.c_str(),
                   apiRevision.c_str());
    m_serialNumber = serial;
    // Before initialization only the description and manufacturer are shown, and the description
    // is the name. After initialization the full identity is shown, and the model becomes the
    // name.
    if (initialized) {
        m_systemInfo =
            fw::Format("Description:\t%s\nSensor Type:\t%s\nSerial Number:\t%s\nModel Number:\t%s\n"
                       "License Owner:\t%s\nManufacturer:\t%s\nManufactured:\t%s, %s",
                       description.c_str(), sensorType.c_str(), serial.c_str(), model.c_str(),
                       licenseOwner.c_str(), manufacturer.c_str(), month.c_str(), year.c_str());
        m_name = model;
    } else {
        m_systemInfo =
            fw::Format("Description:\t%s\nManufacturer:\t%s", description.c_str(), manufacturer.c_str());
        m_name = description;
    }
}

std::string CLaserApi6D::GetSupportedHWInterfaces() {
    return kInterface;
}

int CLaserApi6D::ParseHWInterfaceString(const std::string& hw, std::string& kind) {
    return m_serial.Parse(hw, kind);
}

// For err 0 the status is "Ready". Otherwise the library's text becomes the status, and the saved
// error cause is put back so a status update never replaces it.
void CLaserApi6D::UpdateSystemStatus(int err) {
    if (err == 0) {
        m_systemStatus = "Ready";
        return;
    }
    const std::string cause = m_errorCause;
    UpdateErrorCause(err);
    m_systemStatus = m_errorCause;
    m_errorCause = cause;
}

void CLaserApi6D::UpdateErrorCause(int err) {
    char text[256] = {};
    if (m_manager)
        m_manager->errorMsg(err, text, int(sizeof text));
    text[sizeof text - 1] = '\0';
    // The text falls back to the formatted number when there is no manager or the library gives an
    // empty text.
    m_errorCause = text[0] ? std::string(text) : fw::Format("The 6-D laser reported error %d.", err);
}

// An already connected laser returns 1 without clearing the error cause. A failed strap is
// followed by an unstrap, so the port is not left half open.
int CLaserApi6D::Connect() {
    if (m_connected)
        return instr::kSuccess;
    ClearErrorCause();
    std::string kind;
    if (int rc = ParseHWInterfaceString(m_hwInterface, kind); rc != instr::kSuccess)
        return rc;
    if (!HaveManager())
        return instr::kErrConnect;
    m_manager->setLaserMode(kLaserMode);
    if (!m_manager->strap(m_serial.portName.c_str(), m_serial.baudRate, m_serial.dataBits,
                          m_serial.stopBitCode, m_serial.parityCode, m_err)) {
        UpdateErrorCause(m_err);
        m_connected = false;
        // The failing call's number stays the one reported.
        int ignored = 0;
        m_manager->unstrap(ignored);
        return instr::kErrConnect;
    }
    m_connected = true;
    // Recorded once a strap has succeeded.
    m_throughStandin = m_library.IsStandin();
    UpdateSystemStatus(m_err);
    return instr::kSuccess;
}

int CLaserApi6D::Disconnect() {
    ClearErrorCause();
    // A failed unstrap returns -21 with m_connected still true and the task kept.
    if (m_connected && !m_manager->unstrap(m_err)) {
        UpdateErrorCause(m_err);
        return instr::kErrDisconnect;
    }
    m_connected = false;
    m_initialized = false;
    int result = instr::kSuccess;
    if (m_task) {
        if (!m_manager->deleteSimTask(m_task, m_err)) {
            UpdateErrorCause(m_err);
            result = instr::kErrTaskDelete;
        }
        // The task pointer is dropped even when deleting it failed, so a later Initialize creates
        // a new one.
        m_task = nullptr;
    }
    if (result == instr::kSuccess)
        m_systemStatus = "Disconnected";
    return result;
}

bool CLaserApi6D::IsAlive() {
    // m_alive holds the manager's answer, or 0 without a connection or manager; an alive but
    // uninitialized laser still gives false.
    m_alive = m_connected && m_manager ? m_manager->alive() : 0;
    if (m_alive == 0) {
        m_systemStatus = "Not connected";
        return false;
    }
    if (!m_initialized) {
        m_systemStatus = "Not initialized.";
        return false;
    }
    return true;
}

int CLaserApi6D::Initialize() {
    ClearErrorCause();
    if (!m_connected)
        return instr::kErrNotConnected;
    // Only a laser that came through every step counts as initialized.
    m_initialized = false;

    // The trimmed name is stored back, so a later Initialize passes the same name.
    m_configFile = WithoutConfigEnding(m_configFile);
    m_config = m_manager->config(m_configFile.c_str(), m_err);
    if (!m_config) {
        UpdateErrorCause(m_err);
        return instr::kErrConfigFile;
    }
    // strnlen stops at the field's size, so a date that fills the whole field without a nul is
    // still read.
    CheckCalibrationDate(std::string(m_config->calibrationDate,
                                     strnlen(m_config->calibrationDate, sizeof m_config->calibrationDate)));
    ReadIdentity(true);

    // ResetDevice is called directly because Reset refuses while m_initialized is false.
    if (ResetDevice(RESET_FULL) != instr::kSuccess)
        return instr::kErrReset;
    // Hands m_environment to the same library call that SendEnvironment uses, so the laser starts
    // from the cached settings.
    if (!m_manager->taskEnvironment(m_environment, m_err)) {
        UpdateErrorCause(m_err);
        return instr::kErrEnvMode;
    }
    // The task survives re-initialization and is created only when there is none.
    if (!m_task) {
        m_task = m_manager->createSimTask(m_err);
        if (!m_task) {
            UpdateErrorCause(m_err);
            return instr::kErrTaskCreate;
        }
    }
    m_initialized = true;
    UpdateSystemStatus(m_err);
    return instr::kSuccess;
}

// m_calDate is set only for a readable date, and today comes from the application clock. A
// calibration on 01/15/2022 checked on 01/16/2024 is 731 days old and so counts as expired.
void CLaserApi6D::CheckCalibrationDate(const std::string& text) {
    std::chrono::year_month_day date;
    bool expired = true;
    if (ParseCalibrationDate(text, date)) {
        m_calDate = LocalMidnight(date);
        const auto today = std::chrono::sys_days(LocalDate(fw::Context().clock->Now()));
        expired = (today - std::chrono::sys_days(date)).count() > kCalibrationValidDays;
    }
    // A date that cannot be read is treated as expired, so the operator sees what was found.
    if (expired)
        fw::Context().prompt->Ask(fw::Format(kExpiredText, text.c_str()), kExpiredCaption,
                                  fw::MB_OK | fw::MB_ICONWARNING, 0);
}

// m_environment changes only after the library accepts the new settings, so the getters always
// show the last accepted ones.
int CLaserApi6D::SendEnvironment(const tagWinnerEnvironment& environment, int failCode) {
    ClearErrorCause();
    if (!m_manager->taskEnvironment(environment, m_err)) {
        UpdateErrorCause(m_err);
        return failCode;
    }
    m_environment = environment;
    return instr::kSuccess;
}

// The off bits are cleared before the on bits are set. For example, options 0x40 with kModeLinear
// become (0x40 & ~0x40) | 0x80 = 0x80.
int CLaserApi6D::ChangeOptions(api6d::OptionChange change, int failCode) {
    tagWinnerEnvironment environment = m_environment;
    environment.options = api6d::Apply(environment.options, change);
    return SendEnvironment(environment, failCode);
}

int CLaserApi6D::SetUnits(enUnits units) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    switch (units) {
    case UNITS_METRIC:
        return ChangeOptions(api6d::kUnitsMetric, instr::kErrUnits);
    case UNITS_INCH:
        return ChangeOptions(api6d::kUnitsInch, instr::kErrUnits);
    default:
        return instr::kErrArgument;
    }
}

int CLaserApi6D::GetUnits(enUnits& units) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Every on bit of a units setting must be present; a mixture matching neither setting gives
    // -134.
    if (api6d::AllSet(m_environment.options, api6d::kUnitsMetric.on))
        units = UNITS_METRIC;
    else if (api6d::AllSet(m_environment.options, api6d::kUnitsInch.on))
        units = UNITS_INCH;
    else
        return instr::kErrGetUnits;
    return instr::kSuccess;
}

int CLaserApi6D::SetEnvMode(enEnvMode mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    switch (mode) {
    case ENV_MODE_AUTOMATIC:
        return ChangeOptions(api6d::kEnvAutomatic, instr::kErrEnvMode);
    case ENV_MODE_MANUAL:
        return ChangeOptions(api6d::kEnvManual, instr::kErrEnvMode);
    default:
        return instr::kErrArgument;
    }
}

int CLaserApi6D::GetEnvMode(enEnvMode& mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // Each mode is known by the bits its setting turns on and the other mode's setting turns off.
    const int options = m_environment.options;
    // Options holding 0x1 and 0x800000 but neither 0x2 nor 0x1000000 read as automatic; a mixture
    // of both marks gives -131.
    if (api6d::AllSet(options, api6d::kEnvAutomaticMark) && !(options & api6d::kEnvManualMark))
        mode = ENV_MODE_AUTOMATIC;
    else if (api6d::AllSet(options, api6d::kEnvManualMark) && !(options & api6d::kEnvAutomaticMark))
        mode = ENV_MODE_MANUAL;
    else
        return instr::kErrGetEnvMode;
    return instr::kSuccess;
}

int CLaserApi6D::SetEnvDataManual(int humidity, double airTemperature, double materialTemperature,
                                  double airPressure) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    tagWinnerEnvironment environment = m_environment;
    environment.airTemperature = float(airTemperature);
    // The single material temperature is copied into every material-temperature slot.
    std::fill(std::begin(environment.materialTemperature), std::end(environment.materialTemperature),
              float(materialTemperature));
    environment.airPressure = float(airPressure);
    environment.humidity = float(humidity);
    return SendEnvironment(environment, instr::kErrEnvManual);
}

int CLaserApi6D::GetEnvData(int& humidity, double& airTemperature, double& materialTemperature1,
                            double& materialTemperature2, double& materialTemperature3, double& airPressure) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // With bit 0x8 set, the typed humidity is used; otherwise the value comes from place 12 of the
    // last capture. All of these values come from that capture, not from a fresh reading.
    const double measured =
        m_environment.options & kManualHumidityBit ? double(m_environment.humidity) : Sensor(12);
    int wholeHumidity = 0;
    if (!fw::ToWholeInRange(measured, 0, 100, wholeHumidity)) {
        m_errorCause = "The laser gave no humidity between 0 and 100 %.";
        return instr::kErrEnvMode;
    }
    // A value such as 45.0 passes as 45; a value outside 0..100 leaves m_env unchanged and gives
    // -101.
    m_env.humidity = wholeHumidity;
    m_env.airTemperature = Sensor(10);
    m_env.airPressure = Sensor(11);
    std::fill(std::begin(m_env.materialTemperature), std::end(m_env.materialTemperature), Sensor(13));
    return CopyEnvData(humidity, airTemperature, materialTemperature1, materialTemperature2,
                       materialTemperature3, airPressure);
}

int CLaserApi6D::GetExpCoeff(double& coefficient) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    coefficient = m_environment.expansionCoefficient;
    return instr::kSuccess;
}

int CLaserApi6D::SetExpCoeff(double coefficient) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // A coefficient that CheckExpCoeff refuses returns that check's own code, and nothing is sent.
    if (const int refused = CheckExpCoeff(coefficient); refused != instr::kSuccess)
        return refused;
    tagWinnerEnvironment environment = m_environment;
    environment.expansionCoefficient = float(coefficient);
    return SendEnvironment(environment, instr::kErrExpCoeff);
}

int CLaserApi6D::GetDeadPathIFM(double& deadPath) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    deadPath = m_environment.deadPath;
    return instr::kSuccess;
}

int CLaserApi6D::SetDeadPathIFM(double deadPath) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    tagWinnerEnvironment environment = m_environment;
    environment.deadPath = float(deadPath);
    return SendEnvironment(environment, instr::kErrDeadPath);
}

// Always -3: this laser's reading cannot be preset.
int CLaserApi6D::SetPresetIFM(double) {
    return instr::kErrNotSupported;
}

int CLaserApi6D::Reset(enResetType type) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // ResetDevice holds the work, so Initialize can reset before the laser counts as initialized.
    return ResetDevice(type);
}

int CLaserApi6D::ResetDevice(enResetType type) {
    ClearErrorCause();
    int kind = 0;
    switch (type) {
    case RESET_FULL:
        kind = kResetFull;
        break;
    case RESET_ZERO:
        kind = kResetZero;
        break;
    default:
        return instr::kErrArgument;
    }
    if (!m_manager->reset(kind, m_err)) {
        UpdateErrorCause(m_err);
        return instr::kErrReset;
    }
    UpdateSystemStatus(m_err);
    return instr::kSuccess;
}

int CLaserApi6D::GetIntensityIFM(int& intensity) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The intensity fraction runs from 0 to 1, which the laser reports as 50 to 150.
    if (!fw::ToWholeInRange(50.0 + 100.0 * Sensor(7), 50, 150, intensity)) {
        m_errorCause = "The laser gave a beam intensity outside its range.";
        return instr::kErrRead;
    }
    return instr::kSuccess;
}

int CLaserApi6D::GetRangeIFM(enSensorRange& range) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    const double state = Sensor(14);
    // Only exactly 0, 1 or 2 is a range; any other value, such as 1.5, gives -135.
    if (state != 0.0 && state != 1.0 && state != 2.0)
        return instr::kErrGetRange;
    range = enSensorRange(int(state));
    return instr::kSuccess;
}

int CLaserApi6D::GetStatusIFM(std::string& text, enStatusIFM& status) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    static constexpr const char* kTexts[] = {"LASER normal", "LASER warm up", "LASER path error",
                                             "LASER over speed", "LASER unknown status"};
    const double state = Sensor(0);
    // States 0 to 3 give their own status and text; any other value, such as 7 or 2.5, gives
    // STATUS_IFM_UNKNOWN and its text.
    const int code =
        state == 0.0 || state == 1.0 || state == 2.0 || state == 3.0 ? int(state) : STATUS_IFM_UNKNOWN;
    status = enStatusIFM(code);
    text = kTexts[code];
    return instr::kSuccess;
}

int CLaserApi6D::GetValueIFM(double& value) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The direction sign is applied only to the distance, not to the values that GetSensor
    // returns.
    value = m_directionSign * Sensor(1);
    return instr::kSuccess;
}

int CLaserApi6D::SetDirSense(enDirSense sense) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    switch (sense) {
    case DIR_SENSE_POSITIVE:
        m_directionSign = 1;
        break;
    case DIR_SENSE_NEGATIVE:
        m_directionSign = -1;
        break;
    case DIR_SENSE_TOGGLE:
        // A toggle flips the current sign: 1 becomes -1 and -1 becomes 1.
        m_directionSign = -m_directionSign;
        break;
    default:
        return instr::kErrArgument;
    }
    return instr::kSuccess;
}

int CLaserApi6D::GetDirSense(enDirSense& sense) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    if (m_directionSign == 1)
        sense = DIR_SENSE_POSITIVE;
    else if (m_directionSign == -1)
        sense = DIR_SENSE_NEGATIVE;
    else
        return instr::kErrGetDirSense;
    return instr::kSuccess;
}

int CLaserApi6D::SetFilter(enFilterIFM filter) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The values 0 and 1 switch the options between no filter and averaging; the long and short
    // filters give -2.
    switch (int(filter)) {
    case 0:
        return ChangeOptions(api6d::kFilterNone, instr::kErrFilter);
    case 1:
        return ChangeOptions(api6d::kFilterAveraging, instr::kErrFilter);
    case FILTER_LONG:
    case FILTER_SHORT:
        return instr::kErrNotAvailable;
    default:
        return instr::kErrArgument;
    }
}

int CLaserApi6D::GetFilter(enFilterIFM& filter) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // The no-filter bit is tested first, so options holding both on bits read as 0.
    if (m_environment.options & api6d::kFilterNone.on)
        filter = enFilterIFM(0);
    else if (m_environment.options & api6d::kFilterAveraging.on)
        filter = enFilterIFM(1);
    else
        return instr::kErrGetFilter;
    return instr::kSuccess;
}

int CLaserApi6D::SetMeasurementMode(enMeasMode mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    switch (mode) {
    case MEAS_MODE_LINEAR:
        return ChangeOptions(api6d::kModeLinear, instr::kErrMeasMode);
    case MEAS_MODE_VELOCITY:
        return ChangeOptions(api6d::kModeVelocity, instr::kErrMeasMode);
    case MEAS_MODE_ANGULAR:
    case MEAS_MODE_STRAIGHTNESS_LONG:
    case MEAS_MODE_STRAIGHTNESS_SHORT:
        return instr::kErrNotAvailable;
    default:
        return instr::kErrArgument;
    }
}

int CLaserApi6D::GetMeasurementMode(enMeasMode& mode) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    if (m_environment.options & api6d::kModeLinear.on)
        mode = MEAS_MODE_LINEAR;
    else if (m_environment.options & api6d::kModeVelocity.on)
        mode = MEAS_MODE_VELOCITY;
    else
        return instr::kErrGetMeasMode;
    return instr::kSuccess;
}

int CLaserApi6D::SetSlidWndSize(unsigned size) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    // A size above 1000 is refused before anything is sent, with the same code as a failed send.
    if (size > 1000)
        return instr::kErrFilter;
    tagWinnerEnvironment environment = m_environment;
    environment.slidingWindow = int(size);
    return SendEnvironment(environment, instr::kErrFilter);
}

int CLaserApi6D::Capture(unsigned flags) {
    ClearErrorCause();
    // The work is done on a copy, so m_sensors changes only when the whole reading is good.
    std::array<double, kWinnerSensorCount> reading = m_sensors;
    if (flags & CAPTURE_RECORD) {
        // Records come back to back from a running recording, without the device check.
        if (!m_initialized || !m_task)
            return instr::kErrNotInitialized;
        // Reading a record skips IsAlive and the capture interval, so a running recording can be
        // read back to back.
        if (!m_task->DRretrieveRecord(reading.data(), kWinnerSensorCount, m_err)) {
            UpdateErrorCause(m_err);
            return instr::kErrCapture;
        }
    } else {
        if (!IsAlive() || !m_task)
            return instr::kErrNotInitialized;
        // Spaces live polls at least m_minCaptureIntervalMs apart.
        WaitForCaptureInterval();
        if (!m_task->MONgetData(0, kWinnerAllSensors, reading.data(), kWinnerSensorCount, m_err)) {
            UpdateErrorCause(m_err);
            return instr::kErrCapture;
        }
    }
    // Distance, angles, straightness, intensity, signals and environment: one value that is no
    // number makes the whole reading none.
    for (size_t i = kFirstMeasuredPlace; i <= kLastMeasuredPlace; ++i)
        if (!std::isfinite(reading[i])) {
            m_errorCause = "The laser gave a reading that is not a number.";
            return instr::kErrCapture;
        }
    m_sensors = reading;
    UpdateSystemStatus(m_err);
    return instr::kSuccess;
}

int CLaserApi6D::GetSensor(enSensorType sensor, tagSENSOR& reading) {
    if (!m_initialized)
        return instr::kErrNotInitialized;
    if (sensor < SENSOR_A || sensor > SENSOR_6)
        return instr::kErrArgument;
    const SensorPlace& place = kSensorPlaces[sensor];
    // Sensors whose signal index is -1 keep this full strength of 100.
    int signal = 100;
    // A signal a little above full strength counts as full; one far above it, or below nothing,
    // is no signal reading.
    if (place.signal >= 0 && !fw::FractionToPercent(Sensor(place.signal), signal)) {
        m_errorCause =
            Sensor(place.signal) > fw::kMaxSignalFraction
                ? fw::Format("The laser gave a signal strength of %g times full strength, which no "
                             "sensor reaches.",
                             Sensor(place.signal))
                : std::string("The laser gave a signal strength below 0 %.");
        return instr::kErrRead;
    }
    double value = 0.0;
    // The value is divided by the row's divisor and must fit the float range; for example, 2500
    // with a divisor of 1000 gives 2.5.
    if (!fw::ToConvertedReading(Sensor(place.value), 1.0 / place.divisor, -std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::max(), value)) {
        m_errorCause = "The laser gave a sensor value that is not a number.";
        return instr::kErrRead;
    }
    const double range = Sensor(place.range);
    // A range that is not exactly 0, 1 or 2 leaves reading.range as the caller had it. A range of
    // SENSOR_NO_SIGNAL forces the signal to 0.
    if (range == 0.0 || range == 1.0 || range == 2.0) {
        reading.range = int(range);
        if (reading.range == SENSOR_NO_SIGNAL)
            signal = 0;
    }
    reading.value = float(value);
    reading.signal = signal;
    return instr::kSuccess;
}

int CLaserApi6D::StartRecTask(unsigned timerPeriod, unsigned records) {
    ClearErrorCause();
    // Without a task nothing would be recorded; the caller must not wait for a recording.
    if (!m_initialized || !m_task)
        return instr::kErrNotInitialized;
    const int state = m_task->MONgetTaskStatus();
    if (state != kTaskIdle1 && state != kTaskIdle2) {
        UpdateSystemStatus(m_err);
        return instr::kErrTaskBusy;
    }
    // The setup calls run in this order and stop at the first failure; that call's m_err gives the
    // cause, and any failure gives -113.
    if (!m_task->DCsetup(0, kWinnerAllSensors, m_err) || !m_task->EXsetNumberExec(records, m_err) ||
        !m_task->EVsetTimerStore(timerPeriod, m_err) || !m_manager->startSimTask(m_task, m_err)) {
        UpdateErrorCause(m_err);
        return instr::kErrCapture;
    }
    return instr::kSuccess;
}

enTaskStatus CLaserApi6D::RecTaskStatus() {
    if (!m_task)
        return TASK_STATUS_FAILED_5;
    const int state = m_task->MONgetTaskStatus();
    // Library states 1 to 6 become task states 0 to 5, so state 3 gives 2. Any other state, or no
    // task, gives TASK_STATUS_FAILED_5.
    return state >= 1 && state <= 6 ? enTaskStatus(state - 1) : TASK_STATUS_FAILED_5;
}
