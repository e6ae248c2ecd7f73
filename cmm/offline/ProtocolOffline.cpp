/*
 * Answers every CCMMCtrl request without hardware. Most calls return CMM_READY at once; a few
 * return CMM_COMMAND_NOT_SUPPORTED, and the information getters return fixed strings. The only
 * changing state is the simulated position, the volumetric-compensation flag and the
 * connected-port marker. MoveTo and MoveBy change the position in place, so a GetPosition that
 * follows sees the target straight away, with no motion between. Speeds, accelerations, limits and
 * temperatures are constant readings, so anything computed from them comes out the same on every
 * run.
 */
#include "cmm/offline/ProtocolOffline.h"

namespace {
// Shared by the four firmware getters, which have no firmware to ask.
const char kInfoNotAvailable[] = "Info not available";
// One value for the move parameters, the current acceleration, the maximum velocity and the
// maximum acceleration, so on X, Y and Z the current figures always equal the maxima.
constexpr float kSimulatedRate = 100.0f;
} // namespace

// Disconnect only clears the marker, so destruction has no other effect.
CProtocolOffline::~CProtocolOffline() {
    if (m_connectedPort)
        Disconnect();
}

// The port is ignored and the connection always succeeds; the marker only records that the
// destructor must disconnect.
enCMMStatus CProtocolOffline::Connect(unsigned) {
    m_connectedPort = 1;
    return CMM_ONLINE;
}

enCMMStatus CProtocolOffline::Disconnect() {
    m_connectedPort = 0;
    return CMM_OFFLINE;
}

enCMMStatus CProtocolOffline::Initialize() {
    return CMM_READY;
}

enCMMStatus CProtocolOffline::Reset() {
    return CMM_READY;
}

// The simulation raises no events, so the window is not kept.
void CProtocolOffline::regWndNotify(fw::MessageSink*) {}

std::string CProtocolOffline::GetCmmType() {
    return "Offline";
}

std::string CProtocolOffline::GetCmmSerialNo() {
    return "12345678";
}

enCMMStatus CProtocolOffline::SetCmmSerialNo(const std::string&) {
    return CMM_COMMAND_NOT_SUPPORTED;
}

std::string CProtocolOffline::GetCmmManufacturer() {
    return "Talbot & Kerr, Inc.";
}

std::string CProtocolOffline::GetCmmDriverVersion() {
    return "1.0.0";
}

std::string CProtocolOffline::GetCmmDriverReleaseDate() {
    return "8/22/2001";
}

std::string CProtocolOffline::GetFirmwareVersion() {
    return kInfoNotAvailable;
}

std::string CProtocolOffline::GetFirmwareType() {
    return kInfoNotAvailable;
}

std::string CProtocolOffline::GetFirmwareReleaseDate() {
    return kInfoNotAvailable;
}

std::string CProtocolOffline::GetFirmwarePartNumber() {
    return kInfoNotAvailable;
}

int CProtocolOffline::ThreadSafe() {
    return 1;
}

int CProtocolOffline::IsManual() {
    return 1;
}

// The limit type is ignored, so every kind of limit comes out the same. Starting from a
// value-initialised struct clears any field not set below. X spans 400 mm (-250 to 150), Y 400 mm
// (-200 to 200) and Z 300 mm (-250 to 50).
enCMMStatus CProtocolOffline::GetLimits(tagCMMLIMITS& limits, enLimitsType) {
    limits = tagCMMLIMITS{};
    limits.xPlus = 150.0f;
    limits.xMinus = -250.0f;
    limits.yPlus = 200.0f;
    limits.yMinus = -200.0f;
    limits.zPlus = 50.0f;
    limits.zMinus = -250.0f;
    return CMM_READY;
}

enCMMStatus CProtocolOffline::SetLimits(const tagCMMLIMITS&, enLimitsType) {
    return CMM_COMMAND_NOT_SUPPORTED;
}

// Accepts any name and value and stores nothing, so GetParameter has nothing to give back.
enCMMStatus CProtocolOffline::SetParameter(const std::string&, const std::string&) {
    return CMM_READY;
}

enCMMStatus CProtocolOffline::GetParameter(const std::string&, std::string&) {
    return CMM_COMMAND_NOT_SUPPORTED;
}

enCMMStatus CProtocolOffline::GetStatus(int) {
    return CMM_READY;
}

// The emergency stop is never reported as pressed; SetEStopState accepts a change without effect.
enCMMStatus CProtocolOffline::GetEStopState(int& inEStop) {
    inEStop = 0;
    return CMM_READY;
}

enCMMStatus CProtocolOffline::SetEStopState(int, const std::string&) {
    return CMM_READY;
}

// Logs the status request through AddCommLog, then returns the base class's system status text.
std::string CProtocolOffline::GetSystemStatus() {
    AddCommLog("Status", ">> ");
    return CCMMCtrl::GetSystemStatus();
}

// Always homed, so Home has nothing to do and just succeeds.
enCMMStatus CProtocolOffline::GetHomedStatus(enHWStatusHomed& homed) {
    homed = HOMED;
    return CMM_READY;
}

enCMMStatus CProtocolOffline::Home(int, int) {
    return CMM_READY;
}

// Fills X, Y and Z with the simulated rate but still reports the command as unsupported; a caller
// that ignores the status reads 100 on each of them.
enCMMStatus CProtocolOffline::GetMoveParam(tagMOVEPARAM& param) {
    param.x = param.y = param.z = kSimulatedRate;
    return CMM_COMMAND_NOT_SUPPORTED;
}

enCMMStatus CProtocolOffline::SetupPerMaxVel(const tagCMMAXES&) {
    return CMM_READY;
}

enCMMStatus CProtocolOffline::SetupPerMaxAccel(const tagCMMAXES&) {
    return CMM_READY;
}

enCMMStatus CProtocolOffline::GetAccel(tagCMMAXES& accel) {
    // All six axes read the simulated rate.
    accel.x = accel.y = accel.z = accel.w = accel.a5 = accel.a6 = kSimulatedRate;
    return CMM_READY;
}

// The target becomes the position at once; w and the queue flag are ignored, so there is never a
// busy state to wait through.
enCMMStatus CProtocolOffline::MoveTo(float x, float y, float z, float, int) {
    m_position.x = x;
    m_position.y = y;
    m_position.z = z;
    return CMM_READY;
}

// Adds the offsets to the held position: from (10, 0, -5), MoveBy(5, -2, 0) leaves (15, -2, -5).
enCMMStatus CProtocolOffline::MoveBy(float dx, float dy, float dz, float, int) {
    m_position.x += dx;
    m_position.y += dy;
    m_position.z += dz;
    return CMM_READY;
}

enCMMStatus CProtocolOffline::GetPosition(tagCMMPOS& position) {
    position = m_position;
    return CMM_READY;
}

enCMMStatus CProtocolOffline::SetupProbePin(const tagPROBEPIN&) {
    return CMM_READY;
}

enCMMStatus CProtocolOffline::GetProbePin(tagPROBEPIN& pin) {
    // A value-initialised pin, whatever SetupProbePin was given.
    pin = tagPROBEPIN{};
    return CMM_READY;
}

enCMMStatus CProtocolOffline::GetTempComp(enTempCompType& type) {
    type = TEMPCOMP_NONE;
    return CMM_READY;
}

// No sensors: the count is zero, and the id array and the message are left as the caller had them.
enCMMStatus CProtocolOffline::CheckAllSensors(std::array<int, 32>&, int& count, std::string&) {
    count = 0;
    return CMM_READY;
}

// Reports enabled whatever SetTempCompEnabled was given, since that setter keeps nothing.
enCMMStatus CProtocolOffline::GetTempCompEnabled(int& enabled) {
    enabled = 1;
    return CMM_READY;
}

enCMMStatus CProtocolOffline::SetTempCompEnabled(int) {
    return CMM_READY;
}

enCMMStatus CProtocolOffline::GetAllTemps(std::array<double, 32>& temps) {
    // Every one of the 32 sensors reads 20.0.
    temps.fill(20.0);
    return CMM_READY;
}

// The one setting that round-trips: what SetVolComp stored, 0 until then.
enCMMStatus CProtocolOffline::GetVolComp(int& enabled) {
    enabled = m_volComp;
    return CMM_READY;
}

enCMMStatus CProtocolOffline::SetVolComp(int enabled) {
    m_volComp = enabled;
    return CMM_READY;
}

enCMMStatus CProtocolOffline::GetMaxVel(float& x, float& y, float& z, float& w, float& a5, float& a6) {
    x = y = z = w = a5 = a6 = kSimulatedRate;
    return CMM_READY;
}

enCMMStatus CProtocolOffline::GetMaxAccel(float& x, float& y, float& z, float& w, float& a5, float& a6) {
    x = y = z = w = a5 = a6 = kSimulatedRate;
    return CMM_READY;
}

enCMMStatus CProtocolOffline::SetRelaysState(int) {
    return CMM_READY;
}

// Any command is accepted, and the reply string is not written.
enCMMStatus CProtocolOffline::Command(const std::string&, std::string&, int, int, int, int) {
    return CMM_READY;
}
