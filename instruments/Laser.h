#pragma once

#include "instruments/Instrument.h"

#include <cstdint>
#include <string>

// A laser interferometer system: one interferometer value per capture (mm, or radians in angular
// mode) with the environment it was compensated for. The 1-D lasers and the 6-D laser derive
// from it.
class CLaser : public CInstrument {
public:
    CLaser();

    // Takes a new reading (CAPTURE_* flags); -11 when not alive.
    virtual int Capture(unsigned flags) = 0;
    virtual int SetEnvMode(enEnvMode mode) = 0;
    // Manual environment values; -3 where the laser has no manual mode.
    virtual int SetEnvDataManual(int humidity, double airTemperature, double materialTemperature,
                                 double airPressure) = 0;
    virtual int GetEnvMode(enEnvMode& mode) = 0;
    // The values of the last environment capture.
    virtual int GetEnvData(int& humidity, double& airTemperature, double& materialTemperature1,
                           double& materialTemperature2, double& materialTemperature3,
                           double& airPressure) = 0;
    // Expansion coefficient in 1e-6 per degree Celsius.
    virtual int GetExpCoeff(double& coefficient) = 0;
    virtual int SetExpCoeff(double coefficient) = 0;
    virtual int GetDeadPathIFM(double& deadPath) = 0;
    virtual int SetDeadPathIFM(double deadPath) = 0;
    // Sets the current reading to the given value.
    virtual int SetPresetIFM(double value) = 0;
    virtual int Reset(enResetType type) = 0;
    // Beam intensity in percent.
    virtual int GetIntensityIFM(int& intensity) = 0;
    virtual int GetRangeIFM(enSensorRange& range) = 0;
    // Status of the last capture; a status other than 0 means the reading is not valid.
    virtual int GetStatusIFM(std::string& text, enStatusIFM& status) = 0;
    // The interferometer value of the last capture.
    virtual int GetValueIFM(double& value) = 0;
    virtual int SetDirSense(enDirSense sense) = 0;
    virtual int GetDirSense(enDirSense& sense) = 0;
    virtual int SetFilter(enFilterIFM filter) = 0;
    virtual int GetFilter(enFilterIFM& filter) = 0;
    virtual int SetMeasurementMode(enMeasMode mode) = 0;
    virtual int GetMeasurementMode(enMeasMode& mode) = 0;

protected:
    // Waits on the program's clock until the minimum time between two captures has passed since
    // the last one, then takes the current tick as the time of this capture.
    void WaitForCaptureInterval();

    // 1 when the coefficient is a finite number; otherwise -110 with the cause set, so a driver
    // never compensates its later readings with a coefficient that is not a number.
    int CheckExpCoeff(double coefficient);

    // The environment a laser keeps from its last capture (or from manual entry).
    struct EnvReading {
        int humidity = 0;
        double airTemperature = 0.0;
        double materialTemperature[3] = {0.0, 0.0, 0.0};
        double airPressure = 0.0;
    };
    // Hands the kept environment to a GetEnvData caller; returns 1.
    int CopyEnvData(int& humidity, double& airTemperature, double& materialTemperature1,
                    double& materialTemperature2, double& materialTemperature3, double& airPressure) const;

    EnvReading m_env;

    // A driver multiplies its raw reading by it where it needs a unit change.
    double m_scaleFactor = 1.0;
    uint64_t m_lastCaptureTick = 0;
    uint64_t m_minCaptureIntervalMs = 100;
};
