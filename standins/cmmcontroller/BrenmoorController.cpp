/*
 * Runs a thread that reads the pseudo-terminal, records every byte, splits the bytes into lines
 * and answers each one. The answer is taken from the first source that has one, in this order: a
 * one-shot queue, the standing table, the machine model, then a generic acknowledgement. Tables,
 * the received text and the line splitter are shared with test calls under m_mutex. Answers pass
 * through m_session, which picks a fault for each line before it is delivered.
 */
#include "standins/cmmcontroller/BrenmoorController.h"

#include <unistd.h>

namespace cmm_standin {

CBrenmoorController::CBrenmoorController() {
    // m_thread is declared last, and it is assigned in the body anyway, so every member exists
    // before Run starts.
    m_thread = std::thread([this] { Run(); });
}

CBrenmoorController::~CBrenmoorController() {
    // Run checks m_stop on each pass, so the join returns once the current receive or handling
    // ends.
    m_stop = true;
    m_thread.join();
}

void CBrenmoorController::AnswerAsBrenmoor() {
    std::lock_guard lock(m_mutex);
    // Status: the echo and 31 status characters; '@' is no bit set, 'B' at 12 the homed bit.
    std::string status = "D%" + std::string(31, '@');
    status[12] = 'B';
    m_standing = {
        {"%D", {status}},
        // The wake-up and reset of the session are not answered.
        {"%@C\x1b"
         "3",
         {}},
        {"#H", {"H#"}},
        {"BHAU", {"HB 1"}},
        {"BHIL EFGI", {"HB"}},
        {"BHRV -1", {"HB 42"}},
        {"BHRV 0", {"HB 5.3"}},
        {"BHIM", {"HB X100 Y200 Z-50"}},
        {"BHSD", {"HB 250"}},
        {"BHD0", {"HB 0,0,0"}},
        {"BHTU", {"HB 3"}},
        {"BHTV", {"HB 4"}},
        {">HRA1", {"H>1,2,3,4"}},
        {">HRA3", {"H>0,900,1200,600"}},
        {">HRA11", {"H>0,0,0,0"}},
        {">HRB2", {"H>1,1,1"}},
        // Travel counts of 1/1024 mm.
        {">HRB5", {"H>0,0.0009765625,0.0009765625,0.0009765625"}},
        {">HRB6", {"H>Brenmoor stand-in"}},
        {">HRE6", {"H>0,0,0,0,0,0"}},
        // Travel of 900, 1200 and 600 mm in counts, low and high word each.
        {">HRE19", {"H>4096,14,-16384,18,24576,9"}},
        {">HRE12", {"H>1,M-1"}},
        {">HRE16", {"H>0,0"}},
    };
    // From here on, an unknown command gets its first two characters exchanged, for example "BHXY"
    // gives "HB".
    m_acknowledgeAll = true;
}

void CBrenmoorController::Answer(const std::string& command, std::vector<std::string> lines) {
    std::lock_guard lock(m_mutex);
    // Replaces any earlier standing answer. An empty list still counts as found, so the command
    // then gets no lines and no reply delay.
    m_standing[command] = std::move(lines);
}

void CBrenmoorController::AnswerOnce(const std::string& command, std::vector<std::string> lines) {
    std::lock_guard lock(m_mutex);
    // One-shot answers are queued in arrival order per command and each is used once.
    m_once[command].push_back(std::move(lines));
}

void CBrenmoorController::Send(const std::string& bytes) {
    m_line.Send(bytes);
}

std::string CBrenmoorController::Received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::vector<std::string> CBrenmoorController::ReceivedLines() const {
    std::vector<std::string> lines;
    const std::string all = Received();
    size_t start = 0;
    // Only text ended by '\n' counts; a trailing part line is left out until its newline arrives.
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(all.substr(start, end - start));
    return lines;
}

void CBrenmoorController::ClearReceived() {
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

size_t CBrenmoorController::Count(const std::string& command) const {
    size_t n = 0;
    for (const std::string& line : ReceivedLines())
        n += line == command;
    return n;
}

bool CBrenmoorController::WaitForCount(const std::string& command, size_t n, int timeoutMs) const {
    return WaitUntil([&] { return Count(command) >= n; }, timeoutMs);
}

void CBrenmoorController::HangUp() {
    // The hang-up itself is done by the Run thread; this call polls every millisecond until the
    // line reports closed.
    m_hangUp = true;
    while (m_line.IsOpen())
        usleep(1000);
}

bool CBrenmoorController::LineClosed() const {
    return m_line.PeerClosed();
}

termios CBrenmoorController::LineSettings() const {
    termios t{};
    m_line.LineSettings(t);
    return t;
}

void CBrenmoorController::Run() {
    while (!m_stop) {
        // m_hangUp is never cleared, so the loop hangs the line up again whenever it finds it
        // open.
        if (m_hangUp && m_line.IsOpen())
            m_line.HangUp();
        if (!m_line.IsOpen()) {
            usleep(2000);
            continue;
        }
        const std::string got = m_line.Receive(256, 5);
        if (got.empty()) {
            // A closed slave side reports a hang-up at once: do not spin on it.
            usleep(2000);
            continue;
        }
        std::vector<std::string> lines;
        {
            // Lines are cut under the lock, but handled after it is released, since Handle locks
            // again and may sleep.
            std::lock_guard lock(m_mutex);
            m_received += got;
            for (char c : got)
                if (std::optional<std::string> line = m_lines.Take(c))
                    lines.push_back(std::move(*line));
        }
        for (const std::string& line : lines)
            Handle(line);
    }
}

void CBrenmoorController::UseMachine(CMachineModel& machine) {
    std::lock_guard lock(m_mutex);
    // The raw model is kept for homing waits and injected move failures, and the reply object
    // wraps the same model.
    m_model = &machine;
    m_machine = std::make_unique<CBrenmoorMachine>(machine);
}

void CBrenmoorController::Handle(const std::string& line) {
    // The session decides this line's fault before the answer is chosen; the fault is applied when
    // it is delivered.
    const CLineFaults::Fault fault = m_session.Take(line);
    std::vector<std::string> answer;
    CBrenmoorMachine* machine = nullptr;
    {
        std::lock_guard lock(m_mutex);
        // A machine-error fault arms the model so that the next move fails.
        if (fault.kind == CLineFaults::Kind::kMachineError && m_model)
            m_model->FailNextMove();
        if (auto once = m_once.find(line); once != m_once.end() && !once->second.empty()) {
            answer = std::move(once->second.front());
            once->second.pop_front();
        } else if (auto standing = m_standing.find(line); standing != m_standing.end()) {
            answer = standing->second;
        } else if (m_machine) {
            // Only the pointer is taken under the lock; Reply runs outside it, so a homing wait
            // does not block test calls.
            machine = m_machine.get();
        } else if (m_acknowledgeAll && line.size() >= 2) {
            // A reply begins with the command's first two characters exchanged.
            answer = {std::string{line[1], line[0]}};
        }
    }
    if (machine) {
        const CBrenmoorMachine::Answer reply = machine->Reply(line);
        // Homing is answered when it is done, as the controller does.
        while (reply.whenIdle && !m_stop && m_model->GetState() == CMachineModel::State::kHoming)
            usleep(10000);
        // A machine reply with no line leaves the answer empty.
        if (!reply.line.empty())
            answer = {reply.line};
    }
    std::string bytes;
    for (const std::string& a : answer)
        bytes += a + "\n";
    // The delay is read once, and only applies when there is something to send.
    if (const int delay = m_delayMs; delay > 0 && !bytes.empty())
        usleep(useconds_t(delay) * 1000);
    m_session.Deliver(fault, bytes);
}

} // namespace cmm_standin
