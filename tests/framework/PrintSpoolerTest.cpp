// The print spooler's hand-over: lp takes the job within a minute on the program's clock while the
// windows go on painting, or the print is given up, said so, and lp is ended with it.
#include "framework/core/PrintSpooler.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "tests/common/FakeProgram.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

TEST(PrintSpooler, ASpoolerThatNeverTakesTheJobIsGivenUpAtAMinuteWhileTheWindowsPaint) {
    testing_support::FakeProgramPath programs;
    // lp while its print server hangs: it reads nothing of the job and would only end much later.
    const std::string lp = programs.Folder() + "/lp";
    std::ofstream(lp) << "#!/bin/sh\necho $$ > '" << lp << ".pid'\nwhile [ ! -e '" << lp
                      << ".release' ]; do sleep 0.05; done\n";
    ASSERT_EQ(chmod(lp.c_str(), 0755), 0);
    fw::FakeClock clock;
    int painted = 0;
    fw::AppContext context;
    context.clock = &clock;
    context.keepWindowsPainted = [&] { ++painted; };
    fw::ScopedContext scope(context);

    fw::PrintSpooler::Job job;
    job.printer = "Lab";
    job.title = "Bridge 400 - Report";
    // A report of many pages: far more than the line to lp holds.
    const std::string pdf = "%PDF-1.4\n" + std::string(8 << 20, 'x');
    auto submitted = std::async(std::launch::async, [&] { return fw::PrintSpooler::Submit(job, pdf); });
    // The bound runs on the fake clock: only a hand-over that hangs ends this wait.
    const bool returned = submitted.wait_for(std::chrono::minutes(2)) == std::future_status::ready;
    programs.Release("lp");
    ASSERT_TRUE(returned) << "the hand-over held the window";
    EXPECT_EQ(submitted.get(),
              "the print system did not take the job within a minute, so the print was given up");
    EXPECT_GE(clock.TickMs(), 60000u);
    EXPECT_LT(clock.TickMs(), 61000u);
    EXPECT_GT(painted, 0) << "the windows paint while lp is waited for";

    // lp was ended with the print: it does not hand the job on later after all.
    pid_t pid = 0;
    std::ifstream(lp + ".pid") >> pid;
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(errno, ESRCH) << "lp is still running";
}

} // namespace
