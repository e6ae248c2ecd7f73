#pragma once

#include "standins/cmmcontroller/CommandLines.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fw {
class Clock;
}

namespace cmm_standin {

class CKavorMachine;

// The command side of a simulated controller of the Kavor command language, whatever line it sits
// on (a pseudo-terminal, a socket): it splits what it receives into control bytes and command
// lines (ended by CR, LF or CR LF), records each with the time it came, and says what to answer from a table
// of standing replies (each text reply followed by the "%" prompt when the controller uses one, the status
// byte with its status word). It can be told to answer differently, or not at all.
class CKavorControllerModel {
public:
    using Clock = std::chrono::steady_clock;

    struct Received {
        std::string command; // a control byte as a one-character text
        Clock::time_point at;
        uint64_t tick = 0; // the test clock's tick when it came (0 without one)
    };

    // withPrompt: text replies end with a "%" line; a controller without prompt acknowledges a
    // command it has no reply for with "OK". stamps: the clock whose ticks are recorded.
    explicit CKavorControllerModel(bool withPrompt = true, fw::Clock* stamps = nullptr);
    virtual ~CKavorControllerModel() = default;
    CKavorControllerModel(const CKavorControllerModel&) = delete;
    CKavorControllerModel& operator=(const CKavorControllerModel&) = delete;

    // The answers of one plausible Kavor machine.
    void AnswerAsKavor();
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
    // From now on the machine answers every command that is not scripted (queued, muted) here,
    // in place of the table.
    void SetMachine(CKavorMachine* machine) { m_machine = machine; }

    std::vector<std::string> Commands() const;
    std::vector<Received> Log() const;
    // Every byte received, as it came.
    std::string RawBytes() const;
    void ClearLog();
    // Waits until at least n commands came.
    bool WaitForCommands(size_t n, int timeoutMs = 3000) const;

protected:
    // Takes one received byte; the command it completes, recorded, if any.
    std::optional<std::string> Take(char c);
    // A received byte that is no data (flow control of the line).
    void NoteRaw(char c);
    // The bytes to answer the command with; nothing for no answer.
    std::string Answer(const std::string& command);

private:
    const bool m_withPrompt;
    fw::Clock* const m_stamps;
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<std::string>> m_replies;
    std::map<std::string, std::deque<std::string>> m_queued; // whole answers, bytes as sent
    std::set<std::string> m_muted;
    std::vector<Received> m_log;
    std::string m_raw;
    bool m_crEndedCommand = false; // the last byte taken was the CR that ended a command line
    CCommandLines m_lines;
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_echo{false};
    CKavorMachine* m_machine = nullptr;
};

} // namespace cmm_standin
