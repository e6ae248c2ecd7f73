#pragma once

#include "standins/cmmcontroller/ControllerLine.h"
#include "standins/cmmcontroller/KavorControllerModel.h"
#include "standins/cmmcontroller/KavorMachine.h"
#include "standins/cmmcontroller/LineSession.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace cmm_standin {

// A Kavor controller at the far end of a pseudo-terminal, with the answers of one plausible
// machine; it can also answer late and send bytes unasked. Given a machine model it answers as
// that machine does, and its session logs the line and injects the planned faults.
class CKavorController : public CKavorControllerModel {
public:
    CKavorController();
    ~CKavorController() override;

    const std::string& SlavePath() const { return m_line.SlavePath(); }

    void SetReplyDelayMs(int ms) { m_delayMs = ms; }
    // While held, the controller keeps back its answer to the command it took and reads no more;
    // released, it answers in order again. A reply held back is late however slowly a busy
    // machine lets the driver start waiting for it.
    void HoldReplies(bool hold);
    // Bytes the controller sends without being asked.
    void SendUnasked(const std::string& bytes);
    // Call before the driver connects. folder: the controller's files (empty: none).
    void UseMachine(CMachineModel& machine, const std::string& folder);
    CLineSession& Session() { return m_session; }

private:
    void Run();
    void Send(const std::string& bytes);

    CControllerLine m_line;
    CLineSession m_session{m_line};
    // Held while the machine is set and while the line thread takes a command to it.
    std::mutex m_machineMutex;
    CMachineModel* m_model = nullptr;
    std::unique_ptr<CKavorMachine> m_machine;
    std::mutex m_sendMutex;
    std::atomic<int> m_delayMs{0};
    std::mutex m_holdMutex;
    std::condition_variable m_holdChanged;
    bool m_hold = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace cmm_standin
