/*
 * Checks Process::Run and Process::RunWithInput by starting real programs from /bin and looking at
 * what they leave behind: the files they wrote, their exit codes and the child entries in /proc.
 * The arguments must reach the program unchanged, with no shell in between. A missing program or
 * folder must be reported without the program starting. Short waits return early while the
 * children are still reaped, and an endless wait calls back while it waits. Two helpers read whole
 * files and scan /proc for unreaped children of this process.
 */
#include "framework/core/Process.h"
#include "framework/core/Paths.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>

using fw::Process;

namespace {

// A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// True when this process has a child that ended and was never reaped.
bool HasZombieChild() {
    DIR* d = opendir("/proc");
    bool zombie = false;
    const std::string self = std::to_string(getpid());
    while (dirent* e = readdir(d)) {
        std::string stat = ReadAll(std::string("/proc/") + e->d_name + "/stat");
        // The process name in stat sits in parentheses and may itself hold spaces or parentheses,
        // so the fields are read after the last closing one. Entries such as "." have no stat text
        // and are skipped by the npos check.
        size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        // close + 2 skips the parenthesis and the space after it; the next two fields are the
        // state letter and the parent's pid.
        std::istringstream fields(stat.substr(close + 2));
        std::string state, ppid;
        fields >> state >> ppid;
        if (state == "Z" && ppid == self)
            zombie = true;
    }
    closedir(d);
    return zombie;
}

} // namespace

TEST(Process, AnArgumentReachesTheChildAsOneArgumentAndNoShellRuns) {
    const std::string dir = testing_support::MakeTempFolder("proc");
    const std::string out = dir + "/args";
    // After the script, "sh" becomes $0 and the last two items become $1 and $2, which are printed
    // one per line. Had a shell parsed them, the ; and the $(...) would have created x and y.
    auto r = Process::Run({"/bin/sh", "-c", "printf '%s\\n' \"$@\" > args", "sh", "a; touch x", "$(touch y)"},
                          dir, Process::kInfinite);
    ASSERT_TRUE(r.started);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadAll(out), "a; touch x\n$(touch y)\n");
    EXPECT_FALSE(fw::Paths::Exists(dir + "/x"));
    EXPECT_FALSE(fw::Paths::Exists(dir + "/y"));
}

TEST(Process, MissingProgramIsReportedWithTheSystemError) {
    // The start failure comes back as the errno value together with its text.
    auto r = Process::Run({"/nonexistent/program"}, {}, Process::kInfinite);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_FALSE(r.errorText.empty());
    // With the default wait the failure is still reported at start.
    auto d = Process::Run({"/nonexistent/program"});
    EXPECT_FALSE(d.started);
    // A missing working folder also keeps the program from starting.
    auto w = Process::Run({"/bin/true"}, "/nonexistent/folder", Process::kInfinite);
    EXPECT_FALSE(w.started);
}

TEST(Process, ChildrenAreReapedWhetherWaitedForOrNot) {
    // The default wait returns at once with finished false, even for /bin/true.
    auto r = Process::Run({"/bin/true"});
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.finished);
    // A 50 ms wait on a 0.3 s sleep returns while the child still runs.
    auto slow = Process::Run({"/bin/sleep", "0.3"}, {}, 50);
    EXPECT_TRUE(slow.started);
    EXPECT_FALSE(slow.finished);
    // 600 ms is enough for both children to end; finding no zombie shows they were reaped although
    // the caller never waited for them.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_FALSE(HasZombieChild());
}

TEST(Process, ExitCodeAndBoundedWait) {
    auto r = Process::Run({"/bin/sh", "-c", "exit 3"}, {}, 5000);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 3);
}

TEST(Process, AWaitWithoutEndCallsBackUntilTheProgramEnds) {
    int calls = 0;
    const auto r =
        Process::Run({"/bin/sh", "-c", "sleep 0.2; exit 4"}, {}, Process::kInfinite, [&] { ++calls; });
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_GT(calls, 2) << "the windows are given time while the program runs";
    EXPECT_FALSE(HasZombieChild());
}

TEST(Process, DescriptorsOfTheProgramAreNotInherited) {
    const std::string dir = testing_support::MakeTempFolder("fd");
    FILE* held = fopen((dir + "/held").c_str(), "w"); // opened without close-on-exec
    ASSERT_NE(held, nullptr);
    // If the descriptor held open by fopen leaked into the child, ls would list more than four
    // entries.
    auto r = Process::Run({"/bin/sh", "-c", "ls /proc/self/fd > fds"}, dir, Process::kInfinite);
    fclose(held);
    ASSERT_TRUE(r.finished);
    std::istringstream fds(ReadAll(dir + "/fds"));
    std::string fd;
    int count = 0;
    while (fds >> fd)
        ++count;
    EXPECT_LE(count, 4); // 0, 1, 2 and the descriptor ls itself opened
}

TEST(Process, InputReachesTheProgramsStandardInput) {
    const std::string dir = testing_support::MakeTempFolder("stdin");
    // The blank line and the line holding a lone dot must arrive byte for byte.
    const std::string text = "To: a@b\n\nline one\n.\nlast";
    const std::string cat = "cat > " + dir + "/in";
    struct Case {
        int waitMs;
        std::string script;
        std::string input;
        std::string written;
    } cases[] = {
        {Process::kInfinite, cat, text, text},
        {5000, cat, text, text},
        // More than a socket buffer holds, to a program that ends without reading: no SIGPIPE.
        {Process::kInfinite, "exit 4", std::string(1 << 20, 'x'), ""},
    };
    for (const Case& c : cases) {
        std::remove((dir + "/in").c_str());
        // cat writes to an absolute path under dir, so the working folder does not matter here.
        auto r = Process::RunWithInput({"/bin/sh", "-c", c.script}, c.input, c.waitMs);
        ASSERT_TRUE(r.started) << c.script;
        ASSERT_TRUE(r.finished) << c.script;
        EXPECT_EQ(ReadAll(dir + "/in"), c.written) << c.script;
    }
    auto missing = Process::RunWithInput({"/nonexistent/sendmail", "-t"}, text, Process::kInfinite);
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.error, ENOENT);
}
