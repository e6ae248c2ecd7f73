#include "framework/core/Process.h"

#include "framework/core/Clock.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

namespace fw {

namespace {

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void ExecChild(char* const* argv, const char* workDir, int errFd, int inFd, int outFd) {
    if ((inFd >= 0 && dup2(inFd, STDIN_FILENO) < 0) ||
        (outFd >= 0 && (dup2(outFd, STDOUT_FILENO) < 0 || dup2(outFd, STDERR_FILENO) < 0))) {
        int err = errno;
        ssize_t w = write(errFd, &err, sizeof err);
        (void)w;
        _exit(127);
    }
    if (syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
        long max = sysconf(_SC_OPEN_MAX);
        if (max < 0 || max > 65536)
            max = 65536;
        for (int fd = 3; fd < max; ++fd)
            if (fd != errFd)
                fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    signal(SIGPIPE, SIG_DFL);
    int err = 0;
    if (workDir && *workDir && chdir(workDir) != 0)
        err = errno;
    if (!err) {
        execvp(argv[0], argv);
        err = errno;
    }
    ssize_t w = write(errFd, &err, sizeof err);
    (void)w;
    _exit(127);
}

int WaitStatusToCode(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Reads the child's exec error from the pipe: 0 when exec succeeded (the pipe closed on exec).
int ReadExecError(int fd) {
    int err = 0;
    ssize_t n;
    do {
        n = read(fd, &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    close(fd);
    return n == sizeof err ? err : 0;
}

// Hands the input to the child's end of the socket and closes ours; MSG_NOSIGNAL because a child
// that ends without reading must not take us down with SIGPIPE.
void WriteInput(int fd, const std::string& input) {
    size_t done = 0;
    while (done < input.size()) {
        const ssize_t n = send(fd, input.data() + done, input.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    close(fd);
}

// Hands the child as much of the input as its end takes now, from done on; false once nothing more
// will go (all of it written, or a child that closed its end). Whether any went is in moved.
bool WriteInputNow(int fd, const std::string& input, size_t& done, bool& moved) {
    while (done < input.size()) {
        const ssize_t n = send(fd, input.data() + done, input.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (n <= 0)
            return false;
        done += size_t(n);
        moved = true;
    }
    return false;
}

// Takes what the child has written so far, without waiting for more; whether anything came.
bool ReadOutput(int fd, std::string& output) {
    char buffer[4096];
    bool read = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return read;
        output.append(buffer, size_t(n));
        read = true;
    }
}

pid_t WaitPid(pid_t pid, int* status, int flags) {
    pid_t r;
    do {
        r = waitpid(pid, status, flags);
    } while (r < 0 && errno == EINTR);
    return r;
}

} // namespace

std::string Process::FindInPath(const std::string& name) {
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = end == start ? std::string(".") : dirs.substr(start, end - start);
        candidate.append("/").append(name);
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

Process::Result Process::Run(const std::vector<std::string>& args, const std::string& workDir, int waitMs,
                             const std::function<void()>& whileWaiting) {
    return Start(args, workDir, Wait{waitMs, whileWaiting}, nullptr);
}

Process::Result Process::RunWithInput(const std::vector<std::string>& args, const std::string& input,
                                      int waitMs) {
    return Start(args, {}, Wait{waitMs}, &input);
}

Process::Result Process::RunWithInput(const std::vector<std::string>& args, const std::string& input,
                                      int waitMs, std::string& output) {
    output.clear();
    return Start(args, {}, Wait{waitMs == kNoWait ? kInfinite : waitMs}, &input, &output);
}

Process::Result Process::RunBounded(const std::vector<std::string>& args, const std::string& input,
                                    int waitMs, Clock& clock, const std::function<void()>& whileWaiting,
                                    std::string& output) {
    output.clear();
    return Start(args, {}, Wait{waitMs, whileWaiting, &clock, true}, &input, &output);
}

Process::Result Process::Start(const std::vector<std::string>& args, const std::string& workDir,
                               const Wait& wait, const std::string* input, std::string* output) {
    const int waitMs = wait.ms;
    Result result;
    if (args.empty() || args[0].empty()) {
        result.error = ENOENT;
        result.errorText = std::strerror(ENOENT);
        return result;
    }
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int fds[2] = {-1, -1};
    // A socket rather than a pipe for the input, so that writing to a child that is gone can be
    // told not to raise SIGPIPE.
    int in[2] = {-1, -1};
    // Read without blocking between the polls of the wait (a spooler says a line or two).
    int out[2] = {-1, -1};
    // What could not be set up ends the start: the system's error, and every pair made so far closed.
    const auto fail = [&]() -> Result& {
        result.error = errno;
        result.errorText = std::strerror(errno);
        for (int* pair : {fds, in, out})
            for (int i = 0; i < 2; ++i)
                if (pair[i] >= 0)
                    close(pair[i]);
        return result;
    };
    if (pipe2(fds, O_CLOEXEC) != 0 ||
        (input && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) ||
        (output && pipe2(out, O_CLOEXEC) != 0))
        return fail();
    if (output)
        fcntl(out[0], F_SETFL, O_NONBLOCK);
    const char* dir = workDir.empty() ? nullptr : workDir.c_str();
    const bool detach = waitMs == kNoWait;

    pid_t pid = fork();
    if (pid < 0)
        return fail();
    if (pid == 0) {
        close(fds[0]);
        if (input)
            close(in[0]);
        if (output)
            close(out[0]);
        if (detach) {
            // A program we do not wait for is handed to init, which reaps it.
            pid_t grandchild = fork();
            if (grandchild < 0) {
                int err = errno;
                ssize_t w = write(fds[1], &err, sizeof err);
                (void)w;
                _exit(127);
            }
            if (grandchild > 0)
                _exit(0);
        }
        ExecChild(argv.data(), dir, fds[1], input ? in[1] : -1, output ? out[1] : -1);
    }
    close(fds[1]);
    if (input)
        close(in[1]);
    if (output)
        close(out[1]);
    // The output's end closes on every way out of the wait.
    struct CloseOnExit {
        int fd;
        ~CloseOnExit() {
            if (fd >= 0)
                close(fd);
        }
    } outputEnd{output ? out[0] : -1};
    const int execError = ReadExecError(fds[0]);
    // A wait that polls the program writes the input as the program takes it, so the bound holds
    // and the output is read meanwhile; otherwise it is written whole before anything else.
    const bool polled = !detach && (waitMs >= 0 || wait.whileWaiting || output);
    int inputEnd = input ? in[0] : -1;
    if (input && (execError || !polled)) {
        if (execError)
            close(in[0]);
        else
            WriteInput(in[0], *input);
        inputEnd = -1;
    }
    if (detach) {
        WaitPid(pid, nullptr, 0);
        if (execError) {
            result.error = execError;
            result.errorText = std::strerror(execError);
            return result;
        }
        result.started = true;
        return result;
    }
    if (execError) {
        WaitPid(pid, nullptr, 0);
        result.error = execError;
        result.errorText = std::strerror(execError);
        return result;
    }
    result.started = true;
    int status = 0;
    if (waitMs < 0 && !wait.whileWaiting && !output) {
        if (WaitPid(pid, &status, 0) == pid) {
            result.finished = true;
            result.exitCode = WaitStatusToCode(status);
        }
        return result;
    }
    // Polled, so the input goes and whileWaiting runs during the wait; an endless wait has no
    // deadline.
    const auto nowMs = [&]() -> uint64_t {
        if (wait.clock)
            return wait.clock->TickMs();
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count());
    };
    const uint64_t start = nowMs();
    size_t written = 0;
    for (;;) {
        bool moved = false;
        if (inputEnd >= 0 && !WriteInputNow(inputEnd, *input, written, moved)) {
            close(inputEnd);
            inputEnd = -1;
        }
        if (output && ReadOutput(out[0], *output))
            moved = true;
        const pid_t r = WaitPid(pid, &status, WNOHANG);
        if (r == pid) {
            if (inputEnd >= 0)
                close(inputEnd);
            if (output)
                ReadOutput(out[0], *output);
            result.finished = true;
            result.exitCode = WaitStatusToCode(status);
            return result;
        }
        if (r < 0) { // nothing left to reap
            if (inputEnd >= 0)
                close(inputEnd);
            return result;
        }
        if (waitMs >= 0 && nowMs() - start >= uint64_t(waitMs))
            break;
        if (wait.whileWaiting)
            wait.whileWaiting();
        // A pipe that moves is served again at once.
        if (!moved) {
            if (wait.clock)
                wait.clock->SleepMs(5);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // A program given only a part of its input is ended before its input closes, so it never
    // takes that part for the whole; so is one whose caller gives it up at the bound.
    if (inputEnd >= 0 || wait.endAtBound)
        kill(pid, SIGKILL);
    if (inputEnd >= 0)
        close(inputEnd);
    // Still running after the wait: reap it whenever it ends.
    std::thread([pid] { WaitPid(pid, nullptr, 0); }).detach();
    return result;
}

} // namespace fw
