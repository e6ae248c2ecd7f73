#include "cmm/brenmoor/BrenmoorLink.h"

#include "cmm/SerialLineCheck.h"
#include "devices/CmmFailureText.h"
#include "devices/DeviceLogs.h"
#include "devices/serial/Win32Port.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"

namespace {

const char kReceived[] = ">> ";
const char kSent[] = "<< ";
const char kStatusRequest[] = "%D";

void TrimRight(std::string& text) {
    const size_t end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
}

} // namespace

CBrenmoorLink::CBrenmoorLink(CDeviceLogs& logs) : m_logs(logs) {}

CBrenmoorLink::~CBrenmoorLink() = default;

std::unique_ptr<RS232> CBrenmoorLink::MakePort(const std::string& name) {
    return std::make_unique<Win32Port>(name, 19200, 'O', 8, 1, 0, 0, 1, 0, 0);
}

bool CBrenmoorLink::Open(const std::string& name, std::unique_ptr<RS232> port) {
    Close();
    if (!port)
        return false;
    if (const int status = port->ErrorStatus(); status != RS232_SUCCESS) {
        m_logs.AddError(
            fw::Format("Communications port error: %s\n%s", name.c_str(), port->ErrorName(status).c_str()));
        return false;
    }
    m_port = std::move(port);
    return true;
}

void CBrenmoorLink::Close() {
    m_port.reset();
    m_lineGone = false;
    m_owed.Clear();
}

enCMMStatus CBrenmoorLink::Command(const std::string& command, std::string& reply, bool awaitReply,
                                   bool terminator, unsigned timeLimitMs) {
    // A window asking the machine's state while a run's worker drives it: one exchange at a time,
    // or the bytes of two commands mix on the line and each takes the other's answer.
    const std::lock_guard<std::mutex> exchange(m_exchange);
    reply.clear();
    m_answerDamaged = false;
    const long limit = long(timeLimitMs ? timeLimitMs : kDefaultTimeLimitMs);
    if (!m_port) {
        m_logs.AddError("Communications port not open");
        return CMM_COMM_ERROR;
    }

    // The status answers come at once, whatever this command's own time limit: a homing's
    // hundred seconds would only stretch the wait for a quiet line.
    m_statusLimitMs = long(kDefaultTimeLimitMs);
    if (!m_owed.InStep())
        if (const enCMMStatus rc = CStatusAnswers::Resync(*this); rc != CMM_READY)
            return rc;
    if (const enCMMStatus rc = Drain(limit, command); rc != CMM_READY) {
        m_owed.LoseStep();
        return rc;
    }

    if (!command.empty()) {
        if (const int rc = WriteLine(command, limit, terminator); rc < 0)
            return PortFailure(rc, false);
        fw::Context().clock->SleepMs(1);
    }
    if (!awaitReply)
        return CMM_READY;

    const enCMMStatus rc = ReadAnswer(command, reply, limit);
    // The answer may still come, after the next command has been sent; a wrong one means this
    // command's own may still be on its way. A damaged status answer was the answer.
    if (rc == CMM_COMM_WARNING && !m_answerDamaged)
        m_owed.LoseStep();
    return rc;
}

enCMMStatus CBrenmoorLink::Drain(long timeLimitMs, const std::string& command) {
    // Lines the controller sent unasked (a late answer, a report) are logged and dropped, so that
    // they never pass for the answer of this command.
    for (int lines = 0; m_port->RXSpaceUsed() > 0; ++lines) {
        if (lines == kMostUnaskedLines)
            return KeptSending(lines);
        std::string line;
        if (const int rc = ReadLine(line, timeLimitMs); rc < 0)
            return PortFailure(rc, true, RequestOf(command));
        // A late status answer pays off the request it answers.
        if (IsStatusAnswer(line))
            m_owed.Paid();
        else if (const int rc = Acknowledge(line, timeLimitMs); rc < 0)
            return PortFailure(rc, false);
    }
    return CMM_READY;
}

enCMMStatus CBrenmoorLink::ReadAnswer(const std::string& command, std::string& reply, long timeLimitMs) {
    if (IsStatusRequest(command)) {
        m_statusLimitMs = timeLimitMs;
        if (const enCMMStatus rc = CStatusAnswers::ReadAnswer(*this, reply, kMostAnswerLines);
            rc != CMM_READY)
            return rc;
    } else {
        for (int lines = 0;; ++lines) {
            if (lines == kMostAnswerLines)
                return KeptSending(lines);
            std::string line;
            if (const int rc = ReadLine(line, timeLimitMs); rc < 0)
                return PortFailure(rc, true, RequestOf(command));
            // A report that begins the answer is acknowledged and is not part of it; the controller
            // sends the answer after it.
            if (reply.empty() && !Acknowledgement(line).empty()) {
                if (const int rc = Acknowledge(line, timeLimitMs); rc < 0)
                    return PortFailure(rc, false);
                fw::Context().clock->SleepMs(1);
                continue;
            }
            // A late status answer pays off the request it answers, though it is no answer to this.
            if (reply.empty() && IsStatusAnswer(line))
                m_owed.Paid();
            // An answer comes as one line; a lone character of one waits for the rest.
            reply += line;
            TrimRight(reply);
            if (reply.size() >= 2)
                break;
        }
    }

    if (command.size() < 2 || reply[0] != command[1] || reply[1] != command[0]) {
        m_logs.AddError("Invalid Response to" + command + " with " + reply);
        return CMM_COMM_WARNING;
    }
    if (reply.size() > 2 && reply[2] == '?')
        return Refused(command, reply);
    return CMM_READY;
}

enCMMStatus CBrenmoorLink::Refused(const std::string& command, const std::string& reply) {
    m_logs.AddError("UnRecognized Command: " + command + " with " + reply);
    // The controller answered, in step: it refused the command, and the line stays as it was.
    return CMM_ERROR;
}

enCMMStatus CBrenmoorLink::LateAnswer(const std::string& command, std::string& reply) {
    const std::lock_guard<std::mutex> exchange(m_exchange);
    reply.clear();
    if (!m_port) {
        m_logs.AddError("Communications port not open");
        return CMM_COMM_ERROR;
    }
    for (int lines = 0; m_port->RXSpaceUsed() > 0; ++lines) {
        if (lines == kMostUnaskedLines)
            return KeptSending(lines);
        std::string line;
        if (const int rc = ReadLine(line, kDefaultTimeLimitMs); rc < 0)
            return PortFailure(rc, true, RequestOf(command));
        if (!Acknowledgement(line).empty()) {
            if (const int rc = Acknowledge(line, kDefaultTimeLimitMs); rc < 0)
                return PortFailure(rc, false);
            continue;
        }
        if (IsStatusAnswer(line)) {
            m_owed.Paid();
            continue;
        }
        if (command.size() < 2 || line.size() < 2 || line[0] != command[1] || line[1] != command[0])
            continue;
        reply = line;
        if (line.size() > 2 && line[2] == '?')
            return Refused(command, reply);
        return CMM_READY;
    }
    return CMM_BUSY;
}

enCMMStatus CBrenmoorLink::SendStatusRequest() {
    if (const int rc = WriteLine(kStatusRequest, m_statusLimitMs, true); rc < 0)
        return PortFailure(rc, false);
    return CMM_READY;
}

int CBrenmoorLink::ReadStatusUnit(CStatusAnswers::Unit& unit) {
    if (const int rc = ReadLine(unit.text, m_statusLimitMs); rc < 0)
        return rc;
    using Kind = CStatusAnswers::Kind;
    // Every status answer begins "D%": which request one answers, only the count of those still
    // owed tells. A report to acknowledge answers nothing, nor does a line too short to be any
    // answer.
    unit.kind = IsStatusAnswer(unit.text)                                     ? Kind::kStatus
                : unit.text.size() < 2 || !Acknowledgement(unit.text).empty() ? Kind::kAside
                                                                              : Kind::kOther;
    return RS232_SUCCESS;
}

enCMMStatus CBrenmoorLink::Aside(const CStatusAnswers::Unit& unit) {
    if (Acknowledgement(unit.text).empty())
        return CMM_READY;
    if (const int rc = Acknowledge(unit.text, m_statusLimitMs); rc < 0)
        return PortFailure(rc, false);
    fw::Context().clock->SleepMs(1);
    return CMM_READY;
}

bool CBrenmoorLink::IsGone(int) {
    return PortBroken();
}

bool CBrenmoorLink::KeepWaiting(CStatusAnswers::Read read, uint64_t, int quietReceives) const {
    return read == CStatusAnswers::Read::kResync && quietReceives < COwedAnswers::kQuietReadsInResync;
}

enCMMStatus CBrenmoorLink::ReceiveFailed(CStatusAnswers::Read, int code) {
    return PortFailure(code, true, CCmmFailureText::StatusRequest());
}

enCMMStatus CBrenmoorLink::DamagedAnswer(const std::string& answer) {
    m_answerDamaged = true;
    m_logs.AddError(CCmmFailureText::DamagedStatusText(answer));
    return CMM_COMM_WARNING;
}

bool CBrenmoorLink::IsStatusRequest(const std::string& command) {
    // "%D" and the "%D85=0" that clears a key: both are answered with the status text.
    return command.starts_with(kStatusRequest);
}

std::string CBrenmoorLink::RequestOf(const std::string& command) {
    return IsStatusRequest(command) ? CCmmFailureText::StatusRequest()
                                    : CCmmFailureText::CommandRequest(command);
}

bool CBrenmoorLink::IsStatusAnswer(const std::string& line) {
    return line.starts_with("D%");
}

bool CBrenmoorLink::LineLost() {
    const std::lock_guard<std::mutex> exchange(m_exchange);
    return !m_port || PortBroken();
}

bool CBrenmoorLink::PortBroken() const {
    // A negative error status is final: the port is broken and the link counts as lost.
    return m_lineGone || CSerialLineCheck::IsGoneCode(m_port->ErrorStatus());
}

int CBrenmoorLink::ReadLine(std::string& line, long timeLimitMs) {
    char buffer[kMaxLineLength + 1];
    int rc = m_port->Read(buffer, sizeof buffer, timeLimitMs, "\n");
    line.assign(buffer, m_port->ByteCount());
    TrimRight(line);
    // A line that hung up is as quiet as a controller that is slow to answer.
    if (rc == RS232_TIMEOUT)
        if (const int gone = CSerialLineCheck::Gone(*m_port)) {
            m_lineGone = true;
            rc = gone;
        }
    // What came before a time-out is logged too: it tells the operator what the line carried.
    m_logs.AddCommLog(line, kReceived);
    return rc < 0 ? rc : RS232_SUCCESS;
}

int CBrenmoorLink::WriteLine(const std::string& text, long timeLimitMs, bool terminator) {
    m_logs.AddCommLog(text, kSent);
    const int rc =
        m_port->Write(text.c_str(), unsigned(text.size()), timeLimitMs, terminator ? "\n" : nullptr);
    if (rc < 0)
        return rc;
    if (IsStatusRequest(text))
        m_owed.Asked();
    return RS232_SUCCESS;
}

std::string CBrenmoorLink::Acknowledgement(const std::string& line) {
    if (line.starts_with("GA"))
        return "AG";
    if (line.starts_with("FA"))
        return "AF";
    if (line.starts_with("E&?"))
        return "&E";
    return {};
}

int CBrenmoorLink::Acknowledge(const std::string& line, long timeLimitMs) {
    const std::string ack = Acknowledgement(line);
    return ack.empty() ? RS232_SUCCESS : WriteLine(ack, timeLimitMs, true);
}

enCMMStatus CBrenmoorLink::PortFailure(int code, bool reading, const std::string& request) {
    if (PortBroken()) {
        m_logs.AddError(CCmmFailureText::LinkLostText(m_port->ErrorName(code)));
        return CMM_COMM_ERROR;
    }
    // A read that timed out on a port that works: the controller did not answer in time.
    m_logs.AddError(reading ? CCmmFailureText::NoAnswerText(request, m_port->ErrorName(code))
                            : m_port->ErrorName(code));
    if (reading)
        m_logs.NoteGaveUpWaiting(request, m_owed.Owed());
    return CMM_COMM_WARNING;
}

enCMMStatus CBrenmoorLink::KeptSending(int lines) {
    m_logs.AddError(CCmmFailureText::KeptSendingText(lines));
    return CMM_COMM_WARNING;
}
