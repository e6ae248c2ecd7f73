#pragma once

#include "cmm/kavor/KavorEngine.h"

#include <cstdint>

// The command engine of the distributed controller: drains and sends as the Kavor engine over
// TCP/IP, but the controller answers without echo or prompt, and may take up to 40 s to do so.
// The reply is the last line that came before the line went quiet.
class CDistributedControllerEngine : public CKavorEngine {
public:
    static constexpr uint64_t kReplyLimitMs = 40000;

    using CKavorEngine::CKavorEngine;

protected:
    enCMMStatus ReadReply(const std::string& command, std::string& reply, int multiLine,
                          int lineBreaks) override;
};
