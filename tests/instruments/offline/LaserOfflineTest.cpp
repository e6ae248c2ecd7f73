/*
 * Runs the offline laser with a fake clock and a scripted prompt placed in the scoped application
 * context. Its readings are bounded noise centred on zero, and its environment values are fixed.
 * Every capture needs Connect and then Initialize first. A step capture reads the machine position
 * from the offline protocol in a single pass, and prompts only when the laser fails.
 */
#include "instruments/offline/LaserOffline.h"
#include "cmm/offline/ProtocolOffline.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ScriptedPrompt.h"
#include "instruments/ResultCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

class LaserOfflineTest : public ::testing::Test {
protected:
    // The members are built in declaration order, so clock and prompt exist before m_scope takes
    // their addresses, and m_scope is destroyed first.
    LaserOfflineTest() : m_scope(MakeContext()) {}
    fw::AppContext MakeContext() {
        fw::AppContext ctx;
        ctx.clock = &clock;
        ctx.prompt = &prompt;
        return ctx;
    }
    // An ASSERT inside a helper returns only from the helper, so a failed Connect lets the test
    // body go on. Initialize before Connect returns not connected, so the order matters.
    void Bring(CLaserOffline& laser) {
        ASSERT_EQ(laser.Connect(), instr::kSuccess);
        ASSERT_EQ(laser.Initialize(), instr::kSuccess);
    }

    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    fw::ScopedContext m_scope;
};

} // namespace

TEST_F(LaserOfflineTest, ReadingsAreSmallIndependentNoise) {
    CLaserOffline laser;
    Bring(laser);
    std::set<double> distinct;
    double sum = 0.0;
    // Of the 1000 captures, more than 500 must differ, so the values are not a fixed sequence, and
    // their mean must stay within 0.0002 of zero.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(laser.Capture(CAPTURE_VALUE), instr::kSuccess);
        double v = 0.0;
        ASSERT_EQ(laser.GetValueIFM(v), instr::kSuccess);
        // (r - 16383) * 0.0025 / 32767 reaches 0.0025 * 16384 / 32767 at most.
        EXPECT_LE(std::fabs(v), 0.00125 + 1e-7);
        distinct.insert(v);
        sum += v;
    }
    EXPECT_GT(distinct.size(), 500u);
    EXPECT_LT(std::fabs(sum / 1000), 0.0002) << "noise around zero";

    // The mode is switched without a new connect, and CAPTURE_ALL also yields a value. The bound
    // is the linear bound of 0.00125 divided by 100.
    laser.SetMeasurementMode(MEAS_MODE_ANGULAR);
    double peak = 0.0;
    for (int i = 0; i < 200; ++i) {
        laser.Capture(CAPTURE_ALL);
        double v = 0.0;
        laser.GetValueIFM(v);
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.0);
    EXPECT_LE(peak, 0.0000125 + 1e-9) << "angular readings are a hundredth";
}

// Walks the laser through its states. Before Connect, Capture and GetExpCoeff return not
// initialized, while Initialize returns not connected. The status text goes from Not Connected to
// Ready, to OK after a value capture, and to Disconnected.
TEST_F(LaserOfflineTest, EnvironmentAndStatusOfACapture) {
    CLaserOffline laser;
    EXPECT_EQ(laser.GetSystemStatus(), "Not Connected");
    EXPECT_EQ(laser.Capture(CAPTURE_ALL), instr::kErrNotInitialized);
    double coefficient = 0.0;
    EXPECT_EQ(laser.GetExpCoeff(coefficient), instr::kErrNotInitialized);
    EXPECT_EQ(laser.Initialize(), instr::kErrNotConnected);
    Bring(laser);
    EXPECT_TRUE(laser.IsAlive());
    EXPECT_EQ(laser.GetSystemStatus(), "Ready");

    EXPECT_EQ(laser.Capture(CAPTURE_ENVIRONMENT), instr::kSuccess);
    int humidity = 0;
    double air = 0, m1 = 0, m2 = 0, m3 = 0, pressure = 0;
    EXPECT_EQ(laser.GetEnvData(humidity, air, m1, m2, m3, pressure), instr::kSuccess);
    EXPECT_EQ(humidity, 50);
    EXPECT_EQ(air, 20.0);
    EXPECT_EQ(m1, 20.0);
    EXPECT_EQ(m2, 20.0);
    EXPECT_EQ(m3, 20.0);
    EXPECT_EQ(pressure, 0.1);
    // A capture with no flag bits set is an argument error.
    EXPECT_EQ(laser.Capture(0), instr::kErrArgument);

    EXPECT_EQ(laser.Capture(CAPTURE_VALUE), instr::kSuccess);
    std::string text = "stale";
    enStatusIFM status = STATUS_IFM_UNKNOWN;
    EXPECT_EQ(laser.GetStatusIFM(text, status), instr::kSuccess);
    EXPECT_EQ(status, STATUS_IFM_NORMAL);
    EXPECT_EQ(text, "");
    EXPECT_EQ(laser.GetSystemStatus(), "OK");
    int intensity = 0;
    laser.GetIntensityIFM(intensity);
    EXPECT_EQ(intensity, 100);

    // The coefficient set is read back unchanged. GetDeadPathIFM is not supported and zeroes its
    // output, so 7.0 becomes 0.0.
    EXPECT_EQ(laser.SetExpCoeff(11.5), instr::kSuccess);
    EXPECT_EQ(laser.GetExpCoeff(coefficient), instr::kSuccess);
    EXPECT_EQ(coefficient, 11.5);
    double deadPath = 7.0;
    EXPECT_EQ(laser.GetDeadPathIFM(deadPath), instr::kErrNotSupported);
    EXPECT_EQ(deadPath, 0.0);
    EXPECT_EQ(laser.SetEnvDataManual(40, 21.0, 21.0, 1013.0), instr::kErrNotSupported);

    EXPECT_EQ(laser.Disconnect(), instr::kSuccess);
    EXPECT_FALSE(laser.IsAlive());
    EXPECT_EQ(laser.GetSystemStatus(), "Disconnected");
}

TEST_F(LaserOfflineTest, AcceptsOnlyItsOwnInterface) {
    CLaserOffline laser;
    // A serial port string and the empty string get different codes, and only USB is accepted.
    EXPECT_EQ(laser.SetHWInterface("RS232:COM=1"), instr::kErrHWInterface);
    EXPECT_EQ(laser.SetHWInterface(""), instr::kErrHWEmpty);
    EXPECT_EQ(laser.SetHWInterface("USB"), instr::kSuccess);
}

TEST_F(LaserOfflineTest, StepCaptureTakesASinglePass) {
    CLaserOffline laser;
    Bring(laser);
    CProtocolOffline cmm;
    cmm.MoveTo(1.0f, 2.0f, 3.0f, 0.0f, 0);
    double x = 0, y = 0, z = 0, value = 1.0;
    // A tolerance no noise can meet: the offline laser still takes one pass only.
    EXPECT_EQ(laser.Capture1Ddata(1, &cmm, 0.0, 4, x, y, z, value), 1);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(z, 3.0);
    EXPECT_LE(std::fabs(value), 0.00125 + 1e-7);
    // A successful step shows no prompt, and x and z are the values given to MoveTo.
    EXPECT_TRUE(prompt.Calls().empty());

    laser.Disconnect();
    // After Disconnect the step returns 0 and shows exactly one prompt. The prompt's text carries
    // the error code -11, and its title names the 1-D laser.
    EXPECT_EQ(laser.Capture1Ddata(1, &cmm, 0.0, 4, x, y, z, value), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, "The following error code occured while reading the interferrometer: "
                                      "-11\nData collection will be aborted.");
    EXPECT_EQ(prompt.Calls()[0].title, "1-D LASER error");
}
