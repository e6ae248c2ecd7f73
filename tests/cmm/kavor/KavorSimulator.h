#pragma once

#include "tests/common/PtyPeer.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kavor_test {

// A Kavor controller at the far end of a pseudo-terminal. It answers the commands of the
// controller's command table with standing replies (each text reply followed by the "%" prompt,
// the status byte with its status word), records every command it received with the time it
// came, and can be told to answer differently, later, or not at all.
class KavorSimulator {
public:
    using Clock = std::chrono::steady_clock;

    struct Received {
        std::string command; // a control byte as a one-character text
        Clock::time_point at;
    };

    KavorSimulator();
    ~KavorSimulator();
    KavorSimulator(const KavorSimulator&) = delete;
    KavorSimulator& operator=(const KavorSimulator&) = delete;

    const std::string& SlavePath() const { return m_peer.SlavePath(); }

    // The standing reply lines of a command ("\x02" for the status byte).
    void SetReply(const std::string& command, std::vector<std::string> lines);
    // Reply lines used once each, in order, before the standing reply.
    void QueueReply(const std::string& command, std::vector<std::string> lines);
    // Exact bytes sent once as the next answer to the command, without a prompt.
    void QueueRawReply(const std::string& command, std::string bytes);
    // The command gets no answer.
    void Mute(const std::string& command);
    // No command gets an answer.
    void SetSilent(bool silent) { m_silent = silent; }
    // Text commands are repeated before their reply.
    void SetEcho(bool echo) { m_echo = echo; }
    void SetReplyDelayMs(int ms) { m_delayMs = ms; }
    // Bytes the controller sends without being asked.
    void SendUnasked(const std::string& bytes);

    std::vector<std::string> Commands() const;
    std::vector<Received> Log() const;
    // Every byte received, as it came.
    std::string RawBytes() const;
    void ClearLog();
    // Waits until at least n commands came.
    bool WaitForCommands(size_t n, int timeoutMs = 3000) const;

private:
    void Run();
    void Answer(const std::string& command);
    void Send(const std::string& bytes);

    serial_test::PtyPeer m_peer;
    mutable std::mutex m_mutex;
    std::mutex m_sendMutex;
    std::map<std::string, std::vector<std::string>> m_replies;
    std::map<std::string, std::deque<std::string>> m_queued; // whole answers, bytes as sent
    std::set<std::string> m_muted;
    std::vector<Received> m_log;
    std::string m_raw;
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_echo{false};
    std::atomic<int> m_delayMs{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace kavor_test
