/*
 * Runs a batch of tasks on lazily started worker threads and the caller, sharing one queue and
 * mutex. Each batch counts its unfinished tasks and keeps the first exception. The destructor lets
 * the workers drain the queue before joining them.
 */
#include "framework/core/TaskPool.h"

#include <algorithm>

namespace fw {

TaskPool::TaskPool(unsigned threads) : m_threadCount(threads) {}

TaskPool::~TaskPool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

unsigned TaskPool::ThreadsFor(unsigned max) {
    const unsigned hardware = std::thread::hardware_concurrency();
    // For example 8 hardware threads and max 16 give 7, while one thread, or an unknown count
    // reported as 0, gives 0.
    return std::min(max, hardware > 1 ? hardware - 1 : 0u);
}

void TaskPool::RunAll(const std::vector<std::function<void()>>& tasks) {
    if (tasks.empty())
        return;
    Batch batch;
    batch.pending = tasks.size();
    std::unique_lock<std::mutex> lock(m_mutex);
    // Single-task batches never start workers; the threads are created once, under the lock, by
    // the first call with several tasks.
    if (tasks.size() > 1 && m_threads.empty())
        for (unsigned i = 0; i < m_threadCount; ++i)
            m_threads.emplace_back([this] { Work(); });
    for (size_t i = 1; i < tasks.size(); ++i)
        m_jobs.push_back({&tasks[i], &batch});
    m_queued.notify_all();
    // The caller runs the first task itself rather than queueing it.
    Run({&tasks[0], &batch}, lock);
    // Parts nobody has taken yet are the caller's, whoever queued them.
    while (batch.pending > 0) {
        if (!m_jobs.empty()) {
            const Job job = m_jobs.front();
            m_jobs.pop_front();
            Run(job, lock);
        } else {
            // m_ended wakes for any batch that ends, so the loop checks its own count again and
            // takes any newly queued job.
            m_ended.wait(lock);
        }
    }
    if (batch.error)
        std::rethrow_exception(batch.error);
}

void TaskPool::Run(const Job& job, std::unique_lock<std::mutex>& lock) {
    std::exception_ptr error;
    // The lock is released while the task runs, so workers and other callers can take and count
    // jobs meanwhile.
    lock.unlock();
    try {
        (*job.task)();
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    if (error && !job.batch->error)
        job.batch->error = error;
    if (--job.batch->pending == 0)
        m_ended.notify_all();
}

void TaskPool::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // Workers return only when stopping with an empty queue, so queued jobs still run before
        // the destructor's join completes.
        if (m_jobs.empty())
            return; // stopping, and nothing is left to do
        const Job job = m_jobs.front();
        m_jobs.pop_front();
        Run(job, lock);
    }
}

} // namespace fw
