#pragma once

#include "standins/cmmcontroller/ControllerLine.h"

#include <string>

namespace serial_test {

// The far end of a serial line: a pseudo-terminal whose master side the test drives, while the port
// under test opens the slave side by its path. A write that fails fails the test.
class PtyPeer {
public:
    const std::string& SlavePath() const { return m_line.SlavePath(); }
    // Writes all bytes, waiting while the line takes no more.
    void Send(const std::string& bytes);
    // Writes what the line takes at once; returns that count.
    size_t SendSome(const std::string& bytes) { return m_line.SendSome(bytes); }
    // Reads until n bytes came or timeoutMs passed.
    std::string Receive(size_t n, int timeoutMs) { return m_line.Receive(n, timeoutMs); }
    // Hangs up the line (closes the master side).
    void HangUp() { m_line.HangUp(); }

private:
    cmm_standin::CControllerLine m_line;
};

using cmm_standin::WaitUntil;

} // namespace serial_test
