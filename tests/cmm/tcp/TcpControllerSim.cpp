/*
 * Plays a TCP controller on the loopback interface. A background thread accepts one client at a
 * time and feeds each received byte into the model's Take. When a command completes, it sends the
 * model's Answer, unless a drop rule ends the connection or the fault plan delays or withholds the
 * reply. m_mutex guards the drop rules, the hang-up flag and the connection count. m_sendMutex
 * guards the client socket and serialises replies with unasked bytes, so the two never interleave.
 * Both poll loops wake every 10 ms to check m_stop, which lets the destructor join the thread
 * promptly.
 */
#include "tests/cmm/tcp/TcpControllerSim.h"

#include "tests/common/PtyPeer.h"

#include "framework/core/Clock.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace tcp_test {

namespace {

// The zero-initialised address leaves sin_port at 0, so bind picks a free port and getsockname
// reads back which one. The backlog is 4.
int Listener(unsigned& port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(s, 4) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("no listener");
    port = ntohs(address.sin_port);
    return s;
}

} // namespace

TcpControllerSim::TcpControllerSim(fw::Clock& stamps, bool withPrompt)
    : CKavorControllerModel(withPrompt, &stamps), m_clock(stamps) {
    // The listener must exist before the thread starts, because Run polls m_listener from its
    // first iteration.
    m_listener = Listener(m_port);
    m_thread = std::thread([this] { Run(); });
}

TcpControllerSim::~TcpControllerSim() {
    // The stop flag ends both poll loops within about 10 ms. The listener is closed only after
    // join, once the thread no longer uses it.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

void TcpControllerSim::DropOn(const std::string& command, bool reset) {
    std::lock_guard lock(m_mutex);
    // A later rule for the same command replaces the reset flag of the earlier one.
    m_dropOn[command] = reset;
}

void TcpControllerSim::SetFaults(cmm_standin::CLineFaults* faults) {
    std::lock_guard lock(m_faultsMutex);
    // Serve holds this mutex while it matches a command, so once the assignment is done no command
    // can still be matched against the replaced plan.
    m_faults = faults;
}

void TcpControllerSim::SendUnasked(const std::string& bytes) {
    std::lock_guard lock(m_sendMutex);
    // With no client connected (m_client is -1), the bytes are discarded.
    if (m_client >= 0)
        SendTo(m_client, bytes);
}

bool TcpControllerSim::WaitForConnection(int timeoutMs) const {
    return serial_test::WaitUntil([&] { return Connections() > 0; }, timeoutMs);
}

size_t TcpControllerSim::Connections() const {
    std::lock_guard lock(m_mutex);
    return m_connections;
}

bool TcpControllerSim::WaitForHangUp(int timeoutMs) const {
    return serial_test::WaitUntil(
        [&] {
            std::lock_guard lock(m_mutex);
            return m_hungUp;
        },
        timeoutMs);
}

void TcpControllerSim::Run() {
    while (!m_stop) {
        pollfd fd{m_listener, POLLIN, 0};
        // A 10 ms timeout lets the loop recheck m_stop even when no one connects.
        if (poll(&fd, 1, 10) <= 0)
            continue;
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        {
            std::lock_guard lock(m_mutex);
            // The flag is cleared for the new connection, so WaitForHangUp waits for this
            // connection to end rather than returning because the previous one did.
            m_hungUp = false;
            ++m_connections;
        }
        {
            std::lock_guard lock(m_sendMutex);
            m_client = client;
        }
        // Serve returns only when the client hangs up, a drop rule fires, or the simulator stops.
        // Until then no second connection is accepted.
        Serve(client);
        {
            std::lock_guard lock(m_sendMutex);
            // The client is cleared before the socket is closed, so SendUnasked cannot write to a
            // descriptor that has been closed.
            m_client = -1;
        }
        ::close(client);
    }
}

void TcpControllerSim::Serve(int client) {
    while (!m_stop) {
        pollfd fd{client, POLLIN, 0};
        if (poll(&fd, 1, 10) <= 0)
            continue;
        char c;
        // Reading one byte at a time lets Take see every byte and say exactly when a command is
        // complete. A result of 0 or less means the peer closed the connection or the read failed.
        const ssize_t n = recv(client, &c, 1, 0);
        if (n <= 0) {
            std::lock_guard lock(m_mutex);
            m_hungUp = true;
            return;
        }
        const std::optional<std::string> command = Take(c);
        if (!command)
            continue;
        // Empty means no rule matches this command. Otherwise the value says whether to reset the
        // connection.
        std::optional<bool> drop;
        {
            std::lock_guard lock(m_mutex);
            if (auto d = m_dropOn.find(*command); d != m_dropOn.end())
                drop = d->second;
        }
        if (drop) {
            // Closing with a zero linger time resets the connection instead of closing it.
            if (*drop) {
                // Linger on with a time of 0 makes the close in Run send a reset rather than an
                // orderly close.
                linger abort{1, 0};
                setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            }
            std::lock_guard lock(m_mutex);
            m_hungUp = true;
            return;
        }
        using Kind = cmm_standin::CLineFaults::Kind;
        // Stays default-constructed when no plan is set.
        cmm_standin::CLineFaults::Fault fault;
        {
            std::lock_guard lock(m_faultsMutex);
            if (m_faults)
                fault = m_faults->Next(*command);
        }
        // Answer runs before the timeout check, so the model handles the command even when its
        // reply is then withheld.
        const std::string bytes = Answer(*command);
        if (fault.kind == Kind::kTimeout)
            continue;
        // The controller answers in order: nothing else is answered meanwhile. Its reply time
        // passes on the test's clock.
        if (m_delayMs > 0 && !bytes.empty())
            m_clock.SleepMs(unsigned(m_delayMs.load()));
        if (fault.kind == Kind::kLate)
            WaitForMoreFrom(client, c == '\r');
        // Holding m_sendMutex keeps an unasked send from interleaving with this reply.
        std::lock_guard lock(m_sendMutex);
        SendTo(client, bytes);
    }
}

void TcpControllerSim::WaitForMoreFrom(int client, bool afterCr) {
    // Measured in real time, so the wait ends even if the test's clock never advances.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!m_stop && std::chrono::steady_clock::now() < giveUp) {
        // Readable also once the driver closed the connection.
        pollfd fd{client, POLLIN, 0};
        // A poll error is not 0 either, so it also ends the wait below.
        if (poll(&fd, 1, 10) == 0)
            continue;
        char c = 0;
        // MSG_PEEK looks at the byte without consuming it. Only an LF right after a CR is taken,
        // and it is fed to Take so the model sees the whole line end.
        if (afterCr && recv(client, &c, 1, MSG_PEEK) == 1 && c == '\n') {
            afterCr = false;
            recv(client, &c, 1, 0);
            Take(c);
            continue;
        }
        // Any other byte, or a closed connection, ends the wait. The byte is left unread for Serve
        // to read next.
        return;
    }
}

void TcpControllerSim::SendTo(int client, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE. Partial sends loop until
        // every byte has gone out.
        const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        // On an error the rest of the reply is dropped silently.
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}

unsigned UnusedPort() {
    unsigned port = 0;
    ::close(Listener(port));
    return port;
}

} // namespace tcp_test
