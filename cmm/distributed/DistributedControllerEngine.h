#pragma once

#include "cmm/kavor/KavorEngine.h"

#include <cstdint>

// The command engine of the distributed controller: drains and sends as the Kavor engine over
// TCP/IP, but the controller answers without echo or prompt, and may take up to 40 s to do so.
// The reply is the last line that came before the line went quiet; a status request's is its own
// status word.
class CDistributedControllerEngine : public CKavorEngine {
public:
    static constexpr uint64_t kReplyLimitMs = 40000;

    using CKavorEngine::CKavorEngine;

    // Until tick deadlineMs of the clock (0: no bound) no reply waits past it, whatever its own
    // limit, so a series of commands shares one time-out.
    void ShareReplyTimeUntil(uint64_t deadlineMs);
    // True when the last reply did not come and its command was sent after the shared time had
    // run out: the controller has stayed silent past the time-out.
    bool SilentPastSharedTime() const;

protected:
    enCMMStatus ReadReply(const std::string& command, std::string& reply, int multiLine,
                          int lineBreaks) override;
    // A status answer, and the answers still owed, may take as long as any reply of this
    // controller.
    bool KeepWaiting(CStatusAnswers::Read read, uint64_t quietSinceMs, int quietReceives) const override;
    enCMMStatus ReceiveFailed(CStatusAnswers::Read read, int code) override;

private:
    // The tick by which a reply awaited since startMs must have come.
    uint64_t ReplyLimit(uint64_t startMs) const;
    // The reply to the command did not come by its limit.
    enCMMStatus NoReplyInTime(const std::string& command);

    uint64_t m_deadlineMs = 0;
    bool m_silentPastDeadline = false;
    // When the reply under way began to be awaited, and by when it must have come.
    uint64_t m_replyStartMs = 0;
    uint64_t m_replyLimitMs = 0;
};
