#pragma once

#include "framework/core/ManualResetEvent.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace fw {

// Time for code outside the windows: every fixed wait goes through here so tests can run on a fake clock.
class Clock {
public:
    virtual ~Clock() = default;
    // Wall-clock time (time stamps of runs and logs).
    virtual std::chrono::system_clock::time_point Now() = 0;
    // A monotonic tick in milliseconds (elapsed-time measurement).
    virtual uint64_t TickMs() = 0;
    virtual void SleepMs(unsigned ms) = 0;
    // A fixed wait that a run's abort may cut short: false when stop is set, at the start or
    // while it waits. A clock that only sleeps looks at stop between short sleeps.
    virtual bool SleepMsUnless(unsigned ms, const ManualResetEvent& stop) {
        constexpr unsigned kPieceMs = 50;
        while (!stop.IsSet()) {
            if (ms == 0)
                return true;
            const unsigned piece = ms < kPieceMs ? ms : kPieceMs;
            SleepMs(piece);
            ms -= piece;
        }
        return false;
    }
};

class RealClock : public Clock {
public:
    std::chrono::system_clock::time_point Now() override;
    uint64_t TickMs() override;
    void SleepMs(unsigned ms) override;
    bool SleepMsUnless(unsigned ms, const ManualResetEvent& stop) override;
};

// A clock whose sleeps return at once and advance its time; it records every sleep.
class FakeClock : public Clock {
public:
    explicit FakeClock(std::chrono::system_clock::time_point start = std::chrono::system_clock::time_point{
                           std::chrono::hours(24 * 365 * 50)});

    std::chrono::system_clock::time_point Now() override;
    uint64_t TickMs() override;
    void SleepMs(unsigned ms) override;
    // Recorded as one sleep; a stop set before it skips it.
    bool SleepMsUnless(unsigned ms, const ManualResetEvent& stop) override;

    void Advance(unsigned ms);
    std::vector<unsigned> Sleeps() const;
    uint64_t TotalSleptMs() const;

private:
    std::chrono::system_clock::time_point m_start;
    std::atomic<uint64_t> m_elapsedMs{0};
    mutable std::mutex m_mutex;
    std::vector<unsigned> m_sleeps;
};

} // namespace fw
