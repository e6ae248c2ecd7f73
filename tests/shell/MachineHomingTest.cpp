#include "cmm/MachineHoming.h"

#include "cmm/offline/ProtocolOffline.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A controller that needs homing and reports itself busy for a number of polls.
class HomingCmm : public CProtocolOffline {
public:
    enCMMStatus GetHomedStatus(enHWStatusHomed& homed) override {
        homed = homedAfter && homeCalls > 0 ? HOMED : NOT_HOMED;
        return CMM_READY;
    }
    enCMMStatus Home(int axis, int flag) override {
        ++homeCalls;
        EXPECT_EQ(axis, 9);
        // The homing only starts: the wait with its Abort button is the caller's.
        EXPECT_EQ(flag, 1);
        return CMM_BUSY;
    }
    enCMMStatus GetStatus(int) override { return busyPolls-- > 0 ? CMM_BUSY : CMM_READY; }
    enCMMStatus SetEStopState(int on, const std::string&) override {
        eStops.push_back(on);
        return eStopResult;
    }

    bool homedAfter = true;
    int busyPolls = 3;
    int homeCalls = 0;
    std::vector<int> eStops;
    enCMMStatus eStopResult = CMM_READY;
};

class MachineHoming : public ::testing::Test {
protected:
    MachineHoming() {
        fw::AppContext c;
        c.prompt = &prompt;
        c.clock = &clock;
        m_scope.emplace(c);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }

    fw::ScriptedPrompt prompt;
    fw::FakeClock clock;
    std::optional<fw::ScopedContext> m_scope;
    HomingCmm cmm;
};

TEST_F(MachineHoming, HomesAfterTheOperatorAgreesAndWaitsWhileBusy) {
    prompt.QueueAnswer(fw::IDOK);
    EXPECT_TRUE(CMachineHoming::EnsureHomed(cmm));
    EXPECT_EQ(Texts(), std::vector<std::string>{CMachineHoming::kNeedsHoming});
    EXPECT_EQ(prompt.WaitTexts(), std::vector<std::string>{CMachineHoming::kWaitText});
    EXPECT_EQ(clock.Sleeps(), (std::vector<unsigned>{500, 500, 500}));
}

TEST_F(MachineHoming, CancelAbortTimeOutAndAStillUnhomedMachineEndTheStart) {
    prompt.QueueAnswer(fw::IDCANCEL);
    EXPECT_FALSE(CMachineHoming::EnsureHomed(cmm));
    EXPECT_EQ(cmm.homeCalls, 0);

    prompt.QueueAnswer(fw::IDOK);
    EXPECT_FALSE(CMachineHoming::EnsureHomed(cmm, [] { return true; }));
    EXPECT_EQ(Texts().back(), CMachineHoming::kAborted);

    // A controller that stays busy: the wait ends at the limit with a message.
    prompt.Clear();
    cmm.busyPolls = 1000000;
    cmm.homedAfter = false;
    prompt.QueueAnswer(fw::IDOK);
    EXPECT_FALSE(CMachineHoming::EnsureHomed(cmm, {}, 5000));
    EXPECT_EQ(clock.Sleeps().size(), 10u);
    EXPECT_EQ(Texts().back(), "The machine did not finish homing within 5 seconds.");

    prompt.Clear();
    cmm.busyPolls = 0;
    prompt.QueueAnswer(fw::IDOK);
    EXPECT_FALSE(CMachineHoming::EnsureHomed(cmm));
    EXPECT_EQ(Texts().back(), CMachineHoming::kNotHomed);
}

TEST_F(MachineHoming, AbortStopsTheHomingMachineAndSaysItIsNotHomed) {
    const struct {
        enCMMStatus eStop;
        const char* told;
    } cases[] = {{CMM_READY, CMachineHoming::kAborted}, {CMM_COMM_ERROR, CMachineHoming::kAbortedNotStopped}};
    for (const auto& c : cases) {
        prompt.Clear();
        cmm.eStops.clear();
        cmm.busyPolls = 1000000;
        cmm.homedAfter = false;
        cmm.eStopResult = c.eStop;
        prompt.QueueAnswer(fw::IDOK);
        int polls = 0;
        EXPECT_FALSE(CMachineHoming::EnsureHomed(cmm, [&] { return ++polls == 3; }));
        EXPECT_EQ(cmm.eStops, std::vector<int>{1});
        ASSERT_FALSE(Texts().empty());
        EXPECT_EQ(Texts().back(), c.told);
    }
}

} // namespace
