#pragma once

#include "framework/core/DispatchDriver.h"
#include "instruments/Laser1D.h"

// The ML10/ML20/LX80 laser behind the DX10 USB box ("Renishaw [USB]"), through the box's adaptor
// component, called by dispatch id. The component answers only on the thread that created it, so
// the driver says it is not thread-safe.
class CLaserRenDX10 : public CLaser1D {
public:
    CLaserRenDX10();
    ~CLaserRenDX10() override;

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

    int ThreadSafe() override;

private:
    fw::ComResult Call(fw::DispId id, fw::InvokeKind kind, std::vector<fw::Variant> args = {},
                       fw::Variant* result = nullptr);
    std::string Text(fw::DispId id);
    // A reading method with an out error as its last argument; false, with the cause, when the
    // call fails or the component reports an error.
    bool Reading(fw::DispId id, const char* name, std::vector<fw::Variant> args, double& value);
    int CaptureEnvironment();
    int CaptureValue();
    void ReleaseComponentLayer();

    fw::DispatchDriver m_dx10;
    // The component layer taken for the thread that connected, given back when it disconnects.
    bool m_comInitialized = false;
    double m_value = 0.0;
    double m_sense = 1.0;
    enUnits m_units = UNITS_METRIC;
    enEnvMode m_envMode = ENV_MODE_AUTOMATIC;
    enMeasMode m_measMode = MEAS_MODE_LINEAR;
    enStatusIFM m_status = STATUS_IFM_NORMAL;
    std::string m_statusText;
};
