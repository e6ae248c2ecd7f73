/*
 * Take and Deliver run once per command, in that order, on a controller's line thread. Take logs
 * the command and asks the plan for its fault while holding the session mutex. Deliver then acts
 * on that fault: it sends nothing, waits before answering, garbles the answer, or hangs up and
 * reopens the line. SetFaults, SetLog and OnNewLine may swap plan, log and listener from another
 * thread, because each read of them takes the same mutex.
 */
#include "standins/cmmcontroller/LineSession.h"

#include "standins/cmmcontroller/TrafficLog.h"

#include <chrono>
#include <thread>

namespace cmm_standin {

void CLineSession::SetFaults(CLineFaults* faults) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_faults = faults;
}

void CLineSession::SetLog(CTrafficLog* log) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_log = log;
}

void CLineSession::OnNewLine(std::function<void(const std::string&)> told) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_onNewLine = std::move(told);
}

CTrafficLog* CLineSession::Log() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

CLineFaults::Fault CLineSession::Take(const std::string& command) {
    CLineFaults::Fault fault;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Plan and log are read under one lock, so a concurrent SetFaults or SetLog cannot switch
        // them between logging and matching a command.
        if (m_log)
            m_log->Command(command);
        if (m_faults)
            fault = m_faults->Next(command);
    }
    // Note runs after the lock is released because it takes the mutex again through Log, and
    // std::mutex is not recursive.
    if (fault.kind != CLineFaults::Kind::kNone)
        Note(CLineFaults::Name(fault.kind));
    return fault;
}

void CLineSession::Note(const std::string& text) {
    if (CTrafficLog* log = Log())
        log->Note(text);
}

bool CLineSession::Deliver(const CLineFaults::Fault& fault, const std::string& answer,
                           const std::function<void(char)>& takeLineEnd) {
    using Kind = CLineFaults::Kind;
    // Returns true for a timeout and for an empty answer without sending anything; only a dropped
    // line returns false.
    switch (fault.kind) {
    case Kind::kTimeout:
        return true;
    case Kind::kDropLine: {
        // The plug is pulled; after a while the line is back, as a new one.
        m_line.HangUp();
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
        m_line.Reopen();
        // The note follows the link to the new line, so whoever reads it finds the line in place.
        std::function<void(const std::string&)> told;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // The listener is copied under the lock and called outside it, so a listener that
            // calls SetLog, SetFaults or OnNewLine does not block on the mutex.
            told = m_onNewLine;
        }
        if (told)
            told(m_line.SlavePath());
        Note("new line " + m_line.SlavePath());
        return false;
    }
    case Kind::kLate:
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
        if (m_lateUntilMore)
            WaitForMoreFromTheDriver(takeLineEnd);
        break;
    default:
        break;
    }
    if (answer.empty())
        return true;
    // The garbled text is what gets logged, so the log shows exactly what the driver received.
    const std::string sent = fault.kind == Kind::kGarble ? CLineFaults::Garble(answer) : answer;
    if (CTrafficLog* log = Log())
        log->Answer(sent);
    m_line.Send(sent);
    return true;
}

void CLineSession::WaitForMoreFromTheDriver(const std::function<void(char)>& takeLineEnd) {
    // With a CR context, the first byte that arrives is read and checked for the LF of CR LF;
    // without one, any waiting input ends the wait unread.
    bool afterCr = bool(takeLineEnd);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // The wait also ends when the line closes, the peer hangs up or a minute passes, so a silent
    // driver cannot hold the thread forever.
    while (m_line.IsOpen() && !m_line.PeerClosed() && std::chrono::steady_clock::now() < giveUp) {
        if (!m_line.InputWaiting(10))
            continue;
        if (!afterCr)
            return;
        // Only the first byte after the CR can be its LF; after it, the next input counts as more
        // from the driver.
        afterCr = false;
        const std::string next = m_line.Receive(1, 10);
        if (next == "\n") {
            takeLineEnd(next[0]);
            continue;
        }
        // More from the driver: the controller's loop takes it as it comes.
        m_line.PutBack(next);
        return;
    }
}

// No fault applies to unsolicited bytes; they are logged as a note in printable form and sent at
// once.
void CLineSession::SendUnasked(const std::string& bytes) {
    if (CTrafficLog* log = Log())
        log->Note("unasked " + CTrafficLog::Printable(bytes));
    m_line.Send(bytes);
}

} // namespace cmm_standin
