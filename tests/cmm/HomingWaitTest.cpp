/*
 * Tests the homing wait with a scripted prompt, a fake clock and app data installed through a
 * scoped context. Lambdas stand in for the controller's poll and stop calls. They count stops and
 * note whether the controller reports homing at each poll. The cases cover a homing that finishes,
 * an operator abort, the time bound running out and a poll that fails.
 */
#include "cmm/HomingWait.h"

#include "app/AppData.h"
#include "cmm/offline/ProtocolOffline.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kWaitText = "Please wait while the machine is homing...";

class HomingWait : public ::testing::Test {
protected:
    // m_scope keeps the context installed for the fixture's whole life. Code run during a test
    // then finds this prompt, fake clock and app data.
    HomingWait() {
        fw::AppContext c;
        c.prompt = &prompt;
        c.clock = &clock;
        c.appData = &app;
        m_scope = std::make_unique<fw::ScopedContext>(c);
    }

    // Runs the wait on a controller that says busy for busyPolls polls, then ready; every poll
    // notes whether the controller was marked as watched by the homing.
    enCMMStatus Run(int busyPolls, enCMMStatus stopAnswer = CMM_READY) {
        return CHomingWait::Run(
            cmm, kWaitText,
            [&] {
                watched.push_back(cmm.IsHoming());
                // With busyPolls 3 the answers are busy, busy, busy, ready: four polls in all.
                // This matches the four sleeps expected below.
                return busyPolls-- > 0 ? CMM_BUSY : CMM_READY;
            },
            [&] {
                ++stops;
                return stopAnswer;
            });
    }

    fw::ScriptedPrompt prompt;
    fw::FakeClock clock;
    CAppData app;
    CProtocolOffline cmm;
    std::vector<bool> watched;
    int stops = 0;

private:
    std::unique_ptr<fw::ScopedContext> m_scope;
};

TEST_F(HomingWait, AHomingThatEndsByItselfNeedsNoStopAndNoWord) {
    EXPECT_EQ(Run(3), CMM_READY);
    EXPECT_EQ(prompt.WaitTexts(), std::vector<std::string>{kWaitText});
    // One 500 ms pause per poll.
    EXPECT_EQ(clock.Sleeps(), (std::vector<unsigned>{500, 500, 500, 500}));
    EXPECT_EQ(watched, std::vector<bool>(4, true)) << "nothing else asks the controller meanwhile";
    EXPECT_FALSE(cmm.IsHoming());
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(prompt.Texts().empty());
}

TEST_F(HomingWait, AbortOrTheBoundStopsTheMachineAndSaysItIsNotHomed) {
    struct Case {
        const char* what;
        int abortInPause; // 0: the operator never presses Abort
        unsigned limitMinutes;
        enCMMStatus stopAnswer;
        std::string told;
        uint64_t waitedMs;
    };
    // Waited time follows the pause count or the bound. Abort in the third pause gives 3 × 500 =
    // 1500 ms, and in the first gives 500. A 10-minute bound gives 600000 ms and a 1-minute bound
    // 60000.
    const Case cases[] = {
        {"abort", 3, 10, CMM_READY, "Homing was aborted.\nThe machine has been stopped and is not homed.",
         1500},
        {"abort, no stop", 1, 10, CMM_COMM_WARNING,
         "Homing was aborted.\nThe machine could not be stopped: use its emergency stop. It is not homed.",
         500},
        {"the default bound", 0, CAppData::kDefHomingTimeLimit, CMM_READY,
         "The machine did not finish homing within 10 minutes.\nThe machine has been stopped and is not "
         "homed.",
         600000},
        {"a bound of one minute", 0, 1, CMM_ERROR,
         "The machine did not finish homing within 1 minute.\nThe machine could not be stopped: use its "
         "emergency stop. It is not homed.",
         60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is shared across cases, so the prompt and stop count are reset here. The
        // clock is not reset, so elapsed time is measured from start.
        prompt.Clear();
        prompt.AbortInPause(c.abortInPause);
        app.SetHomingTimeLimit(c.limitMinutes);
        stops = 0;
        const uint64_t start = clock.TickMs();
        // A million busy polls keep the homing from ending by itself. Only the abort or the bound
        // can end it.
        EXPECT_EQ(Run(1000000, c.stopAnswer), CMM_COMMAND_CANCELD);
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(prompt.Texts(), std::vector<std::string>{c.told});
        EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_ICONEXCLAMATION));
        EXPECT_EQ(clock.TickMs() - start, c.waitedMs);
        EXPECT_FALSE(cmm.IsHoming());
    }
}

TEST_F(HomingWait, AFailingPollEndsTheWaitWithItsAnswer) {
    // An error answer from the poll ends the wait with that answer, with no stop call and no
    // message.
    const enCMMStatus answer = CHomingWait::Run(
        cmm, kWaitText, [] { return CMM_COMM_ERROR; },
        [&] {
            ++stops;
            return CMM_READY;
        });
    EXPECT_EQ(answer, CMM_COMM_ERROR);
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(prompt.Texts().empty()) << "the caller tells what the controller said";
}

} // namespace
