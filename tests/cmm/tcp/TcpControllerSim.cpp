#include "tests/cmm/tcp/TcpControllerSim.h"

#include "framework/core/Clock.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace tcp_test {

namespace {

bool IsControlCommand(char c) {
    return c == 0x02 || c == 0x03 || c == 0x05 || c == 0x0E || c == 0x19;
}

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
    : m_stamps(stamps), m_withPrompt(withPrompt) {
    m_listener = Listener(m_port);
    m_replies["\x02"] = {"READY"};
    m_thread = std::thread([this] { Run(); });
}

TcpControllerSim::~TcpControllerSim() {
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

void TcpControllerSim::SetReply(const std::string& command, std::vector<std::string> lines) {
    std::lock_guard lock(m_mutex);
    m_replies[command] = std::move(lines);
}

void TcpControllerSim::QueueRawReply(const std::string& command, std::string bytes) {
    std::lock_guard lock(m_mutex);
    m_queued[command].push_back(std::move(bytes));
}

void TcpControllerSim::Mute(const std::string& command) {
    std::lock_guard lock(m_mutex);
    m_muted.insert(command);
}

void TcpControllerSim::DropOn(const std::string& command, bool reset) {
    std::lock_guard lock(m_mutex);
    m_dropOn[command] = reset;
}

void TcpControllerSim::SendUnasked(const std::string& bytes) {
    std::lock_guard lock(m_sendMutex);
    if (m_client >= 0)
        SendTo(m_client, bytes);
}

std::optional<uint64_t> TcpControllerSim::ConnectedAt() const {
    std::lock_guard lock(m_mutex);
    return m_connectedAt;
}

bool TcpControllerSim::WaitForConnection(int timeoutMs) const {
    return WaitUntil([&] { return ConnectedAt().has_value(); }, timeoutMs);
}

size_t TcpControllerSim::Connections() const {
    std::lock_guard lock(m_mutex);
    return m_connections;
}

bool TcpControllerSim::WaitForHangUp(int timeoutMs) const {
    return WaitUntil(
        [&] {
            std::lock_guard lock(m_mutex);
            return m_hungUp;
        },
        timeoutMs);
}

std::vector<std::string> TcpControllerSim::Commands() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> commands;
    for (const Received& r : m_log)
        commands.push_back(r.command);
    return commands;
}

std::vector<TcpControllerSim::Received> TcpControllerSim::Log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::string TcpControllerSim::RawBytes() const {
    std::lock_guard lock(m_mutex);
    return m_raw;
}

void TcpControllerSim::ClearLog() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
    m_raw.clear();
}

bool TcpControllerSim::WaitForCommands(size_t n, int timeoutMs) const {
    return WaitUntil(
        [&] {
            std::lock_guard lock(m_mutex);
            return m_log.size() >= n;
        },
        timeoutMs);
}

void TcpControllerSim::Run() {
    while (!m_stop) {
        pollfd fd{m_listener, POLLIN, 0};
        if (poll(&fd, 1, 10) <= 0)
            continue;
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        {
            std::lock_guard lock(m_mutex);
            m_connectedAt = m_stamps.TickMs();
            m_hungUp = false;
            ++m_connections;
        }
        {
            std::lock_guard lock(m_sendMutex);
            m_client = client;
        }
        Serve(client);
        {
            std::lock_guard lock(m_sendMutex);
            m_client = -1;
        }
        ::close(client);
    }
}

void TcpControllerSim::Serve(int client) {
    std::string line;
    while (!m_stop) {
        pollfd fd{client, POLLIN, 0};
        if (poll(&fd, 1, 10) <= 0)
            continue;
        char c;
        const ssize_t n = recv(client, &c, 1, 0);
        if (n <= 0) {
            std::lock_guard lock(m_mutex);
            m_hungUp = true;
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_raw += c;
        }
        std::string command;
        if (line.empty() && IsControlCommand(c)) {
            command = std::string(1, c);
        } else {
            line += c;
            if (line.size() < 2 || line.compare(line.size() - 2, 2, "\r\n") != 0)
                continue;
            command = line.substr(0, line.size() - 2);
            line.clear();
        }
        std::optional<bool> drop;
        {
            std::lock_guard lock(m_mutex);
            m_log.push_back({command, m_stamps.TickMs()});
            if (auto d = m_dropOn.find(command); d != m_dropOn.end())
                drop = d->second;
        }
        if (drop) {
            // Closing with a zero linger time resets the connection instead of closing it.
            if (*drop) {
                linger abort{1, 0};
                setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            }
            std::lock_guard lock(m_mutex);
            m_hungUp = true;
            return;
        }
        Answer(client, command);
    }
}

void TcpControllerSim::Answer(int client, const std::string& command) {
    std::string bytes;
    {
        std::lock_guard lock(m_mutex);
        if (m_silent || m_muted.count(command))
            return;
        auto queued = m_queued.find(command);
        if (queued != m_queued.end() && !queued->second.empty()) {
            bytes = queued->second.front();
            queued->second.pop_front();
        } else if (command.size() == 1 && command[0] != 0x02) {
            return; // clear errors, E-stop and the communication modes get no answer
        } else {
            auto reply = m_replies.find(command);
            std::vector<std::string> lines;
            if (reply != m_replies.end())
                lines = reply->second;
            else if (!m_withPrompt)
                lines = {"OK"}; // a controller without prompt acknowledges what it has no reply for
            if (m_withPrompt)
                lines.push_back("%");
            for (const std::string& l : lines)
                bytes += l + "\r\n";
        }
    }
    std::lock_guard lock(m_sendMutex);
    SendTo(client, bytes);
}

void TcpControllerSim::SendTo(int client, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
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

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace tcp_test
