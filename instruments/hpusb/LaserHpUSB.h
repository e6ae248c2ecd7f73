#pragma once

#include "devices/a55292/A55292Api.h"
#include "instruments/Laser1D.h"

#include <string>

// The HP 5518A laser read by a 10887 PCAL board and a compensation board in an Agilent 55292A USB
// expansion box ("HP [USB]"). The box library is loaded when the laser connects and unloaded when
// it disconnects. A laser fault during a capture is no failed capture: it shows in GetStatusIFM.
class CLaserHpUSB : public CLaser1D {
public:
    // library: the box library's name or path.
    explicit CLaserHpUSB(std::string library = CA55292Api::kLibraryName);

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
    int Fail(const char* cause, int code);
    int CaptureValue();
    int CaptureEnvironment();
    // Reads one compensation-board sensor; false with its cause set when the box refuses.
    template <class Read> bool ReadSensor(Read read, const char* cause, float& value);

    std::string m_library;
    CA55292Api m_api;
    CA55292Api::Boards m_boards;
    double m_expCoeff = 0.0;
    double m_value = 0.0;
    // The counting direction as a factor of the wavelength: +1 or -1.
    int m_sense = 1;
    enUnits m_units = UNITS_METRIC;
    enMeasMode m_measMode = MEAS_MODE_LINEAR;
    enSensorRange m_range = SENSOR_IN_RANGE;
    // 0 normal, 1 laser cold, 9 no laser signal.
    int m_status = 0;
    std::string m_statusText;
    int m_intensity = 0;
};
