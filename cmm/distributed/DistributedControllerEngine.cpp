#include "cmm/distributed/DistributedControllerEngine.h"

#include "cmm/kavortcp/KavorTcpLink.h"
#include "devices/CommLog.h"
#include "devices/DeviceLogs.h"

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

bool CDistributedControllerEngine::WaitLongerForStatus(uint64_t startMs) const {
    return fw::Context().clock->TickMs() < ReplyLimit(startMs);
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
    const enCMMStatus rc = ReadLines(
        Next::kRead, lineBreaks,
        [&](std::string& line, const std::string& kept) {
            received = true;
            // Each line replaces the one before.
            reply = kept;
            if (statusRequest && (line == "READY" || line == "ERROR" || line == "BUSY")) {
                result = CMM_READY;
                return Next::kDone;
            }
            if (CheckResponseForErrors(line)) {
                result = CMM_ERROR;
                // A jog-box key that came instead of the reply is no reply.
                if (line.empty())
                    reply.clear();
            }
            return Next::kReadIfWaiting;
        },
        [&](int code) -> std::optional<enCMMStatus> {
            if (code != CKavorTcpLink::kTimedOut || received)
                return LinkFailure(code);
            // Each receive waits a while for data, so the wait does not spin.
            if (clock.TickMs() < limit)
                return std::nullopt;
            m_silentPastDeadline = m_deadlineMs && start >= m_deadlineMs;
            m_logs.AddError(fw::Format("Timeout while waiting for a response to the command: %s",
                                       CCommLog::ControlCharName(command).c_str()));
            return CMM_COMM_ERROR;
        });
    return rc == CMM_READY ? result : rc;
}
