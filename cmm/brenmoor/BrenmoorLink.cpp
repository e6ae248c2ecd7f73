#include "cmm/brenmoor/BrenmoorLink.h"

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
    m_resyncPending = false;
    m_owedStatusAnswers = 0;
}

enCMMStatus CBrenmoorLink::Command(const std::string& command, std::string& reply, bool awaitReply,
                                   bool terminator, unsigned timeLimitMs) {
    // A window asking the machine's state while a run's worker drives it: one exchange at a time,
    // or the bytes of two commands mix on the line and each takes the other's answer.
    const std::lock_guard<std::mutex> exchange(m_exchange);
    reply.clear();
    const long limit = long(timeLimitMs ? timeLimitMs : kDefaultTimeLimitMs);
    if (!m_port) {
        m_logs.AddError("Communications port not open");
        return CMM_COMM_ERROR;
    }

    // The status answers come at once, whatever this command's own time limit: a homing's
    // hundred seconds would only stretch the wait for a quiet line.
    if (m_resyncPending)
        if (const int rc = Resync(long(kDefaultTimeLimitMs)); rc < 0)
            return PortFailure(rc);

    // Lines the controller sent unasked (a late answer, a report) are logged and dropped, so that
    // they never pass for the answer of this command.
    while (m_port->RXSpaceUsed() > 0) {
        std::string line;
        if (const int rc = ReadLine(line, limit); rc < 0)
            return PortFailure(rc);
        if (const std::string ack = Acknowledgement(line); !ack.empty())
            if (const int rc = WriteLine(ack, limit, true); rc < 0)
                return PortFailure(rc);
    }

    if (!command.empty()) {
        if (const int rc = WriteLine(command, limit, terminator); rc < 0)
            return PortFailure(rc);
        fw::Context().clock->SleepMs(1);
    }
    if (!awaitReply)
        return CMM_READY;

    for (;;) {
        std::string line;
        if (const int rc = ReadLine(line, limit); rc < 0) {
            // The answer may still come, after the next command has been sent.
            m_resyncPending = true;
            return PortFailure(rc);
        }
        // A report that begins the reply is answered and is not part of it; the controller sends
        // the answer after it.
        if (reply.empty()) {
            if (const std::string ack = Acknowledgement(line); !ack.empty()) {
                if (const int rc = WriteLine(ack, limit, true); rc < 0)
                    return PortFailure(rc);
                fw::Context().clock->SleepMs(1);
                continue;
            }
        }
        reply += line;
        if (m_port->RXSpaceUsed() > 0)
            continue;
        TrimRight(reply);
        if (reply.size() >= 2)
            break;
    }

    if (command.size() < 2 || reply[0] != command[1] || reply[1] != command[0]) {
        m_logs.AddError("Invalid Response to" + command + " with " + reply);
        // An answer to another command: this command's own may still be on its way.
        m_resyncPending = true;
        return CMM_COMM_ERROR;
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
    while (m_port->RXSpaceUsed() > 0) {
        std::string line;
        if (const int rc = ReadLine(line, kDefaultTimeLimitMs); rc < 0)
            return PortFailure(rc);
        if (const std::string ack = Acknowledgement(line); !ack.empty()) {
            if (const int rc = WriteLine(ack, kDefaultTimeLimitMs, true); rc < 0)
                return PortFailure(rc);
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

int CBrenmoorLink::Resync(long timeLimitMs) {
    // The controller answers in order: the answer to a fresh status request comes after everything
    // it still owed, the answers to earlier status requests that timed out among them, so the line
    // is in step once as many status answers came as were owed.
    if (const int rc = WriteLine(kStatusRequest, timeLimitMs, true); rc < 0)
        return rc;
    bool answered = false;
    // A controller that only ever sends other lines is no controller in step.
    for (int lines = 0; lines < kResyncLines; ++lines) {
        std::string line;
        if (const int rc = ReadLine(line, timeLimitMs); rc < 0) {
            // Quiet after a status answer: what was still owed never comes, and that answer was
            // the one to this request.
            if (!answered || PortBroken())
                return rc;
            m_owedStatusAnswers = 0;
            break;
        }
        if (const std::string ack = Acknowledgement(line); !ack.empty()) {
            if (const int rc = WriteLine(ack, timeLimitMs, true); rc < 0)
                return rc;
        } else if (IsStatusAnswer(line)) {
            answered = true;
            if (m_owedStatusAnswers == 0)
                break;
        }
    }
    if (m_owedStatusAnswers > 0)
        return RS232_TIMEOUT;
    m_resyncPending = false;
    return RS232_SUCCESS;
}

bool CBrenmoorLink::IsStatusAnswer(const std::string& line) {
    return line.starts_with("D%");
}

bool CBrenmoorLink::PortBroken() const {
    // A negative error status is final: the port is broken and the link counts as lost.
    const int status = m_port->ErrorStatus();
    return status >= RS232_ERROR && status <= RS232_NEXT_FREE_ERROR;
}

int CBrenmoorLink::ReadLine(std::string& line, long timeLimitMs) {
    char buffer[kMaxLineLength + 1];
    const int rc = m_port->Read(buffer, sizeof buffer, timeLimitMs, "\n");
    line.assign(buffer, m_port->ByteCount());
    TrimRight(line);
    if (IsStatusAnswer(line) && m_owedStatusAnswers > 0)
        --m_owedStatusAnswers;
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
    // Its answer begins "D%", the first two characters exchanged.
    if (text.starts_with("%D"))
        ++m_owedStatusAnswers;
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

enCMMStatus CBrenmoorLink::PortFailure(int code) {
    m_logs.AddError(m_port->ErrorName(code));
    return PortBroken() ? CMM_COMM_ERROR : CMM_COMM_WARNING;
}
