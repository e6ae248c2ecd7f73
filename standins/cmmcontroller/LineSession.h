#pragma once

#include "standins/cmmcontroller/ControllerLine.h"
#include "standins/cmmcontroller/LineFaults.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace cmm_standin {

class CTrafficLog;

// What every simulated controller does with a command between taking it off the line and putting
// its answer back: log both, and let a planned fault strike (no answer, a late or garbled one, the
// line hung up and a new one opened). The controllers' line threads call it; faults and log are
// optional.
class CLineSession {
public:
    explicit CLineSession(CControllerLine& line) : m_line(line) {}

    // The plan that strikes the commands from now on (none: no faults); once it returns, no
    // command is matched against the plan it replaced, which may then go.
    void SetFaults(CLineFaults* faults);
    void SetLog(CTrafficLog* log);
    // Told the device of the new line after a dropped one.
    void OnNewLine(std::function<void(const std::string&)> told);
    // From now on a late answer also waits, after its delay, until the driver sends more (at most
    // a minute): it is then late for the read it struck however slowly a busy machine runs that
    // read. A test's choice; the stand-in program answers after the delay alone.
    void LateUntilTheDriverSendsMore(bool on) { m_lateUntilMore = on; }

    // Logs the command and says which fault strikes it.
    CLineFaults::Fault Take(const std::string& command);
    // Sends the answer as the fault allows (an empty answer sends nothing); false when the line
    // was dropped instead. takeLineEnd is set when a CR ended the command: the LF of a CR LF that
    // follows it is that command's line end, which a late answer hands to it rather than taking
    // it for more from the driver.
    bool Deliver(const CLineFaults::Fault& fault, const std::string& answer,
                 const std::function<void(char)>& takeLineEnd = nullptr);
    // Bytes the controller sends on its own, logged.
    void SendUnasked(const std::string& bytes);
    void Note(const std::string& text);

private:
    CTrafficLog* Log();
    void WaitForMoreFromTheDriver(const std::function<void(char)>& takeLineEnd);

    CControllerLine& m_line;
    // Held while the plan, the log or the new line's listener is set or read, and while a command
    // is matched against the plan.
    std::mutex m_mutex;
    CLineFaults* m_faults = nullptr;
    CTrafficLog* m_log = nullptr;
    std::function<void(const std::string&)> m_onNewLine;
    std::atomic<bool> m_lateUntilMore{false};
};

} // namespace cmm_standin
