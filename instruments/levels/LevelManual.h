#pragma once

#include "instruments/levels/LevelBase.h"

// The manual level ("Manual Data Input"): the operator reads the level and types each reading in
// microradians. During a run the question comes from the run's worker thread.
class CLevelManual : public CLevelBase {
public:
    CLevelManual();

    std::string GetSupportedHWInterfaces() override;
    int ParseHWInterfaceString(const std::string& hw, std::string& kind) override;
    int Connect() override;
    int Disconnect() override;
    int Initialize() override;

    int Reset() override;
    void regWndNotify(fw::MessageSink* window) override;
    std::string GetSystemInfo() override;
    // Asks the operator for a reading until a number is typed: 1 with it in radians times the
    // sense, -1 when the operator cancels or leaves the field empty.
    int GetValueIFM(double& value) override;
    int ManualDataEntry() override;
    // One typed reading with the CMM position, without averaging.
    int Capture1Ddata(unsigned dataBits, CCmmPositionSource* cmm, double tolerance, int samples, double& x,
                      double& y, double& z, double& value,
                      const fw::ManualResetEvent* abort = nullptr) override;

private:
    // The last typed reading (microradians), offered again as the next answer.
    double m_lastValue = 0.0;
};
