#include "cmm/distributed/DistributedControllerEngine.h"

#include "devices/CommLog.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"

#include <algorithm>

void CDistributedControllerEngine::ShareReplyTimeUntil(uint64_t deadlineMs) {
    const std::unique_lock<std::mutex> line = LockLine();
    m_deadlineMs = deadlineMs;
}

bool CDistributedControllerEngine::SilentPastSharedTime() const {
    const std::unique_lock<std::mutex> line = LockLine();
    return m_silentPastDeadline;
}

uint64_t CDistributedControllerEngine::ReplyLimit(uint64_t startMs) const {
    return m_deadlineMs ? std::min(startMs + kReplyLimitMs, m_deadlineMs) : startMs + kReplyLimitMs;
}

bool CDistributedControllerEngine::KeepWaiting(CStatusAnswers::Read read, uint64_t quietSinceMs, int) const {
    const uint64_t limit = read == CStatusAnswers::Read::kAnswer ? m_replyLimitMs : ReplyLimit(quietSinceMs);
    return fw::Context().clock->TickMs() < limit;
}

enCMMStatus CDistributedControllerEngine::ReceiveFailed(CStatusAnswers::Read read, int code) {
    if (read == CStatusAnswers::Read::kAnswer && !m_link->IsLost(code))
        return NoReplyInTime(std::string(1, kStatus));
    return CKavorEngine::ReceiveFailed(read, code);
}

enCMMStatus CDistributedControllerEngine::NoReplyInTime(const std::string& command) {
    m_silentPastDeadline = m_deadlineMs && m_replyStartMs >= m_deadlineMs;
    return NoAnswer(fw::Format("Timeout while waiting for a response to the command: %s",
                               CCommLog::ControlCharName(command).c_str()));
}

enCMMStatus CDistributedControllerEngine::ReadReply(const std::string& command, std::string& reply, int,
                                                    int lineBreaks) {
    // The limit runs on the monotonic tick: a change of the calendar clock must not end or
    // stretch the wait.
    m_replyStartMs = fw::Context().clock->TickMs();
    m_replyLimitMs = ReplyLimit(m_replyStartMs);
    m_silentPastDeadline = false;
    if (IsStatusRequest(command))
        return CStatusAnswers::ReadAnswer(*this, reply, kMostReplyUnits);
    enCMMStatus result = CMM_READY;
    bool received = false;
    for (int units = 0;; ++units) {
        if (received && !m_link->HasData())
            break;
        if (units == kMostReplyUnits)
            return KeptSending(units);
        Unit unit;
        if (const int code = ReadUnit(lineBreaks, unit); code != 0) {
            if (m_link->IsLost(code))
                return ReceiveFailure(code);
            // Each receive waits a while for data, so the wait does not spin.
            if (fw::Context().clock->TickMs() < m_replyLimitMs)
                continue;
            return NoReplyInTime(command);
        }
        if (!unit.status.empty()) {
            // A late status answer pays off the request it answers; in a text reply it has no place.
            m_owed.Paid();
            ++m_statusWordsInReply;
        }
        received = true;
        // Each line replaces the one before.
        reply = unit.kept;
        if (CheckResponseForErrors(unit.line)) {
            result = CMM_ERROR;
            // A jog-box key that came instead of the reply is no reply.
            if (unit.line.empty())
                reply.clear();
        }
    }
    return result;
}
