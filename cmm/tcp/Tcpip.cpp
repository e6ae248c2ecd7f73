/*
 * Runs a TCP connection to a CMM controller and shares its socket between the driver and a
 * background watcher thread. ConnectToPort checks and resolves the address and connects without
 * blocking, bounded by the connect time limit. It then makes the socket blocking and creates the
 * eventfd that stops the watcher, and only then starts Watch. The driver calls Send, HasData and
 * GetReceiveBuffer; every socket read on either side holds m_readMutex, and m_working tells the
 * watcher to leave waiting bytes alone during an exchange. The watcher peeks at new arrivals and
 * takes them off the socket only when they form a jog-box key outside the key interval and a sink
 * is registered. Errors are kept as Windows Sockets codes and turned into sentences on request.
 */
#include "cmm/tcp/Tcpip.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <vector>

namespace {

// While examined bytes stay waiting, the socket keeps reporting them; the watcher then looks for
// newcomers at this pace instead of spinning.
constexpr int kWatchPaceMs = 20;
// The code with no sentence of its own; ErrorText gives it the general text.
constexpr int kNonSpecified = 0;

// Used on every received line, so a reply "OK" followed by a carriage return and a line feed comes
// out as "OK".
std::string TrimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    return TrimRight(text.substr(begin));
}

// inet_pton with AF_INET takes only the full four-part dotted decimal form, so "192.168.1" fails
// here.
bool IsDottedQuad(const std::string& address) {
    in_addr parsed{};
    return inet_pton(AF_INET, address.c_str(), &parsed) == 1;
}

// Waits for the events on the socket for at most timeoutMs; the poll result (0 = time-out).
int PollFor(int socket, short events, int timeoutMs) {
    // A deadline rather than a plain timeout: after a signal interrupts poll, the next wait gets
    // only the time left, so interruptions never stretch the total past timeoutMs; a negative
    // remainder becomes 0, a last check without waiting.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd fd{socket, events, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int rc = poll(&fd, 1, int(std::max<long long>(left.count(), 0)));
        if (rc >= 0 || errno != EINTR)
            return rc;
    }
}

} // namespace

// The context's clock is preferred, so key timing follows whatever clock the application
// installed; otherwise the object's own real clock is used.
CTcpip::CTcpip() : m_clock(fw::Context().clock ? fw::Context().clock : &m_realClock) {}

CTcpip::~CTcpip() {
    Close();
}

// Only the exact string "DC" selects the distributed port; an empty or misspelt kind gets the
// Kavor port.
unsigned CTcpip::PortFor(const std::string& kind) {
    return kind == "DC" ? kDistributedPort : kKavorPort;
}

// 253 and 63 are the DNS limits on a whole name and on one label.
bool CTcpip::IsValidAddress(const std::string& address) {
    if (address.empty() || address.size() > 253)
        return false;
    bool numeric = true;
    size_t labelStart = 0;
    // The loop runs one past the end so the last label is checked like the others: "cmm-1.lab"
    // passes, while "a..b", "host.", "-a" and "a-" fail on an empty label or a hyphen at a label's
    // edge.
    for (size_t i = 0; i <= address.size(); ++i) {
        if (i == address.size() || address[i] == '.') {
            const size_t length = i - labelStart;
            if (length == 0 || length > 63 || address[labelStart] == '-' || address[i - 1] == '-')
                return false;
            labelStart = i + 1;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '-')
            return false;
        if (!std::isdigit(c))
            numeric = false;
    }
    // Digits and dots alone are meant as an IPv4 address and must be a whole one.
    return !numeric || IsDottedQuad(address);
}

int CTcpip::Connect(const std::string& address, const std::string& kind) {
    return ConnectToPort(address, PortFor(kind));
}

int CTcpip::ConnectToPort(const std::string& address, unsigned port) {
    // Any earlier connection and its watcher are stopped first, so a reconnect never leaves a
    // second thread on the old socket.
    Close();
    // Cleared because a rejected address or a failed lookup calls no Fail, so either reports the
    // non-specified error.
    m_lastError = kNonSpecified;
    if (!IsValidAddress(address))
        return 0;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return 0;
    // The address bytes are copied out so the resolver's list can be freed before any of the early
    // returns below.
    std::vector<char> target(reinterpret_cast<const char*>(found->ai_addr),
                             reinterpret_cast<const char*>(found->ai_addr) + found->ai_addrlen);
    freeaddrinfo(found);

    // Non-blocking from the start so that kConnectTimeoutMs bounds the connect; close-on-exec
    // keeps the descriptor out of child processes.
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) {
        Fail(errno);
        return 0;
    }
    // Every failure after the socket exists goes through here, so the descriptor is closed and 0
    // returned on each path; m_socket is not set yet, so the object stays closed.
    const auto give_up = [&](int error) {
        Fail(error);
        ::close(s);
        return 0;
    };
    // EINPROGRESS is the normal answer of a non-blocking connect; writability then means the
    // attempt has ended, and SO_ERROR tells whether it succeeded. A poll time-out is recorded as
    // ETIMEDOUT.
    if (::connect(s, reinterpret_cast<const sockaddr*>(target.data()), socklen_t(target.size())) != 0) {
        if (errno != EINPROGRESS)
            return give_up(errno);
        const int ready = PollFor(s, POLLOUT, kConnectTimeoutMs);
        if (ready <= 0)
            return give_up(ready == 0 ? ETIMEDOUT : errno);
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            return give_up(errno);
        if (error != 0)
            return give_up(error);
    }
    // Back to blocking, with the controller's time limit on sending; commands are short lines
    // that must leave at once.
    fcntl(s, F_SETFL, fcntl(s, F_GETFL) & ~O_NONBLOCK);
    // 700 ms becomes 700000 microseconds; TCP_NODELAY then sends each short line without waiting
    // to merge it with later bytes.
    timeval limit{0, kReceiveTimeoutMs * 1000};
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const int on = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    // Created before the watcher so that Close can always wake it; if it fails, the socket is
    // closed and the link stays unopened.
    m_wake = eventfd(0, EFD_CLOEXEC);
    if (m_wake < 0)
        return give_up(errno);
    m_socket = s;
    // Counters and flags restart before the watcher starts, so it never compares new arrivals with
    // the old connection's byte counts.
    m_consumed = 0;
    m_examined = 0;
    m_peerGone = false;
    m_working = false;
    m_watcher = std::thread([this] { Watch(); });
    return 1;
}

int CTcpip::Send(const std::string& text) {
    // The driver moves on to a new exchange: whatever it saw waiting has been dealt with.
    m_working = false;
    if (m_socket < 0) {
        Fail(ENOTSOCK);
        return 0;
    }
    size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a
        // signal. A send may take only part of the text, so the loop goes on from where it
        // stopped, and a zero return counts as EPIPE.
        const ssize_t n = ::send(m_socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Fail(n < 0 ? errno : EPIPE);
            return 0;
        }
        sent += size_t(n);
    }
    return 1;
}

int CTcpip::HasData() {
    std::lock_guard lock(m_readMutex);
    if (m_socket < 0)
        return 0;
    // A peek with no wait takes nothing, so the same bytes stay for GetReceiveBuffer; holding the
    // mutex means the watcher cannot take them between the peek and setting m_working.
    char peeked[kMaxReceive];
    if (recv(m_socket, peeked, sizeof peeked, MSG_PEEK | MSG_DONTWAIT) <= 0) {
        m_working = false;
        return 0;
    }
    // The driver reads what it saw next; the watcher must not take it from under it meanwhile.
    m_working = true;
    return 1;
}

int CTcpip::GetReceiveBuffer(std::string& text) {
    // Set before waiting for the mutex, so a watcher that takes the mutex after this point leaves
    // the bytes; cleared after the read, so bytes that arrived during it are examined on the
    // watcher's next pass.
    m_working = true;
    text.clear();
    int result;
    {
        std::lock_guard lock(m_readMutex);
        result = ReadLine(text);
    }
    m_working = false;
    return result;
}

// Runs with m_readMutex held. Waits until one deadline for readable data, peeks up to 250 bytes,
// then takes only up to and with the first line feed.
int CTcpip::ReadLine(std::string& text) {
    if (m_socket < 0) {
        Fail(ENOTSOCK);
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReceiveTimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int ready = PollFor(m_socket, POLLIN, int(std::max<long long>(left.count(), 0)));
        if (ready == 0)
            return 0;
        if (ready < 0) {
            Fail(errno);
            return -1;
        }
        char bytes[kMaxReceive];
        // Peeked first so that exactly one line can be removed; a would-block or interrupted peek
        // just waits again within the same deadline.
        const ssize_t n = recv(m_socket, bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (n <= 0) {
            // No bytes on a readable socket: the controller has closed the connection.
            Fail(n < 0 ? errno : ECONNRESET);
            return -1;
        }
        // A stream has no reply boundaries: a reply and the prompt behind it may come in one
        // segment, so one read takes one line and leaves the rest waiting.
        const std::string_view waiting(bytes, size_t(n));
        const size_t lineFeed = waiting.find('\n');
        // With "OK", a carriage return, a line feed and ">" waiting (5 bytes), the line feed is at
        // index 3, so 4 bytes are taken and "OK" returned while ">" stays; with no line feed, all
        // the peeked bytes count as one line.
        const size_t take = lineFeed == std::string_view::npos ? waiting.size() : lineFeed + 1;
        const ssize_t got = recv(m_socket, bytes, take, MSG_DONTWAIT);
        if (got <= 0) {
            Fail(got < 0 ? errno : ECONNRESET);
            return -1;
        }
        // Counts every byte taken, so that the watcher can tell which waiting bytes are new.
        m_consumed += uint64_t(got);
        text = TrimRight(std::string_view(bytes, size_t(got)));
        return 1;
    }
}

void CTcpip::Close() {
    // The eventfd write wakes the watcher's poll, and joining before the descriptors are closed
    // means the watcher never polls or reads a closed descriptor.
    if (m_watcher.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
        m_watcher.join();
    }
    if (m_wake >= 0) {
        ::close(m_wake);
        m_wake = -1;
    }
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    m_working = false;
}

std::string CTcpip::GetLastError() const {
    return ErrorText(m_lastError);
}

void CTcpip::regWndNotify(fw::MessageSink* window) {
    // A null window leaves the previous one in place, so the sink can be replaced here but not
    // cleared.
    if (window)
        m_notify.store(window);
}

void CTcpip::Fail(int errorNumber) {
    // System error numbers without an entry in WsaCode become the non-specified code.
    m_lastError = WsaCode(errorNumber);
}

// --- jog-box keys ------------------------------------------------------------------------------

JogBoxFilter::Packet CTcpip::RecogniseKey(const std::string& waiting) {
    // Matched on the right-trimmed text, so trailing line ends do not matter; the print key's text
    // is taken from the bytes after the eight key letters and trimmed on both sides, so "KEYPRINT
    // P12" followed by a line feed gives "P12".
    JogBoxFilter::Packet packet;
    const std::string text = TrimRight(waiting);
    if (text == "KEYDONE") {
        packet.key = JogBoxFilter::Key::Done;
    } else if (text.compare(0, 8, "KEYPRINT") == 0) {
        packet.key = JogBoxFilter::Key::Print;
        packet.text = Trim(std::string_view(waiting).substr(8));
    } else if (text == "KEYDELPNT") {
        packet.key = JogBoxFilter::Key::DeletePoint;
    } else {
        // The jog box's own packets, as the controller passes them on from its serial side.
        packet =
            JogBoxFilter::Classify(reinterpret_cast<const unsigned char*>(waiting.data()), waiting.size());
    }
    return packet;
}

void CTcpip::Watch() {
    // True while bytes already examined still wait; the socket then stays out of poll, because it
    // would report readable at once, and the pace time-out wakes the loop instead.
    bool waiting = false;
    for (;;) {
        pollfd fds[2] = {{m_wake, POLLIN, 0}, {m_socket, POLLIN, 0}};
        // Once the controller is gone, or while looked-at bytes wait, only a stop or the pace wakes us.
        const bool watchSocket = !waiting && !m_peerGone;
        // With the controller gone, only the wake descriptor is polled, with no time-out, so the
        // thread idles until Close.
        const int rc = poll(fds, watchSocket ? 2 : 1, m_peerGone ? -1 : (waiting ? kWatchPaceMs : -1));
        // A poll failure other than an interruption ends the thread; Close still joins it.
        if (rc < 0 && errno != EINTR)
            return;
        if (fds[0].revents != 0)
            return;
        // A pace time-out also examines, which is how bytes left behind during a driver read get
        // looked at once the driver is done.
        if (!m_peerGone)
            waiting = ExamineArrivals();
    }
}

bool CTcpip::ExamineArrivals() {
    fw::MessageSink* sink = nullptr;
    JogBoxFilter::Packet packet;
    bool left;
    {
        std::lock_guard lock(m_readMutex);
        char bytes[kMaxReceive];
        // A zero-byte peek or a hard error marks the peer gone; an empty non-blocking socket just
        // means nothing waits.
        const ssize_t n = recv(m_socket, bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
        if (n <= 0) {
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                m_peerGone = true; // the driver learns of it from its next receive
            return false;
        }
        // FIONREAD may count beyond the 250 peeked bytes, so the larger figure gives the total
        // received. Example: 120 bytes consumed and 6 waiting give 126; if 126 was already
        // examined, nothing new has come.
        int available = 0;
        ioctl(m_socket, FIONREAD, &available);
        const uint64_t arrived = m_consumed + uint64_t(std::max(available, int(n)));
        // Bytes that a driver is reading, or that were looked at before, are no new key; bytes
        // that came while a driver read are looked at once it is done.
        if (arrived == m_examined || m_working)
            return true;
        // Marked as examined before the sink and interval checks, so bytes turned down below are
        // never examined as a key again and stay for the driver.
        m_examined = arrived;
        sink = m_notify.load();
        const uint64_t now = m_clock->TickMs();
        // With no sink there is no one to tell; a key within kKeyIntervalMs of the last accepted
        // one, for example at 5800 ms after one at 5000 ms, is skipped.
        if (!sink || (m_lastKeyMs && now - *m_lastKeyMs <= kKeyIntervalMs))
            return true;
        packet = RecogniseKey(std::string(bytes, size_t(n)));
        if (packet.key == JogBoxFilter::Key::None)
            return true;
        // Only the bytes that made the key go; anything that came behind them stays for the driver.
        const ssize_t got = recv(m_socket, bytes, size_t(n), MSG_DONTWAIT);
        if (got > 0)
            m_consumed += uint64_t(got);
        m_lastKeyMs = now;
        // True when more than the key's bytes were waiting, so the watcher goes on pacing instead
        // of polling the socket.
        left = m_consumed < arrived;
    }
    // Posted after the mutex is released, so a slow sink never holds up the driver's reads.
    if (packet.key == JogBoxFilter::Key::Print)
        sink->Post(fw::msg::Make<fw::msg::kJogKeyPrint>(0, 0, packet.text));
    else
        sink->Post(JogBoxFilter::MessageId(packet.key), 0, 0);
    return left;
}

// --- errors ------------------------------------------------------------------------------------

int CTcpip::WsaCode(int errorNumber) {
    // Maps system error numbers to the fixed codes that ErrorText looks up; several system errors
    // may share one code.
    switch (errorNumber) {
    case EACCES:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EAGAIN:
        return 10035;
    case EINPROGRESS:
    case EALREADY:
        return 10036;
    case ENOTSOCK:
    case EBADF:
        return 10038;
    case EMSGSIZE:
        return 10040;
    case EOPNOTSUPP:
        return 10045;
    case ENETDOWN:
        return 10050;
    case ENETRESET:
        return 10052;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
        return 10054;
    case ENOBUFS:
        return 10055;
    case ENOTCONN:
        return 10057;
    case EPIPE:
    case ESHUTDOWN:
        return 10058;
    case ETIMEDOUT:
        return 10060;
    case ECONNREFUSED:
        return 10061;
    case EHOSTUNREACH:
        return 10065;
    default:
        return kNonSpecified;
    }
}

std::string CTcpip::ErrorText(int wsaCode) {
    // Codes with no case here, including some that WsaCode produces and the non-specified code,
    // fall to the general sentence.
    switch (wsaCode) {
    case 10013:
        return "The requested address is a broadcast address, but the appropriate flag was not set";
    case 10014:
        return "The lpBuf argument is not in a valid part of the user address space";
    case 10022:
        return "The socket has not been bound with Bind.";
    case 10035:
        return "The socket is marked as nonblocking and the requested operation would block.";
    case 10036:
        return "A blocking Windows Sockets operation is in progress";
    case 10038:
        return "The descriptor is not a socket.";
    case 10040:
        return "The socket is of type SOCK_DGRAM, and the datagram is larger than the maximum supported by "
               "the "
               "Windows Sockets implementation.";
    case 10045:
        return "MSG_OOB was specified, but the socket is not of type SOCK_STREAM.";
    case 10050:
        return "The Windows Sockets implementation detected that the network subsystem failed.";
    case 10052:
        return "The connection must be reset because the Windows Sockets implementation dropped it.";
    case 10053:
        return "The virtual circuit was aborted due to timeout or other failure.";
    case 10054:
        return "The virtual circuit was reset by the remote side.";
    case 10055:
        return "The Windows Sockets implementation reports a buffer deadlock.";
    case 10057:
        return "The socket is not connected.";
    case 10058:
        return "The socket has been shut down; it is not possible to call Send on a socket after ShutDown "
               "has "
               "been invoked with nHow set to 1 or 2.";
    default:
        return "A non-specified TCPIP error occurred.";
    }
}
