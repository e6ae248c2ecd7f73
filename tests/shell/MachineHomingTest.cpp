/*
 * Exercises CMachineHoming::EnsureHomed against an offline controller that reports itself unhomed
 * until Home is called. Its Home runs under CHomingWait, polling a countdown that answers busy,
 * and counts the calls to its stop callback. The fixture puts a scripted prompt and a fake clock
 * into a scoped application context, so the operator's answers, the wait's texts and an abort
 * during the wait can all be scripted and read back.
 */
#include "cmm/MachineHoming.h"

#include "cmm/HomingWait.h"
#include "cmm/offline/ProtocolOffline.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A controller that needs homing and homes, as the serial drivers do, under the homing's wait: it
// reports itself busy for a number of polls.
class HomingCmm : public CProtocolOffline {
public:
    enCMMStatus GetHomedStatus(enHWStatusHomed& homed) override {
        // The machine reads as homed only after Home has run at least once and homedAfter is still
        // true. Clearing homedAfter models a machine that stays unhomed after homing.
        homed = homedAfter && homeCalls > 0 ? HOMED : NOT_HOMED;
        return CMM_READY;
    }
    enCMMStatus Home(int axis, int flag) override {
        ++homeCalls;
        EXPECT_EQ(axis, 9);
        EXPECT_EQ(flag, 0);
        // Each poll counts busyPolls down. With the default 3, the wait sees CMM_BUSY three times
        // and then CMM_READY. The second lambda is the stop action, counted in stops.
        return CHomingWait::Run(
            *this, "Homing", [this] { return busyPolls-- > 0 ? CMM_BUSY : CMM_READY; },
            [this] {
                ++stops;
                return CMM_READY;
            });
    }

    bool homedAfter = true;
    int busyPolls = 3;
    int homeCalls = 0;
    int stops = 0;
};

class MachineHoming : public ::testing::Test {
protected:
    MachineHoming() {
        fw::AppContext c;
        c.prompt = &prompt;
        c.clock = &clock;
        // Kept in an optional so the context can be filled in the constructor body before the
        // scope is built from it.
        m_scope.emplace(c);
    }

    fw::ScriptedPrompt prompt;
    fw::FakeClock clock;
    std::optional<fw::ScopedContext> m_scope;
    HomingCmm cmm;
};

TEST_F(MachineHoming, HomesAfterTheOperatorAgreesUnderTheHomingsWait) {
    prompt.QueueAnswer(fw::IDOK);
    EXPECT_TRUE(CMachineHoming::EnsureHomed(cmm));
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{CMachineHoming::kNeedsHoming});
    EXPECT_EQ(prompt.WaitTexts(), std::vector<std::string>{"Homing"});
    EXPECT_EQ(cmm.stops, 0);
}

TEST_F(MachineHoming, CancelAnEndedWaitAndAStillUnhomedMachineEndTheStart) {
    prompt.QueueAnswer(fw::IDCANCEL);
    EXPECT_FALSE(CMachineHoming::EnsureHomed(cmm));
    EXPECT_EQ(cmm.homeCalls, 0);

    // Abort: the wait stops the machine and tells the operator, once.
    prompt.Clear();
    // The countdown is far beyond any poll count, so the wait stays busy until the scripted abort
    // ends it.
    cmm.busyPolls = 1000000;
    cmm.homedAfter = false;
    prompt.QueueAnswer(fw::IDOK);
    prompt.AbortInPause(2);
    EXPECT_FALSE(CMachineHoming::EnsureHomed(cmm));
    EXPECT_EQ(cmm.stops, 1);
    ASSERT_EQ(prompt.Texts().size(), 2u);
    EXPECT_EQ(prompt.Texts()[1], std::string(CHomingWait::kAborted) + "\n" + CHomingWait::kStopped);

    prompt.Clear();
    // Home now returns at once, but homedAfter is still false, so the agreed homing ends with the
    // not-homed message.
    cmm.busyPolls = 0;
    prompt.QueueAnswer(fw::IDOK);
    EXPECT_FALSE(CMachineHoming::EnsureHomed(cmm));
    EXPECT_EQ(prompt.Texts(),
              (std::vector<std::string>{CMachineHoming::kNeedsHoming, CMachineHoming::kNotHomed}));
}

} // namespace
