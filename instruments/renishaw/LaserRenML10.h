#pragma once

#include "instruments/Laser1D.h"
#include "laserlibs/tallyport/PC10BoardISA.h"

// The ML10 laser on the PC10 ISA card ("Renishaw [PC10]"), through the card library. This program
// does not drive the card: Connect refuses. The driver still exists for the equipment dialog,
// whose property list shows the card library's identity texts.
class CLaserRenML10 : public CLaser1D {
public:
    // The card's kernel driver; none on a machine without the card.
    explicit CLaserRenML10(CardDriver* cardDriver = nullptr);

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

    int MaxNoWaits() override;
    int ElapseTimerIdle() override;

private:
    // 1 when the card gave 0; else the card's text as the cause and the failure code.
    int FromCard(int cardCode, int failure);

    PC10BoardISA m_card;
};
