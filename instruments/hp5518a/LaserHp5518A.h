#pragma once

#include "instruments/Laser1D.h"
#include "instruments/seriallink/SerialLink.h"

#include <cstdint>
#include <string>

// The HP 5518A laser system ("HP [RS232]"): its display unit sits on HP-IB address 03 behind a
// Micro488 RS-232 to HP-IB converter on a serial port. Commands for the laser go out as "OA;03;...",
// "TR;03" triggers a reading and "EN;03" fetches the laser's answer through the converter. The
// environment registers are read at most every 15 s; captures in between give the last values.
class CLaserHp5518A : public CLaser1D, protected CSerialLink {
public:
    CLaserHp5518A();

    std::string GetSupportedHWInterfaces() override;
    int Connect() override;
    int Disconnect() override;
    int Initialize() override;
    int SetUnits(enUnits units) override;
    int GetUnits(enUnits& units) override;
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override;
    void UpdateSystemStatus(int code) override;
    void UpdateErrorCause(int code) override;
    void ClearErrorCause() override;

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

    int ElapseTimerIdle() override;

private:
    // Sends a command to the laser through the converter: "OA;03;" + command + "\r\n".
    void SendToLaser(const std::string& command);
    // Reads one laser register ("AH", "AT", "T1" ...): 1 with the reply, or -40 when the laser
    // gave none.
    int ReadRegister(const char* code, std::string& reply);
    // A register reply as a number; false (the laser-error cause) when it is an error report or
    // not a number.
    bool RegisterNumber(const std::string& reply, double& number);
    int CaptureValue();
    int CaptureEnvironment();
    // The display resolution that goes with the measurement mode.
    void SetDisplayResolution();
    void Wait(unsigned ms);

    double m_expCoeff = 0.0;
    double m_value = 0.0;
    enUnits m_units = UNITS_METRIC;
    enMeasMode m_measMode = MEAS_MODE_LINEAR;
    enEnvMode m_envMode = ENV_MODE_AUTOMATIC;
    // 0 normal; otherwise the last code given to UpdateErrorCause.
    int m_statusCode = 0;
    int m_resolutionFactor = 1;
    int m_dirSense = DIR_SENSE_POSITIVE;
    // Clock tick of the last environment reading.
    int64_t m_lastEnvReadingMs = 0;
};
