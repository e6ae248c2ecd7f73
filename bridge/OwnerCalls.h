#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Carries calls to the thread that owns a component object: a call made on that thread runs at
// once; one made on another thread waits until the owner serves it, which the owner does only while
// it waits for that other thread (a form it shows there). A call that no one serves fails at once.
class OwnerCalls {
public:
    OwnerCalls() : m_owner(std::this_thread::get_id()) {}

    // False when the call could not be run.
    bool Run(const std::function<void()>& call);
    // On the owner's thread: starts the other thread's work with start, then runs the calls that
    // arrive until done is set. Calls are accepted from before start on.
    void ServeUntil(const std::function<void()>& start, const std::atomic<bool>& done);

private:
    struct Pending {
        const std::function<void()>* call;
        bool finished = false;
        bool ran = false;
    };

    std::thread::id m_owner;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Pending*> m_queue;
    bool m_serving = false;
};
