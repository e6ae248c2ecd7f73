#include "tests/common/PtyPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace serial_test {

void PtyPeer::Send(const std::string& bytes) {
    if (!m_line.Send(bytes))
        ADD_FAILURE() << "peer write failed: errno " << errno;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace serial_test
