/*
 * Tests the CAmpTnk1025 driver over a simulated serial device on COM5 that answers each ENQ with
 * the next of its queued replies. The fixture relies on member order: the settings store exists
 * before the scoped context points at it, and both exist before the device is built from those
 * settings.
 */
#include "instruments/amplifier/AmpTnk1025.h"

#include "tests/instruments/seriallink/SimulatedDevice.h"

#include "framework/core/AppContext.h"
#include "framework/core/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

const std::string kEnq(1, '\x05');

// An amplifier on "COM5" that answers ENQ with its queued replies.
class AmplifierTest : public ::testing::Test {
protected:
    // Replies are queued before Connect so each later ENQ gets the next one in order; a failed
    // ASSERT here returns from this helper only.
    void ConnectAndInitialize(std::vector<std::string> replies) {
        device.Answer(kEnq, std::move(replies));
        ASSERT_EQ(amplifier.SetHWInterface("RS232:COM=5"), 1);
        ASSERT_EQ(amplifier.Connect(), 1) << amplifier.GetErrorCause();
        ASSERT_EQ(amplifier.Initialize(), 1);
        EXPECT_EQ(amplifier.GetSystemStatus(), "OK");
    }

    fw::MemorySettingsStore settings;
    // An immediately invoked lambda, so the context is installed during member initialisation,
    // before device is constructed.
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.settings = &settings;
        return c;
    }()};
    instr_test::SimulatedDevice device{settings, "COM5"};
    instr_test::SettingsRecorder<CAmpTnk1025> amplifier;
};

} // namespace

TEST_F(AmplifierTest, CaptureAsksWithEnqAndReadsTheProbe) {
    ConnectAndInitialize({" 0.0123 \r", "-1.5\r"});
    ASSERT_EQ(amplifier.asked.size(), 1u);
    EXPECT_EQ(amplifier.asked[0], (Settings{9600, 'N', 8, 2, 1, 1, 0, 0, 0}));

    EXPECT_EQ(amplifier.Capture(CAPTURE_VALUE), 1);
    EXPECT_EQ(device.ReceivedAsMuchAs(kEnq), kEnq);
    // The spaces and carriage return around " 0.0123 \r" do not disturb the parse.
    EXPECT_DOUBLE_EQ(amplifier.GetSensor(), 0.0123);
    EXPECT_EQ(amplifier.Capture(CAPTURE_VALUE), 1);
    EXPECT_DOUBLE_EQ(amplifier.GetSensor(), -1.5);
    EXPECT_EQ(amplifier.GetErrorCause(), "");
}

TEST_F(AmplifierTest, AnAmplifierThatDoesNotAnswerGivesNoReplyAfterHalfASecond) {
    ConnectAndInitialize({"0.5\r"});
    ASSERT_EQ(amplifier.Capture(CAPTURE_VALUE), 1);

    const auto start = std::chrono::steady_clock::now();
    // Only one reply was queued, so this ENQ goes unanswered; the bounds allow slack around a
    // half-second wait.
    EXPECT_EQ(amplifier.Capture(CAPTURE_VALUE), -50);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(ms.count(), 490);
    EXPECT_LT(ms.count(), 2000);
    EXPECT_EQ(amplifier.GetErrorCause(), "Timeout");
    EXPECT_DOUBLE_EQ(amplifier.GetSensor(), 0.5) << "the last value stays";
}

TEST_F(AmplifierTest, NeedsAConnectedAndInitializedAmplifier) {
    EXPECT_EQ(amplifier.GetSystemStatus(), "TNK 1025 Amplifier not alive.");
    // Before any connection, Capture and GetUnits give -11 and Initialize -10; a USB string is
    // accepted by SetHWInterface, yet Connect refuses it with -12.
    EXPECT_EQ(amplifier.Capture(CAPTURE_VALUE), -11);
    EXPECT_EQ(amplifier.Initialize(), -10);
    enUnits units;
    EXPECT_EQ(amplifier.GetUnits(units), -11);
    EXPECT_EQ(amplifier.SetHWInterface("USB:COM=5"), 1);
    EXPECT_EQ(amplifier.Connect(), -12);
    // COM7 is mapped to a path that does not exist, so opening the port fails with -20.
    settings.SetText("Ports", "COM7", "/nonexistent/ttyS99");
    amplifier.SetHWInterface("RS232:COM=7");
    EXPECT_EQ(amplifier.Connect(), -20);
    EXPECT_EQ(amplifier.GetErrorCause(), "COM Error: Port not found");

    ConnectAndInitialize({});
    EXPECT_EQ(amplifier.SetUnits(UNITS_INCH), 1);
    // An out-of-range unit value gives -1, and GetUnits reports metric even after
    // SetUnits(UNITS_INCH) returned 1.
    EXPECT_EQ(amplifier.SetUnits(enUnits(4)), -1);
    EXPECT_EQ(amplifier.GetUnits(units), 1);
    EXPECT_EQ(units, UNITS_METRIC);
    EXPECT_EQ(amplifier.Disconnect(), 1);
    EXPECT_EQ(amplifier.GetSystemStatus(), "TNK 1025 Amplifier not alive.");
    EXPECT_EQ(amplifier.Capture(CAPTURE_VALUE), -11);
}
