/*
 * Implements the timed, buffered and line-oriented operations of the serial port on top of the
 * byte and buffer primitives a derived port supplies. Each timed operation first makes a
 * TimedOperation, then calls a primitive; while that answers RS232_TIMEOUT, it pauses a
 * millisecond and tries again until the timeout runs out or IdleFunction returns a negative value.
 * The byte count and elapsed time describe the last operation. The notify window, print-key text
 * and error status sit behind atomics or a mutex, so line threads can set them while the owner
 * reads.
 */
#include "devices/serial/RS232.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"

#include <cstring>

// Resets the byte count and elapsed time of a timed operation, waits between its tries and
// records the elapsed time when the operation ends.
class RS232::TimedOperation {
public:
    // Zeroing the counters here means an operation refused at once still reports 0 bytes and its
    // own short time.
    TimedOperation(RS232& port, long timeout)
        : m_port(port), m_timeout(timeout), m_start(port.m_clock->TickMs()) {
        m_port.m_byteCount = 0;
        m_port.m_elapsedTime = 0;
    }
    // Runs on every return path, so ElapsedTime always covers the operation just ended.
    ~TimedOperation() { m_port.m_elapsedTime = long(m_port.m_clock->TickMs() - m_start); }

    // 0 after a pause when the operation may try again; RS232_TIMEOUT when its time is up, or the
    // negative value of the idle function.
    int Pause() {
        // A timeout of -1 never expires; 0 expires at the first pause, so the operation makes
        // exactly one attempt; 50 allows tries until 50 ms have passed since construction.
        if (m_timeout >= 0 && m_port.m_clock->TickMs() - m_start >= uint64_t(m_timeout))
            return RS232_TIMEOUT;
        if (int idle = m_port.IdleFunction(); idle < 0)
            return idle;
        m_port.m_clock->SleepMs(1);
        return RS232_SUCCESS;
    }

private:
    RS232& m_port;
    const long m_timeout;
    const uint64_t m_start;
};

RS232::RS232() : m_clock(fw::Context().clock) {}

RS232::~RS232() = default;

int RS232::FlushRXBuffer() {
    // 33 bytes hold 32 received bytes and the zero read_buffer adds; the loop repeats until a read
    // yields nothing or the port fails.
    char discard[33];
    do {
        read_buffer(discard, sizeof discard);
    } while (m_byteCount > 0 && ErrorStatus() >= 0);
    return ErrorStatus() < 0 ? ErrorStatus() : RS232_SUCCESS;
}

std::string RS232::ErrorName(int code) const {
    switch (code) {
    case RS232_SUCCESS:
        return "Success";
    case RS232_WARNING:
        return "General Warning";
    case RS232_FUNCTION_NOT_SUPPORTED:
        return "Function not supported";
    case RS232_TIMEOUT:
        return "Timeout";
    case RS232_ILLEGAL_BAUD_RATE:
        return "Illegal baud rate";
    case RS232_ILLEGAL_PARITY_SETTING:
        return "Illegal parity setting";
    case RS232_ILLEGAL_WORD_LENGTH:
        return "Illegal word length";
    case RS232_ILLEGAL_STOP_BITS:
        return "Illegal stop bits";
    case RS232_ILLEGAL_LINE_NUMBER:
        return "Illegal line number";
    case RS232_NO_MODEM_RESPONSE:
        return "No modem response";
    case RS232_NO_TERMINATOR:
        return "No terminator";
    case RS232_DTR_NOT_SUPPORTED:
        return "DTR control not supported";
    case RS232_RTS_NOT_SUPPORTED:
        return "RTS control not supported";
    case RS232_RTS_CTS_NOT_SUPPORTED:
        return "RTS/CTS handshaking not supported";
    case RS232_DTR_DSR_NOT_SUPPORTED:
        return "DTR/DSR handshaking not supported";
    case RS232_XON_XOFF_NOT_SUPPORTED:
        return "XON/XOFF handshaking not supported";
    case RS232_ERROR:
        return "General Error";
    case RS232_IRQ_IN_USE:
        return "IRQ line in use";
    case RS232_PORT_NOT_FOUND:
        return "Port not found";
    case RS232_PORT_IN_USE:
        return "Port in use";
    case RS232_ILLEGAL_IRQ:
        return "Illegal IRQ";
    case RS232_MEMORY_ALLOCATION_ERROR:
        return "Memory allocation error";
    case RS232_ABORTED:
        return "Serial communication aborted";
    default:
        break;
    }
    // Unnamed codes inside the error or warning ranges are reserved ones; anything else lies
    // outside every range.
    if ((code > RS232_ERROR && code <= RS232_NEXT_FREE_ERROR) ||
        (code >= RS232_NEXT_FREE_WARNING && code < RS232_SUCCESS))
        return "Undefined error";
    return "Error code undefined";
}

int RS232::DebugLineCount() const {
    return 4;
}

std::string RS232::FormatDebugOutput(int line) const {
    const Settings& s = m_settings;
    switch (line) {
    case 0:
        return fw::Format("Port number: %d", m_portNumber);
    case 1:
        return fw::Format("Settings: %ld,%c,%d,%d  DTR %d  RTS %d  XON/XOFF %d  RTS/CTS %d  DTR/DSR %d",
                          s.BaudRate, s.Parity, s.WordLength, s.StopBits, s.Dtr, s.Rts, s.XonXoff, s.RtsCts,
                          s.DtrDsr);
    case 2:
        return fw::Format("Error status: %d (%s)", ErrorStatus(), ErrorName(ErrorStatus()).c_str());
    case 3:
        return fw::Format("Last operation: %u bytes in %ld ms", m_byteCount, m_elapsedTime);
    default:
        return {};
    }
}

int RS232::Read(long timeout) {
    TimedOperation op(*this, timeout);
    if (ErrorStatus() < 0)
        return ErrorStatus();
    for (;;) {
        const int c = read_byte();
        // Any result other than a timeout ends the read, whether it is a data byte or an error.
        if (c != RS232_TIMEOUT)
            return c;
        if (int rc = op.Pause(); rc < 0)
            return rc;
    }
}

int RS232::Read(char* buffer, unsigned size, long timeout) {
    TimedOperation op(*this, timeout);
    if (ErrorStatus() < 0)
        return ErrorStatus();
    if (size == 0)
        return RS232_SUCCESS;
    // Each call gets only the room still left, so the zero it writes stays inside the buffer; size
    // 8 first asks for up to 7 bytes, then for 7 minus what came.
    const unsigned wanted = size - 1;
    unsigned got = 0;
    int rc = RS232_SUCCESS;
    buffer[0] = 0;
    for (;;) {
        rc = read_buffer(buffer + got, size - got);
        // read_buffer sets the byte count to its own chunk, so the total is kept here and stored
        // at the end.
        got += m_byteCount;
        // Reaching size - 1 bytes counts as success even if the last chunk ended in a timeout.
        if (got >= wanted) {
            rc = RS232_SUCCESS;
            break;
        }
        if (rc < 0 && rc != RS232_TIMEOUT)
            break;
        if ((rc = op.Pause()) < 0)
            break;
    }
    buffer[got] = 0;
    m_byteCount = got;
    return rc;
}

int RS232::Read(char* buffer, unsigned size, long timeout, const char* terminator) {
    // A missing or empty terminator makes this a fixed-length read.
    if (!terminator || !*terminator)
        return Read(buffer, size, timeout);
    TimedOperation op(*this, timeout);
    if (ErrorStatus() < 0)
        return ErrorStatus();
    if (size == 0)
        return RS232_SUCCESS;
    const size_t terminatorLength = std::strlen(terminator);
    const unsigned room = size - 1;
    unsigned got = 0;
    int rc = RS232_SUCCESS;
    while (got < room) {
        // Reads byte by byte, so nothing after the terminator is taken from the port.
        const int c = read_byte();
        if (c >= 0) {
            buffer[got++] = char(c);
            if (got >= terminatorLength &&
                std::memcmp(buffer + got - terminatorLength, terminator, terminatorLength) == 0) {
                // With terminator "\r\n" and "OK\r\n" received, the tail matches after the fourth
                // byte and got drops from 4 to 2, leaving "OK".
                got -= unsigned(terminatorLength);
                break;
            }
            continue;
        }
        if (c != RS232_TIMEOUT) {
            rc = c;
            break;
        }
        if ((rc = op.Pause()) < 0)
            break;
    }
    buffer[got] = 0;
    m_byteCount = got;
    return rc;
}

int RS232::Write(int c, long timeout) {
    TimedOperation op(*this, timeout);
    if (ErrorStatus() < 0)
        return ErrorStatus();
    for (;;) {
        const int rc = write_byte(c);
        if (rc == RS232_SUCCESS)
            m_byteCount = 1;
        if (rc != RS232_TIMEOUT)
            return rc;
        if (int pause = op.Pause(); pause < 0)
            return pause;
    }
}

int RS232::Write(const char* buffer, unsigned length, long timeout, const char* terminator) {
    TimedOperation op(*this, timeout);
    if (ErrorStatus() < 0)
        return ErrorStatus();
    if (!buffer)
        buffer = "";
    if (length == 0)
        length = unsigned(std::strlen(buffer));
    // The buffer goes first, then the terminator; a null terminator gives an empty second part
    // that the loop skips.
    const struct {
        const char* bytes;
        unsigned length;
    } parts[] = {{buffer, length}, {terminator, terminator ? unsigned(std::strlen(terminator)) : 0u}};
    unsigned queued = 0;
    int rc = RS232_SUCCESS;
    for (const auto& part : parts) {
        unsigned done = 0;
        while (done < part.length) {
            rc = write_buffer(part.bytes + done, part.length - done);
            done += m_byteCount;
            // queued sums both parts, so on failure the byte count tells how much reached the
            // queue.
            queued += m_byteCount;
            if (done >= part.length)
                break;
            if ((rc < 0 && rc != RS232_TIMEOUT) || (rc = op.Pause()) < 0) {
                m_byteCount = queued;
                return rc;
            }
        }
    }
    m_byteCount = queued;
    return RS232_SUCCESS;
}

int RS232::Peek() {
    if (ErrorStatus() < 0)
        return ErrorStatus();
    // Room for one byte plus the zero Peek writes; a port without Peek passes its unsupported code
    // on.
    char next[2];
    if (int rc = Peek(next, sizeof next); rc < 0)
        return rc;
    return m_byteCount > 0 ? int(static_cast<unsigned char>(next[0])) : int(RS232_TIMEOUT);
}

// Stored atomically so a line thread can read the window through NotifyWindow at any time; once
// set it can be replaced but not cleared.
void RS232::regWndNotify(fw::MessageSink* window) {
    if (window)
        m_notifyWindow.store(window);
}

std::string RS232::PrintKeyText() const {
    // Returns a copy under the lock, so a line thread may replace the text meanwhile.
    std::lock_guard lock(m_printKeyMutex);
    return m_printKeyText;
}

void RS232::SetPrintKeyText(const std::string& text) {
    std::lock_guard lock(m_printKeyMutex);
    m_printKeyText = text;
}

void RS232::SetErrorStatus(int status) {
    // The exchange succeeds only from success, so when two threads fail at once only the first
    // status sticks, and nothing here resets it.
    int expected = RS232_SUCCESS;
    if (status < 0)
        m_errorStatus.compare_exchange_strong(expected, status);
}
