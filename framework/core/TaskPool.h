#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fw {

// A few threads that run the parts of one computation side by side while the caller waits: the
// caller runs parts too, so the work ends even when every thread is busy with another caller's.
// The threads start with the first work that has more than one part.
class TaskPool {
public:
    // threads besides the callers; none runs every part on the caller.
    explicit TaskPool(unsigned threads);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Runs every task once and returns when all have ended; the first exception a task threw is
    // thrown again here, once the others have ended too.
    void RunAll(const std::vector<std::function<void()>>& tasks);

    // The machine's hardware threads less the caller's, at most max.
    static unsigned ThreadsFor(unsigned max);

private:
    struct Batch {
        size_t pending = 0;
        std::exception_ptr error;
    };
    struct Job {
        const std::function<void()>* task = nullptr;
        Batch* batch = nullptr;
    };

    void Work();
    // Runs a job without the lock held and counts it done under it.
    void Run(const Job& job, std::unique_lock<std::mutex>& lock);

    const unsigned m_threadCount;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_ended;
    std::deque<Job> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

} // namespace fw
