#pragma once

#include "devices/CMMTypes.h"
#include "devices/CmmPositionSource.h"

#include <array>
#include <string>

namespace fw {
class MessageSink;
}

// The one interface through which the program drives a coordinate measuring machine: every CMM
// driver derives from it, and the runs, wizards, tools and views reach the connected machine only
// through these operations. Each driver keeps an error list, whose texts callers show after a
// failing operation, and a communication log of what went over the link.
//
// A driver that overrides one form of MoveTo or GetPosition brings the others back into scope
// with a using-declaration.
class CCMMCtrl : public CCmmPositionSource {
public:
    CCMMCtrl() = default;
    virtual ~CCMMCtrl() = default;
    CCMMCtrl(const CCMMCtrl&) = delete;
    CCMMCtrl& operator=(const CCMMCtrl&) = delete;

    // Opens the link: CMM_ONLINE with the port number kept, or CMM_OFFLINE with a text in the
    // error list.
    virtual enCMMStatus Connect(unsigned port) = 0;
    // Closes the link; always CMM_OFFLINE.
    virtual enCMMStatus Disconnect() = 0;
    // Connect, after another program (a terminal) had the line: a driver that knows what such a
    // program can leave with its controller clears it first.
    virtual enCMMStatus ConnectAfterLending(unsigned port) { return Connect(port); }
    // The connected port, 0 when not connected.
    virtual unsigned IsConnected();
    virtual enCMMStatus Initialize() = 0;
    // Clears the controller's error state.
    virtual enCMMStatus Reset() = 0;
    // The window that receives the jog-box key messages of the link.
    virtual void regWndNotify(fw::MessageSink* window) = 0;
    virtual std::string GetCmmType() = 0;
    virtual std::string GetCmmSerialNo() = 0;
    virtual enCMMStatus SetCmmSerialNo(const std::string& serialNo) = 0;
    virtual std::string GetCmmManufacturer() = 0;
    virtual std::string GetCmmDriverVersion() = 0;
    virtual std::string GetCmmDriverReleaseDate() = 0;
    virtual std::string GetFirmwareVersion() = 0;
    virtual std::string GetFirmwareType() = 0;
    virtual std::string GetFirmwareReleaseDate() = 0;
    virtual std::string GetFirmwarePartNumber() = 0;
    // 1 when a worker thread may use the connected driver; 0 when it is bound to the thread that
    // connected it.
    virtual int ThreadSafe() = 0;
    // 1 when the operator moves the machine by hand.
    virtual int IsManual() = 0;
    virtual enCMMStatus GetLimits(tagCMMLIMITS& limits, enLimitsType type) = 0;
    virtual enCMMStatus SetLimits(const tagCMMLIMITS& limits, enLimitsType type) = 0;
    virtual enCMMStatus SetParameter(const std::string& name, const std::string& value) = 0;
    virtual enCMMStatus GetParameter(const std::string& name, std::string& value) = 0;
    // CMM_READY, CMM_BUSY or CMM_ERROR; with resetOnError a controller in error is also reset.
    virtual enCMMStatus GetStatus(int resetOnError) = 0;
    virtual enCMMStatus GetEStopState(int& inEStop) = 0;
    // on = 1 triggers the emergency stop; on = 0 waits until the operator has released it, showing
    // the message (or the driver's own text); CMM_COMMAND_CANCELD when the operator cancels.
    virtual enCMMStatus SetEStopState(int on, const std::string& message) = 0;
    // "CMM Type:\t...\nSerial Number:\t...\nManufacturer:\t...".
    virtual std::string GetSystemInfo();
    // "Offline" when not connected, else the text of GetStatus(0).
    // With " (stand-in)" while a stand-in of the maker's software answers for the CMM.
    virtual std::string GetSystemStatus();
    // Whether the CMM answers through one of the program's stand-ins (a simulated machine).
    bool AnswersThroughStandin() const { return m_throughStandin; }
    virtual enCMMStatus GetHomedStatus(enHWStatusHomed& homed) = 0;
    // axis is an axis number of the document (callers pass 9, all axes).
    virtual enCMMStatus Home(int axis, int flag) = 0;
    virtual enCMMStatus GetMoveParam(tagMOVEPARAM& param) = 0;
    // Each axis's speed (acceleration) to the given percent of its maximum.
    virtual enCMMStatus SetupPerMaxVel(const tagCMMAXES& percent) = 0;
    virtual enCMMStatus SetupPerMaxAccel(const tagCMMAXES& percent) = 0;
    virtual enCMMStatus GetAccel(tagCMMAXES& accel) = 0;
    // Both forward X, Y, Z, W to the four-value MoveTo.
    virtual enCMMStatus MoveTo(const tagCMMAXES& target, int queueWhileBusy);
    virtual enCMMStatus MoveTo(const tagCMMPOS& target, int queueWhileBusy);
    // Starts an absolute move; callers poll GetStatus until it is no longer CMM_BUSY. With
    // queueWhileBusy 0 the move is only sent when the controller is ready.
    virtual enCMMStatus MoveTo(float x, float y, float z, float w, int queueWhileBusy) = 0;
    virtual enCMMStatus MoveBy(float dx, float dy, float dz, float dw, int queueWhileBusy) = 0;
    // X, Y, Z, W from the position of the probe tip.
    enCMMStatus GetPosition(tagCMMAXES& position) override;
    virtual enCMMStatus GetPosition(tagCMMPOS& position) = 0;
    virtual enCMMStatus SetupProbePin(const tagPROBEPIN& pin) = 0;
    virtual enCMMStatus GetProbePin(tagPROBEPIN& pin) = 0;
    // What the driver adds to X, Y and Z of every absolute move before it goes to the controller
    // (the probe pin's offset, for a driver that moves the machine so that the pin's tip reaches
    // the target). The controller's limits hold the sum; none for a driver that sends the target.
    virtual tagCMMAXES MoveOffset() const { return tagCMMAXES{}; }
    virtual enCMMStatus GetTempComp(enTempCompType& type) = 0;
    // The temperature sensors that do not work (count of them in count) and, when any of them is
    // configured, a message for the operator.
    virtual enCMMStatus CheckAllSensors(std::array<int, 32>& ids, int& count, std::string& message) = 0;
    virtual enCMMStatus GetTempCompEnabled(int& enabled) = 0;
    virtual enCMMStatus SetTempCompEnabled(int enabled) = 0;
    // Temperature channels 1 to 32; a channel that cannot be read keeps the value it had.
    virtual enCMMStatus GetAllTemps(std::array<double, 32>& temps) = 0;
    virtual enCMMStatus GetVolComp(int& enabled) = 0;
    virtual enCMMStatus SetVolComp(int enabled) = 0;
    virtual enCMMStatus GetMaxVel(float& x, float& y, float& z, float& w, float& a5, float& a6) = 0;
    virtual enCMMStatus GetMaxAccel(float& x, float& y, float& z, float& w, float& a5, float& a6) = 0;

    // The status texts of GetSystemStatus ("Ready", "Busy", ...).
    static std::string StatusText(int status);

    // True while a homing's wait watches the controller: then nothing else asks it anything (the
    // Brenmoor controller answers the homing only at its end, and another command would take that
    // answer for its own).
    bool IsHoming() const { return m_homing; }
    void SetHoming(bool on) { m_homing = on; }

protected:
    // True when a text the program puts inside a controller command holds no control byte
    // (C0, DEL or C1): a line break would end the command early or start another one.
    static bool IsCommandText(const std::string& text);

    // The port given to a successful Connect; 0 when not connected.
    unsigned m_connectedPort = 0;
    // Temperature sensor numbers of the X, Y and Z scales and of the workpiece (-1: not read yet).
    int m_scaleSensorX[3] = {-1, -1, -1};
    int m_scaleSensorY[3] = {-1, -1, -1};
    int m_scaleSensorZ[3] = {-1, -1, -1};
    int m_partSensor = -1;
    // Set by a driver when it connects through software it loads.
    bool m_throughStandin = false;

private:
    bool m_homing = false;
};
