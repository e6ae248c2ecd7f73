#pragma once

#include "cmm/CMMCtrl.h"
#include "cmm/brenmoor/BrenmoorLink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class MessageSink;
}

// The driver of a Brenmoor CMM controller on an RS-232 line. The controller answers short text
// commands with a line that begins with the command's first two characters exchanged and reports
// its state as a string of status characters of six bits each; the driver reads the machine's
// limits from the controller's travel registers, switches its compensations, homes and moves the
// machine once it is in AUTO mode, and tells the notify window of the jog box's "done" key.
class CProtocolBrenmoor : public CCMMCtrl {
public:
    // Status bits of the "%D" and "%HC" replies.
    static constexpr int kBitHomed = 62;
    static constexpr int kBitDoneKey = 85;
    static constexpr int kBitEStop = 152;
    static constexpr int kBitBusy = 154;
    static constexpr int kBitJogEventPending = 181;

    CProtocolBrenmoor();
    ~CProtocolBrenmoor() override;

    using CCMMCtrl::GetPosition;
    using CCMMCtrl::MoveTo;

    enCMMStatus Connect(unsigned port) override;
    // Closes the port in every case; CMM_ERROR (port closed all the same) when the homed state
    // could not be read, else CMM_OFFLINE.
    enCMMStatus Disconnect() override;
    enCMMStatus Initialize() override;
    enCMMStatus Reset() override;
    void regWndNotify(fw::MessageSink* window) override;
    std::string GetCmmType() override;
    std::string GetCmmSerialNo() override;
    enCMMStatus SetCmmSerialNo(const std::string& serialNo) override;
    // The serial number as the controller keeps it once set: "M-" before it unless its second
    // character is "-".
    static std::string StoredSerialNo(const std::string& serialNo);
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

    // Off switches the relays ("BHOS"); on needs nothing.
    enCMMStatus SetRelaysState(int on);
    // One exchange with the controller (see CBrenmoorLink::Command); a time limit of 0 means 1000 ms.
    enCMMStatus Command(const std::string& command, std::string& reply, int awaitReply, int terminator,
                        unsigned timeLimitMs = 0);
    // Bit `bit` of a status reply: the character at bit / 6 + 2 ANDed with bit mod 6. CMM_ERROR with
    // "Status Bit outside of range" when that character lies beyond the end of the text.
    enCMMStatus GetStatusBit(const std::string& status, int bit, int& flag);
    // The linear scale factor of X (0), Y (1) or Z (2) read at initialisation; 1.0 for any other axis.
    double GetLinearScaleFactor(int axis) const;

protected:
    // Makes the port Connect opens; a simulated controller replaces it.
    virtual std::unique_ptr<RS232> MakePort(const std::string& name);

private:
    // The steps of Initialize after the two wake-up sends.
    enCMMStatus InitializationSequence();
    // Three nonzero scale factors from the reply of `command`, starting at field `firstField`.
    enCMMStatus ReadScaleFactors(const std::string& command, size_t firstField, double (&factors)[3]);
    // The scale factors of the travel counts (">HRB5").
    enCMMStatus ReadTravelScaleFactors(double (&factors)[3]);
    // The three 32-bit counts of a travel register, each from its low and high word.
    enCMMStatus ReadRegisterCounts(const std::string& command, const std::string& tokenizeError,
                                   int32_t (&counts)[3], long& wordSum);
    // The text of an answer from index `from` on when the answer is longer than `longerThan`;
    // "Info not available" without a link, a ready controller or such an answer.
    std::string InfoText(const std::string& command, size_t longerThan, size_t from);
    // Four axis values W, X, Y, Z from the reply of `command`; the two further axes are 100.0. A
    // malformed reply adds `error` unless it is empty.
    enCMMStatus ReadAxisValues(const std::string& command, const std::string& error, float& x, float& y,
                               float& z, float& w, float& a5, float& a6);
    // "@HE": volumetric compensation and the controller's temperature model both on.
    enCMMStatus SwitchTemperatureModelOn();
    // Waits, with the operator's help, until the controller is in AUTO mode.
    enCMMStatus EnsureAuto();
    // A command whose answer is not needed: CMM_ERROR when the exchange fails.
    enCMMStatus Send(const std::string& command, unsigned timeLimitMs = 0);
    // The comma-separated fields of a reply after its first `drop` characters, blanks trimmed.
    static std::vector<std::string> Fields(const std::string& reply, size_t drop);

    fw::MessageSink* m_notifyWindow = nullptr;
    CBrenmoorLink m_link;
    tagCMMLIMITS m_limits;
    double m_linearScale[3] = {1.0, 1.0, 1.0};
    int m_volCompOn = 0;
    int m_tempCompOn = 0;
    // Once switched on, the controller's linear scale correction cannot be switched off again.
    int m_linearScaleCorrectionUsed = 0;
    // Controllers from revision 50 on need "BHMA" before AUTO is asked.
    int m_newerController = 0;
    enTempCompType m_tempCompType = TEMPCOMP_NONE;
};
