#pragma once

#include "standins/cmmcontroller/TrafficLog.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace standin_test {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stand-in's traffic log without the time each of its lines begins with.
inline std::string ReadLog(const std::string& path) {
    return cmm_standin::CTrafficLog::WithoutTimes(ReadAll(path));
}

// The controller stand-in program started as its README says, with its link, its log and its files
// in the folder ("line", "log", "COM<port>/") and its output in "out"; stopped with SIGTERM as
// Ctrl+C stops it.
class StandinProgram {
public:
    StandinProgram(const std::string& program, const std::string& kind, const std::string& folder,
                   const std::vector<std::string>& more = {})
        : link(folder + "/line"), log(folder + "/log"), m_out(folder + "/out") {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> args = {program, kind, "--link", link, "--log", log, "--folder", folder};
        args.insert(args.end(), more.begin(), more.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        started = std::chrono::steady_clock::now();
        m_started = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~StandinProgram() { Stop(); }
    StandinProgram(const StandinProgram&) = delete;
    StandinProgram& operator=(const StandinProgram&) = delete;

    // The first line it printed, once it printed both (it is then ready); empty when it ended
    // first. The bound only ends a test that hangs: a busy machine may take long to start it.
    std::string Announcement() const {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < give_up) {
            const std::string out = ReadAll(m_out);
            const size_t first = out.find('\n');
            if (first != std::string::npos && out.find('\n', first + 1) != std::string::npos)
                return out.substr(0, first);
            if (!Running())
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    // Its exit code after SIGTERM.
    int Stop() { return End(true); }
    // Its exit code when it ends by itself.
    int Wait() { return End(false); }

    const std::string link;
    const std::string log;
    // When it was started, the origin (within its start-up) of the times in its log.
    std::chrono::steady_clock::time_point started;

private:
    // False once it has ended (it is then a zombie until it is waited for).
    bool Running() const {
        if (!m_started)
            return false;
        const std::string stat = ReadAll("/proc/" + std::to_string(m_pid) + "/stat");
        const size_t name_end = stat.rfind(')');
        return name_end != std::string::npos && stat.size() > name_end + 2 && stat[name_end + 2] != 'Z';
    }

    int End(bool stop) {
        if (!m_started)
            return -1;
        m_started = false;
        if (stop)
            kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string m_out;
    pid_t m_pid = -1;
    bool m_started = false;
};

} // namespace standin_test
