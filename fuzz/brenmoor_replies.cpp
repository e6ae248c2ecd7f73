// Drives the Brenmoor driver through its initialisation and operations while the controller
// answers every line from the fuzz input: every answer, however malformed, must give a result.
#include "cmm/brenmoor/ProtocolBrenmoor.h"
#include "fuzz/FuzzContext.h"
#include "fuzz/ScriptedPort.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// A Brenmoor driver whose serial port is a ScriptedPort over the fuzz script, so every exchange
// the driver makes is answered from the input instead of a device.
class ScriptedBrenmoor : public CProtocolBrenmoor {
public:
    explicit ScriptedBrenmoor(ReplyScript& script) : m_script(script) {}
    // Disconnects while the object is still whole; the script it references is declared before it
    // in the fuzz entry and so outlives it.
    ~ScriptedBrenmoor() override { Disconnect(); }

protected:
    std::unique_ptr<RS232> MakePort(const std::string&) override {
        // The port name is ignored, and the predicate returns true for every line written, so each
        // one is taken as a request that the script answers.
        return std::make_unique<ScriptedPort>(
            m_script, [](const std::string&) { return true; }, "\n");
    }

private:
    ReplyScript& m_script;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzContext context;
    ReplyScript script(data, size);
    ScriptedBrenmoor cmm(script);
    // Unless the scripted replies bring the driver online, the rest cannot run, so the input ends
    // here.
    if (cmm.Connect(1) != CMM_ONLINE)
        return 0;
    cmm.Initialize();
    cmm.GetCmmType();
    cmm.GetCmmSerialNo();
    cmm.GetFirmwareVersion();
    tagCMMLIMITS limits;
    // Limits are written back only when they were read, so SetLimits gets values that came from a
    // reply.
    if (cmm.GetLimits(limits, LIMITS_SOFTWARE) == CMM_READY)
        cmm.SetLimits(limits, LIMITS_SOFTWARE);
    enTempCompType type = TEMPCOMP_NONE;
    cmm.GetTempComp(type);
    int flag = 0;
    cmm.GetVolComp(flag);
    cmm.SetTempCompEnabled(1);
    std::array<double, 32> temps{};
    cmm.GetAllTemps(temps);
    float v[6];
    cmm.GetMaxVel(v[0], v[1], v[2], v[3], v[4], v[5]);
    cmm.GetMaxAccel(v[0], v[1], v[2], v[3], v[4], v[5]);
    tagCMMAXES percent;
    percent.x = 100;
    cmm.SetupPerMaxVel(percent);
    tagMOVEPARAM param;
    cmm.GetMoveParam(param);
    cmm.GetEStopState(flag);
    enHWStatusHomed homed = HOMED_UNKNOWN;
    cmm.GetHomedStatus(homed);
    tagCMMPOS position;
    cmm.GetPosition(position);
    cmm.MoveBy(1, 2, 3, 0, 0);
    tagPROBEPIN pin;
    cmm.GetProbePin(pin);
    cmm.SetupProbePin(pin);
    return 0;
}
