#pragma once

#include "tests/common/PtyPeer.h"

#include "devices/serial/Settings.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fw {
class SettingsStore;
}
class RS232;

namespace instr_test {

// An instrument at the far end of a serial line: the port name is mapped to a pseudo-terminal
// whose other side this device drives. It records every byte a driver sends and answers the
// commands it knows.
class SimulatedDevice {
public:
    // The answer to one command, given the bytes received since the last command answered (the
    // command included); nullopt stays silent.
    using Responder = std::function<std::optional<std::string>(const std::string& block)>;

    SimulatedDevice(fw::SettingsStore& settings, const std::string& portName);
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    // Whenever the bytes received end with command, the responder is asked for the answer.
    void Answer(const std::string& command, Responder responder);
    // The replies in turn, then silence.
    void Answer(const std::string& command, std::vector<std::string> replies);

    // Bytes the instrument sends on its own.
    void Send(const std::string& bytes) { m_peer.Send(bytes); }

    // Everything received so far, once the line has been quiet for quietMs (counted from the call at the
    // earliest).
    std::string Received(int quietMs = 50);
    // Everything received so far, once it holds at least n bytes (or after giveUpMs, so a driver
    // that sent too little fails the comparison instead of hanging the test).
    std::string ReceivedAtLeast(size_t n, int giveUpMs = 10000);
    // Everything received so far, once it is as long as what the test expects and the line has been
    // quiet: a driver's port writes from a thread of its own, which a busy machine may hold back
    // for longer than any quiet time.
    std::string ReceivedAsMuchAs(const std::string& expected) {
        ReceivedAtLeast(expected.size());
        return Received();
    }
    void ClearReceived();
    // The first n bytes received, once they came (or after giveUpMs), taken off what was received.
    std::string Take(size_t n, int giveUpMs = 10000);

private:
    struct Rule {
        std::string command;
        Responder responder;
    };
    void Run();

    serial_test::PtyPeer m_peer;
    std::mutex m_mutex;
    std::vector<Rule> m_rules;
    std::string m_received;
    std::string m_block;
    std::chrono::steady_clock::time_point m_lastByte = std::chrono::steady_clock::now();
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// How often text occurs in haystack.
int Count(const std::string& haystack, const std::string& text);

// A driver whose port is made as usual, with the line settings it asked for recorded.
template <class Driver> class SettingsRecorder : public Driver {
public:
    std::vector<Settings> asked;

protected:
    std::unique_ptr<RS232> MakePort(const std::string& portName, const Settings& settings) override {
        asked.push_back(settings);
        return Driver::MakePort(portName, settings);
    }
};

} // namespace instr_test
