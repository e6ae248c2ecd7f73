#pragma once

#include "instruments/Laser1D.h"
#include "instruments/renishaw/ReniDevLibrary.h"

// The ML10/ML20 laser on the PCM card ("Renishaw [PCM10]"), through the Renishaw device library,
// which is loaded by its name on Connect and loads the card's device module.
class CLaserRenPCM10 : public CLaser1D {
public:
    CLaserRenPCM10();

    std::string GetSupportedHWInterfaces() override;
    int Connect() override;
    int Disconnect() override;
    int Initialize() override;
    int SetUnits(enUnits units) override;
    int GetUnits(enUnits& units) override;
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override;
    void UpdateSystemStatus(int code) override;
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

    // A reading text of the device library: a sign character (0xAB is the device's minus) and
    // the magnitude. False when it holds no number.
    static bool ParseReading(const std::string& text, double& value);

private:
    int CaptureEnvironment();
    int CaptureValue();

    CReniDevLibrary m_library;
    double m_value = 0.0;
    enUnits m_units = UNITS_METRIC;
    enEnvMode m_envMode = ENV_MODE_AUTOMATIC;
    enDirSense m_dirSense = DIR_SENSE_POSITIVE;
    enFilterIFM m_filter = FILTER_NONE;
    enMeasMode m_measMode = MEAS_MODE_LINEAR;
};
