#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace cmm_standin {

// The ways a real controller line fails, planned ahead: each fault strikes one command, named by
// its place among all commands ("12": the twelfth) or among the commands of one kind ("GETPOS#3":
// the third GETPOS). Commands are counted as they come, the status byte as "STATUS".
class CLineFaults {
public:
    enum class Kind {
        kNone,
        kTimeout,      // the command gets no answer at all
        kLate,         // the answer comes after a delay (ms)
        kGarble,       // a digit of the answer becomes "x"
        kDropLine,     // the controller hangs up the line; a new one comes after a delay (ms)
        kMachineError, // the move the command starts stops half way with a servo error
    };
    struct Fault {
        Kind kind = Kind::kNone;
        int delayMs = 0;
    };

    // spec: "WHEN" or "WHEN:MS" for the kinds with a delay. False with the reason in error.
    bool Add(Kind kind, const std::string& spec, std::string& error);
    bool Empty() const { return m_planned.empty(); }

    // Counts the command and says which fault strikes it (kNone for most).
    Fault Next(const std::string& command);

    // "POS 11.0,22.0,33.0" becomes "POS 11.0,2x.0,33.0": the second digit behind the first comma
    // (the last digit of an answer without one) is replaced.
    static std::string Garble(const std::string& answer);
    // The name the counting uses: the keyword of a text command, "STATUS" for the status byte.
    static std::string KindOf(const std::string& command);
    static const char* Name(Kind kind);

private:
    struct Planned {
        Kind kind;
        std::string command; // empty: any command
        int at;
        int delayMs;
    };
    std::mutex m_mutex;
    std::vector<Planned> m_planned;
    int m_total = 0;
    std::map<std::string, int> m_byKind;
    std::map<std::string, int> m_byCommand;
};

} // namespace cmm_standin
