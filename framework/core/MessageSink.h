#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace fw {

// One private window message. Data the receiver reads travel in `data` as a copy the
// receiver owns, never as a pointer into the sender's memory.
struct Message {
    uint32_t id = 0;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
    std::any data;
};

// Where workers, drivers and dialogs address their private messages (the main window).
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Runs the handler on the user-interface thread and waits for its result.
    intptr_t Send(Message message) { return DoSend(std::move(message)); }
    // Queues the message; handlers see posted messages in the order they were posted.
    void Post(Message message) { DoPost(std::move(message)); }

    intptr_t Send(uint32_t id, intptr_t wParam = 0, intptr_t lParam = 0, std::any data = {}) {
        return DoSend(Message{id, wParam, lParam, std::move(data)});
    }
    void Post(uint32_t id, intptr_t wParam = 0, intptr_t lParam = 0, std::any data = {}) {
        DoPost(Message{id, wParam, lParam, std::move(data)});
    }

protected:
    virtual intptr_t DoSend(Message message) = 0;
    virtual void DoPost(Message message) = 0;
};

// Drops every message (no window to tell).
class NullMessageSink : public MessageSink {
protected:
    intptr_t DoSend(Message) override { return 0; }
    void DoPost(Message) override {}
};

// Records every message, for tests; an optional handler answers the sent ones on the caller's thread.
class RecordingMessageSink : public MessageSink {
public:
    struct Record {
        Message message;
        bool posted = false;
    };

    void SetHandler(std::function<intptr_t(const Message&)> handler);
    std::vector<Record> Records() const;
    // The ids of every message, in order.
    std::vector<uint32_t> Ids() const;
    size_t Count(uint32_t id) const;
    void Clear();

protected:
    intptr_t DoSend(Message message) override;
    void DoPost(Message message) override;

private:
    mutable std::mutex m_mutex;
    std::vector<Record> m_records;
    std::function<intptr_t(const Message&)> m_handler;
};

} // namespace fw
