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
    m_answerDamaged = false;
    m_request = command;
    if (!m_link) {
        m_linkLost = true;
        m_lastFailureText = "The CMM controller is not connected.";
        m_logs.AddError(m_lastFailureText);
        return CMM_COMM_ERROR;
    }
    // Clear errors and the E-stop await nothing and go out first, whatever the link owes and
    // whatever waits on it: a line flooded with reports must not hold back the stop.
    if (command.size() == 1 && (command[0] == kClearErrors || command[0] == kEStop)) {
        const enCMMStatus rc = Send(command);
        NoteFailure(rc);
        return rc;
    }
    if (!m_owed.InStep() && awaitReply)
        if (enCMMStatus rc = CStatusAnswers::Resync(*this); rc != CMM_READY)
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

enCMMStatus CKavorEngine::ClearWhatWasLeft() {
    const std::lock_guard<std::mutex> exchange(m_exchange);
    m_lastFailureText.clear();
    m_linkLost = false;
    m_request = std::string(1, kStatus);
    if (!m_link)
        return CMM_COMM_ERROR;
    if (const enCMMStatus rc = Send(std::string(1, kClearErrors)); rc != CMM_READY)
        return rc;
    // Whatever the other program left unanswered, and an error report the thrown-away line may
    // bring, comes before the answer to this status request.
    return CStatusAnswers::Resync(*this);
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
    // step, a later command could take either for its own answer. A damaged status answer was the
    // answer: the line is in step.
    if ((rc == CMM_COMM_WARNING || rc == CMM_COMM_ERROR) && !m_linkLost && m_link && !m_answerDamaged)
        m_owed.LoseStep();
}

enCMMStatus CKavorEngine::CheckAnswerForm(const std::string& command, const std::string& reply,
                                          enCMMStatus rc) {
    if (rc != CMM_READY && rc != CMM_ERROR)
        return rc;
    // A status word is never part of a text reply (a status request's answer is read as one).
    if (IsStatusRequest(command) || m_statusWordsInReply == 0)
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

enCMMStatus CKavorEngine::SendStatusRequest() {
    return Send(std::string(1, kStatus));
}

int CKavorEngine::ReadStatusUnit(CStatusAnswers::Unit& answer) {
    Unit unit;
    if (const int code = ReadUnit(0, unit); code != 0)
        return code;
    using Kind = CStatusAnswers::Kind;
    answer.text = unit.status.empty() ? unit.line : unit.status;
    // An error report does not answer a status request: its status word still comes. Nor does a
    // prompt of a command that finished meanwhile, nor an "INIT" or "BUSYJOG" until its prompt.
    if (!unit.status.empty())
        answer.kind = Kind::kStatus;
    else if (unit.line.empty() || unit.line == "%" || !m_statusNote.empty() ||
             CheckResponseForErrors(unit.line))
        answer.kind = Kind::kAside;
    else
        answer.kind = Kind::kOther;
    return 0;
}

bool CKavorEngine::IsGone(int code) {
    return m_link->IsLost(code);
}

bool CKavorEngine::KeepWaiting(CStatusAnswers::Read read, uint64_t, int quietReceives) const {
    return read == CStatusAnswers::Read::kResync && quietReceives < COwedAnswers::kQuietReadsInResync;
}

enCMMStatus CKavorEngine::ReceiveFailed(CStatusAnswers::Read, int code) {
    return ReceiveFailure(code, CCmmFailureText::StatusRequest());
}

enCMMStatus CKavorEngine::DamagedAnswer(const std::string& answer) {
    m_linkLost = false;
    m_answerDamaged = true;
    m_lastFailureText = CCmmFailureText::DamagedStatusText(answer);
    m_logs.AddError(m_lastFailureText);
    return CMM_COMM_WARNING;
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
    if (IsStatusRequest(command))
        return CStatusAnswers::ReadAnswer(*this, reply, kMostReplyUnits);
    enCMMStatus result = CMM_READY;
    for (int units = 0;; ++units) {
        if (units == kMostReplyUnits)
            return KeptSending(units);
        Unit unit;
        if (const int code = ReadUnit(lineBreaks, unit); code != 0)
            return ReceiveFailure(code);
        if (!unit.status.empty()) {
            // A late status answer pays off the request it answers; in a text reply it has no place.
            m_owed.Paid();
            ++m_statusWordsInReply;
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
        if (!added && !m_link->HasData())
            break;
    }
    reply = TrimRight(reply);
    return result;
}

enCMMStatus CKavorEngine::LinkFailure(int code) {
    std::string text;
    const enCMMStatus status = m_link->Failure(code, text);
    m_linkLost = m_link->IsLost(code);
    m_lastFailureText = m_linkLost ? CCmmFailureText::LinkLostText(text) : text;
    m_logs.AddError(m_lastFailureText);
    return status;
}

enCMMStatus CKavorEngine::ReceiveFailure(int code) {
    return ReceiveFailure(code, Request());
}

enCMMStatus CKavorEngine::ReceiveFailure(int code, const std::string& request) {
    if (m_link->IsLost(code))
        return LinkFailure(code);
    std::string cause;
    m_link->Failure(code, cause);
    m_linkLost = false;
    m_lastFailureText = CCmmFailureText::NoAnswerText(request, cause);
    m_logs.AddError(m_lastFailureText);
    m_logs.NoteGaveUpWaiting(request, m_owed.Owed());
    return CMM_COMM_WARNING;
}

enCMMStatus CKavorEngine::NoAnswer(const std::string& cause) {
    m_linkLost = false;
    m_lastFailureText = CCmmFailureText::NoAnswerText(Request(), cause);
    m_logs.AddError(m_lastFailureText);
    m_logs.NoteGaveUpWaiting(Request(), m_owed.Owed());
    return CMM_COMM_WARNING;
}

std::string CKavorEngine::Request() const {
    return IsStatusRequest(m_request) ? CCmmFailureText::StatusRequest()
                                      : CCmmFailureText::CommandRequest(m_request);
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
