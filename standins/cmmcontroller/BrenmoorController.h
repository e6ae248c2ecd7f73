#pragma once

#include "standins/cmmcontroller/BrenmoorMachine.h"
#include "standins/cmmcontroller/CommandLines.h"
#include "standins/cmmcontroller/ControllerLine.h"
#include "standins/cmmcontroller/LineSession.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

namespace cmm_standin {

// A Brenmoor controller at the far end of a pseudo-terminal: it reads the command lines the
// driver sends and answers each from its table; everything it received is kept for a test.
class CBrenmoorController {
public:
    CBrenmoorController();
    ~CBrenmoorController();
    CBrenmoorController(const CBrenmoorController&) = delete;
    CBrenmoorController& operator=(const CBrenmoorController&) = delete;

    // The device the driver's port opens.
    const std::string& SlavePath() const { return m_line.SlavePath(); }

    // The answers of one plausible machine: homed, ready, in AUTO, with its travel, limits,
    // speeds and position; any other command is acknowledged.
    void AnswerAsBrenmoor();
    // Every later `command` line is answered with these lines; no lines: left unanswered.
    void Answer(const std::string& command, std::vector<std::string> lines);
    // Only the next `command` is answered so (queued answers go before the standing one).
    void AnswerOnce(const std::string& command, std::vector<std::string> lines);
    // Bytes sent unasked.
    void Send(const std::string& bytes);
    // Every answer takes this long.
    void SetReplyDelayMs(int ms) { m_delayMs = ms; }

    // Every byte received since the start or the last ClearReceived.
    std::string Received() const;
    // The same, as the lines ended "\n" (without it).
    std::vector<std::string> ReceivedLines() const;
    void ClearReceived();
    // How often `command` came since the last ClearReceived.
    size_t Count(const std::string& command) const;
    // Waits at most timeoutMs until `command` came n times.
    bool WaitForCount(const std::string& command, size_t n, int timeoutMs) const;
    // The line settings the port set on the device (all zero when they cannot be read).
    termios LineSettings() const;
    // True once no one holds the device open any more (the driver closed its port).
    bool LineClosed() const;
    // Pulls the plug: the controller's side of the line goes away.
    void HangUp();
    // From now on the machine answers every command that is not scripted here. Call before the
    // driver connects.
    void UseMachine(CMachineModel& machine);
    CLineSession& Session() { return m_session; }

private:
    void Run();
    void Handle(const std::string& line);

    CControllerLine m_line;
    CLineSession m_session{m_line};
    CMachineModel* m_model = nullptr;
    std::unique_ptr<CBrenmoorMachine> m_machine;
    std::atomic<bool> m_hangUp{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_acknowledgeAll{false};
    std::atomic<int> m_delayMs{0};
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<std::string>> m_standing;
    std::map<std::string, std::deque<std::vector<std::string>>> m_once;
    std::string m_received;
    CCommandLines m_lines;
    std::thread m_thread;
};

} // namespace cmm_standin
