#pragma once

#include "instruments/Laser6D.h"
#include "instruments/api6d/Api6DInterfaceString.h"
#include "instruments/api6d/Api6DOptions.h"
#include "instruments/api6d/WinnerLibrary.h"

#include <array>

class CSimTaskLMS;

// The 6-D laser on a serial line ("API-6D [RS232]"), driven through the laser's own programming
// library: one reading gives the distance along the beam, three angles, two straightness values
// and the environment at the same instant, either polled (monitors, alignment) or recorded at
// high speed on the device and fetched record by record (6-D data collection).
class CLaserApi6D : public CLaser6D {
public:
    CLaserApi6D();
    ~CLaserApi6D() override;

    std::string GetSupportedHWInterfaces() override;
    int Connect() override;
    int Disconnect() override;
    int Initialize() override;
    int SetUnits(enUnits units) override;
    int GetUnits(enUnits& units) override;
    bool IsAlive() override;
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override;
    void UpdateSystemStatus(int err) override;
    void UpdateErrorCause(int err) override;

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

    int GetSensor(enSensorType sensor, tagSENSOR& reading) override;
    int StartRecTask(unsigned timerPeriod, unsigned records) override;
    enTaskStatus RecTaskStatus() override;
    int SetSlidWndSize(unsigned size) override;

private:
    // Loads the library and makes the manager when that has not happened yet; false with the
    // reason in the error cause.
    bool HaveManager();
    // Reads the identity texts into the system and driver information.
    void ReadIdentity(bool initialized);
    std::string Text(void (CSimMgrLMS::*getter)(char*, int));
    // The calibration date of the loaded configuration; an expired or unreadable one is shown.
    void CheckCalibrationDate(const std::string& text);
    int ResetDevice(enResetType type);
    // Sends the record to the device and keeps it when the device took it; else the cause and
    // failCode, with the kept record unchanged.
    int SendEnvironment(const tagWinnerEnvironment& environment, int failCode);
    int ChangeOptions(api6d::OptionChange change, int failCode);
    double Sensor(int index) const { return m_sensors[size_t(index)]; }

    CWinnerLibrary m_library;
    CWinnerLibrary::ManagerPtr m_manager; // destroyed before the library
    CSimTaskLMS* m_task = nullptr;        // the manager's; null until Initialize made it
    const tagWinnerConfig* m_config = nullptr;
    int m_alive = 0;
    int m_err = 0;
    tagWinnerEnvironment m_environment;
    std::array<double, kWinnerSensorCount> m_sensors{};
    CApi6DInterfaceString m_serial;
    int m_directionSign = 1;
};
