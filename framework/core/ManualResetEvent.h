#pragma once

#include <condition_variable>
#include <mutex>

namespace fw {

// An event that stays set until it is reset (the abort signal of a run).
class ManualResetEvent {
public:
    explicit ManualResetEvent(bool initiallySet = false) : m_set(initiallySet) {}

    void Set();
    void Reset();
    // Inline, so that a library that links nothing of the program (a clock of its own) may ask it.
    bool IsSet() const {
        std::lock_guard lock(m_mutex);
        return m_set;
    }
    // Waits at most timeoutMs (negative: without limit); true when the event is set.
    bool Wait(int timeoutMs) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    bool m_set;
};

} // namespace fw
