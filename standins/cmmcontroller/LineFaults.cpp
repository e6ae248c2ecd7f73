/*
 * Turns fault specs into a plan, counts every command three ways (overall, by keyword, by exact
 * text) and hands back the first planned fault whose count matches. Add and Next share the mutex,
 * so a plan can grow while commands are being counted. Entries are tried in the order they were
 * added, so when two match the same command the earlier one wins. Garble and Name shape what the
 * session sends and logs once a fault strikes.
 */
#include "standins/cmmcontroller/LineFaults.h"

#include "framework/core/Format.h"

#include <cctype>

namespace cmm_standin {

namespace {

// True only when fw::ToInt reports the whole text as read and the value is above zero, so counts
// and delays start at 1 and "0", "-2" or "3x" are refused.
bool ToCount(const std::string& text, int& value) {
    bool whole = false;
    value = fw::ToInt(text, &whole);
    return whole && value > 0;
}

} // namespace

bool CLineFaults::Add(Kind kind, const std::string& spec, std::string& error) {
    Planned planned{kind, std::string(), 0, 0};
    std::string when = spec;
    const bool delayed = kind == Kind::kLate || kind == Kind::kDropLine;
    planned.delayMs = kind == Kind::kLate ? 1500 : kind == Kind::kDropLine ? 2000 : 0;
    // The last colon splits off the delay: a late "GETPOS#3:500" gets 500 ms and leaves
    // "GETPOS#3". A kind without a delay fails on any colon, and so does ":0".
    if (const size_t colon = spec.rfind(':'); colon != std::string::npos) {
        if (!delayed || !ToCount(spec.substr(colon + 1), planned.delayMs)) {
            error = "\"" + spec +
                    "\": only a late reply and a dropped line take \":MS\", a count of milliseconds";
            return false;
        }
        when = spec.substr(0, colon);
    }
    // "GETPOS#3" gives command "GETPOS" and at 3; "SHOW TEMP#1" keeps the blank in the command.
    // Without '#' the command stays empty and the count is over all commands.
    if (const size_t hash = when.rfind('#'); hash != std::string::npos) {
        planned.command = when.substr(0, hash);
        when = when.substr(hash + 1);
    }
    if (!ToCount(when, planned.at)) {
        error = "\"" + spec + "\": name the command as N or COMMAND#N (N from 1), e.g. GETPOS#3";
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_planned.push_back(planned);
    return true;
}

std::string CLineFaults::KindOf(const std::string& command) {
    if (command == "\x02")
        return "STATUS";
    // Any other single byte is shown as a control letter: byte 3 gives '@' + 3, "CTRL-C".
    if (command.size() == 1)
        return fw::Format("CTRL-%c", char('@' + command[0]));
    // The keyword: up to the first blank or digit of an argument ("READTP 3", "BHQT 3", "MOVABS 1,2").
    size_t end = 0;
    // Scanning stops only at a blank or a comma, so "MOVABS 1,2" gives "MOVABS", and a command
    // with neither is its own keyword.
    while (end < command.size() && command[end] != ' ' && command[end] != ',')
        ++end;
    return command.substr(0, end);
}

CLineFaults::Fault CLineFaults::Next(const std::string& command) {
    std::lock_guard lock(m_mutex);
    const std::string kind = KindOf(command);
    // All three counters move for every command, even one no fault strikes, so "GETPOS#3" means
    // the third GETPOS since counting began.
    ++m_total;
    const int ofKind = ++m_byKind[kind];
    const int ofCommand = ++m_byCommand[command];
    for (const Planned& p : m_planned) {
        // A name with a blank is one whole command ("SHOW TEMP#1"), else a keyword ("SHOW#3").
        const bool whole = p.command.find(' ') != std::string::npos;
        if (p.command.empty() ? p.at == m_total
            : whole           ? p.command == command && p.at == ofCommand
                              : p.command == kind && p.at == ofKind)
            return {p.kind, p.delayMs};
    }
    return {};
}

std::string CLineFaults::Garble(const std::string& answer) {
    std::string garbled = answer;
    const size_t comma = garbled.find(',');
    // Without a comma the last digit is replaced. With no digit at all, or fewer than two digits
    // after the comma, the answer goes out unchanged.
    if (comma == std::string::npos) {
        for (size_t i = garbled.size(); i-- > 0;)
            if (std::isdigit(static_cast<unsigned char>(garbled[i]))) {
                garbled[i] = 'x';
                break;
            }
        return garbled;
    }
    int digits = 0;
    for (size_t i = comma + 1; i < garbled.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(garbled[i])) && ++digits == 2) {
            garbled[i] = 'x';
            break;
        }
    return garbled;
}

// These names are what the session writes to the log when a fault strikes; kNone gives an empty
// string.
const char* CLineFaults::Name(Kind kind) {
    switch (kind) {
    case Kind::kTimeout:
        return "no answer";
    case Kind::kLate:
        return "late answer";
    case Kind::kGarble:
        return "garbled answer";
    case Kind::kDropLine:
        return "line dropped";
    case Kind::kMachineError:
        return "servo error mid-move";
    case Kind::kNone:
        break;
    }
    return "";
}

} // namespace cmm_standin
