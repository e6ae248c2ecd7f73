/*
 * Speaks to a Kavor CMM controller through CKavorEngine, which holds the serial link. Connect
 * opens the COM port, switches the controller to normal communication and keeps it only when its
 * status is READY; Disconnect switches it back to echo mode and detaches. Most operations first
 * call GetStatus, which sends the status byte, maps the one-word answer and resets the controller
 * on errors. Only then do they send a text command; the reply starts with the echoed keyword,
 * which Drop cuts off before Split separates the comma fields. With m_ipc set, ToController and
 * FromController turn machine (X, Y) into controller (-Y, X) and back, and several values come
 * from other commands or caches. The probe pin in m_probePin is added to MoveTo targets and
 * subtracted from read positions, and the sensor ids filled by UpdateSensorID feed GetTempComp and
 * CheckAllSensors.
 */
#include "cmm/kavor/ProtocolKavor.h"

#include "cmm/ControllerReading.h"
#include "cmm/HomingWait.h"
#include "cmm/kavor/KavorSerialLink.h"
#include "cmm/kavor/KavorText.h"
#include "devices/CmmFailureText.h"
#include "devices/serial/Win32Port.h"
#include "resources/StringIds.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"

#include <algorithm>
#include <utility>
#include <vector>

using kavor::Drop;
using kavor::Mid;
using kavor::Split;
using kavor::StartsWith;
using kavor::Trim;
using kavor::TrimRight;

namespace {

// Returned by the identification getters whenever the controller is not ready or their command
// fails.
constexpr const char* kInfoNotAvailable = "Info not available";
constexpr const char* kHomingWait = "Please wait while the machine is homing...";
constexpr const char* kReleaseEStop = "The \"E-Stop\" button is pressed.\n\n\nPlease release the \"E-Stop\" "
                                      "button\nand press \"MACH. START\".";
// The state of a temperature channel that the controller reports for a broken sensor.
constexpr int kSensorFailed = 65520;

// Wraps a single control byte as a one-character string, so that Command and the comm log can take
// it like any text command.
std::string Control(char byte) {
    return std::string(1, byte);
}

// An index past the end gives an empty field, so a short reply yields empty texts that
// ReadMaximaFields can skip for the further axes.
std::string Field(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? fields[i] : std::string();
}

float FieldValue(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? float(fw::ToDouble(fields[i])) : 0.0f;
}

void SleepMs(unsigned ms) {
    fw::Context().clock->SleepMs(ms);
}

// One field of a speed or acceleration command: only its separator when the value is to stay.
std::string OptionalField(const char* separator, double value, bool keep) {
    // Format rounds to one decimal. For example OptionalField(",", 12.34, false) gives ",12.3",
    // while keep true gives just ",".
    return keep ? std::string(separator) : fw::Format("%s%.1f", separator, value);
}

} // namespace

// The default engine gets a reference to this protocol; the other constructor takes a ready engine
// instead.
CProtocolKavor::CProtocolKavor() : CProtocolKavor(std::make_unique<CKavorEngine>(*this)) {}

CProtocolKavor::CProtocolKavor(std::unique_ptr<CKavorEngine> engine) : m_engine(std::move(engine)) {}

// Called with the class name, so this class's Disconnect runs, sending the echo byte before the
// engine detaches.
CProtocolKavor::~CProtocolKavor() {
    if (m_engine->IsOpen())
        CProtocolKavor::Disconnect();
}

// --- link --------------------------------------------------------------------------------------

enCMMStatus CProtocolKavor::Connect(unsigned port) {
    // Port 3 becomes "COM3"; the line runs at 9600 baud, no parity, 8 data bits and 1 stop bit.
    const std::string name = fw::Format("COM%u", port);
    auto serial = std::make_unique<Win32Port>(name, 9600, 'N', 8, 1, 0, 0, 1, 0, 0);
    // A nonzero error status means the port did not open: its own error text is reported and
    // nothing is attached.
    if (serial->ErrorStatus() != 0) {
        AddError(fw::Format("Communications port error: %s\n%s", name.c_str(),
                            serial->ErrorName(serial->ErrorStatus()).c_str()));
        return CMM_OFFLINE;
    }
    // The port moves into the link and the link into the engine, which holds it until Detach.
    m_engine->Attach(std::make_unique<CKavorSerialLink>(std::move(serial)));
    m_connectedPort = port;
    // Only a connection made through ConnectAfterLending first has the engine clear what was left
    // on the line, before any byte is sent.
    if (m_afterLending)
        m_engine->ClearWhatWasLeft();
    // The controller is switched to normal communication before the status request; the byte is
    // logged only once the status has come back READY.
    m_engine->Link()->SendByte(CKavorEngine::kNormalCommunication);
    // GetStatus(1) resets the controller on ERROR or INIT. Any state but READY detaches the link
    // and leaves m_connectedPort at 0, so the caller sees an offline port.
    if (const enCMMStatus status = GetStatus(1); status != CMM_READY) {
        // A moving machine answers, but cannot be taken over: the operator reads why.
        if (status == CMM_BUSY)
            AddError(fw::LoadString(ids::kStrCmmBusyAtConnect));
        m_engine->Detach();
        m_connectedPort = 0;
        return CMM_OFFLINE;
    }
    AddCommLog(Control(CKavorEngine::kNormalCommunication), "<< ");
    // The sensor ids are read on every connect for GetTempComp and CheckAllSensors; a failure here
    // does not change the CMM_ONLINE result.
    UpdateSensorID();
    return CMM_ONLINE;
}

// m_afterLending is set only for the length of this one Connect call, which reads it before the
// first byte goes out.
enCMMStatus CProtocolKavor::ConnectAfterLending(unsigned port) {
    m_afterLending = true;
    const enCMMStatus rc = Connect(port);
    m_afterLending = false;
    return rc;
}

// Returns CMM_OFFLINE in every case. A closed engine sends nothing, but the port number and the
// cached version are still cleared, so ReadVersion asks again after the next connect.
enCMMStatus CProtocolKavor::Disconnect() {
    if (m_engine->IsOpen()) {
        m_engine->Link()->SendByte(CKavorEngine::kEchoCommunication);
        AddCommLog(Control(CKavorEngine::kEchoCommunication), "<< ");
        m_engine->Detach();
    }
    m_connectedPort = 0;
    m_version.clear();
    return CMM_OFFLINE;
}

enCMMStatus CProtocolKavor::Initialize() {
    return CMM_READY;
}

enCMMStatus CProtocolKavor::Reset() {
    std::string reply;
    // The clear-errors byte is sent without waiting for a reply; its status is what Reset returns
    // to GetStatus.
    return Command(Control(CKavorEngine::kClearErrors), reply, 0, 0, 0, 0);
}

void CProtocolKavor::regWndNotify(fw::MessageSink* window) {
    if (CKavorLink* link = m_engine->Link())
        link->regWndNotify(window);
}

// Every text command of this class passes through here to the engine. Only the control bytes that
// Connect and Disconnect write straight to the link bypass it.
enCMMStatus CProtocolKavor::Command(const std::string& command, std::string& reply, int multiLine,
                                    int awaitReply, int lineBreaks, int delayMs) {
    return m_engine->Command(command, reply, multiLine, awaitReply, lineBreaks, delayMs);
}

// Sends the status byte and waits for one line. "READY" gives CMM_READY, while "BUSY" or "BUSYJOG"
// gives CMM_BUSY. Every other word is shown to the operator: "ERROR" or "INIT" gives CMM_ERROR
// when resetOnError is 0, and otherwise the result of Reset.
enCMMStatus CProtocolKavor::GetStatus(int resetOnError) {
    std::string reply;
    const enCMMStatus rc = Command(Control(CKavorEngine::kStatus), reply, 1, 1, 0, 0);
    if (rc != CMM_READY || reply.empty()) {
        // No status word at all is never "ready": a lost line, or a controller that did not answer
        // in time on a line that is still there.
        if (rc != CMM_ERROR && m_engine->LastFailureText().empty())
            AddError(CCmmFailureText::NoAnswerText(CCmmFailureText::StatusRequest(), std::string()));
        if (m_engine->IsOpen())
            Reset();
        // CMM_COMM_ERROR and CMM_ERROR pass through. Every other outcome, including READY with an
        // empty reply, becomes CMM_COMM_WARNING.
        return rc == CMM_COMM_ERROR ? CMM_COMM_ERROR : rc == CMM_ERROR ? CMM_ERROR : CMM_COMM_WARNING;
    }
    if (reply == "READY")
        return CMM_READY;
    if (reply == "BUSY" || reply == "BUSYJOG")
        return CMM_BUSY;
    // Whatever else the controller answers, the operator gets to see it.
    AddError(reply);
    if (reply == "ERROR" || reply == "INIT")
        return resetOnError ? Reset() : CMM_ERROR;
    return Reset();
}

// Text that IsCommandText refuses gets an operator message naming what it was, and the caller
// sends nothing.
bool CProtocolKavor::AcceptCommandText(const std::string& text, const char* what) {
    const bool clean = IsCommandText(text);
    if (!clean)
        AddError(fw::Format("The %s contains a line break or another control character; nothing was sent to "
                            "the CMM controller.",
                            what));
    return clean;
}

// With m_ipc, machine (10, 20) becomes controller (-20, 10); FromController turns controller (-20,
// 10) back into machine (10, 20).
void CProtocolKavor::ToController(double machineX, double machineY, double& controllerX,
                                  double& controllerY) const {
    if (m_ipc) {
        // 0.0 - v, not -v: a zero stays "0.000000" on the wire instead of "-0.000000".
        controllerX = 0.0 - machineY;
        controllerY = machineX;
    } else {
        controllerX = machineX;
        controllerY = machineY;
    }
}

void CProtocolKavor::FromController(double controllerX, double controllerY, double& machineX,
                                    double& machineY) const {
    if (m_ipc) {
        machineX = controllerY;
        machineY = 0.0 - controllerX;
    } else {
        machineX = controllerX;
        machineY = controllerY;
    }
}

// --- identification ----------------------------------------------------------------------------

std::string CProtocolKavor::GetCmmType() {
    if (!IsConnected() || GetStatus(1) != CMM_READY)
        return kInfoNotAvailable;
    std::string reply;
    // With m_ipc the controller gets a 1000 ms delay for this reply.
    if (Command("CMMTYP", reply, 1, 1, 0, m_ipc ? 1000 : 0) != CMM_READY)
        return kInfoNotAvailable;
    // A reply that does not echo "CMMTYP" is handed back unchanged.
    if (!StartsWith(reply, "CMMTYP"))
        return reply;
    // The type is the text between the first comma after the first 'V' and the next comma,
    // trimmed. For example "CMMTYP V2, ABC ,X" gives "ABC", and a reply without 'V' or without a
    // comma after it is invalid.
    const size_t v = reply.find('V');
    const size_t first = v == std::string::npos ? v : reply.find(',', v);
    if (first == std::string::npos)
        return "Invalid CMM Type String.";
    const size_t second = reply.find(',', first + 1);
    return Trim(reply.substr(first + 1, second == std::string::npos ? second : second - first - 1));
}

// Polls GetStatus(1) back to back until the answer is anything but CMM_BUSY, and returns that
// answer.
enCMMStatus CProtocolKavor::WaitWhileBusy() {
    enCMMStatus status;
    do {
        status = GetStatus(1);
    } while (status == CMM_BUSY);
    return status;
}

std::string CProtocolKavor::GetCmmSerialNo() {
    if (!IsConnected() || GetStatus(1) != CMM_READY)
        return kInfoNotAvailable;
    std::string reply;
    // With m_ipc the serial number is the last blank-separated word before the first comma of the
    // CMMTYP reply. For example "CMMTYP 12345,..." gives the head "CMMTYP 12345", whose tail after
    // the last blank trims to "12345".
    if (m_ipc) {
        if (Command("CMMTYP", reply, 1, 1, 0, 1000) != CMM_READY)
            return kInfoNotAvailable;
        const std::string head = reply.substr(0, reply.find(','));
        const size_t blank = head.rfind(' ');
        return Trim(blank == std::string::npos ? head : head.substr(blank));
    }
    // The controller lists its constants only with the drive relays off.
    int inEStop = 0;
    if (GetEStopState(inEStop) != CMM_READY)
        return kInfoNotAvailable;
    // The relays are switched off only when the machine is not already in the E-stop, and only
    // then are they switched back on.
    if (!inEStop) {
        SetRelaysState(0);
        if (WaitWhileBusy() != CMM_READY)
            return kInfoNotAvailable;
    }
    const enCMMStatus rc = Command("SHOW CONSTS, 1", reply, 0, 1, 1, 2000);
    // The relays go back on whether or not the constants could be read.
    if (!inEStop) {
        SetRelaysState(1);
        if (WaitWhileBusy() != CMM_READY)
            return kInfoNotAvailable;
    }
    if (rc != CMM_READY)
        return kInfoNotAvailable;
    // A reply without the label gives an empty string rather than kInfoNotAvailable.
    const size_t at = reply.find("Serial Number:");
    if (at == std::string::npos)
        return std::string();
    // The label has 14 characters; the offset of 15 also skips the character after the colon. The
    // number runs to the end of its line and is trimmed.
    const size_t from = at + 15;
    const size_t lineEnd = reply.find('\n', from);
    return Trim(Mid(reply, from, lineEnd == std::string::npos ? lineEnd : lineEnd - from));
}

enCMMStatus CProtocolKavor::SetCmmSerialNo(const std::string&) {
    return CMM_COMMAND_NOT_SUPPORTED;
}

std::string CProtocolKavor::GetCmmManufacturer() {
    return "Trelmark Metrology";
}

std::string CProtocolKavor::GetCmmDriverVersion() {
    return "1.0.0";
}

std::string CProtocolKavor::GetCmmDriverReleaseDate() {
    return "8/22/2001";
}

// Asks once per connection and keeps the reply in m_version. The reply is cleared again when the
// command fails, so the next getter asks anew instead of parsing a partial answer.
void CProtocolKavor::ReadVersion() {
    if (!m_version.empty() || !IsConnected() || GetStatus(1) != CMM_READY)
        return;
    if (Command("VERSION", m_version, 1, 1, 0, 0) != CMM_READY)
        m_version.clear();
}

// The firmware version is the five characters after the first 'V' of the cached reply, fewer when
// the reply ends sooner.
std::string CProtocolKavor::GetFirmwareVersion() {
    ReadVersion();
    const size_t v = m_version.find('V');
    if (v == std::string::npos)
        return kInfoNotAvailable;
    return Mid(m_version, v + 1, 5);
}

// The type is the text from the first blank up to the next 'V' after it, or to the end without
// one, trimmed.
std::string CProtocolKavor::GetFirmwareType() {
    ReadVersion();
    const size_t blank = m_version.find(' ');
    if (blank == std::string::npos)
        return kInfoNotAvailable;
    const size_t v = m_version.find('V', blank);
    return Trim(m_version.substr(blank, v == std::string::npos ? v : v - blank));
}

// "DATE:" has five characters; the offset of 6 also skips the one after the colon before taking
// eight characters.
std::string CProtocolKavor::GetFirmwareReleaseDate() {
    ReadVersion();
    const size_t date = m_version.find("DATE:");
    if (date == std::string::npos)
        return kInfoNotAvailable;
    return Mid(m_version, date + 6, 8);
}

// The part number is the first 17 characters with trailing blanks cut, and only when the reply is
// longer than 18 characters.
std::string CProtocolKavor::GetFirmwarePartNumber() {
    ReadVersion();
    if (m_version.size() <= 18)
        return kInfoNotAvailable;
    return TrimRight(m_version.substr(0, 17));
}

int CProtocolKavor::ThreadSafe() {
    return 1;
}

int CProtocolKavor::IsManual() {
    return 0;
}

// --- limits and parameters ---------------------------------------------------------------------

enCMMStatus CProtocolKavor::GetLimits(tagCMMLIMITS& limits, enLimitsType type) {
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    std::string reply;
    // With m_ipc the software limits X minus, Y plus and Z minus are fixed values. The other three
    // come from the MEAS_RANGE entry, read in controller order: its first number becomes the
    // machine's negative Y.
    if (type == LIMITS_SOFTWARE && m_ipc) {
        limits.xMinus = -0.11f;
        limits.yPlus = 0.11f;
        limits.zMinus = -0.11f;
        // A reply without MEAS_RANGE still returns READY, with only the three fixed limits
        // written.
        if (enCMMStatus rc = Command("SHOW CONFIG", reply, 0, 1, 0, 500); rc != CMM_READY)
            return rc;
        const size_t at = reply.find("MEAS_RANGE:");
        if (at == std::string::npos)
            return CMM_READY;
        std::vector<std::string> ranges;
        // Runs of blanks give empty words, which are dropped. For example " 500  400 300" gives
        // yMinus -500, xPlus 400 and zPlus 300.
        for (const std::string& word : Split(reply.substr(at + 11), ' '))
            if (!word.empty())
                ranges.push_back(word);
        limits.yMinus = -FieldValue(ranges, 0);
        limits.xPlus = FieldValue(ranges, 1);
        limits.zPlus = FieldValue(ranges, 2);
        return CMM_READY;
    }
    if (type == LIMITS_SOFTWARE)
        return ReadLimits("SHOW P_SWLIM", "SHOW M_SWLIM", 7, limits);
    return ReadLimits("SHOW P_HWLIM", "SHOW M_HWLIM", 7, limits);
}

// The plus command runs before the minus command, and each reply loses its echoed keyword of
// `drop` characters before the split. A failing minus command returns after the plus limits have
// already been written.
enCMMStatus CProtocolKavor::ReadLimits(const char* plusCommand, const char* minusCommand, size_t drop,
                                       tagCMMLIMITS& limits) {
    const struct {
        const char* command;
        float* values[6];
    } sides[] = {
        {plusCommand,
         {&limits.xPlus, &limits.yPlus, &limits.zPlus, &limits.wPlus, &limits.a5Plus, &limits.a6Plus}},
        {minusCommand,
         {&limits.xMinus, &limits.yMinus, &limits.zMinus, &limits.wMinus, &limits.a5Minus, &limits.a6Minus}},
    };
    std::string reply;
    for (const auto& side : sides) {
        if (enCMMStatus rc = Command(side.command, reply, 0, 1, 0, 0); rc != CMM_READY)
            return rc;
        const std::vector<std::string> fields = Split(Drop(reply, drop), ',');
        // X, Y, Z always; W and the further axes as far as the controller lists them.
        for (size_t i = 0; i < 6; ++i)
            if (i < 3 || i < fields.size())
                *side.values[i] = FieldValue(fields, i);
    }
    return CMM_READY;
}

enCMMStatus CProtocolKavor::SetLimits(const tagCMMLIMITS&, enLimitsType) {
    return CMM_COMMAND_NOT_SUPPORTED;
}

// Both texts are checked before anything is sent; the command takes the form "SET_PAR name
// ,value".
enCMMStatus CProtocolKavor::SetParameter(const std::string& name, const std::string& value) {
    if (!AcceptCommandText(name, "parameter name") || !AcceptCommandText(value, "parameter value"))
        return CMM_ERROR;
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    // The controller takes parameters only in the emergency stop.
    if (enCMMStatus rc = SetEStopState(1, std::string()); rc != CMM_READY)
        return rc;
    std::string reply;
    return Command(fw::Format("SET_PAR %s ,%s", name.c_str(), value.c_str()), reply, 0, 1, 0, 0);
}

// Reads "SHOW name", removes the echoed name when the reply starts with it, trims the rest, and
// drops blanks and tabs after each comma. For example "MAXV 1, 2,\t3" gives "1,2,3".
enCMMStatus CProtocolKavor::GetParameter(const std::string& name, std::string& value) {
    if (!AcceptCommandText(name, "parameter name"))
        return CMM_ERROR;
    std::string reply;
    const enCMMStatus rc = StatusThenCommand("SHOW " + name, reply, 0, 0, 0);
    if (rc != CMM_READY)
        return rc;
    if (StartsWith(reply, name))
        reply.erase(0, name.size());
    reply = Trim(reply);
    std::string result;
    for (size_t i = 0; i < reply.size(); ++i) {
        result += reply[i];
        if (reply[i] == ',')
            while (i + 1 < reply.size() && (reply[i + 1] == ' ' || reply[i + 1] == '\t'))
                ++i;
    }
    value = result;
    return CMM_READY;
}

// enabled stays 0 on every early return. It becomes 1 only when the second WKPPAR field is above
// zero and SHOW TEMP answers exactly "ENABLED".
enCMMStatus CProtocolKavor::GetTempCompEnabled(int& enabled) {
    enabled = 0;
    std::string reply;
    if (enCMMStatus rc = Command("SHOW WKPPAR", reply, 0, 1, 0, 0); rc != CMM_READY)
        return rc;
    const std::vector<std::string> fields = Split(Drop(reply, 6), ',');
    if (fields.size() < 2 || fw::ToDouble(fields[1]) <= 0.0)
        return CMM_READY;
    if (enCMMStatus rc = Command("SHOW TEMP", reply, 0, 1, 0, 0); rc != CMM_READY)
        return rc;
    enabled = reply == "ENABLED" ? 1 : 0;
    return CMM_READY;
}

// The commands go out in order with a 3000 ms delay each. The first failure returns at once and
// leaves the earlier commands in effect. The SCLTMP step is sent only when GetTempComp reports
// sensor-based compensation.
enCMMStatus CProtocolKavor::SetTempCompEnabled(int enabled) {
    std::vector<const char*> commands;
    if (enabled) {
        enTempCompType kind = TEMPCOMP_NONE;
        if (enCMMStatus rc = GetTempComp(kind); rc != CMM_READY)
            return rc;
        if (kind == TEMPCOMP_SENSORS)
            commands = {"ENABLE TEMP", "WKPPAR 20,0.0000115,20", "SCLTMP"};
        else
            commands = {"ENABLE TEMP", "WKPPAR ,0"};
    } else {
        commands = {"DISABLE TEMP", "WKPPAR ,0"};
    }
    std::string reply;
    for (const char* command : commands)
        if (enCMMStatus rc = Command(command, reply, 1, 1, 0, 3000); rc != CMM_READY)
            return rc;
    return CMM_READY;
}

enCMMStatus CProtocolKavor::GetVolComp(int& enabled) {
    std::string reply;
    if (enCMMStatus rc = StatusThenCommand("SHOW VOLCOMP", reply, 0, 0, 0); rc != CMM_READY)
        return rc;
    // Only "VOLCOMP 0" or "VOLCOMP 1" says how the controller compensates; anything else (an empty
    // reply, another command's answer) is a failed read, not a switch that is on.
    const std::string field = Trim(Drop(reply, 7));
    if (!StartsWith(reply, "VOLCOMP") || (field != "0" && field != "1")) {
        AddError(
            fw::Format("The CMM controller sent a volumetric compensation switch that cannot be used: the "
                       "field \"%s\" of its reply \"%s\" is neither 0 nor 1.",
                       field.c_str(), reply.c_str()));
        return CMM_COMM_WARNING;
    }
    // On any failure above, enabled keeps the value the caller passed in.
    enabled = field == "1" ? 1 : 0;
    return CMM_READY;
}

enCMMStatus CProtocolKavor::SetVolComp(int enabled) {
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    std::string command;
    // With m_ipc the switch is the GEO enable or disable; otherwise it is the VOLCOMP parameter.
    if (m_ipc)
        command = enabled ? "ENABLE GEO" : "DISABLE GEO";
    else
        command = std::string("SET_PAR VOLCOMP, ") + (enabled ? "1" : "0");
    std::string reply;
    return Command(command, reply, 1, 1, 0, 0);
}

// --- speeds and accelerations ------------------------------------------------------------------

enCMMStatus CProtocolKavor::GetMoveParam(tagMOVEPARAM& param) {
    std::string reply;
    if (enCMMStatus rc = StatusThenCommand("SHOW MOVPAR", reply, 0, 0, 200); rc != CMM_READY)
        return rc;
    // Seven fields need at least six commas; fewer give CMM_ERROR before anything is parsed.
    if (std::count(reply.begin(), reply.end(), ',') < 6)
        return CMM_ERROR;
    // After "MOVPAR" is dropped, resize keeps seven fields: X, Y, Z, W and three extra axes. Any
    // further fields are ignored, and missing ones become empty texts.
    std::vector<std::string> f = Split(Drop(reply, 6), ',');
    f.resize(7);
    std::vector<double> v;
    if (!ReadNumbers("move speed", reply, f, v))
        return CMM_COMM_WARNING;
    param.x = float(v[0]);
    param.y = float(v[1]);
    if (m_ipc)
        std::swap(param.x, param.y);
    param.z = float(v[2]);
    param.w = float(v[3]);
    for (size_t i = 0; i < 3; ++i)
        param.extra[i] = float(v[4 + i]);
    return CMM_READY;
}

// CControllerReading converts the fields into values; when it cannot, its cause text goes to the
// operator and false comes back.
bool CProtocolKavor::ReadNumbers(const char* what, const std::string& reply,
                                 const std::vector<std::string>& fields, std::vector<double>& values) {
    CControllerReading reading(what, reply);
    if (reading.Numbers(fields, values))
        return true;
    AddError(reading.Cause());
    return false;
}

// Speeds of zero or below leave only their separator. For example x 100, y 0, z 50, w -1 and
// extraCount 0 give "MOVPAR 100.0,,50.0,". The extra axes are written as they are, up to three.
std::string CProtocolKavor::MoveParamCommand(const tagMOVEPARAM& param, size_t extraCount) const {
    double x = param.x, y = param.y;
    if (m_ipc)
        std::swap(x, y);
    // A speed of zero would stop the axis: like a negative one it leaves the controller's speed.
    std::string command = "MOVPAR" + OptionalField(" ", x, x <= 0) + OptionalField(",", y, y <= 0) +
                          OptionalField(",", param.z, param.z <= 0) +
                          OptionalField(",", param.w, param.w <= 0);
    for (size_t i = 0; i < extraCount && i < 3; ++i)
        command += fw::Format(",%.1f", double(param.extra[i]));
    return command;
}

enCMMStatus CProtocolKavor::SetupMoveParam(const tagMOVEPARAM& param) {
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    std::string reply;
    return Command(MoveParamCommand(param, 3), reply, 1, 1, 0, 0);
}

enCMMStatus CProtocolKavor::SetupPerMaxVel(const tagCMMAXES& percent) {
    tagMOVEPARAM param;
    if (enCMMStatus rc = GetMoveParam(param); rc != CMM_READY)
        return rc;
    float max[6];
    if (enCMMStatus rc = GetMaxVel(max[0], max[1], max[2], max[3], max[4], max[5]); rc != CMM_READY)
        return rc;
    // A share strictly between 0 and 100 scales the maximum, and exactly 100 gives the maximum
    // itself. For example 25 % of 200 gives 50. Any other value gives -1, so KeepOrSet keeps the
    // controller's current speed.
    const auto speed = [](float pct, float maximum) {
        if (pct > 0.0f && pct < 100.0f)
            return float(double(maximum) * pct / 100.0);
        return pct == 100.0f ? maximum : -1.0f;
    };
    const float wanted[4] = {speed(percent.x, max[0]), speed(percent.y, max[1]), speed(percent.z, max[2]),
                             speed(percent.w, max[3])};
    float* const fields[4] = {&param.x, &param.y, &param.z, &param.w};
    if (!KeepOrSet(wanted, fields, "speed"))
        return CMM_ERROR;
    // The extra-axis speeds read by GetMoveParam go back out unchanged, as three fields.
    return SetupMoveParam(param);
}

// For example, wanted {-1, 30, -1, -1} against current {10, 20, 5, 0}: X keeps 10, Y becomes 30, Z
// keeps 5, and W becomes -1 so its field stays empty. A Z of 0 would instead stop with an error.
bool CProtocolKavor::KeepOrSet(const float (&wanted)[4], float* const (&current)[4], const char* what) {
    // An axis the caller leaves alone gets the controller's own value back rather than an empty
    // field, and a zero never reaches the machine: it would stop the axis.
    static const char* const kAxes[4] = {"X", "Y", "Z", "W"};
    for (size_t i = 0; i < 4; ++i) {
        if (wanted[i] > 0.0f)
            *current[i] = wanted[i];
        if (*current[i] > 0.0f)
            continue;
        if (i < 3) {
            AddError(
                fw::Format("The CMM controller gave no %s above zero for the %s axis, so no %ss were sent.",
                           what, kAxes[i], what));
            return false;
        }
        // A machine without a W axis has no value for it: its field stays empty.
        *current[i] = -1.0f;
    }
    return true;
}

enCMMStatus CProtocolKavor::GetAccel(tagCMMAXES& accel) {
    std::string reply;
    if (enCMMStatus rc = StatusThenCommand("SHOW ACCEL", reply, 0, 0, 200); rc != CMM_READY)
        return rc;
    // "ACCEL" has five characters; four fields are kept: X, Y, Z and W.
    std::vector<std::string> f = Split(Drop(reply, 5), ',');
    f.resize(4);
    std::vector<double> v;
    if (!ReadNumbers("acceleration", reply, f, v))
        return CMM_COMM_WARNING;
    accel.x = float(v[0]);
    accel.y = float(v[1]);
    if (m_ipc)
        std::swap(accel.x, accel.y);
    accel.z = float(v[2]);
    accel.w = float(v[3]);
    return CMM_READY;
}

enCMMStatus CProtocolKavor::SetupPerMaxAccel(const tagCMMAXES& percent) {
    tagCMMAXES current;
    if (enCMMStatus rc = GetAccel(current); rc != CMM_READY)
        return rc;
    float max[6];
    if (enCMMStatus rc = GetMaxAccel(max[0], max[1], max[2], max[3], max[4], max[5]); rc != CMM_READY)
        return rc;
    // Unlike the speed share, 100 is scaled like any other share. For example 50 % of 1000 gives
    // 500.0, and 0 or above 100 gives -1 to keep the current value.
    const auto accel = [](float pct, float maximum) {
        return pct > 0.0f && pct <= 100.0f ? float(double(maximum) * pct / 100.0) : -1.0f;
    };
    const float wanted[4] = {accel(percent.x, max[0]), accel(percent.y, max[1]), accel(percent.z, max[2]),
                             accel(percent.w, max[3])};
    float* const fields[4] = {&current.x, &current.y, &current.z, &current.w};
    if (!KeepOrSet(wanted, fields, "acceleration"))
        return CMM_ERROR;
    double x = current.x, y = current.y;
    if (m_ipc)
        std::swap(x, y);
    // W is appended only when it is above zero, so a machine without W gets three fields.
    const std::string command = fw::Format("ACCEL %.1f,%.1f,%.1f", x, y, double(current.z)) +
                                (current.w > 0 ? fw::Format(",%.1f", double(current.w)) : std::string());
    std::string reply;
    return Command(command, reply, 1, 1, 0, 0);
}

enCMMStatus CProtocolKavor::ReadMaxima(const char* ipcCommand, const float* cache, const char* command,
                                       int delayMs, size_t drop, float* const values[6]) {
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    std::string reply;
    if (m_ipc) {
        // A cache whose first entry is nonzero is returned as it stands, without asking the
        // controller.
        if (cache[0] != 0.0f) {
            for (size_t i = 0; i < 6; ++i)
                *values[i] = cache[i];
            return CMM_READY;
        }
        if (enCMMStatus rc = Command(ipcCommand, reply, 1, 1, 0, 0); rc != CMM_READY)
            return rc;
        // The constants list starts with a field of its own, then the controller's X (the machine's Y).
        const std::vector<std::string> f = Split(reply, ',');
        // Zero-filled, so an axis the reply does not list comes out as 0; with m_ipc only four
        // axes are read and A5 and A6 stay 0.
        double read[6] = {};
        if (!ReadMaximaFields(reply, {Field(f, 2), Field(f, 1), Field(f, 3), Field(f, 4)}, read))
            return CMM_COMM_WARNING;
        for (size_t i = 0; i < 6; ++i)
            *values[i] = float(read[i]);
        return CMM_READY;
    }
    if (enCMMStatus rc = Command(command, reply, 0, 1, 0, delayMs); rc != CMM_READY)
        return rc;
    // `drop` cuts the echoed keyword: 4 for "VMAX" and 8 for "MAX_ACCL".
    const std::vector<std::string> f = Split(Drop(reply, drop), ',');
    double read[6] = {};
    if (!ReadMaximaFields(
            reply, {Field(f, 0), Field(f, 1), Field(f, 2), Field(f, 3), Field(f, 4), Field(f, 5)}, read))
        return CMM_COMM_WARNING;
    for (size_t i = 0; i < 6; ++i)
        *values[i] = float(read[i]);
    return CMM_READY;
}

bool CProtocolKavor::ReadMaximaFields(const std::string& reply, const std::vector<std::string>& fields,
                                      double (&values)[6]) {
    // X, Y and Z must be above zero: a speed from a maximum of zero would stop the axis. A
    // machine without W or the further axes may list them as zero or not at all.
    CControllerReading reading("maximum", reply);
    for (size_t i = 0; i < fields.size() && i < 6; ++i) {
        // An empty field for W or a further axis leaves its value as the caller set it, which is 0
        // in ReadMaxima.
        if (i >= 3 && fields[i].empty())
            continue;
        if (!(i < 3 ? reading.Positive(fields[i], values[i]) : reading.Number(fields[i], values[i]))) {
            AddError(reading.Cause());
            return false;
        }
    }
    return true;
}

enCMMStatus CProtocolKavor::GetMaxVel(float& x, float& y, float& z, float& w, float& a5, float& a6) {
    float* const values[6] = {&x, &y, &z, &w, &a5, &a6};
    return ReadMaxima("SHOW CONSTANTS, 2", m_maxVel, "SHOW VMAX", 200, 4, values);
}

enCMMStatus CProtocolKavor::GetMaxAccel(float& x, float& y, float& z, float& w, float& a5, float& a6) {
    float* const values[6] = {&x, &y, &z, &w, &a5, &a6};
    return ReadMaxima("SHOW CONSTANTS, 1", m_maxAccel, "SHOW MAX_ACCL", 0, 8, values);
}

// --- machine state -----------------------------------------------------------------------------

enCMMStatus CProtocolKavor::GetEStopState(int& inEStop) {
    inEStop = 0;
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    if (m_ipc)
        return CMM_READY;
    std::string reply;
    if (enCMMStatus rc = Command("ESTATUS", reply, 1, 1, 0, 200); rc != CMM_READY)
        return rc;
    inEStop = StartsWith(reply, "ESTOP") ? 1 : 0;
    return CMM_READY;
}

enCMMStatus CProtocolKavor::SetEStopState(int on, const std::string& message) {
    if (on) {
        // The stop goes out first, whatever the line sends and whatever the state would say: a
        // misbehaving line is when it matters most, and an E-stop already set is no harm.
        std::string reply;
        if (enCMMStatus rc = Command(Control(CKavorEngine::kEStop), reply, 0, 0, 0, 0); rc != CMM_READY)
            return rc;
        SleepMs(500);
        // A machine still coming to rest answers busy instead of its E-stop state.
        int inEStop = 0;
        const enCMMStatus state = GetEStopState(inEStop);
        return state == CMM_BUSY ? CMM_READY : state;
    }
    int inEStop = 0;
    if (const enCMMStatus asked = GetEStopState(inEStop); asked != CMM_READY)
        return asked;
    // Each OK reads the state again; the operator is asked until the E-stop is released or Cancel
    // is pressed.
    while (inEStop) {
        // An empty message selects the built-in request to release the E-stop button.
        const std::string& text = message.empty() ? std::string(kReleaseEStop) : message;
        if (fw::Context().prompt->Ask(text, std::string(), fw::MB_OKCANCEL | fw::MB_ICONINFORMATION, 0) ==
            fw::IDCANCEL)
            return CMM_COMMAND_CANCELD;
        if (enCMMStatus rc = GetEStopState(inEStop); rc != CMM_READY)
            return rc;
    }
    return CMM_READY;
}

// Any value but 1 disables the relays. The one-second pause follows whether or not the command
// succeeded.
enCMMStatus CProtocolKavor::SetRelaysState(int on) {
    std::string reply;
    const enCMMStatus rc = Command(on == 1 ? "ENABLE RELAYS" : "DISABLE RELAYS", reply, 0, 0, 0, 0);
    SleepMs(1000);
    return rc;
}

enCMMStatus CProtocolKavor::GetHomedStatus(enHWStatusHomed& homed) {
    homed = HOMED_UNKNOWN;
    std::string reply;
    if (enCMMStatus rc = StatusThenCommand("CMHWST", reply, 1, 0, 0); rc != CMM_READY)
        return rc;
    // Bit 0 of the first field after "CMHWST" decides: "CMHWST 3" gives HOMED and "CMHWST 2" gives
    // NOT_HOMED. A reply without the keyword leaves HOMED_UNKNOWN but still returns READY.
    if (StartsWith(reply, "CMHWST")) {
        const std::vector<std::string> f = Split(Drop(reply, 6), ',');
        homed = (fw::ToInt(f[0]) & 1) ? HOMED : NOT_HOMED;
    }
    return CMM_READY;
}

enCMMStatus CProtocolKavor::Home(int axis, int returnAtOnce) {
    // Only the axis value 9 is accepted; every other value is refused before anything is sent.
    if (axis != 9)
        return CMM_COMMAND_NOT_SUPPORTED;
    std::string reply;
    // Returning at once accepts a busy controller and calls GetStatus(0), so an ERROR or INIT
    // answer is reported without a reset. It returns the result of sending AUTZER.
    if (returnAtOnce) {
        const enCMMStatus s = GetStatus(0);
        if (s != CMM_READY && s != CMM_BUSY)
            return s;
        return Command("AUTZER", reply, 1, 0, 0, 0);
    }
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    const enCMMStatus rc = Command("AUTZER", reply, 1, 0, 0, 0);
    // A BUSY answer counts as the start of homing, so the wait that follows begins.
    if (rc != CMM_READY && rc != CMM_BUSY)
        return rc;
    // The controller homes on its own and says it is busy meanwhile; its stop is the E-stop.
    return CHomingWait::Run(
        *this, kHomingWait, [this] { return GetStatus(1); },
        [this] { return SetEStopState(1, std::string()); });
}

// --- motion and position -----------------------------------------------------------------------

enCMMStatus CProtocolKavor::StatusThenCommand(const std::string& command, std::string& reply, int multiLine,
                                              int lineBreaks, int delayMs) {
    reply.clear();
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    return Command(command, reply, multiLine, 1, lineBreaks, delayMs);
}

// queueWhileBusy lets a move go out to a busy controller. GetStatus(0) reports ERROR and INIT
// without resetting. A BUSY answer to the move is followed by a 100 ms pause before CMM_BUSY is
// returned.
enCMMStatus CProtocolKavor::SendMove(const std::string& command, int queueWhileBusy) {
    const enCMMStatus status = GetStatus(0);
    if (status != CMM_READY && !(queueWhileBusy && status == CMM_BUSY))
        return status;
    std::string reply;
    const enCMMStatus rc = Command(command, reply, 1, 0, 0, 0);
    if (rc != CMM_BUSY)
        return rc;
    SleepMs(100);
    return CMM_BUSY;
}

// The probe pin offset is added in machine axes before the axis turn. For example, with m_ipc,
// target (10, 20, 0) and pin (1, 2, 3) become machine (11, 22) and controller
// "-22.000000,11.000000,3.000000".
enCMMStatus CProtocolKavor::MoveTo(float x, float y, float z, float w, int queueWhileBusy) {
    double cx, cy;
    ToController(double(x) + m_probePin.x, double(y) + m_probePin.y, cx, cy);
    const double cz = double(z) + m_probePin.z;
    return SendMove(fw::Format("MOVABS %f,%f,%f,%f", cx, cy, cz, double(w)), queueWhileBusy);
}

// A relative move adds no probe pin offset, because the same offset at both ends cancels out; only
// the axis turn applies.
enCMMStatus CProtocolKavor::MoveBy(float dx, float dy, float dz, float dw, int queueWhileBusy) {
    double cx, cy;
    ToController(dx, dy, cx, cy);
    return SendMove(fw::Format("MOVDLT %f,%f,%f,%f", cx, cy, double(dz), double(dw)), queueWhileBusy);
}

enCMMStatus CProtocolKavor::GetPosition(tagCMMPOS& position) {
    std::optional<std::string> rejected;
    return ReadPosition(position, 0, rejected);
}

// rejected receives the text still unparsed at the point of rejection: the whole reply at first,
// then the tail after "POS" or after the X or Y field.
enCMMStatus CProtocolKavor::ReadPosition(tagCMMPOS& position, int multiLine,
                                         std::optional<std::string>& rejected) {
    rejected.reset();
    std::string reply;
    if (enCMMStatus rc = StatusThenCommand("GETPOS", reply, multiLine, 0, 0); rc != CMM_READY)
        return rc;
    // "POS x,y,z[,w[,a,b,c]]"; anything shorter than that is no position.
    std::string rest = reply;
    const auto reject = [&] {
        rejected = rest;
        return CMM_COMM_WARNING;
    };
    if (reply.size() < 4 || !StartsWith(reply, "POS"))
        return reject();
    rest = reply.substr(3);
    if (rest.size() < 5)
        return reject();
    size_t comma = rest.find(',');
    // A comma before index 2 rejects an X or Y field shorter than two characters, counting the
    // blank after "POS".
    if (comma == std::string::npos || comma < 2)
        return reject();
    const std::string xText = rest.substr(0, comma);
    rest = rest.substr(comma + 1);
    if (rest.size() < 3)
        return reject();
    comma = rest.find(',');
    if (comma == std::string::npos || comma < 2)
        return reject();
    const std::string yText = rest.substr(0, comma);
    rest = rest.substr(comma + 1);
    const std::vector<std::string> more = Split(rest, ',');
    // One remaining field must hold at least two characters for Z. Two remaining fields need a
    // non-empty W.
    if ((more.size() == 1 && more[0].size() < 2) || (more.size() == 2 && more[1].empty()))
        return reject();

    std::vector<std::string> fields = {xText, yText};
    // Up to five fields follow X and Y (Z, W and three extra axes). For example "POS 1.5,2.5,3.5"
    // gives the fields " 1.5", "2.5" and "3.5".
    fields.insert(fields.end(), more.begin(), more.begin() + std::min<size_t>(more.size(), 5));
    std::vector<double> v;
    if (!ReadNumbers("position", reply, fields, v))
        return CMM_COMM_WARNING;
    v.resize(7, 0.0);

    // Works on a copy, so a failed parse leaves position untouched, and the extra axes keep the
    // caller's values unless the reply lists them.
    tagCMMPOS read = position;
    double mx, my;
    FromController(v[0], v[1], mx, my);
    read.x = float(mx - m_probePin.x);
    read.y = float(my - m_probePin.y);
    read.z = float(v[2] - m_probePin.z);
    // W is read only when the reply lists it; the first two extra axes get the same axis turn as X
    // and Y.
    read.w = more.size() > 1 ? float(v[3]) : 0.0f;
    if (more.size() > 2) {
        double ex, ey;
        FromController(v[4], v[5], ex, ey);
        read.extra[0] = float(ex);
        read.extra[1] = float(ey);
        read.extra[2] = float(v[6]);
    }
    position = read;
    return CMM_READY;
}

enCMMStatus CProtocolKavor::SetupProbePin(const tagPROBEPIN& pin) {
    if (!AcceptCommandText(pin.name, "probe pin name"))
        return CMM_ERROR;
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    // The new pin becomes the move offset before the command is sent, whatever the controller
    // answers.
    m_probePin = pin;
    double cx, cy;
    ToController(pin.x, pin.y, cx, cy);
    std::string command = fw::Format("PRBPIN %f,%f,%f", cx, cy, double(pin.z));
    for (float value : pin.values)
        command += fw::Format(",%f", double(value));
    // The name goes last, after the ten values, so commas in it do not shift the numbers;
    // GetProbePin reads everything after the thirteenth number as the name.
    command += "," + pin.name;
    std::string reply;
    return Command(command, reply, 1, 1, 0, 0);
}

tagCMMAXES CProtocolKavor::MoveOffset() const {
    tagCMMAXES offset;
    offset.x = m_probePin.x;
    offset.y = m_probePin.y;
    offset.z = m_probePin.z;
    return offset;
}

enCMMStatus CProtocolKavor::GetProbePin(tagPROBEPIN& pin) {
    std::string reply;
    if (enCMMStatus rc = StatusThenCommand("SHOW PRBPIN", reply, 0, 0, 0); rc != CMM_READY)
        return rc;
    // "PRBPIN" has six characters and is cut before the numbers.
    const std::string text = Drop(reply, 6);
    // Thirteen numbers, then the name, which may hold commas of its own.
    std::vector<std::string> numbers;
    size_t begin = 0;
    // Takes at most thirteen comma-separated numbers. begin then points at the name, or is npos
    // when the reply had fewer fields; those missing numbers read as 0.
    while (numbers.size() < 13 && begin != std::string::npos) {
        const size_t comma = text.find(',', begin);
        numbers.push_back(text.substr(begin, comma == std::string::npos ? comma : comma - begin));
        begin = comma == std::string::npos ? comma : comma + 1;
    }
    tagPROBEPIN read;
    double mx, my;
    FromController(FieldValue(numbers, 0), FieldValue(numbers, 1), mx, my);
    read.x = float(mx);
    read.y = float(my);
    read.z = FieldValue(numbers, 2);
    for (size_t i = 0; i < 10; ++i)
        read.values[i] = FieldValue(numbers, 3 + i);
    read.name = begin == std::string::npos ? std::string() : Trim(text.substr(begin));
    // The controller's pin replaces the stored one, so later moves and positions use its offset.
    m_probePin = read;
    pin = read;
    return CMM_READY;
}

// --- temperatures and sensors ------------------------------------------------------------------

enCMMStatus CProtocolKavor::UpdateSensorID() {
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    std::string reply;
    if (m_ipc) {
        if (enCMMStatus rc = Command("SHOW CONFIG", reply, 0, 1, 0, 500); rc != CMM_READY)
            return rc;
        static const std::string kTable = "TEMP_CHANNEL_TABLE:";
        const size_t at = reply.find(kTable);
        // A configuration without the table leaves the earlier ids untouched and still returns
        // READY.
        if (at == std::string::npos)
            return CMM_READY;
        const size_t from = at + kTable.size();
        const size_t end = reply.find("MEAS_RANGE:", from);
        const std::string table = reply.substr(from, end == std::string::npos ? end : end - from);
        // The letters name the controller's axes: its X scale is the machine's Y scale.
        struct Group {
            char letter;
            int* ids;
            int size;
            int found;
        } groups[] = {{'X', m_scaleSensorY, 3, 0},
                      {'Y', m_scaleSensorX, 3, 0},
                      {'Z', m_scaleSensorZ, 3, 0},
                      {'W', &m_partSensor, 1, 0}};
        for (Group& g : groups)
            std::fill(g.ids, g.ids + g.size, -1);
        // Each character position in the table is a channel number, counted from just after the
        // label. For example a table "XYZW" gives machine Y scale 0, machine X scale 1, Z scale 2
        // and part sensor 3. The remaining ids stay -1, and at most the first three matches per
        // letter count.
        for (size_t channel = 0; channel < table.size(); ++channel)
            for (Group& g : groups)
                if (table[channel] == g.letter && g.found < g.size)
                    g.ids[g.found++] = int(channel);
        return CMM_READY;
    }
    const struct {
        const char* command;
        int* ids;
    } scales[] = {
        {"SHOW X_SENS", m_scaleSensorX}, {"SHOW Y_SENS", m_scaleSensorY}, {"SHOW Z_SENS", m_scaleSensorZ}};
    for (const auto& scale : scales) {
        if (enCMMStatus rc = Command(scale.command, reply, 0, 1, 0, 0); rc != CMM_READY)
            return rc;
        // "X_SENS" and its siblings have six characters; each scale keeps three ids, with -1 for
        // ids not listed.
        const std::vector<std::string> f = Split(Drop(reply, 6), ',');
        for (size_t i = 0; i < 3; ++i)
            scale.ids[i] = i < f.size() ? fw::ToInt(f[i]) : -1;
    }
    if (enCMMStatus rc = Command("SHOW PRT_SENS", reply, 0, 1, 0, 0); rc != CMM_READY)
        return rc;
    // "PRT_SENS" has eight characters; the part sensor is the single number after it.
    m_partSensor = fw::ToInt(Drop(reply, 8));
    return CMM_READY;
}

enCMMStatus CProtocolKavor::GetTempComp(enTempCompType& type) {
    std::string reply;
    if (enCMMStatus rc = StatusThenCommand("SHOW CORRDATA, TEMP", reply, 1, 0, 3000); rc != CMM_READY)
        return rc;
    // Any "Txx" in the temperature correction data means parametric compensation, and the sensor
    // ids are then not looked at.
    if (reply.find("Txx") != std::string::npos) {
        type = TEMPCOMP_PARAMETRIC;
        return CMM_READY;
    }
    const int* scales[] = {m_scaleSensorX, m_scaleSensorY, m_scaleSensorZ};
    const bool unread = m_partSensor == -1 ||
                        std::any_of(std::begin(scales), std::end(scales),
                                    [](const int* ids) { return std::find(ids, ids + 3, -1) != ids + 3; });
    // Any id still at -1 triggers a fresh read of all ids before the decision.
    if (unread)
        if (enCMMStatus rc = UpdateSensorID(); rc != CMM_READY)
            return rc;
    // The ids are the controller's numbers: their sum is taken wide enough for any of them.
    const bool sensors = std::all_of(std::begin(scales), std::end(scales),
                                     [](const int* ids) { return int64_t(ids[0]) + ids[1] + ids[2] > 0; }) &&
                         m_partSensor > 0;
    // Sensors count only when each scale's ids sum above zero and the part sensor id is above
    // zero. For example X ids {-1, -1, 5} sum to 3 and count.
    type = sensors ? TEMPCOMP_SENSORS : TEMPCOMP_NONE;
    return CMM_READY;
}

enCMMStatus CProtocolKavor::CheckAllSensors(std::array<int, 32>& failedIds, int& count,
                                            std::string& message) {
    count = 0;
    message.clear();
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    // With m_ipc no sensor check is made: count stays 0 and the message stays empty.
    if (m_ipc)
        return CMM_READY;
    std::string reply;
    if (enCMMStatus rc = Command("SHOW ALL_SENS", reply, 0, 1, 1, 0); rc != CMM_READY)
        return rc;
    // One line per channel: its number in the first two columns, then its state.
    std::string text = reply;
    // The loop runs while the remaining text holds a blank. Each line whose state reads
    // kSensorFailed adds its channel, up to the 32 places of failedIds.
    while (text.find(' ') != std::string::npos) {
        const size_t lineEnd = text.find('\n');
        const std::string line = text.substr(0, lineEnd);
        const int channel = fw::ToInt(Mid(line, 0, 2));
        if (fw::ToInt(Mid(line, 2)) == kSensorFailed && count < int(failedIds.size()))
            failedIds[size_t(count++)] = channel;
        if (lineEnd == std::string::npos)
            break;
        text.erase(0, lineEnd + 1);
    }
    if (count == 0)
        return CMM_READY;
    // The ids are read again so that the failed channels are matched against current assignments.
    if (enCMMStatus rc = UpdateSensorID(); rc != CMM_READY)
        return rc;

    const std::array<SensorGroup, 4> groups = SensorGroups();
    std::array<std::string, 4> failed;
    for (size_t g = 0; g < groups.size(); ++g) {
        const int* ids = groups[g].ids;
        // A failed channel assigned to several groups is listed under each of them, in the order
        // it was found.
        for (int i = 0; i < count; ++i)
            if (std::find(ids, ids + groups[g].size, failedIds[size_t(i)]) != ids + groups[g].size)
                failed[g] += (failed[g].empty() ? "" : ", ") + std::to_string(failedIds[size_t(i)]);
    }
    // Broken channels that no scale or workpiece uses are nothing the operator must hear of.
    if (std::any_of(failed.begin(), failed.end(), [](const std::string& f) { return !f.empty(); }))
        message = SensorMessage(failed);
    return CMM_READY;
}

// The order (part sensor, then X, Y and Z) fixes which slot of the failed list each group fills;
// SensorMessage relies on the same order.
std::array<CProtocolKavor::SensorGroup, 4> CProtocolKavor::SensorGroups() const {
    return {{{ids::kStrPartSensor, &m_partSensor, 1},
             {ids::kStrXAxis, m_scaleSensorX, 3},
             {ids::kStrYAxis, m_scaleSensorY, 3},
             {ids::kStrZAxis, m_scaleSensorZ, 3}}};
}

// The loaded heading comes first, then one line per group with failures. For example failed[1] "3,
// 7" adds the X axis name followed by ": 3, 7".
std::string CProtocolKavor::SensorMessage(const std::array<std::string, 4>& failed) const {
    const std::array<SensorGroup, 4> groups = SensorGroups();
    std::string message = fw::LoadString(ids::kStrSensorsNotWorking);
    for (size_t g = 0; g < failed.size(); ++g)
        if (!failed[g].empty())
            message += fw::LoadString(groups[g].name) + ": " + failed[g] + "\n";
    return message;
}

// True once the engine reports the link lost; GetAllTemps then stops asking the remaining
// channels.
bool CProtocolKavor::StopReadingTemps() const {
    return m_engine->LinkLost();
}

enCMMStatus CProtocolKavor::GetAllTemps(std::array<double, 32>& temps) {
    if (enCMMStatus s = GetStatus(1); s != CMM_READY)
        return s;
    enCMMStatus result = CMM_READY;
    std::string reply;
    // Channel 1 to 32 fill temps[0] to temps[31].
    for (int channel = 1; channel <= 32; ++channel) {
        // A channel that is not read keeps the value the caller had for it.
        const enCMMStatus rc = Command(fw::Format("READTP %i", channel), reply, 0, 1, 0, 0);
        if (rc == CMM_READY) {
            const std::string answer = reply;
            // The keyword is removed before parsing, but the cause text quotes the whole answer.
            if (const size_t at = reply.find("READTP"); at != std::string::npos)
                reply.erase(at, 6);
            CControllerReading reading(fw::Format("temperature of channel %i", channel), answer);
            double value = 0.0;
            if (reading.Number(reply, value)) {
                temps[size_t(channel - 1)] = value;
            } else {
                AddError(reading.Cause());
                // A value that cannot be parsed lowers the result only from READY to a warning,
                // leaving any earlier failure status as it was.
                if (result == CMM_READY)
                    result = CMM_COMM_WARNING;
            }
            continue;
        }
        AddError(fw::Format("The temperature of channel %i could not be read.", channel));
        // A lost line outranks a channel that did not answer: the caller must connect again.
        if (result == CMM_READY || rc == CMM_COMM_ERROR)
            result = rc;
        // One silent channel says nothing of the others; without the line no channel can answer.
        if (StopReadingTemps())
            break;
    }
    return result;
}
