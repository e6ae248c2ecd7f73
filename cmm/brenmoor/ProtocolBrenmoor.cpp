/*
 * Opens and closes the serial line, prepares the controller, and provides the lowest layer of the
 * driver's commands: parsing comma-separated replies and status bits, and polling status, which
 * also passes on the jog box's "done" key. Every exchange goes through Command to the
 * CBrenmoorLink member, and Send keeps only whether it succeeded. Connect only opens the port, so
 * Initialize must follow. It resets the controller, then reads the temperature compensation type,
 * the revision (m_newerController) and the linear scale factors that later calls rely on.
 * Disconnect switches volumetric compensation back on for a homed machine and sends "aHME" before
 * the port is closed.
 */
#include "cmm/brenmoor/ProtocolBrenmoor.h"

#include "devices/serial/RS232.h"
#include "framework/core/Format.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"

namespace {

// Strips only spaces and tabs, and only at both ends: " 1.5\t" gives "1.5", and a text of nothing
// but blanks gives empty.
std::string Trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    // begin found a non-blank, so find_last_not_of cannot fail here and the length is at least 1.
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

} // namespace

// The driver itself is handed over as the link's CDeviceLogs, so every line and failure of the
// link lands in this driver's log and error list.
CProtocolBrenmoor::CProtocolBrenmoor() : m_link(*this) {}

CProtocolBrenmoor::~CProtocolBrenmoor() {
    // Only an open link is disconnected, so a driver destroyed while connected still sends
    // Disconnect's closing commands.
    if (m_link.IsOpen())
        Disconnect();
}

enCMMStatus CProtocolBrenmoor::Connect(unsigned port) {
    const std::string name = fw::Format("COM%u", port);
    // MakePort is virtual, so a derived class can supply another port; Open takes ownership of it
    // either way.
    if (!m_link.Open(name, MakePort(name))) {
        m_connectedPort = 0;
        return CMM_OFFLINE;
    }
    // Nothing is sent yet: Initialize prepares the controller.
    m_connectedPort = port;
    return CMM_ONLINE;
}

std::unique_ptr<RS232> CProtocolBrenmoor::MakePort(const std::string& name) {
    return CBrenmoorLink::MakePort(name);
}

enCMMStatus CProtocolBrenmoor::Disconnect() {
    // CMM_OFFLINE is the normal result; only a failed homed-state read changes it.
    enCMMStatus result = CMM_OFFLINE;
    if (m_link.IsOpen()) {
        enHWStatusHomed homed = HOMED_UNKNOWN;
        // GetHomedStatus needs GetStatus to report CMM_READY, so a busy machine also ends up as
        // CMM_ERROR here.
        if (GetHomedStatus(homed) != CMM_READY)
            result = CMM_ERROR;
        else if (homed == HOMED)
            SetVolComp(1);
        // "aHME" is sent whatever the homed read gave, and its failure is not reported.
        Send("aHME");
        // The port is closed even when the controller could not be asked: a driver that keeps a
        // line it no longer answers for would hold the port and its threads for good.
        m_link.Close();
    }
    m_connectedPort = 0;
    return result;
}

enCMMStatus CProtocolBrenmoor::Initialize() {
    if (!IsConnected())
        return CMM_OFFLINE;
    if (const enCMMStatus rc = Reset(); rc != CMM_READY)
        return rc;
    return InitializationSequence();
}

enCMMStatus CProtocolBrenmoor::Reset() {
    std::string reply;
    // "%@C" goes out without "\n" and without waiting for an answer, and the escape sequence goes
    // out with "\n", also unanswered. Reset therefore reports only write and port failures.
    if (const enCMMStatus rc = Command("%@C", reply, 0, 0); rc != CMM_READY)
        return rc;
    return Command("\x1b"
                   "3",
                   reply, 0, 1);
}

enCMMStatus CProtocolBrenmoor::InitializationSequence() {
    std::string reply;
    // Every failure in the sequence becomes CMM_ERROR; the details are in the error list.
    if (Send("#H") != CMM_READY || Send("BHIL EFGI") != CMM_READY)
        return CMM_ERROR;

    enTempCompType type = TEMPCOMP_NONE;
    if (GetTempComp(type) != CMM_READY)
        return CMM_ERROR;
    // Only a parametric controller that is already homed gets its temperature model here; an
    // unhomed one gets it from Home after homing.
    if (type == TEMPCOMP_PARAMETRIC) {
        enHWStatusHomed homed = HOMED_UNKNOWN;
        if (GetHomedStatus(homed) != CMM_READY)
            return CMM_ERROR;
        if (homed == HOMED && SwitchTemperatureModelOn() != CMM_READY)
            return CMM_ERROR;
    }

    if (Command("BHRV -1", reply, 1, 1) != CMM_READY)
        return CMM_ERROR;
    // A reply of fewer than four characters leaves nothing at index 3 to read as the revision.
    if (reply.size() < 4) {
        AddError("Invalid response to BHRV -1 Command");
        return CMM_ERROR;
    }
    // A reply whose text from index 3 reads 50 sets m_newerController to 1 and 49 sets it to 0,
    // which decides whether EnsureAuto sends "BHMA".
    m_newerController = fw::ToInt(std::string_view(reply).substr(3)) >= 50 ? 1 : 0;

    for (const char* command : {"BHME", "BHTF", "aHMD"})
        if (Send(command) != CMM_READY)
            return CMM_ERROR;

    double factors[3];
    // Fields 1 to 3 of ">HRB2" become the X, Y and Z factors that GetLinearScaleFactor returns.
    if (ReadScaleFactors(">HRB2", 1, factors) != CMM_READY)
        return CMM_ERROR;
    for (int axis = 0; axis < 3; ++axis)
        m_linearScale[axis] = factors[axis];
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::ReadScaleFactors(const std::string& command, size_t firstField,
                                                double (&factors)[3]) {
    const std::string invalid = "Invalid response to " + command + " Command";
    std::string reply;
    if (Command(command, reply, 1, 1) != CMM_READY)
        return CMM_ERROR;
    if (reply.size() < 3) {
        AddError(invalid);
        return CMM_ERROR;
    }
    const std::vector<std::string> fields = Fields(reply, 2);
    // With firstField 1 the indexes are 0, 1, 2; with firstField 2 (">HRB5") they are 1, 2, 3,
    // skipping the first field.
    for (size_t axis = 0; axis < 3; ++axis) {
        // Fields count from 1.
        const size_t index = firstField - 1 + axis;
        if (index >= fields.size() || fields[index].empty()) {
            AddError(invalid + " during Tokenize");
            return CMM_ERROR;
        }
        factors[axis] = fw::ToDouble(fields[index]);
        // A factor of zero is refused, so SetLimits, which divides by these factors, never divides
        // by zero.
        if (factors[axis] == 0.0) {
            AddError(axis == 0 ? invalid : invalid + ", non-numeric");
            return CMM_ERROR;
        }
    }
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::ReadTravelScaleFactors(double (&factors)[3]) {
    return ReadScaleFactors(">HRB5", 2, factors);
}

enCMMStatus CProtocolBrenmoor::Command(const std::string& command, std::string& reply, int awaitReply,
                                       int terminator, unsigned timeLimitMs) {
    // The int flags become bools. A time limit of 0 is passed through, and the link substitutes
    // its default.
    return m_link.Command(command, reply, awaitReply != 0, terminator != 0, timeLimitMs);
}

enCMMStatus CProtocolBrenmoor::Send(const std::string& command, unsigned timeLimitMs) {
    std::string reply;
    // Any other status, BUSY and COMM_WARNING included, becomes CMM_ERROR, and the reply is
    // dropped.
    return Command(command, reply, 1, 1, timeLimitMs) == CMM_READY ? CMM_READY : CMM_ERROR;
}

std::vector<std::string> CProtocolBrenmoor::Fields(const std::string& reply, size_t drop) {
    std::vector<std::string> fields;
    // "AB" with drop 2 gives no fields, while "AB," gives two empty ones; a trailing comma always
    // adds an empty last field.
    if (reply.size() <= drop)
        return fields;
    const std::string rest = reply.substr(drop);
    size_t start = 0;
    for (;;) {
        const size_t comma = rest.find(',', start);
        // "AB1, 2,3" with drop 2 gives "1", "2" and "3"; the text after the last comma is the last
        // field.
        fields.push_back(
            Trimmed(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

enCMMStatus CProtocolBrenmoor::GetStatusBit(const std::string& status, int bit, int& flag) {
    // A negative bit maps to npos and so takes the range error below.
    const size_t index = bit < 0 ? std::string::npos : size_t(bit / 6 + 2);
    // kBitBusy 154 gives index 27 and mask 4. A 27-character status reads busy as clear, and a
    // 26-character one is out of range.
    if (index == std::string::npos || index > status.size()) {
        AddError("Status Bit outside of range");
        return CMM_ERROR;
    }
    // A status text that ends just before the character reads as all bits clear.
    flag = index < status.size() && (static_cast<unsigned char>(status[index]) & unsigned(bit % 6)) ? 1 : 0;
    return CMM_READY;
}

enCMMStatus CProtocolBrenmoor::GetStatus(int) {
    // Of the failures, only a time-out, an answer to another command or a line that kept sending
    // stays CMM_COMM_WARNING. Any other failure on a line not lost, a refused "%D" included,
    // becomes CMM_ERROR.
    std::string status;
    // A lost line, or a controller that did not answer in time, is told as such, not as an error
    // of the machine.
    if (const enCMMStatus rc = Command("%D", status, 1, 1, 1000); rc != CMM_READY)
        return m_link.LineLost() ? CMM_COMM_ERROR : rc == CMM_COMM_WARNING ? CMM_COMM_WARNING : CMM_ERROR;

    // Jog events are checked only once a window has been registered.
    if (m_notifyWindow) {
        int pending = 0;
        // Bit 181 sits at index 32 with mask 1, so a "%D" answer shorter than 32 characters fails
        // the whole status read while a window is registered.
        if (const enCMMStatus rc = GetStatusBit(status, kBitJogEventPending, pending); rc != CMM_READY)
            return rc;
        if (pending) {
            std::string keys;
            // The "%HC" answer is read with the same bit rule: kBitDoneKey 85 gives index 16, mask
            // 1.
            if (Command("%HC", keys, 1, 1) != CMM_READY)
                return CMM_ERROR;
            int done = 0;
            if (const enCMMStatus rc = GetStatusBit(keys, kBitDoneKey, done); rc != CMM_READY)
                return rc;
            if (done) {
                m_notifyWindow->Post(fw::msg::kJogKeyDone, 0, 0);
                // "%D85=0" follows the post; if it fails, CMM_ERROR is returned although the
                // window was already told.
                if (Send("%D85=0") != CMM_READY)
                    return CMM_ERROR;
            }
        }
    }

    // The busy bit belongs to the machine status, so it is read from the "%D" reply even after a
    // key exchange.
    int busy = 0;
    if (const enCMMStatus rc = GetStatusBit(status, kBitBusy, busy); rc != CMM_READY)
        return rc;
    // Only the busy bit decides between BUSY and READY; E-stop and homed are read by their own
    // getters.
    return busy ? CMM_BUSY : CMM_READY;
}

double CProtocolBrenmoor::GetLinearScaleFactor(int axis) const {
    return axis >= 0 && axis < 3 ? m_linearScale[axis] : 1.0;
}

void CProtocolBrenmoor::regWndNotify(fw::MessageSink* window) {
    // The port is not told: this controller reports its "done" key in the status, not as a packet.
    if (window)
        m_notifyWindow = window;
}

int CProtocolBrenmoor::ThreadSafe() {
    return 1;
}

int CProtocolBrenmoor::IsManual() {
    return 0;
}
