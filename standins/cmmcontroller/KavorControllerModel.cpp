/*
 * Decides what a simulated Kavor controller answers and records what it receives. Take splits
 * bytes into single control-byte commands and CR/LF-ended lines and logs each with its time.
 * Answer then checks, in order, silence and mutes, queued one-shot answers, an attached machine,
 * and the standing reply table. All shared state sits under m_mutex, so a test thread can script
 * replies and read the log while the line thread takes bytes.
 */
#include "standins/cmmcontroller/KavorControllerModel.h"

#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "standins/cmmcontroller/ControllerLine.h"
#include "standins/cmmcontroller/KavorMachine.h"

namespace cmm_standin {

namespace {

// Bytes taken as a whole command when they arrive at a line start; Answer gives the status to 0x02
// and nothing to the others.
bool IsControlCommand(char c) {
    return c == 0x02 || c == 0x03 || c == 0x05 || c == 0x0E || c == 0x19;
}

// Each line gets CR LF; an empty list gives no bytes at all.
std::string Lines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

} // namespace

CKavorControllerModel::CKavorControllerModel(bool withPrompt, fw::Clock* stamps)
    : m_withPrompt(withPrompt), m_stamps(stamps) {
    // Until AnswerAsKavor is called, only the status byte has a standing reply.
    m_replies["\x02"] = {"READY"};
}

void CKavorControllerModel::AnswerAsKavor() {
    std::lock_guard lock(m_mutex);
    // Replaces the whole table, dropping replies set earlier with SetReply; queued answers and
    // muted commands are kept.
    m_replies = {
        {"\x02", {"READY"}},
        {"CMMTYP", {"CMMTYP V2,MC 850,SN4711"}},
        {"VERSION", {"600-2851-03       KMC850 V3.12A DATE: 14.05.01"}},
        {"SHOW X_SENS", {"X_SENS 1,2,3"}},
        {"SHOW Y_SENS", {"Y_SENS 4,5,6"}},
        {"SHOW Z_SENS", {"Z_SENS 7,8,9"}},
        {"SHOW PRT_SENS", {"PRT_SENS 10"}},
        {"SHOW P_SWLIM", {"P_SWLIM 850.0,1200.0,600.0"}},
        {"SHOW M_SWLIM", {"M_SWLIM -5.0,-6.0,-600.0"}},
        {"SHOW P_HWLIM", {"P_HWLIM 860.0,1210.0,610.0,180.0"}},
        {"SHOW M_HWLIM", {"M_HWLIM -15.0,-16.0,-610.0,-180.0"}},
        {"SHOW MOVPAR", {"MOVPAR 10.0,10.0,10.0,10.0,1.0,2.0,3.0"}},
        {"SHOW VMAX", {"VMAX 500.0,400.0,300.0,200.0,0.0,0.0"}},
        {"SHOW ACCEL", {"ACCEL 100.0,90.0,80.0,70.0"}},
        {"SHOW MAX_ACCL", {"MAX_ACCL 800.0,700.0,600.0,500.0,0.0,0.0"}},
        {"ESTATUS", {"ONLINE"}},
        {"CMHWST", {"CMHWST 1,0,0"}},
        {"GETPOS", {"POS 11.0,22.0,33.0"}},
        {"SHOW PRBPIN", {"PRBPIN 1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,9.0,10.0,11.0,12.0,13.0, STAR 1 "}},
        {"SHOW VOLCOMP", {"VOLCOMP 1"}},
        {"SHOW WKPPAR", {"WKPPAR 20,0.0000115,20"}},
        {"SHOW TEMP", {"ENABLED"}},
        {"SHOW CORRDATA, TEMP", {"CORRDATA SCALE"}},
        {"SHOW ALL_SENS", {" 1 20345", " 2 20366", " 3 20301"}},
        {"SHOW CONSTS, 1", {"CONSTANTS 1", "Serial Number: 4711-0815", "Model: MC 850"}},
    };
    // Channels 1 to 32 read 20.01 to 20.32; e.g. "READTP 5" answers "READTP 20.05".
    for (int channel = 1; channel <= 32; ++channel)
        m_replies[fw::Format("READTP %i", channel)] = {fw::Format("READTP %.2f", 20.0 + channel / 100.0)};
}

void CKavorControllerModel::SetReply(const std::string& command, std::vector<std::string> lines) {
    std::lock_guard lock(m_mutex);
    m_replies[command] = std::move(lines);
}

void CKavorControllerModel::QueueReply(const std::string& command, std::vector<std::string> lines) {
    // The prompt is added here because QueueRawReply sends its bytes exactly as given.
    if (m_withPrompt)
        lines.push_back("%");
    QueueRawReply(command, Lines(lines));
}

void CKavorControllerModel::QueueRawReply(const std::string& command, std::string bytes) {
    std::lock_guard lock(m_mutex);
    m_queued[command].push_back(std::move(bytes));
}

void CKavorControllerModel::Mute(const std::string& command) {
    std::lock_guard lock(m_mutex);
    m_muted.insert(command);
}

std::vector<std::string> CKavorControllerModel::Commands() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> commands;
    for (const Received& r : m_log)
        commands.push_back(r.command);
    return commands;
}

std::vector<CKavorControllerModel::Received> CKavorControllerModel::Log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::string CKavorControllerModel::RawBytes() const {
    std::lock_guard lock(m_mutex);
    return m_raw;
}

void CKavorControllerModel::ClearLog() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
    m_raw.clear();
}

bool CKavorControllerModel::WaitForCommands(size_t n, int timeoutMs) const {
    // The lock is taken for each test, not held for the whole wait, so the line thread can keep
    // logging meanwhile.
    return WaitUntil(
        [&] {
            std::lock_guard lock(m_mutex);
            return m_log.size() >= n;
        },
        timeoutMs);
}

void CKavorControllerModel::NoteRaw(char c) {
    std::lock_guard lock(m_mutex);
    m_raw += c;
}

std::optional<std::string> CKavorControllerModel::Take(char c) {
    std::lock_guard lock(m_mutex);
    // The LF of a CR LF belongs to the command its CR ended, also when the log was cleared between
    // the two: the bytes since a clear start with what the driver sent after that command.
    const bool lineEndOfTheLastCommand = c == '\n' && m_crEndedCommand && m_raw.empty();
    m_crEndedCommand = false;
    if (!lineEndOfTheLastCommand)
        m_raw += c;
    std::string command;
    // The clear throws away a command line begun and never ended, as the controller does: only a
    // line end carries a line out.
    if (c == 0x03)
        m_lines.Discard();
    // A control byte inside a line is just text of that line. Because 0x03 discards first, it
    // always counts as a command.
    if (m_lines.AtLineStart() && IsControlCommand(c)) {
        command = std::string(1, c);
    } else {
        std::optional<std::string> line = m_lines.Take(c);
        if (!line)
            return std::nullopt;
        command = std::move(*line);
        // Only a CR ending sets the flag, so an LF after an LF-ended line is never swallowed.
        m_crEndedCommand = c == '\r';
    }
    m_log.push_back({command, Clock::now(), m_stamps ? m_stamps->TickMs() : 0});
    return command;
}

std::string CKavorControllerModel::Answer(const std::string& command) {
    std::lock_guard lock(m_mutex);
    // Silence and mutes beat everything, queued answers included, which stay queued for later.
    if (m_silent || m_muted.count(command))
        return std::string();
    auto queued = m_queued.find(command);
    // An emptied queue falls through to the machine or the table; its map entry stays.
    if (queued != m_queued.end() && !queued->second.empty()) {
        std::string bytes = queued->second.front();
        queued->second.pop_front();
        return bytes;
    }
    if (m_machine)
        return m_machine->Answer(command);
    // Reached only without a machine: every one-byte command except the status byte gets nothing,
    // whether or not the table holds it.
    if (command.size() == 1 && command[0] != 0x02)
        return std::string(); // clear errors, E-stop and the communication modes get no answer
    auto reply = m_replies.find(command);
    std::vector<std::string> lines;
    if (reply != m_replies.end())
        lines = reply->second;
    else if (!m_withPrompt)
        lines = {"OK"};
    // Control bytes are never echoed, only longer commands.
    if (m_echo && command.size() > 1)
        lines.insert(lines.begin(), command);
    if (m_withPrompt)
        lines.push_back("%");
    return Lines(lines);
}

} // namespace cmm_standin
