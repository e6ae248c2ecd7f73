#include "bridge/OwnerCalls.h"

#include <chrono>

bool OwnerCalls::Run(const std::function<void()>& call) {
    if (std::this_thread::get_id() == m_owner) {
        call();
        return true;
    }
    std::unique_lock lock(m_mutex);
    if (!m_serving)
        return false;
    Pending pending{&call};
    m_queue.push_back(&pending);
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return pending.finished; });
    return pending.ran;
}

void OwnerCalls::ServeUntil(const std::function<void()>& start, const std::atomic<bool>& done) {
    std::unique_lock lock(m_mutex);
    m_serving = true;
    lock.unlock();
    start();
    lock.lock();
    while (!done) {
        if (m_queue.empty()) {
            // The other thread sets done without taking the lock, so look again now and then.
            m_changed.wait_for(lock, std::chrono::milliseconds(10));
            continue;
        }
        Pending* pending = m_queue.front();
        m_queue.pop_front();
        lock.unlock();
        (*pending->call)();
        lock.lock();
        pending->ran = true;
        pending->finished = true;
        m_changed.notify_all();
    }
    m_serving = false;
    // A call that arrived as the wait ended is not run.
    for (Pending* pending : m_queue)
        pending->finished = true;
    m_queue.clear();
    m_changed.notify_all();
}
