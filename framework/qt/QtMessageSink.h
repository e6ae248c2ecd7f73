#pragma once

#include "framework/core/MessageSink.h"

#include <QObject>

#include <functional>

namespace fw::qt {

// The main window's message sink: handlers run on the user-interface thread (the thread that
// created the sink). Send from another thread blocks until the handler returned; on the
// user-interface thread it is a direct call. Post queues in order.
class QtMessageSink : public MessageSink {
public:
    using Handler = std::function<intptr_t(const Message&)>;

    explicit QtMessageSink(Handler handler = {});
    void SetHandler(Handler handler);

protected:
    intptr_t DoSend(Message message) override;
    void DoPost(Message message) override;

private:
    intptr_t Dispatch(const Message& message);

    QObject m_receiver;
    Handler m_handler;
};

} // namespace fw::qt
