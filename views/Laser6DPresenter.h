#pragma once

#include "views/Laser6DDisplay.h"

#include <array>
#include <chrono>
#include <string>

class CEquipmentMgr;
class CLaser6D;

// The logic of the 6-D laser monitor: what the 500 ms poll reads from the 6-D laser and shows on
// the eight gauges and the environment fields, the drift statistics that turn the gauge titles
// into minimum and maximum since a reset, which information area is up (system information, level
// sensors, the 6-D alignment wizard, the CMM log) and the straightness feed of the wizard's target
// monitor while aligning.
class CLaser6DPresenter {
public:
    enum GaugeIndex { kLinear, kXX, kYY, kAngleA, kAngleB, kAngleC, kMeasAngle, kRefAngle, kGaugeCount };
    enum InfoMode { kInfoSystem = 1, kInfoLevelSensors = 2, kInfoAlignment = 3, kInfoCommLog = 4 };
    enum Timer { kTimerCapture = 1, kTimerLog = 2 };

    static constexpr int kCaptureIntervalMs = 500;
    static constexpr int kLogIntervalMs = 3000;

    struct GaugeDef {
        int controlId;
        const char* title;
        const char* unit;
        unsigned readingDecimals, rangeDecimals;
        double range;
        double factor; // from the laser's value to the gauge's unit
        int sensor;    // GetSensor index; -1 for the interferometer
    };
    static const GaugeDef& Gauge(int gauge);
    static std::array<std::string, 6> EnvironmentTexts(double airTemperature, double airPressure,
                                                       int humidity, double materialTemperature,
                                                       double expCoeff, double deadPath);
    // The drift title of a gauge from its minimum and maximum in the laser's units.
    static std::string DriftTitle(int gauge, double minimum, double maximum, long seconds);

    CLaser6DPresenter(CEquipmentMgr* equipment, CLaser6DDisplay& display);

    // The gauge set-up of the initial update.
    void SetupGauges();
    InfoMode Mode() const { return m_mode; }
    bool Aligning() const { return m_aligning; }
    bool DriftMode() const { return m_drift; }
    bool LaserAlive() const;
    bool CommLogAvailable() const;

    void SetInfoArea(InfoMode mode);
    void AlignmentStarted();
    void AlignmentEnded();
    void OnSystemInfo();
    void OnShowLevelSensors();
    void OnToggleCommLog();
    void OnShowDriftInfo();
    void ResetDrift();
    // The double click on the Linear gauge and the jog box's delete-point key zero the laser.
    void ZeroLaser();

    void OnTimer(int timer);
    void UpdateLaserDisplay();

private:
    CLaser6D* Laser() const;
    void RestoreTitles();
    long DriftSeconds() const;

    CEquipmentMgr* m_equipment;
    CLaser6DDisplay& m_display;
    bool m_drift = false;
    std::array<double, kGaugeCount> m_min{}, m_max{};
    std::chrono::system_clock::time_point m_driftStart{};
    bool m_aligning = false;
    InfoMode m_mode = kInfoSystem;
};
