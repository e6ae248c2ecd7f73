#include "cmm/distributed/DistributedControllerEngine.h"

#include "cmm/kavortcp/KavorTcpLink.h"
#include "devices/CommLog.h"
#include "devices/DeviceLogs.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"

#include <algorithm>

enCMMStatus CDistributedControllerEngine::ReadReply(const std::string& command, std::string& reply, int,
                                                    int lineBreaks) {
    fw::Clock& clock = *fw::Context().clock;
    // The limit runs on the monotonic tick: a change of the calendar clock must not end or
    // stretch the wait.
    const uint64_t start = clock.TickMs();
    const uint64_t limit =
        m_deadlineMs ? std::min(start + kReplyLimitMs, m_deadlineMs) : start + kReplyLimitMs;
    m_silentPastDeadline = false;
    const bool statusRequest = command.size() == 1 && command[0] == kStatus;
    enCMMStatus result = CMM_READY;
    bool received = false;
    for (;;) {
        if (received && !m_link->HasData())
            return result;
        std::string line;
        const int rc = m_link->Receive(line);
        if (rc == CKavorTcpLink::kTimedOut && !received) {
            // Each receive waits a while for data, so the wait does not spin.
            if (clock.TickMs() >= limit) {
                m_silentPastDeadline = m_deadlineMs && start >= m_deadlineMs;
                m_logs.AddError(fw::Format("Timeout while waiting for a response to the command: %s",
                                           CCommLog::ControlCharName(command).c_str()));
                return CMM_COMM_ERROR;
            }
            continue;
        }
        if (rc != 0)
            return LinkFailure(rc);
        received = true;
        const std::string kept = lineBreaks ? line + "\r\n" : line;
        m_logs.AddCommLog(kept, ">> ");
        // Each line replaces the one before.
        reply = kept;
        if (statusRequest && (line == "READY" || line == "ERROR" || line == "BUSY"))
            return CMM_READY;
        if (CheckResponseForErrors(line)) {
            result = CMM_ERROR;
            // A jog-box key that came instead of the reply is no reply.
            if (line.empty())
                reply.clear();
        }
    }
}
