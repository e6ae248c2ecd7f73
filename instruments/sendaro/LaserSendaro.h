/*
 * Declares the driver's state: the two library names and handles, the function pointers resolved
 * on Connect, and the values Capture stores. GetValueIFM, GetRangeIFM and GetStatusIFM report the
 * last capture rather than query the module.
 */
#pragma once

#include "framework/core/SharedLibrary.h"
#include "instruments/Laser1D.h"
#include "instruments/sendaro/E1735AFunctions.h"

#include <string>

// The Agilent 5530 laser system on USB ("HP 5530 [USB]"): the E1735A laser-axis module and the
// E1736A environment sensor hub, whose libraries are loaded when the laser connects and unloaded when
// it disconnects. The module's last error, taken with each reading, is what GetStatusIFM reports.
class CLaserSendaro : public CLaser1D {
public:
    // Default library names handed to fw::SharedLibrary::Open; a caller can pass other names or
    // paths.
    static constexpr const char* kAxisLibrary = "E1735A";
    static constexpr const char* kEnvironmentLibrary = "E1736A";

    // The libraries' names or paths.
    explicit CLaserSendaro(std::string axisLibrary = kAxisLibrary,
                           std::string environmentLibrary = kEnvironmentLibrary);

    std::string GetSupportedHWInterfaces() override;
    int Connect() override;
    int Disconnect() override;
    int Initialize() override;
    int SetUnits(enUnits units) override;
    int GetUnits(enUnits& units) override;
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override;
    void UpdateErrorCause(int code) override;

    int Capture(unsigned flags) override;
    int SetEnvMode(enEnvMode mode) override;
    int SetEnvDataManual(int humidity, double airTemperature, double materialTemperature,
                         double airPressure) override;
    int GetEnvMode(enEnvMode& mode) override;
    int GetEnvData(int& humidity, double& airTemperature, double& materialTemperature1,
                   double& materialTemperature2, double& materialTemperature3, double& airPressure) override;
    int GetExpCoeff(double& coefficient) override;
    int SetExpCoeff(double coefficient) override;
    int GetDeadPathIFM(double& deadPath) override;
    int SetDeadPathIFM(double deadPath) override;
    int SetPresetIFM(double value) override;
    int Reset(enResetType type) override;
    int GetIntensityIFM(int& intensity) override;
    int GetRangeIFM(enSensorRange& range) override;
    int GetStatusIFM(std::string& text, enStatusIFM& status) override;
    int GetValueIFM(double& value) override;
    int SetDirSense(enDirSense sense) override;
    int GetDirSense(enDirSense& sense) override;
    int SetFilter(enFilterIFM filter) override;
    int GetFilter(enFilterIFM& filter) override;
    int SetMeasurementMode(enMeasMode mode) override;
    int GetMeasurementMode(enMeasMode& mode) override;

private:
    // Loads both libraries with all their entry points; the failure's cause, or empty.
    std::string LoadLibraries();
    // Clears every entry point, then closes the hub library and the axis library.
    void UnloadLibraries();
    int CaptureValue();
    int CaptureEnvironment();

    // Kept after construction so that each Connect opens the same libraries again.
    std::string m_axisLibraryName;
    std::string m_environmentLibraryName;
    fw::SharedLibrary m_axisLibrary;
    fw::SharedLibrary m_environmentLibrary;

    // Set by SetExpCoeff once CheckExpCoeff accepts the value; GetExpCoeff reads the module
    // instead.
    double m_expCoeff = 0.0;
    // The last sample, already scaled for the measurement mode by CaptureValue.
    double m_value = 0.0;
    // The sense reads as negative until it is first set.
    enDirSense m_sense = DIR_SENSE_NEGATIVE;
    enUnits m_units = UNITS_METRIC;
    enMeasMode m_measMode = MEAS_MODE_LINEAR;
    enSensorRange m_range = SENSOR_IN_RANGE;
    // 0 without a fault and 9 with one; set by CaptureValue and GetStatusIFM.
    int m_status = 0;
    std::string m_statusText;
    // The module's last error code, taken with each sample and cleared on Disconnect.
    int m_lastError = 0;

    // Null until LoadLibraries resolves them, and null again after UnloadLibraries. The last two
    // come from the hub library and the rest from the axis module.
    struct EntryPoints {
        decltype(&E1735A_ReadDeviceCount) readDeviceCount = nullptr;
        decltype(&E1735A_SelectDevice) selectDevice = nullptr;
        decltype(&E1735A_BlinkLED) blinkLED = nullptr;
        decltype(&E1735A_ResetDevice) resetDevice = nullptr;
        decltype(&E1735A_SetParameter) setParameter = nullptr;
        decltype(&E1735A_GetParameter) getParameter = nullptr;
        decltype(&E1735A_ReadSample) readSample = nullptr;
        decltype(&E1735A_ReadBeamStrength) readBeamStrength = nullptr;
        decltype(&E1735A_ReadLastError) readLastError = nullptr;
        decltype(&E1735A_SetOptics) setOptics = nullptr;
        decltype(&E1735A_GetAllRevisions) getAllRevisions = nullptr;
        decltype(&E1736A_BlinkLED) hubBlinkLED = nullptr;
        decltype(&E1736A_ReadEnvironment) readEnvironment = nullptr;
    } m_fn;
};
