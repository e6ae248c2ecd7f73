/*
 * Runs each message on the thread that owns m_receiver, that is, the one that built the sink. A
 * message sent from that thread is handled directly; any other goes through Qt's queued
 * invocation. With no handler set, a message yields 0.
 */
#include "framework/qt/QtMessageSink.h"

#include <QMetaObject>
#include <QThread>

namespace fw::qt {

QtMessageSink::QtMessageSink(Handler handler) : m_handler(std::move(handler)) {}

void QtMessageSink::SetHandler(Handler handler) { m_handler = std::move(handler); }

intptr_t QtMessageSink::Dispatch(const Message& message) { return m_handler ? m_handler(message) : 0; }

intptr_t QtMessageSink::DoSend(Message message) {
    if (QThread::currentThread() == m_receiver.thread())
        return Dispatch(message);
    intptr_t result = 0;
    // Blocking keeps message and result, both captured by reference, alive until the handler has
    // run.
    QMetaObject::invokeMethod(
        &m_receiver, [this, &message, &result] { result = Dispatch(message); }, Qt::BlockingQueuedConnection);
    return result;
}

void QtMessageSink::DoPost(Message message) {
    QMetaObject::invokeMethod(
        &m_receiver, [this, message = std::move(message)] { Dispatch(message); }, Qt::QueuedConnection);
}

} // namespace fw::qt
