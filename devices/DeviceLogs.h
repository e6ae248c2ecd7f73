#pragma once

#include "devices/CommLog.h"
#include "devices/ErrorList.h"
#include "framework/core/Format.h"

#include <string>

// The error list and communication log that every CMM driver and every level keeps, with the
// operations the equipment manager, the message boxes and the communication-log window use.
// The two lists are independent: emptying one never touches the other.
class CDeviceLogs {
public:
    void AddError(const std::string& text) { m_errorList.Add(text); }
    int HasNewErrors() const { return m_errorList.HasNew() ? 1 : 0; }
    int GetLastError(std::string& text) { return m_errorList.GetLast(text); }
    std::string GetLastError() { return m_errorList.GetLast(); }
    // Errors nobody read before a command or a run are not shown in its message.
    void MarkErrorsRead() { m_errorList.MarkRead(); }
    void EmptyErrorList() { m_errorList.Clear(); }
    // Writes the error list (not the communication log) to a file; the caller empties the list
    // afterwards so that the next session's file does not repeat old errors.
    int WriteLogFile(const std::string& path, bool append = false) const {
        return m_errorList.WriteLogFile(path, append);
    }

    void AddCommLog(const std::string& text, const std::string& prefix) { m_commLog.Add(text, prefix); }
    // Where a driver gave up waiting for an answer (request: the words of CCmmFailureText) and the
    // status answers its line still owed then, in the communication log beside the lines sent and
    // received, so that a late answer reads apart from one that never came.
    void NoteGaveUpWaiting(const std::string& request, int owedStatusAnswers) {
        m_commLog.Add(fw::Format("gave up waiting for the answer to %s; status answers still owed: %d",
                                 request.c_str(), owedStatusAnswers),
                      "!! ");
    }
    int HasNewCommLogs() const { return m_commLog.HasNew() ? 1 : 0; }
    // The log itself, for the communication-log window, which reads copies of its lines.
    CCommLog& GetListCommLog() { return m_commLog; }
    void EmptyCommLogList() { m_commLog.Clear(); }

private:
    CErrorList m_errorList;
    CCommLog m_commLog;
};
