/*
 * Declares the simulated controller as overrides of the CCMMCtrl operations it answers, plus the
 * relay and command calls. The using-declarations keep the base class's other GetPosition and
 * MoveTo overloads visible, since an overriding declaration of a name would otherwise hide them
 * from callers holding a CProtocolOffline. The private position and volumetric flag are the only
 * state it adds of its own.
 */
#pragma once

#include "cmm/CMMCtrl.h"

// The simulated CMM, for demonstrations and for working on documents without a machine: it
// holds a position that moves follow at once and reports itself as moved by the operator.
class CProtocolOffline : public CCMMCtrl {
public:
    CProtocolOffline() = default;
    ~CProtocolOffline() override;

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
    // ThreadSafe and IsManual both report 1 for the simulation.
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
    // Moves take effect at once; w and queueWhileBusy are accepted only to match the interface.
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

    // The relay and command operations of the controller family; the simulation accepts both.
    enCMMStatus SetRelaysState(int on);
    // Both return CMM_READY; no relay changes, and the reply is not written.
    enCMMStatus Command(const std::string& command, std::string& reply, int multiLine, int awaitReply,
                        int lineBreak, int delayMs);

private:
    // The simulated position: MoveTo overwrites X, Y and Z, MoveBy adds to them, and GetPosition
    // copies the whole struct out.
    tagCMMPOS m_position;
    // Stored by SetVolComp and read back by GetVolComp; starts at 0.
    int m_volComp = 0;
};
