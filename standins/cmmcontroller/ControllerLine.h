#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <termios.h>

namespace cmm_standin {

// The controller's end of a serial line: the master side of a pseudo-terminal, whose slave side a
// port opens by its path as it would open the line to a real controller.
class CControllerLine {
public:
    // Throws std::runtime_error when the system has no pseudo-terminal to give.
    CControllerLine();
    ~CControllerLine();
    CControllerLine(const CControllerLine&) = delete;
    CControllerLine& operator=(const CControllerLine&) = delete;

    const std::string& SlavePath() const { return m_slavePath; }
    // Writes all bytes, waiting while the line takes no more; false when the line is gone.
    bool Send(const std::string& bytes);
    // Writes what the line takes at once; returns that count.
    size_t SendSome(const std::string& bytes);
    // What came within timeoutMs, at most n bytes; it returns at once while nobody holds the slave
    // side open (before a port opens it, or after the port closed it).
    std::string Receive(size_t n, int timeoutMs);
    // Bytes taken off the line that the next Receive hands out again, before what the line holds.
    void PutBack(const std::string& bytes) { m_putBack.insert(0, bytes); }
    // True once bytes wait to be received, within timeoutMs; false at once while nobody holds the
    // slave side open.
    bool InputWaiting(int timeoutMs) const;
    // True while nobody holds the slave side open (a port that closed its line).
    bool PeerClosed() const;
    // The line settings the port set on its side; false when they cannot be read.
    bool LineSettings(termios& settings) const;
    // Pulls the plug: the controller's side of the line goes away.
    void HangUp();
    // A new line after a hang-up (another pseudo-terminal, so SlavePath changes); throws as the
    // constructor does. Only the thread that uses the line may call it.
    void Reopen();
    bool IsOpen() const { return m_master >= 0; }

private:
    void Open();

    std::atomic<int> m_master{-1};
    std::string m_slavePath;
    std::string m_putBack; // only the thread that uses the line touches it
};

// Polls the condition every millisecond for at most timeoutMs; true once it holds.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

} // namespace cmm_standin
