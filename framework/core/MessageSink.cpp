/*
 * Records each sent or posted message under a mutex and then hands it to the optional handler,
 * both on the caller's thread; the queries return copies or counts taken under the same lock.
 */
#include "framework/core/MessageSink.h"

#include <algorithm>

namespace fw {

intptr_t RecordingMessageSink::DoSend(Message message) {
    std::function<intptr_t(const Message&)> handler;
    {
        std::lock_guard lock(m_mutex);
        m_records.push_back({message, false});
        // The handler is copied and called after the lock is released, so it may send again or
        // call Records without deadlocking.
        handler = m_handler;
    }
    // Without a handler, a send answers 0.
    return handler ? handler(message) : 0;
}

void RecordingMessageSink::DoPost(Message message) {
    std::function<intptr_t(const Message&)> handler;
    {
        std::lock_guard lock(m_mutex);
        m_records.push_back({message, true});
        handler = m_handler;
    }
    if (handler)
        handler(message);
}

void RecordingMessageSink::SetHandler(std::function<intptr_t(const Message&)> handler) {
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

std::vector<RecordingMessageSink::Record> RecordingMessageSink::Records() const {
    std::lock_guard lock(m_mutex);
    return m_records;
}

std::vector<uint32_t> RecordingMessageSink::Ids() const {
    std::lock_guard lock(m_mutex);
    std::vector<uint32_t> ids;
    for (const Record& r : m_records)
        ids.push_back(r.message.id);
    return ids;
}

size_t RecordingMessageSink::Count(uint32_t id) const {
    std::lock_guard lock(m_mutex);
    return size_t(std::count_if(m_records.begin(), m_records.end(),
                                [id](const Record& r) { return r.message.id == id; }));
}

void RecordingMessageSink::Clear() {
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

} // namespace fw
