#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fw {

class Clock;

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
    // without reading it all is no error of ours). With a bounded wait the input is written while
    // the wait runs, never past its end: a program that has not taken all of it by then is ended,
    // so that it never takes a part of its input for the whole.
    static Result RunWithInput(const std::vector<std::string>& argv, const std::string& input,
                               int waitMs = kNoWait);
    // As RunWithInput with a wait, and what the program wrote to its standard output and error
    // comes back in output (a spooler's refusal says its cause there).
    static Result RunWithInput(const std::vector<std::string>& argv, const std::string& input, int waitMs,
                               std::string& output);
    // A hand-over that must not outlast its bound (a print job to the spooler): as RunWithInput
    // with output, the bound measured on clock, whileWaiting called meanwhile, and a program still
    // running at the bound ended, so that nothing of what it was given goes on after the caller
    // gave it up.
    static Result RunBounded(const std::vector<std::string>& argv, const std::string& input, int waitMs,
                             Clock& clock, const std::function<void()>& whileWaiting, std::string& output);

    // Looks a program name up in PATH; empty when not found.
    static std::string FindInPath(const std::string& name);

private:
    // How long to wait for the program, on what, and what to do meanwhile and at the end.
    struct Wait {
        explicit Wait(int waitMs, std::function<void()> during = {}, Clock* on = nullptr, bool end = false)
            : ms(waitMs), whileWaiting(std::move(during)), clock(on), endAtBound(end) {}
        int ms;
        std::function<void()> whileWaiting;
        Clock* clock;    // the bound's time; null: the system's monotonic time
        bool endAtBound; // a program still running at the bound is ended
    };

    static Result Start(const std::vector<std::string>& argv, const std::string& workDir, const Wait& wait,
                        const std::string* input, std::string* output = nullptr);
};

} // namespace fw
