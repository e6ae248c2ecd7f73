/*
 * Simulates a 1-D laser without hardware. Connect and Initialize only set flags, and each capture
 * writes a fixed environment and a new pseudo-random reading that GetValueIFM then returns. Most
 * setters accept and ignore their value. Units, measurement mode and expansion coefficient are
 * stored and read back, while dead path and manual environment data are refused. The generator
 * state is seeded from the clock's milliseconds.
 */
#include "instruments/offline/LaserOffline.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "instruments/HWInterfaceString.h"
#include "instruments/ResultCodes.h"

#include <algorithm>
#include <chrono>

namespace {
const char kInterface[] = "USB";
}

CLaserOffline::CLaserOffline() {
    m_hwInterface = kInterface;
    m_systemInfo = "Description:\tOffline Laser\n";
    m_driverInfo = "Driver Object:\tUSBDRV";
    m_serialNumber = "Not Available";
    m_name = "Offline";
    m_systemStatus = "Not Connected";
    SeedFromClock();
}

void CLaserOffline::SeedFromClock() {
    const auto now = fw::Context().clock->Now().time_since_epoch();
    // Only the low 32 bits of the millisecond count survive the cast.
    m_randomState = uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

int CLaserOffline::NextRandom() {
    // The classic linear congruential generator with 15-bit results.
    m_randomState = m_randomState * 214013u + 2531011u;
    return int((m_randomState >> 16) & 0x7FFF);
}

std::string CLaserOffline::GetSupportedHWInterfaces() {
    return kInterface;
}

int CLaserOffline::Connect() {
    m_connected = true;
    // Connecting always succeeds and shows "Ready".
    m_systemStatus = "Ready";
    return instr::kSuccess;
}

int CLaserOffline::Disconnect() {
    m_connected = false;
    m_initialized = false;
    m_systemStatus = "Disconnected";
    // Unlike the levels, Disconnect returns the success code.
    return instr::kSuccess;
}

int CLaserOffline::Initialize() {
    if (!m_connected)
        return instr::kErrNotConnected;
    m_initialized = true;
    return instr::kSuccess;
}

int CLaserOffline::SetUnits(enUnits units) {
    // Any value is stored, without the metric-or-inch check the levels make.
    m_units = units;
    return instr::kSuccess;
}

int CLaserOffline::GetUnits(enUnits& units) {
    units = m_units;
    return instr::kSuccess;
}

int CLaserOffline::ParseHWInterfaceString(const std::string& hw, std::string& kind) {
    return CHWInterfaceString::ParseOwn(hw, kInterface, kind);
}

int CLaserOffline::Capture(unsigned flags) {
    if (!IsAlive())
        return instr::kErrNotInitialized;
    // CAPTURE_ALL sets both parts; a request for neither is refused.
    const bool environment = flags & (CAPTURE_ALL | CAPTURE_ENVIRONMENT);
    const bool reading = flags & (CAPTURE_ALL | CAPTURE_VALUE);
    if (!environment && !reading)
        return instr::kErrArgument;
    if (environment) {
        m_env.humidity = 50;
        m_env.airTemperature = 20.0;
        std::fill(std::begin(m_env.materialTemperature), std::end(m_env.materialTemperature), 20.0);
        m_env.airPressure = 0.1;
    }
    if (reading) {
        m_range = SENSOR_IN_RANGE;
        m_status = STATUS_IFM_NORMAL;
        m_statusText.clear();
        m_systemStatus = "OK";
        // A value still at 0, as before the first capture, reseeds from the clock before drawing.
        if (m_value == 0.0)
            SeedFromClock();
        // The draw minus 16383 spans -16383..16384, so the value lies between about -0.00125 and
        // +0.00125; a draw of 32767 gives 16384 * 0.0025 / 32767 = 0.00125.
        m_value = (NextRandom() - 16383) * 0.0025 / 32767;
        // Angular mode scales the same noise down a hundredfold.
        if (m_measMode == MEAS_MODE_ANGULAR)
            m_value *= 0.01;
    }
    return instr::kSuccess;
}

int CLaserOffline::SetEnvMode(enEnvMode) {
    return instr::kSuccess;
}

int CLaserOffline::SetEnvDataManual(int, double, double, double) {
    return instr::kErrNotSupported;
}

int CLaserOffline::GetEnvMode(enEnvMode& mode) {
    mode = ENV_MODE_AUTOMATIC;
    // The mode is filled in even though the call reports not supported.
    return instr::kErrNotSupported;
}

int CLaserOffline::GetEnvData(int& humidity, double& airTemperature, double& materialTemperature1,
                              double& materialTemperature2, double& materialTemperature3,
                              double& airPressure) {
    return CopyEnvData(humidity, airTemperature, materialTemperature1, materialTemperature2,
                       materialTemperature3, airPressure);
}

int CLaserOffline::GetExpCoeff(double& coefficient) {
    // Unlike SetExpCoeff, reading the coefficient requires initialization.
    if (!m_initialized)
        return instr::kErrNotInitialized;
    coefficient = m_expCoeff;
    return instr::kSuccess;
}

int CLaserOffline::SetExpCoeff(double coefficient) {
    m_expCoeff = coefficient;
    return instr::kSuccess;
}

int CLaserOffline::GetDeadPathIFM(double& deadPath) {
    deadPath = 0.0;
    return instr::kErrNotSupported;
}

int CLaserOffline::SetDeadPathIFM(double) {
    return instr::kErrNotSupported;
}

int CLaserOffline::SetPresetIFM(double) {
    return instr::kSuccess;
}

int CLaserOffline::Reset(enResetType) {
    return instr::kSuccess;
}

int CLaserOffline::GetIntensityIFM(int& intensity) {
    intensity = 100;
    return instr::kSuccess;
}

int CLaserOffline::GetRangeIFM(enSensorRange& range) {
    // The range and status reported are those set by the last reading capture.
    range = m_range;
    return instr::kSuccess;
}

int CLaserOffline::GetStatusIFM(std::string& text, enStatusIFM& status) {
    text = m_statusText;
    status = m_status;
    return instr::kSuccess;
}

int CLaserOffline::GetValueIFM(double& value) {
    // Returns the value of the last capture, 0 before any.
    value = m_value;
    return instr::kSuccess;
}

int CLaserOffline::SetDirSense(enDirSense) {
    return instr::kSuccess;
}

int CLaserOffline::GetDirSense(enDirSense& sense) {
    // The sense is always reported positive, since SetDirSense stores nothing.
    sense = DIR_SENSE_POSITIVE;
    return instr::kSuccess;
}

int CLaserOffline::SetFilter(enFilterIFM) {
    return instr::kSuccess;
}

int CLaserOffline::GetFilter(enFilterIFM& filter) {
    // The simulation does no averaging, whatever was set.
    filter = FILTER_NONE;
    return instr::kSuccess;
}

int CLaserOffline::SetMeasurementMode(enMeasMode mode) {
    m_measMode = mode;
    return instr::kSuccess;
}

int CLaserOffline::GetMeasurementMode(enMeasMode& mode) {
    mode = m_measMode;
    return instr::kSuccess;
}

int CLaserOffline::Capture1Ddata(unsigned, CCmmPositionSource* cmm, double tolerance, int samples, double& x,
                                 double& y, double& z, double& value, const fw::ManualResetEvent* abort) {
    // The dataBits argument is not used.
    return CaptureAveraged(cmm, tolerance, samples, 1, x, y, z, value, abort);
}
