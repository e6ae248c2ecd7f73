/*
 * Implements the CMM controller by sending each operation to the Ventrix bridge held in m_bridge.
 * Checked turns the bridge's int32 results into enCMMStatus and copies the bridge's failure text
 * into the error list. Connect must run first on the calling thread: it initialises the component
 * layer, creates the bridge and connects or reconnects it, and Disconnect undoes these steps in
 * reverse. Readings pass AcceptReading before they are narrowed to floats, and percentages pass
 * AcceptPercentages before they are sent. Many operations the bridge lacks return fixed answers
 * without calling it.
 */
#include "cmm/ventrix/ProtocolVentrix.h"

#include "cmm/ventrix/BridgeInterface.h"
#include "framework/core/AppContext.h"
#include "framework/core/ComInit.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/DeviceReading.h"
#include "framework/core/Format.h"
#include "framework/core/SettingsStore.h"

#include <cmath>

namespace {

// The shared reply of all four firmware getters.
const char kInfoNotAvailable[] = "Info not available";
constexpr float kMoveSpeed = 1000.0f;
// The maximum acceleration that GetMaxAccel gives W and the two further axes, which the bridge
// does not report.
constexpr float kFurtherAxesMaxAccel = 2500.0f;
// A probe pin this close to the one last sent in each of X, Y and Z is not sent again.
constexpr float kPinTolerance = 1.0f;
} // namespace

CProtocolVentrix::CProtocolVentrix() {
    // A far-off starting pin sends the first SetupProbePin to the bridge unless every axis is
    // within kPinTolerance of 9999.
    m_lastPin.x = m_lastPin.y = m_lastPin.z = 9999.0f;
}

CProtocolVentrix::~CProtocolVentrix() {
    if (m_connectedPort)
        Disconnect();
}

// There are three outcomes. kSuccess becomes CMM_READY. kCallFailed, the driver's code for a call
// that failed or gave no number, lists the driver's call error and becomes CMM_ERROR. Any other
// code is the bridge's own status: its last error text is listed and the code is returned as
// enCMMStatus, so kNotConnected 6 comes back as status 6.
enCMMStatus CProtocolVentrix::Checked(int32_t result) {
    if (result == bridge::kSuccess)
        return CMM_READY;
    if (result == CVentrixDriver::kCallFailed) {
        AddError(m_bridge.CallError());
        return CMM_ERROR;
    }
    AddError(m_bridge.GetLastError());
    return enCMMStatus(result);
}

enCMMStatus CProtocolVentrix::Connect(unsigned) {
    // Any earlier connection is torn down first, so the component layer is initialised and the
    // bridge created once per connection.
    if (m_connectedPort)
        Disconnect();
    // The bridge lives on the thread that creates it; that thread needs the component layer.
    fw::ComInit();
    m_comInitialized = true;
    if (!m_bridge.CreateDispatch()) {
        AddError("Unable to create an instance of VentrixPrj35.Ventrix35");
        fw::ComUninit();
        m_comInitialized = false;
        return CMM_ERROR;
    }
    // Only the first connection of a program run asks the operator for the machine data.
    fw::AppContext& context = fw::Context();
    // The application-wide flag stays true after the first success, so every later connection
    // calls ReConnect instead of Connect.
    const int32_t r = context.bridgeConnected ? m_bridge.ReConnect() : m_bridge.Connect();
    if (r != bridge::kSuccess) {
        // Checked runs before ReleaseDispatch because, for a bridge status, it reads the bridge's
        // last error through the still-attached object.
        const enCMMStatus status = Checked(r);
        m_bridge.ReleaseDispatch();
        fw::ComUninit();
        m_comInitialized = false;
        return status;
    }
    // m_connectedPort tells Disconnect and the destructor that a connection exists. Temperature
    // compensation starts off on each connection.
    m_connectedPort = 1;
    m_tempComp = 0;
    context.bridgeConnected = true;
    // The bridge is the program's own; what it drives may be the stand-in of the measuring software.
    m_throughStandin = fw::IsStandinComponent(bridge::kVentrixApplicationProgId);
    return CMM_ONLINE;
}

enCMMStatus CProtocolVentrix::Disconnect() {
    // The bridge's Disconnect is called only on an attached object, so this may run after a failed
    // Connect. The component layer is released only if Connect initialised it.
    if (m_bridge.IsAttached())
        m_bridge.Disconnect();
    m_bridge.ReleaseDispatch();
    m_reply.clear();
    m_connectedPort = 0;
    if (m_comInitialized) {
        fw::ComUninit();
        m_comInitialized = false;
    }
    return CMM_OFFLINE;
}

enCMMStatus CProtocolVentrix::Initialize() {
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::Reset() {
    return CMM_READY;
}

void CProtocolVentrix::regWndNotify(fw::MessageSink*) {}

std::string CProtocolVentrix::GetCmmType() {
    return "Ventrix";
}

std::string CProtocolVentrix::GetCmmSerialNo() {
    std::string serial;
    if (!m_bridge.GetCmmSerialNo(serial))
        return std::string();
    return serial;
}

enCMMStatus CProtocolVentrix::SetCmmSerialNo(const std::string& serialNo) {
    m_bridge.PutCmmSerialNo(serialNo);
    return CMM_READY;
}

std::string CProtocolVentrix::GetCmmManufacturer() {
    return "QRV";
}

std::string CProtocolVentrix::GetCmmDriverVersion() {
    return "1.0.0";
}

std::string CProtocolVentrix::GetCmmDriverReleaseDate() {
    return "3/16/2005";
}

std::string CProtocolVentrix::GetFirmwareVersion() {
    return kInfoNotAvailable;
}

std::string CProtocolVentrix::GetFirmwareType() {
    return kInfoNotAvailable;
}

std::string CProtocolVentrix::GetFirmwareReleaseDate() {
    return kInfoNotAvailable;
}

std::string CProtocolVentrix::GetFirmwarePartNumber() {
    return kInfoNotAvailable;
}

int CProtocolVentrix::ThreadSafe() {
    return 0;
}

int CProtocolVentrix::IsManual() {
    const fw::SettingsStore* settings = fw::Context().settings;
    if (!settings)
        return 0;
    // Only a first character '1' counts. "1" gives 1, while a missing store, a missing key, an
    // empty value or "0" all give 0.
    const auto manual = settings->FindText(bridge::kSettingsSection, "Manual");
    return manual && !manual->empty() && (*manual)[0] == '1' ? 1 : 0;
}

enCMMStatus CProtocolVentrix::GetLimits(tagCMMLIMITS& limits, enLimitsType) {
    // The bridge fills six values in the order plus X, Y, Z, then minus X, Y, Z. All of them start
    // at zero.
    std::array<double, 6> v{};
    const int32_t r = m_bridge.GetLimits(v);
    // Only a successful read is checked. A failed read still fills limits from v and returns the
    // bridge's status through Checked.
    if (r == bridge::kSuccess && !AcceptReading("software limit", {v[0], v[1], v[2], v[3], v[4], v[5]}))
        return CMM_ERROR;
    limits = tagCMMLIMITS{};
    limits.xPlus = float(v[0]);
    limits.yPlus = float(v[1]);
    limits.zPlus = float(v[2]);
    limits.xMinus = float(v[3]);
    limits.yMinus = float(v[4]);
    limits.zMinus = float(v[5]);
    return Checked(r);
}

enCMMStatus CProtocolVentrix::SetLimits(const tagCMMLIMITS& limits, enLimitsType) {
    // The limits are sent in the same plus-then-minus order that GetLimits reads them.
    return Checked(m_bridge.SetLimits(
        {limits.xPlus, limits.yPlus, limits.zPlus, limits.xMinus, limits.yMinus, limits.zMinus}));
}

enCMMStatus CProtocolVentrix::SetParameter(const std::string&, const std::string&) {
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::GetParameter(const std::string&, std::string&) {
    return CMM_COMMAND_NOT_SUPPORTED;
}

enCMMStatus CProtocolVentrix::GetStatus(int) {
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::GetEStopState(int& inEStop) {
    inEStop = 0;
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::SetEStopState(int, const std::string&) {
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::SetRelaysState(int) {
    return CMM_READY;
}

std::string CProtocolVentrix::GetSystemStatus() {
    AddCommLog("Status", ">> ");
    return CCMMCtrl::GetSystemStatus();
}

enCMMStatus CProtocolVentrix::GetHomedStatus(enHWStatusHomed& homed) {
    homed = HOMED;
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::Home(int, int) {
    return CMM_READY;
}

// The error lists every value of the group, not just the bad one. For example, {10, nan, 3} is
// listed as "10, nan, 3".
bool CProtocolVentrix::AcceptReading(const char* what, std::initializer_list<double> values) {
    for (double v : values)
        if (!fw::FitsFloat(v)) {
            std::string listed;
            for (double each : values)
                listed += (listed.empty() ? "" : ", ") + fw::Format("%g", each);
            AddError(fw::Format("Ventrix reported a %s that cannot be used (%s): each value must be a "
                                "number within the range of the machine's values.",
                                what, listed.c_str()));
            return false;
        }
    return true;
}

// Every axis gets kMoveSpeed, but the values come with a not-supported status.
enCMMStatus CProtocolVentrix::GetMoveParam(tagMOVEPARAM& param) {
    param.x = param.y = param.z = kMoveSpeed;
    return CMM_COMMAND_NOT_SUPPORTED;
}

bool CProtocolVentrix::AcceptPercentages(std::initializer_list<float> percentages, const char* what) {
    for (float p : percentages)
        // Also false for a value that is not a number.
        if (!(p >= 0.0f && p <= 100.0f)) {
            AddError(fw::Format("The %s percentage %g is not between 0 and 100.", what, double(p)));
            return false;
        }
    return true;
}

enCMMStatus CProtocolVentrix::SetupPerMaxVel(const tagCMMAXES& percent) {
    // The bridge takes one speed percentage, so only X is checked and sent.
    if (!AcceptPercentages({percent.x}, "speed"))
        return CMM_ERROR;
    return Checked(m_bridge.SetupPerMaxVel(percent.x));
}

enCMMStatus CProtocolVentrix::SetupPerMaxAccel(const tagCMMAXES& percent) {
    if (!AcceptPercentages({percent.x, percent.y, percent.z}, "acceleration"))
        return CMM_ERROR;
    return Checked(m_bridge.SetupPerMaxAccel(percent.x, percent.y, percent.z));
}

enCMMStatus CProtocolVentrix::GetAccel(tagCMMAXES& accel) {
    double x = 0, y = 0, z = 0;
    const int32_t r = m_bridge.GetAccel(x, y, z);
    if (r == bridge::kSuccess && !AcceptReading("acceleration", {x, y, z}))
        return CMM_ERROR;
    accel = tagCMMAXES{};
    accel.x = float(x);
    accel.y = float(y);
    accel.z = float(z);
    return Checked(r);
}

enCMMStatus CProtocolVentrix::MoveTo(float x, float y, float z, float, int) {
    // Only X, Y and Z are logged and sent; the fourth argument is ignored.
    AddCommLog(fw::Format("MOVE TO %8.4f ,%8.4f, %8.4f", x, y, z), ">> ");
    // A move that failed or was refused is reported as such, with the bridge's reason.
    return Checked(m_bridge.MoveTo(x, y, z));
}

enCMMStatus CProtocolVentrix::MoveBy(float dx, float dy, float dz, float dw, int) {
    tagCMMPOS position;
    // The move is made absolute from a fresh position read, and a failed read returns its status
    // without moving. For example, at (100, 50, 20) a move by (5, 0, -2) is sent as MoveTo(105,
    // 50, 18).
    if (enCMMStatus r = GetPosition(position); r != CMM_READY)
        return r;
    return MoveTo(position.x + dx, position.y + dy, position.z + dz, position.w + dw, 0);
}

enCMMStatus CProtocolVentrix::GetPosition(tagCMMPOS& position) {
    double x = 0, y = 0, z = 0;
    const int32_t r = m_bridge.GetPosition(x, y, z);
    if (r != bridge::kSuccess)
        return Checked(r);
    // A failed reading leaves the caller's position alone rather than handing out a stale point;
    // so does a point that is not a number (or too large for the position).
    const float read[3] = {float(x), float(y), float(z)};
    if (!fw::AllFinite({read[0], read[1], read[2]})) {
        AddError(fw::Format("Ventrix reported a position that is not a number (%g, %g, %g).", x, y, z));
        return CMM_ERROR;
    }
    // Only X, Y and Z are written; the caller's W keeps its value.
    position.x = read[0];
    position.y = read[1];
    position.z = read[2];
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::SetupProbePin(const tagPROBEPIN& pin) {
    // The pin is skipped only when all three axes are within kPinTolerance of the last pin. With a
    // last pin of (0, 0, 150), a new pin of (0.5, 0, 150.8) sends nothing, while (0, 0, 152) is
    // sent.
    if (std::fabs(pin.x - m_lastPin.x) <= kPinTolerance && std::fabs(pin.y - m_lastPin.y) <= kPinTolerance &&
        std::fabs(pin.z - m_lastPin.z) <= kPinTolerance)
        return CMM_READY;
    const int32_t r = m_bridge.SetupProbePin(pin.x, pin.y, pin.z);
    // The last pin changes only on success, so a refused pin is sent again next time.
    if (r == bridge::kSuccess) {
        m_lastPin.x = pin.x;
        m_lastPin.y = pin.y;
        m_lastPin.z = pin.z;
    }
    return Checked(r);
}

enCMMStatus CProtocolVentrix::GetProbePin(tagPROBEPIN& pin) {
    double x = 0, y = 0, z = 0;
    const int32_t r = m_bridge.GetProbePin(x, y, z);
    if (r == bridge::kSuccess && !AcceptReading("probe pin", {x, y, z}))
        return CMM_ERROR;
    pin = tagPROBEPIN{};
    // The read pin also becomes the last pin, so a following SetupProbePin with the same values is
    // not sent. This happens even after a failed read, using whatever x, y and z hold.
    pin.x = m_lastPin.x = float(x);
    pin.y = m_lastPin.y = float(y);
    pin.z = m_lastPin.z = float(z);
    return Checked(r);
}

enCMMStatus CProtocolVentrix::GetTempComp(enTempCompType& type) {
    int32_t kind = 0;
    const int32_t r = m_bridge.GetTempComp(kind);
    type = enTempCompType(kind);
    // Checked is called only to list the bridge's error text. The result is CMM_READY whatever the
    // bridge returned, and type takes kind even on failure.
    Checked(r);
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::CheckAllSensors(std::array<int, 32>&, int& count, std::string&) {
    count = 0;
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::GetTempCompEnabled(int& enabled) {
    // This is only a stored flag: the bridge is not asked, and Connect resets it to 0.
    enabled = m_tempComp;
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::SetTempCompEnabled(int enabled) {
    m_tempComp = enabled;
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::GetAllTemps(std::array<double, 32>&) {
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::GetVolComp(int& enabled) {
    bool on = false;
    // enabled keeps its previous value when the property cannot be read.
    if (m_bridge.GetVolcomp(on))
        enabled = on ? 1 : 0;
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::SetVolComp(int enabled) {
    m_bridge.PutVolcomp(enabled != 0);
    return CMM_READY;
}

enCMMStatus CProtocolVentrix::GetMaxVel(float& x, float& y, float& z, float& w, float& a5, float& a6) {
    double speed = 0;
    const int32_t r = m_bridge.GetMaxVel(speed);
    if (r == bridge::kSuccess && !AcceptReading("maximum speed", {speed}))
        return CMM_ERROR;
    // The bridge reports one speed, which is copied to all six axes.
    x = y = z = w = a5 = a6 = float(speed);
    return Checked(r);
}

enCMMStatus CProtocolVentrix::GetMaxAccel(float& x, float& y, float& z, float& w, float& a5, float& a6) {
    double ax = 0, ay = 0, az = 0;
    const int32_t r = m_bridge.GetMaxAccel(ax, ay, az);
    if (r == bridge::kSuccess && !AcceptReading("maximum acceleration", {ax, ay, az}))
        return CMM_ERROR;
    x = float(ax);
    y = float(ay);
    z = float(az);
    w = a5 = a6 = kFurtherAxesMaxAccel;
    return Checked(r);
}
