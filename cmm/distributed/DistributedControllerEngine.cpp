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

bool CDistributedControllerEngine::KeepWaitingForOwed(uint64_t quietSinceMs, int) const {
    return fw::Context().clock->TickMs() < ReplyLimit(quietSinceMs);
}

enCMMStatus CDistributedControllerEngine::ReadReply(const std::string& command, std::string& reply, int,
                                                    int lineBreaks) {
    fw::Clock& clock = *fw::Context().clock;
    // The limit runs on the monotonic tick: a change of the calendar clock must not end or
    // stretch the wait.
    const uint64_t start = clock.TickMs();
    const uint64_t limit = ReplyLimit(start);
    m_silentPastDeadline = false;
    const bool statusRequest = IsStatusRequest(command);
    enCMMStatus result = CMM_READY;
    bool received = false;
    // Some line came that is no error report: a status request answered so is answered, though
    // in no form a status has; one answered by an error report alone still owes its status word.
    bool answered = false;
    for (int units = 0;; ++units) {
        if (received && !m_link->HasData() && (!statusRequest || answered))
            break;
        if (units == kMostReplyUnits)
            return KeptSending(units);
        Unit unit;
        if (const int code = ReadUnit(lineBreaks, unit); code != 0) {
            if (m_link->IsLost(code))
                return ReceiveFailure(code);
            // Each receive waits a while for data, so the wait does not spin.
            if (clock.TickMs() < limit)
                continue;
            m_silentPastDeadline = m_deadlineMs && start >= m_deadlineMs;
            return NoAnswer(fw::Format("Timeout while waiting for a response to the command: %s",
                                       CCommLog::ControlCharName(command).c_str()));
        }
        if (!unit.status.empty()) {
            // Only the answer that pays off the last owed request is this request's own.
            const bool own = m_owed.Paid();
            if (statusRequest) {
                if (own) {
                    reply = unit.status;
                    return CMM_READY;
                }
                continue; // an earlier request's late answer
            }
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
        } else {
            answered = true;
        }
    }
    if (statusRequest)
        m_owed.Paid();
    return result;
}
