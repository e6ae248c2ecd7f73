#pragma once

#include "standins/cmmcontroller/ControllerLine.h"
#include "standins/cmmcontroller/KavorControllerModel.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace cmm_standin {

// A Kavor controller at the far end of a pseudo-terminal, with the answers of one plausible
// machine; it can also answer late and send bytes unasked.
class CKavorController : public CKavorControllerModel {
public:
    CKavorController();
    ~CKavorController() override;

    const std::string& SlavePath() const { return m_line.SlavePath(); }

    void SetReplyDelayMs(int ms) { m_delayMs = ms; }
    // Bytes the controller sends without being asked.
    void SendUnasked(const std::string& bytes);

private:
    void Run();
    void Send(const std::string& bytes);

    CControllerLine m_line;
    std::mutex m_sendMutex;
    std::atomic<int> m_delayMs{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace cmm_standin
