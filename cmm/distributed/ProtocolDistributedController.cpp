/*
 * Drives the distributed controller over TCP/IP on top of the Kavor protocol, with
 * CDistributedControllerEngine reading the replies. Reading all temperatures shares one reply
 * time-out: GetAllTemps sets a deadline on the engine and clears it afterwards, and
 * StopReadingTemps ends the reading once a command sent after that deadline went unanswered.
 * Connect opens the link, waits, demands a ready status, and then reads the scale and workpiece
 * sensor numbers that CheckAllSensors later judges. Several getters first ask the status, send a
 * SHOW command and take the number behind the keyword the controller repeats.
 */
#include "cmm/distributed/ProtocolDistributedController.h"

#include "cmm/distributed/DistributedControllerEngine.h"
#include "cmm/kavor/KavorText.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"

#include <vector>

using kavor::Drop;
using kavor::Split;

namespace {

// Passed to OpenLink and also slept after opening, before the first status request.
constexpr unsigned kSettleMs = 100;
// A move queued while the controller is busy returns CMM_BUSY only after this pause.
constexpr unsigned kQueuedMoveMs = 500;
// A channel is judged failed when its temperature lies outside this inclusive range.
constexpr double kLowestWorkingTemp = 10.0;
constexpr double kHighestWorkingTemp = 40.0;

// The numbers behind the keyword that the controller repeats: after the first blank, or, without
// a blank, behind a keyword of six characters.
std::string AfterKeyword(const std::string& reply) {
    // For example "X_SENSAXIS 3,4,0" yields "3,4,0"; with no blank the first six characters are
    // dropped instead.
    const size_t blank = reply.find(' ');
    return blank == std::string::npos ? Drop(reply, 6) : Drop(reply, blank + 1);
}

} // namespace

CProtocolDistributedController::CProtocolDistributedController()
    : CProtocolKavorTcpip(std::make_unique<CDistributedControllerEngine>(*this)) {}

CProtocolDistributedController::~CProtocolDistributedController() = default;

CDistributedControllerEngine& CProtocolDistributedController::Engine() const {
    // The constructor always hands the base a CDistributedControllerEngine, which this cast relies
    // on.
    return static_cast<CDistributedControllerEngine&>(*m_engine);
}

enCMMStatus CProtocolDistributedController::GetAllTemps(std::array<double, 32>& temps) {
    // One reply limit from now bounds every channel read of the series; resetting to 0 afterwards
    // leaves later commands with only their own limit.
    Engine().ShareReplyTimeUntil(fw::Context().clock->TickMs() + CDistributedControllerEngine::kReplyLimitMs);
    const enCMMStatus result = CProtocolKavorTcpip::GetAllTemps(temps);
    Engine().ShareReplyTimeUntil(0);
    return result;
}

bool CProtocolDistributedController::StopReadingTemps() const {
    // Once the shared time is spent, a channel that stays silent ends the reading.
    return CProtocolKavorTcpip::StopReadingTemps() || Engine().SilentPastSharedTime();
}

enCMMStatus CProtocolDistributedController::Connect(unsigned port) {
    // Reconnecting closes the open link first.
    if (m_engine->IsOpen())
        Disconnect();
    std::string address;
    if (!ControllerAddress(port, kDefaultAddress, address))
        return CMM_OFFLINE;
    if (!OpenLink(port, address, "DC", kSettleMs))
        return CMM_OFFLINE;
    fw::Context().clock->SleepMs(kSettleMs);
    // A link whose controller is not ready is closed again, so no half-open connection stays.
    if (GetStatus(1) != CMM_READY) {
        CloseLink();
        return CMM_OFFLINE;
    }
    AddCommLog(std::string(1, CKavorEngine::kNormalCommunication), "<< ");
    UpdateSensorID();
    return CMM_ONLINE;
}

std::string CProtocolDistributedController::GetCmmSerialNo() {
    // Not connected or not ready gives the text below; a ready controller gives an empty string.
    if (!IsConnected() || GetStatus(1) != CMM_READY)
        return "Info not available";
    // No command of this controller is known to report the serial number.
    return std::string();
}

enCMMStatus CProtocolDistributedController::GetLimits(tagCMMLIMITS& limits, enLimitsType type) {
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    // The controller reports only its software limits.
    if (type != LIMITS_SOFTWARE)
        return CMM_READY;
    return ReadLimits("SHOW MAXSTROKESW", "SHOW MINSTROKESW", 11, limits);
}

enCMMStatus CProtocolDistributedController::GetEStopState(int& inEStop) {
    inEStop = 0;
    std::string reply;
    if (enCMMStatus rc = StatusThenCommand("SHOW ESTOP", reply, 1, 0, 200); rc != CMM_READY)
        return rc;
    // Only the exact reply "ESTOP TRUE" sets 1; any other text reads as 0.
    inEStop = reply == "ESTOP TRUE" ? 1 : 0;
    return CMM_READY;
}

enCMMStatus CProtocolDistributedController::GetMaxVel(float& x, float& y, float& z, float& w, float& a5,
                                                      float& a6) {
    float* const values[6] = {&x, &y, &z, &w, &a5, &a6};
    return ReadMaxima("SHOW MAXVEL", m_maxVel, "SHOW MAXVEL", 200, 6, values);
}

enCMMStatus CProtocolDistributedController::GetMaxAccel(float& x, float& y, float& z, float& w, float& a5,
                                                        float& a6) {
    float* const values[6] = {&x, &y, &z, &w, &a5, &a6};
    return ReadMaxima("SHOW MAXACC", m_maxAccel, "SHOW MAXACC", 0, 6, values);
}

enCMMStatus CProtocolDistributedController::GetTempComp(enTempCompType& type) {
    std::string reply;
    if (enCMMStatus rc = StatusThenCommand("SHOW TEMPCOMPTYPE", reply, 0, 0, 200); rc != CMM_READY)
        return rc;
    // Skips the twelve-character keyword; a number that is none of the three known kinds leaves
    // type as it was, still returning CMM_READY.
    const int kind = fw::ToInt(Drop(reply, 12));
    if (kind == TEMPCOMP_NONE || kind == TEMPCOMP_SENSORS || kind == TEMPCOMP_PARAMETRIC)
        type = enTempCompType(kind);
    return CMM_READY;
}

enCMMStatus CProtocolDistributedController::SetTempCompEnabled(int enabled) {
    // Disabling sends only DISABLE TEMP; enabling reads the compensation kind first, and sensor
    // compensation adds two more commands. The loop stops at the first command that is not ready.
    std::vector<const char*> commands = {"DISABLE TEMP"};
    if (enabled) {
        enTempCompType kind = TEMPCOMP_NONE;
        if (enCMMStatus rc = GetTempComp(kind); rc != CMM_READY)
            return rc;
        if (kind == TEMPCOMP_SENSORS)
            commands = {"ENABLE TEMP", "WKPPAR 20,0.0000115,20", "SCLTMP"};
        else
            commands = {"ENABLE TEMP"};
    }
    std::string reply;
    for (const char* command : commands)
        if (enCMMStatus rc = Command(command, reply, 1, 1, 0, 3000); rc != CMM_READY)
            return rc;
    return CMM_READY;
}

enCMMStatus CProtocolDistributedController::SetVolComp(int enabled) {
    std::string reply;
    return StatusThenCommand(enabled ? "ENABLE GEO" : "DISABLE GEO", reply, 1, 0, 0);
}

enCMMStatus CProtocolDistributedController::SetupMoveParam(const tagMOVEPARAM& param) {
    std::string reply;
    return StatusThenCommand(MoveParamCommand(param, 2), reply, 1, 0, 0);
}

enCMMStatus CProtocolDistributedController::MoveTo(float x, float y, float z, float w, int queueWhileBusy) {
    // The probe pin offset shifts x, y and z; w is sent as given.
    const std::string command = fw::Format("MOVABS %f,%f,%f,%f", double(x) + m_probePin.x,
                                           double(y) + m_probePin.y, double(z) + m_probePin.z, double(w));
    // The status is read once and decides both the queued and the awaited path.
    const enCMMStatus status = GetStatus(0);
    std::string reply;
    if (queueWhileBusy) {
        if (status != CMM_READY && status != CMM_BUSY)
            return status;
        const enCMMStatus rc = Command(command, reply, 1, 0, 0, 0);
        // Every result other than CMM_BUSY, CMM_READY included, returns at once.
        if (rc != CMM_BUSY)
            return rc;
        fw::Context().clock->SleepMs(kQueuedMoveMs);
        return CMM_BUSY;
    }
    if (status != CMM_READY)
        return status;
    // This controller answers a move; the answer is awaited.
    return Command(command, reply, 1, 1, 0, 0);
}

enCMMStatus CProtocolDistributedController::MoveBy(float dx, float dy, float dz, float dw, int) {
    tagCMMPOS position;
    // The relative move becomes an absolute, unqueued move from the position read now.
    if (enCMMStatus rc = GetPosition(position); rc != CMM_READY)
        return rc;
    return MoveTo(position.x + dx, position.y + dy, position.z + dz, position.w + dw, 0);
}

enCMMStatus CProtocolDistributedController::GetPosition(tagCMMPOS& position) {
    std::optional<std::string> rejected;
    const enCMMStatus rc = ReadPosition(position, 1, rejected);
    // The rejected message is only logged; the caller still gets the status ReadPosition returned.
    if (rejected)
        AddError(fw::Format("The GETPOS Command returned the message %s", rejected->c_str()));
    return rc;
}

enCMMStatus CProtocolDistributedController::UpdateSensorID() {
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    const struct {
        const char* command;
        int* ids;
    } scales[] = {{"SHOW X_SENSAXIS", m_scaleSensorX},
                  {"SHOW Y_SENSAXIS", m_scaleSensorY},
                  {"SHOW Z_SENSAXIS", m_scaleSensorZ}};
    std::string reply;
    for (const auto& scale : scales) {
        if (enCMMStatus rc = Command(scale.command, reply, 0, 1, 0, 0); rc != CMM_READY)
            return rc;
        // Fields beyond three are ignored and missing ones become 0: "X_SENSAXIS 5,6" gives ids 5,
        // 6, 0.
        const std::vector<std::string> f = Split(AfterKeyword(reply), ',');
        for (size_t i = 0; i < 3; ++i)
            scale.ids[i] = i < f.size() ? fw::ToInt(f[i]) : 0;
    }
    if (enCMMStatus rc = Command("SHOW SENSWKP", reply, 0, 1, 0, 0); rc != CMM_READY)
        return rc;
    // Skips the eight characters of the repeated keyword and its blank.
    m_partSensor = fw::ToInt(Drop(reply, 8));
    return CMM_READY;
}

enCMMStatus CProtocolDistributedController::CheckAllSensors(std::array<int, 32>& failedIds, int& count,
                                                            std::string& message) {
    count = 0;
    message.clear();
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    // The sensor numbers are refreshed first, so the groups below match the controller's current
    // setup.
    if (enCMMStatus rc = UpdateSensorID(); rc != CMM_READY)
        return rc;
    std::array<double, 32> temps{};
    if (enCMMStatus rc = GetAllTemps(temps); rc != CMM_READY)
        return rc;

    // Group 0 is judged last, after groups 1 to 3.
    const std::array<SensorGroup, 4> groups = SensorGroups();
    std::array<std::string, 4> failed;
    // The scales are checked before the workpiece.
    for (size_t g : {1, 2, 3, 0}) {
        for (int i = 0; i < groups[g].size; ++i) {
            const int sensor = groups[g].ids[i];
            // 0 is no sensor; a number beyond the 32 channels has no temperature to judge.
            if (sensor < 1 || sensor > int(temps.size()))
                continue;
            const double temp = temps[size_t(sensor - 1)];
            if (temp >= kLowestWorkingTemp && temp <= kHighestWorkingTemp)
                continue;
            // failedIds keeps at most 32 numbers and count stops there; further failures appear
            // only in the message.
            if (count < int(failedIds.size()))
                failedIds[size_t(count++)] = sensor;
            // Each failure adds its number and temperature, as "5 (42.000000)", comma-separated
            // within its group.
            failed[g] += (failed[g].empty() ? "" : ", ") + fw::Format("%i (%f)", sensor, temp);
        }
    }
    message = SensorMessage(failed);
    return CMM_READY;
}
