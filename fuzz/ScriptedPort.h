/*
 * Plays a serial port's far end for fuzz drivers. Written bytes collect into a line until a CR or
 * LF ends it, and the answers predicate then decides whether the peer replies. A reply queues the
 * script's next answer, with lineEnd after each of its lines. Reads drain that queue, and an empty
 * queue reads as a timeout.
 */
#pragma once

#include "devices/serial/RS232.h"
#include "fuzz/ReplyScript.h"

#include <deque>
#include <functional>
#include <string>

// A serial port whose far end answers from a reply script: each line the driver writes that the
// peer answers releases the script's next answer, its lines ended by the peer's line end.
class ScriptedPort : public RS232 {
public:
    ScriptedPort(ReplyScript& script, std::function<bool(const std::string&)> answers, std::string lineEnd)
        : m_script(script), m_answers(std::move(answers)), m_lineEnd(std::move(lineEnd)) {}

    // Fills up to size-1 bytes and adds a terminating zero; only a completely filled buffer counts
    // as success. Size 5 with three bytes queued gives "abc", a count of 3 and RS232_TIMEOUT.
    int read_buffer(char* buffer, unsigned size) override {
        unsigned n = 0;
        while (n + 1 < size && !m_received.empty()) {
            buffer[n++] = m_received.front();
            m_received.pop_front();
        }
        if (size > 0)
            buffer[n] = 0;
        m_byteCount = n;
        return n + 1 == size ? RS232_SUCCESS : RS232_TIMEOUT;
    }
    int write_buffer(const char* buffer, unsigned n) override {
        for (unsigned i = 0; i < n; ++i)
            Take(buffer[i]);
        m_byteCount = n;
        return RS232_SUCCESS;
    }
    int read_byte() override {
        if (m_received.empty())
            return RS232_TIMEOUT;
        // The byte is returned as 0 to 255, never sign-extended.
        const unsigned char c = static_cast<unsigned char>(m_received.front());
        m_received.pop_front();
        return c;
    }
    int write_byte(int c) override {
        Take(char(c));
        return RS232_SUCCESS;
    }
    int Set(long, int, int, int) override { return RS232_SUCCESS; }
    int TXSpaceFree() override { return 4096; }
    int RXSpaceUsed() override { return int(m_received.size()); }
    int Cd() override { return 0; }
    int Ri() override { return 0; }
    int Cts() override { return 1; }
    int Dsr() override { return 1; }
    int ParityError(int) override { return 0; }
    int BreakDetect(int) override { return 0; }
    int FramingError(int) override { return 0; }
    int HardwareOverrunError(int) override { return 0; }

private:
    // Each CR and each LF ends a line, so "OK\r\n" offers the predicate two lines, "OK\r" and
    // "\n".
    void Take(char c) {
        m_line += c;
        if (c != '\n' && c != '\r')
            return;
        std::vector<std::string> lines;
        if (m_answers(m_line) && m_script.Next(lines))
            for (const std::string& line : lines) {
                m_received.insert(m_received.end(), line.begin(), line.end());
                m_received.insert(m_received.end(), m_lineEnd.begin(), m_lineEnd.end());
            }
        m_line.clear();
    }

    ReplyScript& m_script;
    std::function<bool(const std::string&)> m_answers;
    std::string m_lineEnd;
    std::string m_line;
    std::deque<char> m_received;
};
