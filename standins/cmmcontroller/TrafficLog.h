#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace cmm_standin {

// What went over the controller's line, written as it happens so that a test can read it while the
// stand-in runs: "<< " and the command, ">> " and the whole answer to it (line ends and control
// bytes shown as \r, \n, \xNN), "!! " and a fault or an event of the machine; each line begins with
// the milliseconds since the log was opened ("   1520 ms << GETPOS"), so that a late answer reads
// apart from a prompt one. Appending a line to a file already open does not wait on a busy disk as
// creating and renaming one does, so the line's thread writes it itself, in the order of the line.
class CTrafficLog {
public:
    CTrafficLog() = default;
    ~CTrafficLog();
    CTrafficLog(const CTrafficLog&) = delete;
    CTrafficLog& operator=(const CTrafficLog&) = delete;

    // False with the reason in error when the file cannot be created.
    bool Open(const std::string& path, std::string& error);
    void Command(const std::string& command) { Write("<< ", command); }
    void Answer(const std::string& bytes) { Write(">> ", bytes); }
    void Note(const std::string& text) { Write("!! ", text); }

    static std::string Printable(const std::string& bytes);
    // The line without its time, as it was logged: the part from its "<< ", ">> " or "!! " on.
    static std::string WithoutTime(const std::string& line);
    // The whole log so, line by line.
    static std::string WithoutTimes(const std::string& text);

private:
    void Write(const char* prefix, const std::string& text);

    std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    std::chrono::steady_clock::time_point m_opened;
};

} // namespace cmm_standin
