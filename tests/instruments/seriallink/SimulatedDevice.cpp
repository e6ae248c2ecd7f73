/*
 * Plays the instrument on a serial line. The constructor maps the port name to a pseudo-terminal
 * slave, then starts a thread that reads what the driver writes and records every byte. Whenever
 * the bytes since the last answer end with a registered command, the thread sends that rule's
 * reply. The received record, the rules and the time of the last byte are shared under one mutex.
 * The test thread reads them by polling: Received waits for quiet, ReceivedAtLeast for a length,
 * Take removes bytes, ClearReceived empties the record.
 */
#include "tests/instruments/seriallink/SimulatedDevice.h"

#include "framework/core/SettingsStore.h"

#include <algorithm>

namespace instr_test {

SimulatedDevice::SimulatedDevice(fw::SettingsStore& settings, const std::string& portName) {
    settings.SetText("Ports", portName, m_peer.SlavePath());
    // Started only after the mapping and after every member exists, because Run uses m_peer and
    // the mutex at once.
    m_thread = std::thread(&SimulatedDevice::Run, this);
}

SimulatedDevice::~SimulatedDevice() {
    // Run checks the flag after each short receive, so the join waits at most about one receive
    // wait.
    m_stop = true;
    m_thread.join();
}

void SimulatedDevice::Answer(const std::string& command, Responder responder) {
    std::lock_guard lock(m_mutex);
    m_rules.push_back({command, std::move(responder)});
}

void SimulatedDevice::Answer(const std::string& command, std::vector<std::string> replies) {
    // Shared pointers let the std::function copies share one list and one position, so each match
    // takes the next reply once. After the last reply, the responder answers nullopt.
    auto queue = std::make_shared<std::vector<std::string>>(std::move(replies));
    auto next = std::make_shared<size_t>(0);
    Answer(command, [queue, next](const std::string&) -> std::optional<std::string> {
        if (*next >= queue->size())
            return std::nullopt;
        return (*queue)[(*next)++];
    });
}

void SimulatedDevice::Run() {
    while (!m_stop) {
        // A short wait keeps the stop flag checked often.
        const std::string bytes = m_peer.Receive(4096, 2);
        for (char c : bytes) {
            std::optional<std::string> reply;
            {
                std::lock_guard lock(m_mutex);
                m_received += c;
                m_block += c;
                m_lastByte = std::chrono::steady_clock::now();
                // Rules are tried in registration order, and the first command that ends the block
                // wins. The block is cleared on any match, even when the responder stays silent.
                for (const Rule& rule : m_rules) {
                    if (m_block.size() >= rule.command.size() &&
                        m_block.compare(m_block.size() - rule.command.size(), rule.command.size(),
                                        rule.command) == 0) {
                        reply = rule.responder(m_block);
                        m_block.clear();
                        break;
                    }
                }
            }
            // The reply goes out after the lock is released, so the test thread's polling is never
            // held up by a write.
            if (reply)
                m_peer.Send(*reply);
        }
    }
}

std::string SimulatedDevice::Received(int quietMs) {
    // Bytes a driver has just queued may still be on their way: the quiet time counts from now at the
    // earliest.
    const auto start = std::chrono::steady_clock::now();
    const auto giveUp = start + std::chrono::seconds(5);
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            const auto now = std::chrono::steady_clock::now();
            // Quiet is counted from the later of the last byte and this call. After 5 s, whatever
            // has arrived is returned anyway.
            if (now - std::max(m_lastByte, start) >= std::chrono::milliseconds(quietMs) || now > giveUp)
                return m_received;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string SimulatedDevice::ReceivedAtLeast(size_t n, int giveUpMs) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(giveUpMs);
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_received.size() >= n || std::chrono::steady_clock::now() > giveUp)
                return m_received;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string SimulatedDevice::Take(size_t n, int giveUpMs) {
    // If fewer than n bytes arrived in time, Take removes and returns only those.
    ReceivedAtLeast(n, giveUpMs);
    std::lock_guard lock(m_mutex);
    const std::string taken = m_received.substr(0, n);
    m_received.erase(0, taken.size());
    return taken;
}

void SimulatedDevice::ClearReceived() {
    // Waits for the line to go quiet first, so bytes still arriving are not recorded after the
    // clear.
    Received();
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

int Count(const std::string& haystack, const std::string& text) {
    int n = 0;
    // Matches are searched from the end of the previous one, so overlaps count once: "aa" occurs
    // once in "aaa".
    for (size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + text.size()))
        ++n;
    return n;
}

} // namespace instr_test
