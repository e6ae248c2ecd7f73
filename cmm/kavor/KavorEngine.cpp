#include "cmm/kavor/KavorEngine.h"

#include "cmm/kavor/KavorText.h"
#include "devices/CommLog.h"
#include "devices/DeviceLogs.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"

#include <cctype>

using kavor::Mid;
using kavor::StartsWith;
using kavor::TrimRight;

namespace {

constexpr const char* kSent = "<< ";
constexpr const char* kReceived = ">> ";

bool StartsWithErrorWord(const std::string& line) {
    static const char kWord[] = "ERROR";
    if (line.size() < 5)
        return false;
    for (size_t i = 0; i < 5; ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != kWord[i])
            return false;
    return true;
}

} // namespace

CKavorEngine::CKavorEngine(CDeviceLogs& logs) : m_logs(logs) {}

CKavorEngine::~CKavorEngine() = default;

void CKavorEngine::Attach(std::unique_ptr<CKavorLink> link) {
    const std::lock_guard<std::mutex> exchange(m_exchange);
    m_link = std::move(link);
    // A new line owes nothing.
    m_resyncPending = false;
    m_owedStatusWords = 0;
}

void CKavorEngine::Detach() {
    const std::lock_guard<std::mutex> exchange(m_exchange);
    m_link.reset();
}

enCMMStatus CKavorEngine::Command(const std::string& command, std::string& reply, int multiLine,
                                  int awaitReply, int lineBreaks, int delayMs) {
    // A window asking the machine's state while a run's worker drives it: one exchange at a time,
    // or the bytes of two commands mix on the line and each takes the other's reply.
    const std::lock_guard<std::mutex> exchange(m_exchange);
    reply.clear();
    m_lastFailureText.clear();
    m_linkLost = false;
    if (!m_link) {
        m_resyncPending = false;
        m_linkLost = true;
        m_lastFailureText = "The CMM controller is not connected.";
        m_logs.AddError(m_lastFailureText);
        return CMM_COMM_ERROR;
    }
    // Clear errors and the E-stop go out whatever the link owes: they await nothing.
    if (m_resyncPending && awaitReply)
        if (enCMMStatus rc = Resync(); rc != CMM_READY)
            return rc;
    if (enCMMStatus rc = Drain(); rc != CMM_READY)
        return rc;
    if (!command.empty()) {
        if (enCMMStatus rc = Send(command); rc != CMM_READY) {
            NoteFailure(rc);
            return rc;
        }
        if (command.size() == 1 && (command[0] == kClearErrors || command[0] == kEStop))
            return CMM_READY;
    }
    // The controller sends its "%" prompt when such a command has finished; a later drain takes it.
    if (!awaitReply)
        return CMM_BUSY;
    if (delayMs > 0)
        fw::Context().clock->SleepMs(unsigned(delayMs));
    m_statusWordsInReply = 0;
    const enCMMStatus rc = CheckAnswerForm(command, reply, ReadReply(command, reply, multiLine, lineBreaks));
    NoteFailure(rc);
    return rc;
}

std::string CKavorEngine::LastFailureText() const {
    const std::lock_guard<std::mutex> exchange(m_exchange);
    return m_lastFailureText;
}

bool CKavorEngine::LinkLost() const {
    const std::lock_guard<std::mutex> exchange(m_exchange);
    return m_linkLost;
}

void CKavorEngine::NoteFailure(enCMMStatus rc) {
    // A reply that did not come in time may still come: until the link has been brought back in
    // step, a later command could take it for its own answer.
    if ((rc == CMM_COMM_WARNING || rc == CMM_COMM_ERROR) && !m_linkLost && m_link)
        m_resyncPending = true;
}

bool CKavorEngine::IsStatusWord(const std::string& line) {
    return line == "READY" || line == "BUSY" || line == "BUSYJOG" || line == "ERROR" || line == "INIT";
}

enCMMStatus CKavorEngine::CheckAnswerForm(const std::string& command, const std::string& reply,
                                          enCMMStatus rc) {
    if (rc != CMM_READY && rc != CMM_ERROR)
        return rc;
    // An error report alone is the controller's answer; a status word is never part of a text reply.
    const bool fits =
        IsStatusRequest(command) ? rc == CMM_ERROR || IsStatusWord(reply) : m_statusWordsInReply == 0;
    if (fits)
        return rc;
    m_lastFailureText = fw::Format("The CMM controller's answer does not fit the command %s: %s",
                                   CCommLog::ControlCharName(command).c_str(), reply.c_str());
    m_logs.AddError(m_lastFailureText);
    return CMM_COMM_WARNING;
}

enCMMStatus CKavorEngine::ReadLines(Next first, int lineBreaks, const TakeLine& take,
                                    const ReceiveFailed& failed) {
    for (Next next = first; next != Next::kDone;) {
        if (next == Next::kReadIfWaiting && !m_link->HasData())
            return CMM_READY;
        std::string line;
        if (int rc = m_link->Receive(line); rc != 0) {
            if (!failed)
                return LinkFailure(rc);
            if (const std::optional<enCMMStatus> result = failed(rc))
                return *result;
            continue;
        }
        line = TrimRight(line);
        const std::string kept = lineBreaks ? line + "\r\n" : line;
        m_logs.AddCommLog(kept, kReceived);
        if (IsStatusWord(line)) {
            ++m_statusWordsInReply;
            if (m_owedStatusWords > 0)
                --m_owedStatusWords;
        }
        next = take(line, kept);
    }
    return CMM_READY;
}

enCMMStatus CKavorEngine::Resync() {
    // The controller answers in order: the status word of a fresh status request comes after
    // everything it still owed, the status words of earlier requests that timed out among them,
    // so the line is in step once as many status words came as were owed.
    if (enCMMStatus rc = Send(std::string(1, kStatus)); rc != CMM_READY)
        return rc;
    const uint64_t start = fw::Context().clock->TickMs();
    bool answered = false;
    int units = 0;
    const enCMMStatus rc = ReadLines(
        Next::kRead, 0,
        [&](std::string& line, const std::string&) {
            CheckResponseForErrors(line);
            if (IsStatusWord(line)) {
                answered = true;
                if (m_owedStatusWords == 0)
                    return Next::kDone;
            }
            // A controller that only ever sends other lines is no controller in step.
            return ++units < kResyncUnits ? Next::kRead : Next::kDone;
        },
        [&](int code) -> std::optional<enCMMStatus> {
            // Quiet after a status word: what was still owed never comes, and that word was the
            // answer to this request.
            if (answered && !m_link->IsLost(code)) {
                m_owedStatusWords = 0;
                return CMM_READY;
            }
            if (!answered && !m_link->IsLost(code) && WaitLongerForStatus(start))
                return std::nullopt;
            return LinkFailure(code);
        });
    if (rc != CMM_READY)
        return rc;
    if (m_owedStatusWords > 0) {
        m_lastFailureText = "The CMM controller does not answer the status request.";
        m_logs.AddError(m_lastFailureText);
        return CMM_COMM_WARNING;
    }
    m_resyncPending = false;
    return CMM_READY;
}

enCMMStatus CKavorEngine::Drain() {
    // Everything queued before the command is stale: a late reply must never pass for the answer
    // to this command, so the drain reads until nothing waits, noting errors and keys on the way.
    return ReadLines(Next::kReadIfWaiting, 0, [&](std::string& line, const std::string&) {
        CheckResponseForErrors(line);
        return Next::kReadIfWaiting;
    });
}

enCMMStatus CKavorEngine::Send(const std::string& command) {
    m_logs.AddCommLog(command, kSent);
    const int rc = command.size() == 1 ? m_link->SendByte(command[0]) : m_link->SendLine(command);
    if (rc != 0)
        return LinkFailure(rc);
    if (IsStatusRequest(command))
        ++m_owedStatusWords;
    return CMM_READY;
}

enCMMStatus CKavorEngine::ReadReply(const std::string& command, std::string& reply, int multiLine,
                                    int lineBreaks) {
    const bool statusRequest = IsStatusRequest(command);
    enCMMStatus result = CMM_READY;
    const enCMMStatus rc =
        ReadLines(Next::kRead, lineBreaks, [&](std::string& line, const std::string& kept) {
            if (statusRequest && (line == "READY" || line == "ERROR" || line == "BUSY")) {
                // The status word is the answer, whatever reports came before it.
                reply = line;
                result = CMM_READY;
                return Next::kDone;
            }
            bool added = false;
            if (CheckResponseForErrors(line)) {
                result = CMM_ERROR;
            } else if (line == "%" || line == command) {
                // the prompt, or the controller's echo of the command
            } else if (!multiLine) {
                reply += kept;
                return Next::kReadIfWaiting;
            } else if (line.empty()) {
            } else if (line[0] == '%') {
                reply = TrimRight(reply);
            } else {
                // A multi-line reply goes on until the controller's prompt.
                reply += kept;
                added = true;
            }
            // A status request always gets its status word: a prompt of an earlier command that
            // finished meanwhile does not end it, else the poll after a move would see no status at all.
            const bool awaitingStatus = statusRequest && reply.empty() && result == CMM_READY;
            return added || awaitingStatus ? Next::kRead : Next::kReadIfWaiting;
        });
    if (rc != CMM_READY)
        return rc;
    reply = TrimRight(reply);
    return result;
}

enCMMStatus CKavorEngine::LinkFailure(int code) {
    std::string text;
    const enCMMStatus status = m_link->Failure(code, text);
    m_linkLost = m_link->IsLost(code);
    m_lastFailureText = text;
    m_logs.AddError(text);
    return status;
}

int CKavorEngine::CheckResponseForErrors(std::string& line) {
    if (line.size() < 2)
        return 0;
    if (StartsWith(line, "\x9B~") || StartsWith(line, "\x8Fz") || StartsWith(line, "\x8FO") ||
        StartsWith(line, "\x8FP\x8FM")) {
        line.clear();
        return 1;
    }
    if (StartsWithErrorWord(line) || StartsWith(line, "\x8FP\x8FU")) {
        AnalyzeErrorString(line);
        return 1;
    }
    return 0;
}

void CKavorEngine::AnalyzeErrorString(const std::string& text) {
    if (StartsWith(text, "Error") || StartsWith(text, "ERROR")) {
        m_logs.AddError(text);
        return;
    }
    if (text.size() < 37)
        return;
    if (Mid(text, 4, 5) != "ERROR") {
        m_logs.AddError("Undefined error from the CMM:\n" + text);
        return;
    }
    // An unsolicited report: behind its four-byte lead the fields stand at fixed columns.
    const std::string report = text.substr(4);
    const char severity = report[18];
    std::string message = "Unsolicitated Error:\n";
    if (severity == 'L') {
        m_logs.AddError(message + "CMM error log has been written to \"TORVELD.CML\"");
        return;
    }
    switch (severity) {
    case 'I':
        message += "CMM Info concerning program section: ";
        break;
    case 'W':
        message += "CMM Warning concerning program section: ";
        break;
    case 'S':
        message += "Severe CMM error in program section: ";
        break;
    case 'F':
        message += "Fatal CMM error in program section: ";
        break;
    default:
        break;
    }
    message += Mid(report, 9, 8) + " at location: " + Mid(report, 20, 1) + "\n";
    message += "Error text: " + Mid(report, 29, 6) + "\n";
    message += "Info text: " + Mid(report, 36);
    m_logs.AddError(message);
}
