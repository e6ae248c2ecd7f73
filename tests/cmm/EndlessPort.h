#pragma once

#include "devices/serial/RS232.h"

#include <atomic>
#include <mutex>
#include <string>

namespace cmm_test {

// A serial port whose far end never goes quiet: it sends the same short line over and over, as a
// controller stuck in a loop or a port at the wrong speed does, from the start or only once the
// driver wrote something. It keeps what the driver wrote.
class EndlessPort : public RS232 {
public:
    explicit EndlessPort(bool fromTheStart, std::string line = "XX\r\n")
        : m_sending(fromTheStart), m_line(std::move(line)) {}

    int read_buffer(char* buffer, unsigned size) override {
        unsigned n = 0;
        for (int c; n + 1 < size && (c = read_byte()) >= 0;)
            buffer[n++] = char(c);
        if (size > 0)
            buffer[n] = 0;
        m_byteCount = n;
        return n + 1 == size ? RS232_SUCCESS : RS232_TIMEOUT;
    }
    int write_buffer(const char* buffer, unsigned n) override {
        m_sending = true;
        m_byteCount = n;
        const std::lock_guard<std::mutex> lock(m_writtenMutex);
        m_written.append(buffer, n);
        return RS232_SUCCESS;
    }
    int read_byte() override {
        if (!m_sending)
            return RS232_TIMEOUT;
        const char c = m_line[m_next];
        m_next = (m_next + 1) % m_line.size();
        return static_cast<unsigned char>(c);
    }
    int write_byte(int c) override {
        m_sending = true;
        const std::lock_guard<std::mutex> lock(m_writtenMutex);
        m_written += char(c);
        return RS232_SUCCESS;
    }
    int Set(long, int, int, int) override { return RS232_SUCCESS; }
    int TXSpaceFree() override { return 4096; }
    int RXSpaceUsed() override { return m_sending ? int(m_line.size()) : 0; }
    int Cd() override { return 0; }
    int Ri() override { return 0; }
    int Cts() override { return 1; }
    int Dsr() override { return 1; }
    int ParityError(int) override { return 0; }
    int BreakDetect(int) override { return 0; }
    int FramingError(int) override { return 0; }
    int HardwareOverrunError(int) override { return 0; }

    // Every byte the driver wrote, in order.
    std::string Written() const {
        const std::lock_guard<std::mutex> lock(m_writtenMutex);
        return m_written;
    }

private:
    std::atomic<bool> m_sending;
    mutable std::mutex m_writtenMutex;
    std::string m_written;
    std::string m_line;
    size_t m_next = 0;
};

} // namespace cmm_test
