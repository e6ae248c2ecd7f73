#pragma once

#include "devices/serial/JogBoxFilter.h"

#include "framework/core/Clock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace fw {
class MessageSink;
}

// The TCP/IP line to a networked CMM controller (the Kavor controller on port 2001, the
// distributed controller on port 1234): connect, send, look for waiting data, receive with the
// controller's time limit, close, and the socket's last error as a sentence for the error list.
// Between replies the controller may send the operator's jog-box keys; a watcher thread of the
// link recognises them and posts them to the registered window, while a driver that is reading a
// reply keeps the watcher off its data.
class CTcpip {
public:
    static constexpr unsigned kKavorPort = 2001;
    static constexpr unsigned kDistributedPort = 1234;
    static constexpr int kReceiveTimeoutMs = 700;
    static constexpr size_t kMaxReceive = 250;
    // A key within this time of the previous accepted one is left for the driver.
    static constexpr uint64_t kKeyIntervalMs = 1000;
    // How long a connection may take to be accepted before the attempt counts as failed.
    static constexpr int kConnectTimeoutMs = 5000;

    // Keeps the application context's clock for the key interval.
    CTcpip();
    ~CTcpip();
    CTcpip(const CTcpip&) = delete;
    CTcpip& operator=(const CTcpip&) = delete;

    // The port of the controller kind: "DC" the distributed controller, anything else the Kavor controller.
    static unsigned PortFor(const std::string& kind);
    // True for a dotted IPv4 address or a host name (letters, digits, hyphens between dots); the
    // address comes from the operator, so nothing else is handed to the resolver.
    static bool IsValidAddress(const std::string& address);

    // Connects to the controller kind's port at the address; nonzero once connected, 0 on failure
    // (GetLastError tells why).
    int Connect(const std::string& address, const std::string& kind);
    int ConnectToPort(const std::string& address, unsigned port);
    // Sends the text's bytes; 1 when the socket took them all, 0 on a socket error.
    int Send(const std::string& text);
    // 1 when received bytes wait. Waiting bytes are then kept for the caller's next receive, not
    // taken as keys.
    int HasData();
    // Waits up to 700 ms for data and takes at most one line of it (up to and with its line
    // feed, at most 250 bytes), trimmed at the right: 1 with the text, 0 when nothing came, -1 on
    // a socket error (GetLastError tells which; a controller that closed the connection is one).
    int GetReceiveBuffer(std::string& text);
    // Stops the key watcher and closes the socket.
    void Close();
    bool IsOpen() const { return m_socket >= 0; }
    // The last socket error as a sentence.
    std::string GetLastError() const;
    // The window told of the jog-box keys; a null window is ignored.
    void regWndNotify(fw::MessageSink* window);

    // What the bytes waiting between replies are: a jog-box key (with the print key's text) or data.
    static JogBoxFilter::Packet RecogniseKey(const std::string& waiting);
    // The sentence of a Windows Sockets error code; the codes are those of the controller
    // software's own messages, so the texts stay the same on every system.
    static std::string ErrorText(int wsaCode);
    // The Windows Sockets code of a system error number.
    static int WsaCode(int errorNumber);

private:
    void Fail(int errorNumber);
    void StartWatcher();
    void Watch();
    // Looks at bytes that came since the last look; true when bytes stay waiting afterwards.
    bool ExamineArrivals();
    int ReadLine(std::string& text);

    int m_socket = -1;
    int m_wake = -1; // tells the watcher to stop
    std::thread m_watcher;
    fw::RealClock m_realClock; // when the context has no clock
    fw::Clock* const m_clock;
    std::atomic<fw::MessageSink*> m_notify{nullptr};
    // 1 while a driver reads a reply, or has seen waiting bytes it is about to read.
    std::atomic<bool> m_working{false};
    std::atomic<int> m_lastError{0};
    // Every read of the socket, by the driver or the watcher, holds this.
    std::mutex m_readMutex;
    uint64_t m_consumed = 0; // bytes taken from the socket so far
    uint64_t m_examined = 0; // bytes (taken or waiting) the watcher has looked at
    bool m_peerGone = false;
    std::optional<uint64_t> m_lastKeyMs;
};
