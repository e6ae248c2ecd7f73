#include "framework/qt/NoticeSender.h"

#include "framework/core/Notifier.h"

namespace fw::qt {

void NoticeSender::Send(const std::string& destination, const std::string& text,
                        AppContext::NoticeDone done) {
    m_calls.Run([destination, text, done = std::move(done)]() -> BackgroundCalls::Result {
        const Notifier::Result sent = Notifier::Send(destination, text);
        return [done, sent] {
            if (done)
                done(sent);
        };
    });
}

} // namespace fw::qt
