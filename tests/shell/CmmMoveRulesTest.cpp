/*
 * Tests for the CCmmMoveRules static helpers: the inclusive axis-limit check, the percent
 * conversions that give 0 instead of dividing by zero, and WaitForCmm polling a scripted CMM on a
 * fake clock so no real time passes.
 */
#include "cmm/CmmMoveRules.h"

#include "tests/instruments/equipment/TestDrivers.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"

#include <gtest/gtest.h>

namespace {

// Limits are inclusive: 500.0 passes and 500.001 fails. For a Move By from 400, the target 400 +
// 100 lands exactly on the limit.
TEST(CmmMoveRules, TargetsWithinTheLimits) {
    tagCMMLIMITS limits;
    limits.xMinus = limits.yMinus = limits.zMinus = -500.0f;
    limits.xPlus = limits.yPlus = limits.zPlus = 500.0f;
    const double x = 400.0; // the current X position, for Move By
    struct Case {
        double x;
        bool ok;
    } cases[] = {{500.0, true},        {500.001, false}, {x + 100.0, true},
                 {x + 100.001, false}, {-500.0, true},   {-500.001, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CCmmMoveRules::WithinLimits(limits, c.x, 0.0, 0.0), c.ok) << c.x;
    EXPECT_FALSE(CCmmMoveRules::WithinLimits(limits, 0.0, 0.0, 501.0));
}

// PercentOf(0.5, 2.0) is 0.5 / 2 × 100 = 25. PercentWithin(400, -500, 500) is (400 + 500) / 1000 =
// 90%. A zero range, a zero divisor or a vanishingly small divisor all give 0.
TEST(CmmMoveRules, PercentsNeverFromAnUndefinedConversion) {
    EXPECT_EQ(CCmmMoveRules::PercentOf(0.5, 2.0), 25);
    EXPECT_EQ(CCmmMoveRules::PercentOf(0.5, 0.0), 0);
    EXPECT_EQ(CCmmMoveRules::PercentWithin(400.0, -500.0, 500.0), 90);
    EXPECT_EQ(CCmmMoveRules::PercentWithin(3.0, 7.0, 7.0), 0);
    EXPECT_EQ(CCmmMoveRules::PercentOf(1.0, 1e-300), 0);
}

// A CMM that stays busy is polled 300 times, taking 30000 ms in all (100 ms per sleep), and
// WaitForCmm then returns the busy status.
TEST(CmmMoveRules, ABusyCmmIsWaitedForAtMostThirtySeconds) {
    fw::FakeClock clock;
    fw::AppContext c;
    c.clock = &clock;
    fw::ScopedContext context(c);
    eqtest::TestCmm cmm;
    eqtest::TestCmm::script = {};
    eqtest::TestCmm::script.status = CMM_BUSY;
    EXPECT_EQ(CCmmMoveRules::WaitForCmm(cmm), CMM_BUSY);
    EXPECT_EQ(clock.TickMs(), 30000u);
    EXPECT_EQ(clock.Sleeps().size(), 300u);
    eqtest::TestCmm::script.status = CMM_READY;
    EXPECT_EQ(CCmmMoveRules::WaitForCmm(cmm), CMM_READY);
    EXPECT_EQ(clock.TickMs(), 30000u) << "a ready CMM is not waited for";
}

} // namespace
