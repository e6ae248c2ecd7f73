#pragma once

#include "cmm/CMMCtrl.h"
#include "cmm/ventrix/VentrixDriver.h"

#include <initializer_list>

// A CMM that the Ventrix measuring software runs: every operation goes to the bridge component
// "VentrixToOrvane.Driver", which drives the machine through Ventrix. The bridge belongs to the
// thread that created it, so the driver is not thread-safe: a run's worker connects it anew.
class CProtocolVentrix : public CCMMCtrl {
public:
    CProtocolVentrix();
    ~CProtocolVentrix() override;

    using CCMMCtrl::GetPosition;
    using CCMMCtrl::MoveTo;

    enCMMStatus Connect(unsigned port) override;
    enCMMStatus Disconnect() override;
    enCMMStatus Initialize() override;
    enCMMStatus Reset() override;
    void regWndNotify(fw::MessageSink* window) override;
    std::string GetCmmType() override;
    std::string GetCmmSerialNo() override;
    enCMMStatus SetCmmSerialNo(const std::string& serialNo) override;
    std::string GetCmmManufacturer() override;
    std::string GetCmmDriverVersion() override;
    std::string GetCmmDriverReleaseDate() override;
    std::string GetFirmwareVersion() override;
    std::string GetFirmwareType() override;
    std::string GetFirmwareReleaseDate() override;
    std::string GetFirmwarePartNumber() override;
    int ThreadSafe() override;
    int IsManual() override;
    enCMMStatus GetLimits(tagCMMLIMITS& limits, enLimitsType type) override;
    enCMMStatus SetLimits(const tagCMMLIMITS& limits, enLimitsType type) override;
    enCMMStatus SetParameter(const std::string& name, const std::string& value) override;
    enCMMStatus GetParameter(const std::string& name, std::string& value) override;
    enCMMStatus GetStatus(int resetOnError) override;
    enCMMStatus GetEStopState(int& inEStop) override;
    enCMMStatus SetEStopState(int on, const std::string& message) override;
    std::string GetSystemStatus() override;
    enCMMStatus GetHomedStatus(enHWStatusHomed& homed) override;
    enCMMStatus Home(int axis, int flag) override;
    enCMMStatus GetMoveParam(tagMOVEPARAM& param) override;
    enCMMStatus SetupPerMaxVel(const tagCMMAXES& percent) override;
    enCMMStatus SetupPerMaxAccel(const tagCMMAXES& percent) override;
    enCMMStatus GetAccel(tagCMMAXES& accel) override;
    enCMMStatus MoveTo(float x, float y, float z, float w, int queueWhileBusy) override;
    enCMMStatus MoveBy(float dx, float dy, float dz, float dw, int queueWhileBusy) override;
    enCMMStatus GetPosition(tagCMMPOS& position) override;
    enCMMStatus SetupProbePin(const tagPROBEPIN& pin) override;
    enCMMStatus GetProbePin(tagPROBEPIN& pin) override;
    enCMMStatus GetTempComp(enTempCompType& type) override;
    enCMMStatus CheckAllSensors(std::array<int, 32>& ids, int& count, std::string& message) override;
    enCMMStatus GetTempCompEnabled(int& enabled) override;
    enCMMStatus SetTempCompEnabled(int enabled) override;
    enCMMStatus GetAllTemps(std::array<double, 32>& temps) override;
    enCMMStatus GetVolComp(int& enabled) override;
    enCMMStatus SetVolComp(int enabled) override;
    enCMMStatus GetMaxVel(float& x, float& y, float& z, float& w, float& a5, float& a6) override;
    enCMMStatus GetMaxAccel(float& x, float& y, float& z, float& w, float& a5, float& a6) override;

    enCMMStatus SetRelaysState(int on);

private:
    // The bridge's result as a status; a failure puts the bridge's text into the error list.
    enCMMStatus Checked(int32_t result);
    // Speed and acceleration percentages from 0 to 100; else false with the error listed.
    bool AcceptPercentages(std::initializer_list<float> percentages, const char* what);
    // Values the bridge handed over that the driver passes on as floats: each a finite number in
    // the float range; else false with the error listed.
    bool AcceptReading(const char* what, std::initializer_list<double> values);

    std::string m_reply;
    CVentrixDriver m_bridge;
    int m_tempComp = 0;
    tagPROBEPIN m_lastPin;
    // Whether Connect initialised the component layer for its thread.
    bool m_comInitialized = false;
};
