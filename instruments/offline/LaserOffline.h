/*
 * Declares the simulated laser. It implements the whole laser interface but keeps only a few
 * values of its own: the reading, expansion coefficient, units, measurement mode, range and status
 * live in private fields. These fields are written by the setters and Capture and returned by the
 * getters. The random state is seeded in the constructor, and again whenever a capture finds the
 * value at zero.
 */
#pragma once

#include "instruments/Laser1D.h"

#include <cstdint>

// The simulated 1-D laser ("OFFLINE"), for working without hardware: every capture gives
// independent noise of at most about 1.25 micrometres around zero in a fixed environment.
class CLaserOffline : public CLaser1D {
public:
    CLaserOffline();

    std::string GetSupportedHWInterfaces() override;
    int Connect() override;
    int Disconnect() override;
    int Initialize() override;
    int SetUnits(enUnits units) override;
    int GetUnits(enUnits& units) override;
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override;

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

    // A single pass of readings, without the spread test.
    int Capture1Ddata(unsigned dataBits, CCmmPositionSource* cmm, double tolerance, int samples, double& x,
                      double& y, double& z, double& value,
                      const fw::ManualResetEvent* abort = nullptr) override;

private:
    // Replaces the generator state with the clock's current milliseconds.
    void SeedFromClock();
    // A pseudo-random integer 0..32767.
    int NextRandom();

    // State of the generator; advanced once per reading capture.
    uint32_t m_randomState = 0;
    // Last simulated reading; 0 until the first, and a 0 here makes Capture reseed.
    double m_value = 0.0;
    // Stored without any check; readable only after Initialize.
    double m_expCoeff = 0.0;
    enUnits m_units = UNITS_METRIC;
    // Angular mode shrinks each simulated reading a hundredfold.
    enMeasMode m_measMode = MEAS_MODE_LINEAR;
    enSensorRange m_range = SENSOR_IN_RANGE;
    enStatusIFM m_status = STATUS_IFM_NORMAL;
    // Cleared by each reading capture and set nowhere else, so always empty.
    std::string m_statusText;
};
