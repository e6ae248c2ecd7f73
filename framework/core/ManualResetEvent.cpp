/*
 * Guards one flag with a mutex; Set wakes every waiter, and a wait returns true only once it sees
 * the flag set.
 */
#include "framework/core/ManualResetEvent.h"

#include <chrono>

namespace fw {

void ManualResetEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_cv.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool ManualResetEvent::Wait(int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    if (timeoutMs < 0) {
        m_cv.wait(lock, [this] { return m_set; });
        return true;
    }
    // False when timeoutMs passes with the flag still clear; a timeout of zero only reads the
    // flag.
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_set; });
}

} // namespace fw
