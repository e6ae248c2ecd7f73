#pragma once

#include "devices/serial/RS232Error.h"
#include "devices/serial/Settings.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace fw {
class Clock;
class MessageSink;
} // namespace fw

// The serial port as the instrument and controller drivers use it: timed reads and writes of bytes,
// lines and buffers, line settings, error codes with their names, and the window that is told of the
// jog-box keys arriving on the line. Win32Port is the port on a serial device.
//
// Every buffer that receives bytes comes with its size, terminating zero included: at most size - 1
// bytes are stored and the zero always lands inside the buffer. Timeouts are in milliseconds,
// -1 waits without limit, 0 makes a single attempt. Once the error status is negative the port
// refuses all further work and every operation returns that status.
class RS232 {
public:
    virtual ~RS232();
    RS232(const RS232&) = delete;
    RS232& operator=(const RS232&) = delete;

    // Moves up to size - 1 received bytes into buffer and ends them with a zero; the byte count holds
    // how many; RS232_TIMEOUT when fewer came.
    virtual int read_buffer(char* buffer, unsigned size) = 0;
    // Queues as many of the n bytes as fit; the byte count holds how many; RS232_TIMEOUT when not all did.
    virtual int write_buffer(const char* buffer, unsigned n) = 0;
    // The next received byte (0..255) or RS232_TIMEOUT.
    virtual int read_byte() = 0;
    // 0 when the byte was queued, RS232_TIMEOUT when the transmit queue is full.
    virtual int write_byte(int c) = 0;
    virtual int Set(long baudRate = -1, int parity = -1, int wordLength = -1, int stopBits = -1) = 0;
    virtual int TXSpaceFree() = 0;
    virtual int RXSpaceUsed() = 0;
    // Modem lines: 1 when active.
    virtual int Cd() = 0;
    virtual int Ri() = 0;
    virtual int Cts() = 0;
    virtual int Dsr() = 0;
    // Line errors seen since they were last cleared: 1 when seen; a clear argument other than 0 and -1
    // clears the error.
    virtual int ParityError(int clear = -1) = 0;
    virtual int BreakDetect(int clear = -1) = 0;
    virtual int FramingError(int clear = -1) = 0;
    virtual int HardwareOverrunError(int clear = -1) = 0;

    // Operations a port may lack answer RS232_FUNCTION_NOT_SUPPORTED.
    virtual int Break(long milliseconds) { return RS232_FUNCTION_NOT_SUPPORTED; }
    virtual int SoftwareOverrunError(int clear = -1) { return RS232_FUNCTION_NOT_SUPPORTED; }
    // Handshakes and control lines: -1 reports the current state, 0 or 1 sets it; the new state or an error.
    virtual int XonXoffHandshaking(int on = -1) { return RS232_FUNCTION_NOT_SUPPORTED; }
    virtual int RtsCtsHandshaking(int on = -1) { return RS232_FUNCTION_NOT_SUPPORTED; }
    virtual int DtrDsrHandshaking(int on = -1) { return RS232_FUNCTION_NOT_SUPPORTED; }
    virtual int Dtr(int on = -1) { return RS232_FUNCTION_NOT_SUPPORTED; }
    virtual int Rts(int on = -1) { return RS232_FUNCTION_NOT_SUPPORTED; }
    // Copies up to size - 1 received bytes without removing them, ends them with a zero; the byte count holds
    // how many.
    virtual int Peek(char* buffer, unsigned size) { return RS232_FUNCTION_NOT_SUPPORTED; }
    virtual int RXSpaceFree() { return RS232_FUNCTION_NOT_SUPPORTED; }
    virtual int TXSpaceUsed() { return RS232_FUNCTION_NOT_SUPPORTED; }
    virtual int FlushRXBuffer();
    virtual int FlushTXBuffer() { return RS232_FUNCTION_NOT_SUPPORTED; }
    virtual std::string ErrorName(int code) const;
    // Called between the tries of every timed operation; a negative value ends the operation with it.
    virtual int IdleFunction() { return RS232_SUCCESS; }
    // Line `line` (from 0) of the port's diagnostic text; empty past the last line.
    virtual std::string FormatDebugOutput(int line) const;
    virtual int DebugLineCount() const;

    // One byte (0..255) or RS232_TIMEOUT.
    int Read(long timeout);
    // Exactly size - 1 bytes: 0 when all came, RS232_TIMEOUT with those that came otherwise.
    int Read(char* buffer, unsigned size, long timeout);
    // Bytes up to the terminator, which is removed: 0 when it came or the buffer is full, RS232_TIMEOUT
    // with what came otherwise. The byte count holds the bytes kept.
    int Read(char* buffer, unsigned size, long timeout, const char* terminator);
    int Write(int c, long timeout);
    // Queues the buffer (length 0: up to its terminating zero) and then the terminator, if any;
    // 0 when all was queued, else RS232_TIMEOUT; the byte count holds the bytes queued.
    int Write(const char* buffer, unsigned length = 0, long timeout = 0, const char* terminator = nullptr);
    // The next received byte without removing it, or RS232_TIMEOUT.
    int Peek();
    int ErrorStatus() const { return m_errorStatus.load(); }
    // The window told of the jog-box keys arriving on the line; a null window is ignored.
    void regWndNotify(fw::MessageSink* window);

    // 0-based number of a "COMn" port (COM1 is 0); -1 for other names.
    int PortNumber() const { return m_portNumber; }
    const Settings& SavedSettings() const { return m_savedSettings; }
    const Settings& CurrentSettings() const { return m_settings; }
    unsigned ByteCount() const { return m_byteCount; }
    long ElapsedTime() const { return m_elapsedTime; }
    // The text of the last print key that arrived on the line.
    std::string PrintKeyText() const;

protected:
    RS232();

    fw::MessageSink* NotifyWindow() const { return m_notifyWindow.load(); }
    void SetPrintKeyText(const std::string& text);
    // Makes a negative status final unless an earlier one already is.
    void SetErrorStatus(int status);

    int m_portNumber = -1;
    Settings m_savedSettings;
    Settings m_settings;
    unsigned m_byteCount = 0;
    long m_elapsedTime = 0;
    fw::Clock* const m_clock; // the clock in force when the port was made

private:
    class TimedOperation;

    std::atomic<int> m_errorStatus{RS232_SUCCESS};
    std::atomic<fw::MessageSink*> m_notifyWindow{nullptr};
    mutable std::mutex m_printKeyMutex;
    std::string m_printKeyText;
};
