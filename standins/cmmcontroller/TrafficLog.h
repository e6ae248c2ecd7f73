#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace cmm_standin {

// What went over the controller's line, written as it happens so that a test can read it while the
// stand-in runs: "<< " and the command, ">> " and the whole answer to it (line ends and control
// bytes shown as \r, \n, \xNN), "!! " and a fault or an event of the machine.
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

private:
    void Write(const char* prefix, const std::string& text);

    std::mutex m_mutex;
    std::FILE* m_file = nullptr;
};

} // namespace cmm_standin
