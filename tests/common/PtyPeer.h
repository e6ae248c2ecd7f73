#pragma once

#include <functional>
#include <string>

namespace serial_test {

// The far end of a serial line: a pseudo-terminal whose master side the test drives, while the port
// under test opens the slave side by its path.
class PtyPeer {
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& SlavePath() const { return m_slavePath; }
    // Writes all bytes, waiting while the line takes no more.
    void Send(const std::string& bytes);
    // Writes what the line takes at once; returns that count.
    size_t SendSome(const std::string& bytes);
    // Reads until n bytes came or timeoutMs passed.
    std::string Receive(size_t n, int timeoutMs);
    // Hangs up the line (closes the master side).
    void HangUp();

private:
    int m_master = -1;
    std::string m_slavePath;
};

// Polls the condition every millisecond for at most timeoutMs.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

} // namespace serial_test
