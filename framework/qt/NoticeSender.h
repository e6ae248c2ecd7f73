#pragma once

#include "framework/core/AppContext.h"
#include "framework/qt/BackgroundCalls.h"

#include <string>

namespace fw::qt {

// Sends notices (the end of a measured axis, the Options sheet's test) through fw::Notifier off the
// window thread: the mail or desktop program may take seconds, and only its end tells whether the
// notice went. The outcome reaches done on the user-interface thread.
class NoticeSender {
public:
    void Send(const std::string& destination, const std::string& text, AppContext::NoticeDone done);
    bool Busy() const { return m_calls.Busy(); }

private:
    BackgroundCalls m_calls;
};

} // namespace fw::qt
