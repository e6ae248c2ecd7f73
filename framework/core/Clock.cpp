/*
 * The real clock reads the system's wall and steady clocks; the fake one's time is a start point
 * plus a counter that its sleeps and Advance move forward, and it records each sleep under a
 * mutex.
 */
#include "framework/core/Clock.h"

#include <thread>

namespace fw {

std::chrono::system_clock::time_point RealClock::Now() {
    return std::chrono::system_clock::now();
}

uint64_t RealClock::TickMs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

void RealClock::SleepMs(unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool RealClock::SleepMsUnless(unsigned ms, const ManualResetEvent& stop) {
    // The event's wait takes an int: a longer wait is taken in pieces.
    constexpr unsigned kPiece = 1u << 30;
    // For 3·2^30 ms the loop waits 2^30 twice and the last wait takes the remaining 2^30; a wait
    // ended by stop returns false.
    for (; ms > kPiece; ms -= kPiece)
        if (stop.Wait(int(kPiece)))
            return false;
    return !stop.Wait(int(ms));
}

FakeClock::FakeClock(std::chrono::system_clock::time_point start) : m_start(start) {}

std::chrono::system_clock::time_point FakeClock::Now() {
    return m_start + std::chrono::milliseconds(m_elapsedMs.load());
}

uint64_t FakeClock::TickMs() {
    return m_elapsedMs.load();
}

void FakeClock::SleepMs(unsigned ms) {
    {
        std::lock_guard lock(m_mutex);
        m_sleeps.push_back(ms);
    }
    m_elapsedMs += ms;
    // Let other threads of a test run, as a real sleep would.
    std::this_thread::yield();
}

bool FakeClock::SleepMsUnless(unsigned ms, const ManualResetEvent& stop) {
    // A stop already set returns before anything is recorded; a stop set during the sleep is
    // caught by the second check.
    if (stop.IsSet())
        return false;
    SleepMs(ms);
    return !stop.IsSet();
}

void FakeClock::Advance(unsigned ms) {
    m_elapsedMs += ms;
}

std::vector<unsigned> FakeClock::Sleeps() const {
    std::lock_guard lock(m_mutex);
    return m_sleeps;
}

uint64_t FakeClock::TotalSleptMs() const {
    std::lock_guard lock(m_mutex);
    uint64_t total = 0;
    for (unsigned s : m_sleeps)
        total += s;
    return total;
}

} // namespace fw
