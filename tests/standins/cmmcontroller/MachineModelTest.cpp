// The simulated machine behind the controller stand-in, on a time the test sets.
#include "standins/cmmcontroller/MachineModel.h"
#include "standins/cmmcontroller/LineFaults.h"

#include <gtest/gtest.h>

#include <vector>

using cmm_standin::CLineFaults;
using cmm_standin::CMachineModel;
using cmm_standin::MachineConfig;
using State = CMachineModel::State;

namespace {

// Each test steps the machine's clock itself: the machine reads its time from the `now` field, so
// position and state change only when a test assigns `now`. `now` is declared above `machine` and
// so is set before the machine is built.
class MachineModel : public ::testing::Test {
protected:
    MachineModel() : machine(Config()) {
        machine.SetTimeSource([this] { return now; });
    }
    static MachineConfig Config() {
        MachineConfig config;
        // X as the tests below rely on it: limits -10 and 500 mm, a maximum speed of 200 mm/s, a
        // set speed of 50 mm/s, and accelerations large enough that the ramps barely add time.
        config.axes[0] = {-10.0, 500.0, 200.0, 50.0, 10000.0, 10000.0, 0.0};
        config.homingSeconds = 4.0;
        return config;
    }
    // Y, Z and W stay at the start values, so every move through this helper runs along X alone.
    CMachineModel::Position At(double x) const {
        CMachineModel::Position p = {x, 200.0, -50.0, 0.0};
        return p;
    }

    double now = 0.0;
    CMachineModel machine;
    std::string why;
};

TEST_F(MachineModel, AMoveRunsAtTheSetSpeedOverTime) {
    // 100 mm at 50 mm/s with a quick ramp: half way after a second, there after about two.
    ASSERT_TRUE(machine.MoveTo(At(100.0), why)) << why;
    EXPECT_EQ(machine.GetState(), State::kMoving);
    now = 1.0;
    EXPECT_NEAR(machine.GetPosition()[0], 50.0, 1.0);
    EXPECT_EQ(machine.GetState(), State::kMoving);
    EXPECT_FALSE(machine.MoveTo(At(0.0), why)) << "no second move while it moves";
    // 100 mm at 50 mm/s takes 2 s, so at 2.1 s the move is over and X is exactly at the target.
    now = 2.1;
    EXPECT_EQ(machine.GetState(), State::kReady);
    EXPECT_DOUBLE_EQ(machine.GetPosition()[0], 100.0);

    // Faster when told so.
    ASSERT_TRUE(machine.SetSpeeds({100.0, -1.0, -1.0, -1.0}, why)) << why;
    ASSERT_TRUE(machine.MoveTo(At(0.0), why));
    // The way back is again 100 mm, now at 100 mm/s: 1 s plus the ramps, inside the 1.1 s. The -1
    // entries were accepted beside the new X speed.
    now += 1.1;
    EXPECT_EQ(machine.GetState(), State::kReady);
}

TEST_F(MachineModel, WhereTheMachineComesToRestIsToldBeforeItIsAnswered) {
    std::vector<double> told; // X of each position told
    // The callback fires at once with the current position (X 0) and afterwards only when the
    // machine comes to rest.
    machine.OnMoved([&](const CMachineModel::Position& at) { told.push_back(at[0]); });
    EXPECT_EQ(told, std::vector<double>{0.0}) << "where it stands at once";
    ASSERT_TRUE(machine.MoveTo(At(100.0), why)) << why;
    now = 1.0;
    EXPECT_NEAR(machine.GetPosition()[0], 50.0, 1.0);
    EXPECT_EQ(told.size(), 1u) << "nothing while it moves";
    now = 2.1;
    EXPECT_EQ(machine.GetState(), State::kReady);
    EXPECT_EQ(told, (std::vector<double>{0.0, 100.0}));
    // An E-stop half way: the machine rests where it stopped.
    ASSERT_TRUE(machine.MoveTo(At(0.0), why)) << why;
    // The move back began at 2.1 s, so at 3.1 s it has run 1 s at 50 mm/s from 100, and the E-stop
    // leaves X near 50.
    now = 3.1;
    machine.EStop();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_NEAR(told.back(), 50.0, 1.0);
    // The machine outlives this test body, so it must not keep a callback that refers to the local
    // vector.
    machine.OnMoved(nullptr);
}

TEST_F(MachineModel, WhatTheMachineCannotDoIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::function<bool()> call;
    };
    const Case cases[] = {
        {"beyond the plus limit", [&] { return machine.MoveTo(At(500.5), why); }},
        {"beyond the minus limit", [&] { return machine.MoveTo(At(-10.5), why); }},
        {"speed of zero",
         [&] {
             return machine.SetSpeeds({0.0, -1.0, -1.0, -1.0}, why);
         }},
        {"speed above the maximum",
         [&] {
             return machine.SetSpeeds({201.0, -1.0, -1.0, -1.0}, why);
         }},
        {"acceleration of zero",
         [&] {
             return machine.SetAccels({-1.0, 0.0, -1.0, -1.0}, why);
         }},
    };
    for (const Case& c : cases) {
        // The reason is cleared first, so a non-empty reason can only come from this case's call.
        why.clear();
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // Still the configured 50 mm/s, although zero and 201 were both tried.
    EXPECT_EQ(machine.Speeds()[0], 50.0) << "a refused speed changes nothing";
}

TEST_F(MachineModel, HomingTakesItsTimeAndTheEStopBreaksItOff) {
    ASSERT_TRUE(machine.StartHoming(why));
    EXPECT_FALSE(machine.IsHomed());
    EXPECT_EQ(machine.GetState(), State::kHoming);
    // `homingSeconds` is 4, so homing ends exactly at 4 s with X at 0.
    now = 4.0;
    EXPECT_TRUE(machine.IsHomed());
    EXPECT_EQ(machine.GetPosition()[0], 0.0);

    ASSERT_TRUE(machine.StartHoming(why));
    now += 1.0;
    // The second homing is 1 s into its 4 s when the stop comes, so it never finishes and the
    // machine counts as not homed.
    machine.EStop();
    EXPECT_TRUE(machine.InEStop());
    EXPECT_EQ(machine.GetState(), State::kReady) << "stopped";
    EXPECT_FALSE(machine.IsHomed());
    EXPECT_FALSE(machine.MoveTo(At(1.0), why));
    // The operator releases the stop after a while; the machine still wants its homing.
    now += machine.Config().eStopReleaseSeconds;
    EXPECT_FALSE(machine.InEStop());
    EXPECT_FALSE(machine.MoveTo(At(1.0), why));
    EXPECT_EQ(why, "the machine is not homed");
}

TEST_F(MachineModel, AServoErrorStopsTheMoveHalfWayUntilItIsCleared) {
    machine.FailNextMove();
    ASSERT_TRUE(machine.MoveTo(At(100.0), why));
    // The failed move stops at the midpoint of 0 to 100, whatever time has passed; 5 s is well
    // beyond the 2 s the full move would take.
    now = 5.0;
    EXPECT_EQ(machine.GetState(), State::kError);
    EXPECT_FALSE(machine.ErrorText().empty());
    EXPECT_NEAR(machine.GetPosition()[0], 50.0, 1e-9);
    EXPECT_FALSE(machine.MoveTo(At(0.0), why));
    machine.ClearError();
    EXPECT_EQ(machine.GetState(), State::kReady);
    // The fault strikes one move only. From 50 back to 0 at 50 mm/s takes 1 s, well before 10 s.
    EXPECT_TRUE(machine.MoveTo(At(0.0), why)) << "the next move runs whole";
    now = 10.0;
    EXPECT_EQ(machine.GetState(), State::kReady);
    EXPECT_EQ(machine.GetPosition()[0], 0.0);
}

TEST(MachineConfig, ValuesComeFromTheFileAndEveryOtherKeepsItsDefault) {
    MachineConfig config;
    std::string error;
    // Blank lines and "#" lines are skipped, and spaces around "=" and at the line end are
    // ignored. Keys the text does not name keep the defaults of a fresh config.
    ASSERT_TRUE(
        config.Read("# a small machine\nx.plus = 400\nx.max-speed=120 \nserial = SN-9\nhomed = 0\n", error))
        << error;
    EXPECT_EQ(config.axes[0].plus, 400.0);
    EXPECT_EQ(config.axes[0].maxSpeed, 120.0);
    EXPECT_EQ(config.axes[1].plus, MachineConfig().axes[1].plus);
    EXPECT_EQ(config.serial, "SN-9");
    EXPECT_FALSE(config.homed);
    for (const char* bad : {"x.plus", "x.plus = fast", "q.plus = 1", "colour = red", "x.minus = 1000"}) {
        // Each bad text gets a fresh config, so no case depends on what an earlier one set.
        MachineConfig c;
        error.clear();
        EXPECT_FALSE(c.Read(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(LineFaults, EachFaultStrikesTheCommandItNames) {
    CLineFaults faults;
    std::string error;
    // "kind#n" strikes the n-th command of that kind, and "n:ms" strikes the n-th command of all
    // lines and delays it by ms. Here the fourth line is READTP 1, and the test expects STATUS#3
    // to strike the third "\x02".
    ASSERT_TRUE(faults.Add(CLineFaults::Kind::kGarble, "GETPOS#2", error)) << error;
    ASSERT_TRUE(faults.Add(CLineFaults::Kind::kLate, "4:900", error)) << error;
    ASSERT_TRUE(faults.Add(CLineFaults::Kind::kTimeout, "STATUS#3", error)) << error;
    // A name with a blank is a whole command: the second "SHOW TEMP", whatever other SHOW came.
    ASSERT_TRUE(faults.Add(CLineFaults::Kind::kLate, "SHOW TEMP#2:700", error)) << error;
    const struct {
        const char* command;
        CLineFaults::Kind kind;
        int delayMs;
    } sequence[] = {
        {"GETPOS", CLineFaults::Kind::kNone, 0},      {"\x02", CLineFaults::Kind::kNone, 0},
        {"GETPOS", CLineFaults::Kind::kGarble, 0},    {"READTP 1", CLineFaults::Kind::kLate, 900},
        {"\x02", CLineFaults::Kind::kNone, 0},        {"\x02", CLineFaults::Kind::kTimeout, 0},
        {"GETPOS", CLineFaults::Kind::kNone, 0},      {"SHOW TEMP", CLineFaults::Kind::kNone, 0},
        {"SHOW WKPPAR", CLineFaults::Kind::kNone, 0}, {"SHOW TEMP", CLineFaults::Kind::kLate, 700},
        {"SHOW TEMP", CLineFaults::Kind::kNone, 0},
    };
    for (const auto& s : sequence) {
        // Every call counts the command, so the sequence must match the real order of lines
        // exactly.
        const CLineFaults::Fault fault = faults.Next(s.command);
        EXPECT_EQ(fault.kind, s.kind) << CLineFaults::KindOf(s.command);
        EXPECT_EQ(fault.delayMs, s.delayMs);
    }
    for (const char* bad : {"", "0", "GETPOS#", "GETPOS#x", "3:", "3:fast"}) {
        error.clear();
        EXPECT_FALSE(faults.Add(CLineFaults::Kind::kDropLine, bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // The spec "3:100" is well formed, yet it is refused for a garble because only a late fault
    // takes milliseconds.
    EXPECT_FALSE(faults.Add(CLineFaults::Kind::kGarble, "3:100", error)) << "only delays take milliseconds";
}

TEST(LineFaults, AGarbledAnswerHasADigitReplaced) {
    // One digit becomes 'x'. The line ends and the closing "%" line are left as they were.
    EXPECT_EQ(CLineFaults::Garble("POS 11.0,22.0,33.0\r\n%\r\n"), "POS 11.0,2x.0,33.0\r\n%\r\n");
    EXPECT_EQ(CLineFaults::Garble("READTP 20.05\r\n%\r\n"), "READTP 20.0x\r\n%\r\n");
    EXPECT_EQ(CLineFaults::Garble("HB X10 Y20 Z30\n"), "HB X10 Y20 Z3x\n");
}

} // namespace
