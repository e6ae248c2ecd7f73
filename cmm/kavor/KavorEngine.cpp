#include "cmm/kavor/KavorEngine.h"

#include "cmm/kavor/KavorText.h"
#include "devices/CmmFailureText.h"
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

bool CKavorEngine::IsStatusWord(const std::string& line) {
    return line == "READY" || line == "BUSY" || line == "BUSYJOG" || line == "ERROR" || line == "INIT";
}

CKavorEngine::CKavorEngine(CDeviceLogs& logs) : m_logs(logs) {}

CKavorEngine::~CKavorEngine() = default;

void CKavorEngine::Attach(std::unique_ptr<CKavorLink> link) {
    const std::lock_guard<std::mutex> exchange(m_exchange);
    m_link = std::move(link);
    m_owed.Clear();
    m_statusNote.clear();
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
        m_linkLost = true;
        m_lastFailureText = "The CMM controller is not connected.";
        m_logs.AddError(m_lastFailureText);
        return CMM_COMM_ERROR;
    }
    // Clear errors and the E-stop go out whatever the link owes: they await nothing.
    if (!m_owed.InStep() && awaitReply)
        if (enCMMStatus rc = Resync(); rc != CMM_READY)
            return rc;
    if (enCMMStatus rc = Drain(); rc != CMM_READY) {
        NoteFailure(rc);
        return rc;
    }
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
    // A reply that did not come in time may still come, and a status answer still owed (a status
    // request answered by an error report alone) will: until the link has been brought back in
    // step, a later command could take either for its own answer.
    if ((rc == CMM_COMM_WARNING || rc == CMM_COMM_ERROR) && !m_linkLost && m_link)
        m_owed.LoseStep();
}

enCMMStatus CKavorEngine::CheckAnswerForm(const std::string& command, const std::string& reply,
                                          enCMMStatus rc) {
    if (rc != CMM_READY && rc != CMM_ERROR)
        return rc;
    // A status request is answered by its status word; a status word is never part of a text reply.
    const bool fits = IsStatusRequest(command) ? IsStatusWord(reply) : m_statusWordsInReply == 0;
    if (fits)
        return rc;
    m_lastFailureText = fw::Format("The CMM controller's answer does not fit the command %s: %s",
                                   CCommLog::ControlCharName(command).c_str(), reply.c_str());
    m_logs.AddError(m_lastFailureText);
    return CMM_COMM_WARNING;
}

int CKavorEngine::ReadUnit(int lineBreaks, Unit& unit) {
    std::string line;
    if (const int rc = m_link->Receive(line); rc != 0)
        return rc;
    unit.line = TrimRight(line);
    unit.kept = lineBreaks ? unit.line + "\r\n" : unit.line;
    m_logs.AddCommLog(unit.kept, kReceived);
    // "INIT" and "BUSYJOG" also come unasked; only the prompt behind one makes it an answer.
    const std::string& word = unit.line;
    if (word == "READY" || word == "BUSY" || word == "ERROR")
        unit.status = word;
    else if (word == "%")
        unit.status = m_statusNote;
    else
        unit.status.clear();
    m_statusNote = word == "INIT" || word == "BUSYJOG" ? word : std::string();
    return 0;
}

bool CKavorEngine::KeepWaitingForOwed(uint64_t, int quietReceives) const {
    return quietReceives < COwedAnswers::kQuietReadsInResync;
}

enCMMStatus CKavorEngine::Resync() {
    // The controller answers in order: the status word of a fresh status request comes after
    // everything it still owed, the status words of earlier requests that timed out among them,
    // so the line is in step once the answer that pays off the last owed one came.
    if (enCMMStatus rc = Send(std::string(1, kStatus)); rc != CMM_READY)
        return rc;
    uint64_t quietSince = 0;
    int quietReceives = 0;
    for (int units = 0; units < kMostUnaskedUnits;) {
        Unit unit;
        if (const int code = ReadUnit(0, unit); code != 0) {
            if (quietReceives++ == 0)
                quietSince = fw::Context().clock->TickMs();
            // What is owed may be late, never skipped: the line is only in step once it came.
            if (!m_link->IsLost(code) && KeepWaitingForOwed(quietSince, quietReceives))
                continue;
            const enCMMStatus rc = ReceiveFailure(code);
            if (!m_linkLost)
                m_owed.ResyncFailed();
            return rc;
        }
        quietReceives = 0;
        ++units;
        if (unit.status.empty()) {
            CheckResponseForErrors(unit.line);
            continue;
        }
        if (m_owed.Paid()) {
            m_owed.BackInStep();
            return CMM_READY;
        }
    }
    m_owed.ResyncFailed();
    return KeptSending(kMostUnaskedUnits);
}

enCMMStatus CKavorEngine::Drain() {
    // Everything queued before the command is stale: a late reply must never pass for the answer
    // to this command, so the drain reads until nothing waits, noting errors and keys on the way.
    for (int units = 0; m_link->HasData(); ++units) {
        if (units == kMostUnaskedUnits)
            return KeptSending(units);
        Unit unit;
        if (const int code = ReadUnit(0, unit); code != 0)
            return ReceiveFailure(code);
        // A late status answer pays off the request it answers.
        if (!unit.status.empty())
            m_owed.Paid();
        else
            CheckResponseForErrors(unit.line);
    }
    return CMM_READY;
}

enCMMStatus CKavorEngine::Send(const std::string& command) {
    m_logs.AddCommLog(command, kSent);
    const int rc = command.size() == 1 ? m_link->SendByte(command[0]) : m_link->SendLine(command);
    if (rc != 0)
        return LinkFailure(rc);
    if (IsStatusRequest(command))
        m_owed.Asked();
    return CMM_READY;
}

enCMMStatus CKavorEngine::ReadReply(const std::string& command, std::string& reply, int multiLine,
                                    int lineBreaks) {
    const bool statusRequest = IsStatusRequest(command);
    enCMMStatus result = CMM_READY;
    for (int units = 0;; ++units) {
        if (units == kMostReplyUnits)
            return KeptSending(units);
        Unit unit;
        if (const int code = ReadUnit(lineBreaks, unit); code != 0)
            return ReceiveFailure(code);
        if (!unit.status.empty()) {
            // Only the answer that pays off the last owed request is this request's own.
            const bool own = m_owed.Paid();
            if (statusRequest && own) {
                // The status word is the answer, whatever reports came before it.
                reply = unit.status;
                return CMM_READY;
            }
            if (!statusRequest)
                ++m_statusWordsInReply;
            else if (unit.line != "%")
                continue; // an earlier request's late answer
        }
        bool added = false;
        if (CheckResponseForErrors(unit.line)) {
            result = CMM_ERROR;
        } else if (unit.line == "%" || unit.line == command || !m_statusNote.empty()) {
            // the prompt, the controller's echo of the command, or a note it may follow
        } else if (!multiLine) {
            reply += unit.kept;
            if (!m_link->HasData())
                break;
            continue;
        } else if (unit.line.empty()) {
        } else if (unit.line[0] == '%') {
            reply = TrimRight(reply);
        } else {
            // A multi-line reply goes on until the controller's prompt.
            reply += unit.kept;
            added = true;
        }
        // A status request always gets its status word: an error report, or a prompt of an earlier
        // command that finished meanwhile, does not end it.
        const bool awaitingStatus = statusRequest && reply.empty();
        if (!added && !awaitingStatus && !m_link->HasData())
            break;
    }
    // Text ended by the prompt answered the status request, though in no form a status has.
    if (statusRequest)
        m_owed.Paid();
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

enCMMStatus CKavorEngine::ReceiveFailure(int code) {
    if (m_link->IsLost(code))
        return LinkFailure(code);
    std::string cause;
    m_link->Failure(code, cause);
    return NoAnswer(cause);
}

enCMMStatus CKavorEngine::NoAnswer(const std::string& cause) {
    m_linkLost = false;
    m_lastFailureText = CCmmFailureText::NoAnswerText(cause);
    m_logs.AddError(m_lastFailureText);
    return CMM_COMM_WARNING;
}

enCMMStatus CKavorEngine::KeptSending(int units) {
    m_linkLost = false;
    m_lastFailureText = CCmmFailureText::KeptSendingText(units);
    m_logs.AddError(m_lastFailureText);
    return CMM_COMM_WARNING;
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
