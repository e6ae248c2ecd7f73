#include "cmm/kavor/KavorEngine.h"

#include "cmm/kavor/KavorText.h"
#include "devices/DeviceLogs.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"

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
    m_link = std::move(link);
    m_resyncPending = false;
}

void CKavorEngine::Detach() {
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
    const enCMMStatus rc = ReadReply(command, reply, multiLine, lineBreaks);
    NoteFailure(rc);
    return rc;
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

enCMMStatus CKavorEngine::Resync() {
    // The controller answers in order: once the status word of a fresh status request is back,
    // whatever it still owed an earlier command has come before it and is dropped.
    m_logs.AddCommLog(std::string(1, kStatus), kSent);
    if (int rc = m_link->SendByte(kStatus); rc != 0)
        return LinkFailure(rc);
    // A controller that only ever sends other lines is no controller in step.
    for (int units = 0; units < kResyncUnits; ++units) {
        std::string unit;
        if (int rc = m_link->Receive(unit); rc != 0)
            return LinkFailure(rc);
        bool inStep = false;
        for (std::string line : kavor::Split(unit, '\n')) {
            line = kavor::Trim(line);
            if (line.empty())
                continue;
            m_logs.AddCommLog(line, kReceived);
            CheckResponseForErrors(line);
            inStep = IsStatusWord(line);
        }
        if (inStep) {
            m_resyncPending = false;
            return CMM_READY;
        }
    }
    m_lastFailureText = "The CMM controller does not answer the status request.";
    m_logs.AddError(m_lastFailureText);
    return CMM_COMM_WARNING;
}

enCMMStatus CKavorEngine::Drain() {
    // Everything queued before the command is stale: a late reply must never pass for the answer
    // to this command, so the drain reads until nothing waits, noting errors and keys on the way.
    while (m_link->HasData()) {
        std::string line;
        if (int rc = m_link->Receive(line); rc != 0)
            return LinkFailure(rc);
        line = TrimRight(line);
        m_logs.AddCommLog(line, kReceived);
        CheckResponseForErrors(line);
    }
    return CMM_READY;
}

enCMMStatus CKavorEngine::Send(const std::string& command) {
    m_logs.AddCommLog(command, kSent);
    const int rc = command.size() == 1 ? m_link->SendByte(command[0]) : m_link->SendLine(command);
    return rc == 0 ? CMM_READY : LinkFailure(rc);
}

enCMMStatus CKavorEngine::ReadReply(const std::string& command, std::string& reply, int multiLine,
                                    int lineBreaks) {
    const bool statusRequest = command.size() == 1 && command[0] == kStatus;
    enCMMStatus result = CMM_READY;
    for (;;) {
        std::string line;
        if (int rc = m_link->Receive(line); rc != 0)
            return LinkFailure(rc);
        line = TrimRight(line);
        const std::string kept = lineBreaks ? line + "\r\n" : line;
        m_logs.AddCommLog(kept, kReceived);

        if (statusRequest && (line == "READY" || line == "ERROR" || line == "BUSY")) {
            reply = line;
            return CMM_READY;
        }
        bool added = false;
        if (CheckResponseForErrors(line)) {
            result = CMM_ERROR;
        } else if (line == "%" || line == command) {
            // the prompt, or the controller's echo of the command
        } else if (!multiLine) {
            reply += kept;
            added = true;
            if (!m_link->HasData()) {
                reply = TrimRight(reply);
                return result;
            }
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
        if (!added && !awaitingStatus && !m_link->HasData()) {
            reply = TrimRight(reply);
            return result;
        }
    }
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
