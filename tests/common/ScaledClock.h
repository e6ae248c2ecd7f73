#pragma once

#include "framework/core/Clock.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace testing_support {

// A clock that runs factor times as fast as the wall: its time passes faster and its waits are
// shorter by that factor. The program's time limits then keep step with a stand-in machine that
// also runs faster, however quickly or slowly the test machine answers the program's polls.
class ScaledClock : public fw::Clock {
public:
    explicit ScaledClock(unsigned factor) : m_factor(factor) {}

    std::chrono::system_clock::time_point Now() override {
        return m_wallStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(Elapsed());
    }
    uint64_t TickMs() override {
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed()).count());
    }
    void SleepMs(unsigned ms) override {
        std::this_thread::sleep_for(std::chrono::microseconds(uint64_t(ms) * 1000 / m_factor));
    }

private:
    std::chrono::steady_clock::duration Elapsed() const {
        return (std::chrono::steady_clock::now() - m_start) * m_factor;
    }

    const unsigned m_factor;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    const std::chrono::system_clock::time_point m_wallStart = std::chrono::system_clock::now();
};

} // namespace testing_support
