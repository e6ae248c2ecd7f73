/*
 * Passes resting positions from the controller's thread to a writer thread through a slot guarded
 * by a mutex. Publish stores the newest position and raises a counter. Run writes the latest
 * position and records the count it took, and InPlace compares the two counts. Positions replaced
 * while a write runs are never written. A failed write is logged once per publisher and still
 * counts as done.
 */
#include "standins/cmmcontroller/PositionPublisher.h"

#include "standins/cmmcontroller/TrafficLog.h"

#include <chrono>

namespace cmm_standin {

CPositionPublisher::CPositionPublisher(CMachinePositionFile& file, const std::array<double, 4>& first,
                                       int writeDelayMs, CTrafficLog* log)
    : m_file(file), m_writeDelayMs(writeDelayMs > 0 ? writeDelayMs : 0), m_log(log), m_wanted(first) {
    std::string error;
    // The first write runs on the caller's thread before the worker starts; if it fails,
    // m_failureTold is set, so Run never logs a second failure.
    if (!Write(first, error) && m_log) {
        m_failureTold = true;
        m_log->Note("the machine's position cannot be written to " + m_file.Path() + ": " + error);
    }
    m_thread = std::thread([this] { Run(); });
}

CPositionPublisher::~CPositionPublisher() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CPositionPublisher::Publish(const std::array<double, 4>& position) {
    {
        std::lock_guard lock(m_mutex);
        m_wanted = position;
        ++m_handedOver;
    }
    m_changed.notify_all();
}

bool CPositionPublisher::InPlace() {
    std::lock_guard lock(m_mutex);
    return m_done == m_handedOver;
}

void CPositionPublisher::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The stop flag is tested first, so a position still waiting when the destructor runs is
        // dropped unwritten.
        m_changed.wait(lock, [this] { return m_stop || m_done != m_handedOver; });
        if (m_stop)
            return;
        // The count is taken together with the position under the lock; a Publish during the write
        // raises m_handedOver past taken, so InPlace stays false and the loop writes again.
        const unsigned long taken = m_handedOver;
        const std::array<double, 4> position = m_wanted;
        lock.unlock();
        std::string error;
        const bool written = Write(position, error);
        lock.lock();
        if (!written && !m_failureTold && m_log) {
            m_failureTold = true;
            m_log->Note("the machine's position cannot be written to " + m_file.Path() + ": " + error);
        }
        m_done = taken;
    }
}

bool CPositionPublisher::Write(const std::array<double, 4>& position, std::string& error) {
    if (m_writeDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_writeDelayMs));
    return m_file.Publish(position, &error);
}

} // namespace cmm_standin
