#pragma once

#include "cmm/CMMCtrl.h"
#include "cmm/kavor/KavorEngine.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The driver of the Kavor CMM controller on an RS-232 line: every operation of the controller
// interface as the controller's text commands, sent through the Kavor command engine. The TCP/IP
// drivers derive from it and only put their socket in place of the serial port; an IPC controller
// (set by the TCP/IP driver) has its X and Y axes exchanged on the wire.
class CProtocolKavor : public CCMMCtrl {
public:
    CProtocolKavor();
    ~CProtocolKavor() override;

    using CCMMCtrl::GetPosition;
    using CCMMCtrl::MoveTo;

    enCMMStatus Connect(unsigned port) override;
    // The serial line is cleared of what a terminal program left before the connect goes on: a
    // half-typed command is thrown away, never finished.
    enCMMStatus ConnectAfterLending(unsigned port) override;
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
    enCMMStatus GetHomedStatus(enHWStatusHomed& homed) override;
    enCMMStatus Home(int axis, int returnAtOnce) override;
    enCMMStatus GetMoveParam(tagMOVEPARAM& param) override;
    enCMMStatus SetupPerMaxVel(const tagCMMAXES& percent) override;
    enCMMStatus SetupPerMaxAccel(const tagCMMAXES& percent) override;
    enCMMStatus GetAccel(tagCMMAXES& accel) override;
    enCMMStatus MoveTo(float x, float y, float z, float w, int queueWhileBusy) override;
    enCMMStatus MoveBy(float dx, float dy, float dz, float dw, int queueWhileBusy) override;
    enCMMStatus GetPosition(tagCMMPOS& position) override;
    enCMMStatus SetupProbePin(const tagPROBEPIN& pin) override;
    enCMMStatus GetProbePin(tagPROBEPIN& pin) override;
    // The probe pin's X, Y, Z: the driver adds them to every absolute move.
    tagCMMAXES MoveOffset() const override;
    enCMMStatus GetTempComp(enTempCompType& type) override;
    enCMMStatus CheckAllSensors(std::array<int, 32>& ids, int& count, std::string& message) override;
    enCMMStatus GetTempCompEnabled(int& enabled) override;
    enCMMStatus SetTempCompEnabled(int enabled) override;
    enCMMStatus GetAllTemps(std::array<double, 32>& temps) override;
    enCMMStatus GetVolComp(int& enabled) override;
    enCMMStatus SetVolComp(int enabled) override;
    enCMMStatus GetMaxVel(float& x, float& y, float& z, float& w, float& a5, float& a6) override;
    enCMMStatus GetMaxAccel(float& x, float& y, float& z, float& w, float& a5, float& a6) override;

    // The operations of this driver family beside the controller interface.
    // Switches the drive relays on (1) or off; waits a second for them.
    virtual enCMMStatus SetRelaysState(int on);
    // One exchange with the controller (see CKavorEngine::Command).
    virtual enCMMStatus Command(const std::string& command, std::string& reply, int multiLine, int awaitReply,
                                int lineBreaks, int delayMs);
    // Reads which temperature channels belong to the X, Y and Z scales and to the workpiece.
    virtual enCMMStatus UpdateSensorID();
    // Sends move speeds (a negative speed keeps the controller's) and the further move parameters.
    virtual enCMMStatus SetupMoveParam(const tagMOVEPARAM& param);

    int CheckResponseForErrors(std::string& line) { return m_engine->CheckResponseForErrors(line); }
    void AnalyzeErrorString(const std::string& text) { m_engine->AnalyzeErrorString(text); }

protected:
    // For drivers whose dialect needs an engine of its own.
    explicit CProtocolKavor(std::unique_ptr<CKavorEngine> engine);

    // Machine X, Y to the controller's axes and back; on an IPC controller its X is the machine's
    // negative Y and its Y the machine's X.
    void ToController(double machineX, double machineY, double& controllerX, double& controllerY) const;
    void FromController(double controllerX, double controllerY, double& machineX, double& machineY) const;
    // False, with a message in the error list, when a text for a command line holds a control byte
    // (a line break would start a command of its own).
    bool AcceptCommandText(const std::string& text, const char* what);

    // The status check with reset that most operations begin with, then the command with its reply.
    enCMMStatus StatusThenCommand(const std::string& command, std::string& reply, int multiLine,
                                  int lineBreaks, int delayMs);
    // Plus limits from one command, minus limits from the other, each reply behind its keyword of
    // drop characters: X, Y, Z always, W and the further axes as far as the reply lists them.
    enCMMStatus ReadLimits(const char* plusCommand, const char* minusCommand, size_t drop,
                           tagCMMLIMITS& limits);
    // Six maxima: on an IPC controller from the cache or the constants list, else from the
    // command's reply behind its keyword of drop characters.
    enCMMStatus ReadMaxima(const char* ipcCommand, const float* cache, const char* command, int delayMs,
                           size_t drop, float* const values[6]);
    // "GETPOS" after the status check. A reply that is no position gives CMM_COMM_WARNING, leaves
    // the position alone and puts into rejected what was left of the reply at the failing check.
    enCMMStatus ReadPosition(tagCMMPOS& position, int multiLine, std::optional<std::string>& rejected);
    // The temperature sensors of the workpiece and the X, Y and Z scales, in the order in which
    // the operator's message names them.
    struct SensorGroup {
        unsigned name; // string-table id
        const int* ids;
        int size;
    };
    std::array<SensorGroup, 4> SensorGroups() const;
    // After a temperature channel failed: whether the remaining channels are left unread (the
    // line is gone, or a dialect knows the controller has stopped answering).
    virtual bool StopReadingTemps() const;
    // The operator's message on sensors that do not work: the heading, then for each group of
    // SensorGroups with an entry in failed its name and that entry.
    std::string SensorMessage(const std::array<std::string, 4>& failed) const;
    // "MOVPAR" with the speeds (a negative one leaves its field empty) and the first extraCount
    // further move parameters.
    std::string MoveParamCommand(const tagMOVEPARAM& param, size_t extraCount) const;
    // Every field of the reply as a number; false, with the cause in the error list, when one is none.
    bool ReadNumbers(const char* what, const std::string& reply, const std::vector<std::string>& fields,
                     std::vector<double>& values);
    // The wanted speeds or accelerations of X, Y, Z, W (not above zero: the axis is left alone) into
    // current, which holds the controller's own values; false, with the error added, when X, Y or Z
    // would have none above zero. A W without any value becomes -1 (its field stays empty).
    bool KeepOrSet(const float (&wanted)[4], float* const (&current)[4], const char* what);

    std::unique_ptr<CKavorEngine> m_engine;
    // The controller's reply to "VERSION", kept until Disconnect.
    std::string m_version;
    // The probe pin last defined or read; its X, Y, Z are added to every absolute move.
    tagPROBEPIN m_probePin;
    // Set by the TCP/IP driver for an IPC controller.
    int m_ipc = 0;
    // Maxima of an IPC controller, filled by the TCP/IP driver when it connects.
    float m_maxAccel[6] = {};
    float m_maxVel[6] = {};

private:
    // Six maxima from their reply fields (X, Y, Z above zero; W and the further axes may be missing).
    bool ReadMaximaFields(const std::string& reply, const std::vector<std::string>& fields,
                          double (&values)[6]);
    void ReadVersion();
    // Polls the status while the controller is busy; the last status.
    enCMMStatus WaitWhileBusy();
    enCMMStatus SendMove(const std::string& command, int queueWhileBusy);
    // Set while ConnectAfterLending connects.
    bool m_afterLending = false;
};
