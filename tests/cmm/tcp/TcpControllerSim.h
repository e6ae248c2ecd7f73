#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fw {
class Clock;
}

namespace tcp_test {

// A networked CMM controller listening on 127.0.0.1 at a port of the system's choosing. It takes
// one connection at a time, reads control bytes and "\r\n"-ended command lines, records each with
// the time of the test's clock, and answers from a table: the status byte with its status word,
// text commands with their reply lines (followed by the "%" prompt when the controller uses one).
// It can be told to answer differently, not at all, to send bytes unasked, or to drop the
// connection.
class TcpControllerSim {
public:
    struct Received {
        std::string command; // a control byte as a one-character text
        uint64_t tick = 0;   // the test clock's tick when it came
    };

    // stamps: the clock whose ticks are recorded (the test's fake clock). withPrompt: text
    // replies end with a "%" line.
    TcpControllerSim(fw::Clock& stamps, bool withPrompt);
    ~TcpControllerSim();
    TcpControllerSim(const TcpControllerSim&) = delete;
    TcpControllerSim& operator=(const TcpControllerSim&) = delete;

    unsigned Port() const { return m_port; }

    // The standing reply lines of a command ("\x02" for the status byte).
    void SetReply(const std::string& command, std::vector<std::string> lines);
    // Exact bytes sent once as the next answer to the command.
    void QueueRawReply(const std::string& command, std::string bytes);
    // The command gets no answer.
    void Mute(const std::string& command);
    // No command gets an answer.
    void SetSilent(bool silent) { m_silent = silent; }
    // The connection ends when this command comes: reset, or closed in order.
    void DropOn(const std::string& command, bool reset);
    // Bytes the controller sends without being asked.
    void SendUnasked(const std::string& bytes);

    // The test clock's tick when the current connection was accepted.
    std::optional<uint64_t> ConnectedAt() const;
    bool WaitForConnection(int timeoutMs = 3000) const;
    // How many connections were accepted so far.
    size_t Connections() const;
    // Waits until the driver has closed the connection.
    bool WaitForHangUp(int timeoutMs = 3000) const;
    std::vector<std::string> Commands() const;
    std::vector<Received> Log() const;
    std::string RawBytes() const;
    void ClearLog();
    bool WaitForCommands(size_t n, int timeoutMs = 3000) const;

private:
    void Run();
    void Serve(int client);
    void Answer(int client, const std::string& command);
    void SendTo(int client, const std::string& bytes);

    fw::Clock& m_stamps;
    const bool m_withPrompt;
    int m_listener = -1;
    unsigned m_port = 0;
    mutable std::mutex m_mutex;
    std::mutex m_sendMutex;
    int m_client = -1; // guarded by m_sendMutex
    std::map<std::string, std::vector<std::string>> m_replies;
    std::map<std::string, std::deque<std::string>> m_queued;
    std::set<std::string> m_muted;
    std::map<std::string, bool> m_dropOn; // command -> reset
    std::vector<Received> m_log;
    std::string m_raw;
    std::optional<uint64_t> m_connectedAt;
    bool m_hungUp = false;
    size_t m_connections = 0;
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A port of 127.0.0.1 on which nothing listens.
unsigned UnusedPort();

// Polls the condition every millisecond for at most timeoutMs.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

} // namespace tcp_test
