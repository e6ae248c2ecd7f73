// Drives the Kavor drivers (the serial one, on an IPC controller or not, and the distributed
// controller) through their operations while the controller answers from the fuzz input: every
// reply, however malformed, must give a result and leave the driver usable.
#include "cmm/distributed/ProtocolDistributedController.h"
#include "cmm/kavor/ProtocolKavor.h"
#include "fuzz/FuzzContext.h"
#include "fuzz/ScriptedKavorLink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Reaches the driver's protected members to attach a link and mark port 1 connected, so the
// operations run without going through Connect.
template <class Driver> class Plugged : public Driver {
public:
    void Plug(std::unique_ptr<CKavorLink> link, bool ipc) {
        this->m_engine->Attach(std::move(link));
        this->m_connectedPort = 1;
        this->m_ipc = ipc ? 1 : 0;
    }
};

// Runs one fixed sequence of getters and setters on either driver and ignores every result; only
// that each call returns, whatever the replies, is under test.
void Exercise(CProtocolKavor& cmm) {
    cmm.GetStatus(1);
    cmm.GetCmmType();
    cmm.GetCmmSerialNo();
    cmm.GetFirmwareVersion();
    cmm.GetFirmwareType();
    cmm.GetFirmwareReleaseDate();
    cmm.GetFirmwarePartNumber();
    tagCMMLIMITS limits;
    cmm.GetLimits(limits, LIMITS_SOFTWARE);
    cmm.GetLimits(limits, LIMITS_HARDWARE);
    std::string value;
    cmm.GetParameter("VMAX", value);
    int flag = 0;
    cmm.GetTempCompEnabled(flag);
    cmm.GetVolComp(flag);
    cmm.GetEStopState(flag);
    enHWStatusHomed homed = HOMED_UNKNOWN;
    cmm.GetHomedStatus(homed);
    tagMOVEPARAM param;
    cmm.GetMoveParam(param);
    tagCMMAXES percent;
    // Each axis gets its own percentage, including 20 and 50, so the setters are driven with more
    // than one value.
    percent.x = 50;
    percent.y = 100;
    percent.z = 20;
    percent.w = 100;
    cmm.SetupPerMaxVel(percent);
    cmm.SetupPerMaxAccel(percent);
    float v[6];
    cmm.GetMaxVel(v[0], v[1], v[2], v[3], v[4], v[5]);
    cmm.GetMaxAccel(v[0], v[1], v[2], v[3], v[4], v[5]);
    tagCMMPOS position;
    cmm.GetPosition(position);
    tagPROBEPIN pin;
    cmm.GetProbePin(pin);
    cmm.MoveBy(1, 2, 3, 0, 1);
    cmm.UpdateSensorID();
    enTempCompType type = TEMPCOMP_NONE;
    cmm.GetTempComp(type);
    cmm.SetTempCompEnabled(1);
    std::array<int, 32> ids{};
    int count = 0;
    std::string message;
    cmm.CheckAllSensors(ids, count, message);
    std::array<double, 32> temps{};
    cmm.GetAllTemps(temps);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte selects the driver, so an empty input has nothing to run.
    if (size < 1)
        return 0;
    FuzzContext context;
    ReplyScript script(data + 1, size - 1);
    // Bit 0 picks the distributed controller, bit 1 the IPC flag of the serial driver; the
    // distributed one is always plugged with false. For 0x02 the serial driver runs as IPC, for
    // 0x03 the distributed controller runs and bit 1 is ignored.
    const bool ipc = (data[0] & 2) != 0;
    // The link is built once before the branch and handed to whichever driver is chosen.
    auto link = std::make_unique<ScriptedKavorLink>(script, context.clock);
    if (data[0] & 1) {
        Plugged<CProtocolDistributedController> cmm;
        cmm.Plug(std::move(link), false);
        Exercise(cmm);
    } else {
        Plugged<CProtocolKavor> cmm;
        cmm.Plug(std::move(link), ipc);
        Exercise(cmm);
    }
    return 0;
}
