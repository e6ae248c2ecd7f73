#include "standins/cmmcontroller/LineSession.h"

#include "standins/cmmcontroller/TrafficLog.h"

#include <chrono>
#include <thread>

namespace cmm_standin {

CLineFaults::Fault CLineSession::Take(const std::string& command) {
    if (m_log)
        m_log->Command(command);
    const CLineFaults::Fault fault = m_faults ? m_faults->Next(command) : CLineFaults::Fault{};
    if (fault.kind != CLineFaults::Kind::kNone)
        Note(CLineFaults::Name(fault.kind));
    return fault;
}

void CLineSession::Note(const std::string& text) {
    if (m_log)
        m_log->Note(text);
}

bool CLineSession::Deliver(const CLineFaults::Fault& fault, const std::string& answer) {
    using Kind = CLineFaults::Kind;
    switch (fault.kind) {
    case Kind::kTimeout:
        return true;
    case Kind::kDropLine:
        // The plug is pulled; after a while the line is back, as a new one.
        m_line.HangUp();
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
        m_line.Reopen();
        // The note follows the link to the new line, so whoever reads it finds the line in place.
        if (m_onNewLine)
            m_onNewLine(m_line.SlavePath());
        Note("new line " + m_line.SlavePath());
        return false;
    case Kind::kLate:
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
        break;
    default:
        break;
    }
    if (answer.empty())
        return true;
    const std::string sent = fault.kind == Kind::kGarble ? CLineFaults::Garble(answer) : answer;
    if (m_log)
        m_log->Answer(sent);
    m_line.Send(sent);
    return true;
}

void CLineSession::SendUnasked(const std::string& bytes) {
    if (m_log)
        m_log->Note("unasked " + CTrafficLog::Printable(bytes));
    m_line.Send(bytes);
}

} // namespace cmm_standin
