/*
 * Serves the controller's end of a pseudo-terminal. Open creates a non-blocking master whose slave
 * path a port opens. Send and SendSome write to the master, and Receive and InputWaiting read
 * through a put-back buffer that is always drained first. HangUp closes the master and sets it to
 * -1, and every call checks for -1 before touching the descriptor, so a later Reopen can hand out
 * a new slave path. WaitUntil is a plain polling helper beside them.
 */
#include "standins/cmmcontroller/ControllerLine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

namespace cmm_standin {

CControllerLine::CControllerLine() {
    Open();
}

void CControllerLine::Open() {
    // Non-blocking, so a read or write never stalls the line thread; every wait is done with poll
    // and a timeout instead.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128];
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        // A master obtained but not made usable is closed before throwing, so a failed Open leaves
        // m_master at -1.
        if (master >= 0)
            close(master);
        throw std::runtime_error("no pseudo-terminal");
    }
    m_slavePath = name;
    m_master = master;
}

void CControllerLine::Reopen() {
    HangUp();
    Open();
}

CControllerLine::~CControllerLine() {
    HangUp();
}

void CControllerLine::HangUp() {
    if (m_master >= 0)
        close(m_master);
    m_master = -1;
}

size_t CControllerLine::SendSome(const std::string& bytes) {
    size_t done = 0;
    // Stops at the first write that takes nothing, since a full line returns an error on the
    // non-blocking master, so the count can fall short of bytes.size().
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return done;
}

bool CControllerLine::Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        if (m_master < 0)
            return false;
        const ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p = {m_master, POLLOUT, 0};
            poll(&p, 1, 100);
        } else {
            return false; // the port closed its side
        }
    }
    return true;
}

std::string CControllerLine::Receive(size_t n, int timeoutMs) {
    // Put-back bytes come first and count toward n; e.g. 3 bytes put back with n = 5 leaves at
    // most 2 to read from the line.
    std::string got = m_putBack.substr(0, n);
    m_putBack.erase(0, got.size());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    while (m_master >= 0 && got.size() < n) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p = {m_master, POLLIN, 0};
        // On a poll timeout, the loop's next remaining-time check comes out zero or less and ends
        // it.
        if (poll(&p, 1, int(left.count())) <= 0)
            continue;
        if (!(p.revents & POLLIN))
            break; // nobody holds the slave side open (yet, or any more)
        const ssize_t r = read(m_master, buffer, std::min(sizeof buffer, n - got.size()));
        if (r > 0)
            got.append(buffer, size_t(r));
        else if (r < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    return got;
}

bool CControllerLine::InputWaiting(int timeoutMs) const {
    if (!m_putBack.empty())
        return true;
    pollfd p = {m_master, POLLIN, 0};
    // The put-back check comes first, so bytes put back are reported even after HangUp.
    return m_master >= 0 && poll(&p, 1, timeoutMs) == 1 && (p.revents & POLLIN);
}

bool CControllerLine::PeerClosed() const {
    pollfd p = {m_master, 0, 0};
    // With no events requested, poll can still report POLLHUP, which the master shows while no
    // slave descriptor is open.
    return m_master >= 0 && poll(&p, 1, 0) == 1 && (p.revents & POLLHUP);
}

bool CControllerLine::LineSettings(termios& settings) const {
    return m_master >= 0 && tcgetattr(m_master, &settings) == 0;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        // The deadline is checked only after a failed test, so the condition is tried at least
        // once, even with timeoutMs 0.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace cmm_standin
