/*
 * Simulates a controller on the master side of a pseudo-terminal; the driver opens the slave path.
 * A background thread reads what the driver writes and keeps all of it. It splits the bytes into
 * newline-ended lines and answers each line from a one-shot queue first, then from a standing
 * table. m_mutex guards the received text, the partial line and both answer tables. Test calls and
 * the thread share them. Hanging up is asked of the thread, which closes the master itself.
 */
#include "tests/cmm/brenmoor/BrenmoorSim.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

namespace brenmoor_test {

BrenmoorSim::BrenmoorSim() {
    // Non-blocking, so neither the thread's reads nor its writes can stall it. O_NOCTTY keeps the
    // terminal from becoming the process's controlling terminal.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128];
    // If any step fails, construction ends with an exception before the thread is started.
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, name, sizeof name) != 0)
        throw std::runtime_error("no pseudo-terminal");
    m_slavePath = name;
    // Started last, once m_master and m_slavePath are set.
    m_thread = std::thread([this] { Run(); });
}

BrenmoorSim::~BrenmoorSim() {
    // The thread checks m_stop on each pass. Its poll waits at most 5 ms, so join returns soon.
    m_stop = true;
    m_thread.join();
    if (m_master >= 0)
        close(m_master);
}

void BrenmoorSim::Answer(const std::string& command, std::vector<std::string> lines) {
    std::lock_guard lock(m_mutex);
    // Replaces any earlier standing answer for the same command.
    m_standing[command] = std::move(lines);
}

void BrenmoorSim::AnswerOnce(const std::string& command, std::vector<std::string> lines) {
    std::lock_guard lock(m_mutex);
    // Queued in order: each matching line takes the front entry.
    m_once[command].push_back(std::move(lines));
}

void BrenmoorSim::Send(const std::string& bytes) {
    Write(bytes);
}

std::string BrenmoorSim::Received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::vector<std::string> BrenmoorSim::ReceivedLines() const {
    std::vector<std::string> lines;
    const std::string all = Received();
    size_t start = 0;
    // Only newline-ended lines count, so a trailing part-line is left out. For example "%D\n@H"
    // gives {"%D"}.
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(all.substr(start, end - start));
    return lines;
}

void BrenmoorSim::ClearReceived() {
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

size_t BrenmoorSim::Count(const std::string& command) const {
    size_t n = 0;
    for (const std::string& line : ReceivedLines())
        n += line == command;
    return n;
}

bool BrenmoorSim::WaitForCount(const std::string& command, size_t n, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Checks every millisecond of real time and gives false once the deadline has passed.
    while (Count(command) < n) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        usleep(1000);
    }
    return true;
}

void BrenmoorSim::HangUp() {
    // The thread does the close; the loop waits until it has, so the line is closed when HangUp
    // returns.
    m_hangUp = true;
    while (m_master >= 0)
        usleep(1000);
}

bool BrenmoorSim::LineClosed() const {
    pollfd p = {m_master, 0, 0};
    // A zero timeout reports the current state without waiting.
    return poll(&p, 1, 0) == 1 && (p.revents & POLLHUP);
}

termios BrenmoorSim::LineSettings() const {
    termios t{};
    EXPECT_EQ(tcgetattr(m_master, &t), 0);
    return t;
}

void BrenmoorSim::Run() {
    char buffer[256];
    while (!m_stop) {
        // The close happens on the thread, so the descriptor is never closed while the thread is
        // polling or reading it.
        if (m_hangUp && m_master >= 0) {
            close(m_master);
            m_master = -1;
        }
        if (m_master < 0) {
            usleep(2000);
            continue;
        }
        pollfd p = {m_master, POLLIN, 0};
        if (poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) {
            // A closed slave side reports a hang-up at once: do not spin on it.
            if (p.revents & POLLHUP)
                usleep(2000);
            continue;
        }
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n <= 0) {
            usleep(2000);
            continue;
        }
        std::vector<std::string> lines;
        {
            std::lock_guard lock(m_mutex);
            // m_received keeps every byte, part-lines included. m_partial holds the tail until its
            // newline arrives.
            m_received.append(buffer, size_t(n));
            m_partial.append(buffer, size_t(n));
            for (size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
                lines.push_back(m_partial.substr(0, end));
                m_partial.erase(0, end + 1);
            }
        }
        // Handled after the lock is released, because Handle takes m_mutex itself.
        for (const std::string& line : lines)
            Handle(line);
    }
}

void BrenmoorSim::Handle(const std::string& line) {
    std::vector<std::string> answer;
    {
        std::lock_guard lock(m_mutex);
        // One-shot answers win; once a command's queue is empty, its standing answer applies
        // again.
        if (auto once = m_once.find(line); once != m_once.end() && !once->second.empty()) {
            answer = std::move(once->second.front());
            once->second.pop_front();
        } else if (auto standing = m_standing.find(line); standing != m_standing.end()) {
            answer = standing->second;
        }
    }
    std::string bytes;
    // Each answer line gets its own newline, and all of them go out in one Write. A line with no
    // answer sends nothing.
    for (const std::string& a : answer)
        bytes += a + "\n";
    if (!bytes.empty())
        Write(bytes);
}

void BrenmoorSim::Write(const std::string& bytes) {
    // After a hang-up, output is dropped.
    if (m_master < 0)
        return;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p = {m_master, POLLOUT, 0};
            poll(&p, 1, 100);
        } else {
            return; // the driver closed its side
        }
    }
}

} // namespace brenmoor_test
