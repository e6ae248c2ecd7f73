#pragma once

#include "tests/cmm/kavor/KavorControllerModel.h"
#include "tests/common/PtyPeer.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace kavor_test {

// A Kavor controller at the far end of a pseudo-terminal, with the answers of one plausible
// machine; it can also answer late and send bytes unasked.
class KavorSimulator : public KavorControllerModel {
public:
    KavorSimulator();
    ~KavorSimulator() override;

    const std::string& SlavePath() const { return m_peer.SlavePath(); }

    void SetReplyDelayMs(int ms) { m_delayMs = ms; }
    // Bytes the controller sends without being asked.
    void SendUnasked(const std::string& bytes);

private:
    void Run();
    void Send(const std::string& bytes);

    serial_test::PtyPeer m_peer;
    std::mutex m_sendMutex;
    std::atomic<int> m_delayMs{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace kavor_test
