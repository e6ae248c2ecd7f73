#pragma once

#include "standins/cmmcontroller/KavorControllerModel.h"
#include "standins/cmmcontroller/LineFaults.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tcp_test {

using cmm_standin::CKavorControllerModel;

// A networked CMM controller listening on 127.0.0.1 at a port of the system's choosing. It takes
// one connection at a time and answers as its controller model says; it can send bytes unasked
// and drop the connection when a command comes.
class TcpControllerSim : public CKavorControllerModel {
public:
    // stamps: the clock whose ticks are recorded (the test's fake clock). withPrompt: text
    // replies end with a "%" line.
    TcpControllerSim(fw::Clock& stamps, bool withPrompt);
    ~TcpControllerSim() override;

    unsigned Port() const { return m_port; }

    // The connection ends when this command comes: reset, or closed in order.
    void DropOn(const std::string& command, bool reset);
    // Bytes the controller sends without being asked.
    void SendUnasked(const std::string& bytes);
    // Every answer takes this long on the stamps clock.
    void SetReplyDelayMs(int ms) { m_delayMs = ms; }
    // The planned late answers and those that never come strike the commands from now on (none:
    // no more faults); once it returns, no command is matched against the plan it replaced. A late
    // answer goes out once the driver sent more (at most a minute later): the driver sends more
    // only after the read it struck failed, however slowly a busy machine runs that read.
    void SetFaults(cmm_standin::CLineFaults* faults);

    bool WaitForConnection(int timeoutMs = 3000) const;
    // How many connections were accepted so far.
    size_t Connections() const;
    // Waits until the connection has ended.
    bool WaitForHangUp(int timeoutMs = 3000) const;

private:
    void Run();
    void Serve(int client);
    void SendTo(int client, const std::string& bytes);
    // Returns once the driver sent more than the line end of the command just taken (after a CR,
    // the LF of a CR LF is taken here and is no more).
    void WaitForMoreFrom(int client, bool afterCr);

    int m_listener = -1;
    unsigned m_port = 0;
    mutable std::mutex m_mutex;
    std::mutex m_sendMutex;
    int m_client = -1;                    // guarded by m_sendMutex
    std::map<std::string, bool> m_dropOn; // command -> reset
    bool m_hungUp = false;
    size_t m_connections = 0;
    std::mutex m_faultsMutex; // held while a command is matched against the plan
    cmm_standin::CLineFaults* m_faults = nullptr;
    fw::Clock& m_clock;
    std::atomic<int> m_delayMs{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A port of 127.0.0.1 on which nothing listens.
unsigned UnusedPort();

} // namespace tcp_test
