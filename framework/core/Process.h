#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fw {

// Starts outside programs from an argument list, never through a command interpreter.
// Children are always reaped; the program's own file descriptors are closed in the child.
class Process {
public:
    static constexpr int kNoWait = 0;
    static constexpr int kInfinite = -1;

    struct Result {
        bool started = false;  // the program was found and started
        bool finished = false; // it ended within the wait
        int exitCode = -1;     // when finished: its exit status (128 + signal when killed)
        int error = 0;         // the system's error number when it could not be started
        std::string errorText; // the system's text for that error
    };

    // argv[0] is the program: a path, or a name looked up in PATH. waitMs: kNoWait returns at once,
    // kInfinite waits until the program ends, otherwise at most that many milliseconds.
    // whileWaiting, when given, is called every few milliseconds of a wait (the windows keep
    // painting while an outside program runs).
    static Result Run(const std::vector<std::string>& argv, const std::string& workDir = {},
                      int waitMs = kNoWait, const std::function<void()>& whileWaiting = {});
    // As Run, with input as the program's standard input (closed after it; a program that ends
    // without reading it all is no error of ours).
    static Result RunWithInput(const std::vector<std::string>& argv, const std::string& input,
                               int waitMs = kNoWait);
    // As RunWithInput with a wait, and what the program wrote to its standard output and error
    // comes back in output (a spooler's refusal says its cause there).
    static Result RunWithInput(const std::vector<std::string>& argv, const std::string& input, int waitMs,
                               std::string& output);

    // Looks a program name up in PATH; empty when not found.
    static std::string FindInPath(const std::string& name);

private:
    static Result Start(const std::vector<std::string>& argv, const std::string& workDir, int waitMs,
                        const std::string* input, const std::function<void()>& whileWaiting,
                        std::string* output = nullptr);
};

} // namespace fw
