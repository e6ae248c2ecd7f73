/*
 * Tests the Federal and Wyler serial levels against a simulated device on a named port.
 * ReplyScript supplies the answers to each level's reading command, and the Federal fixture also
 * answers the setup query "S". The fixtures register answers before any test runs, and
 * ConnectAndInitialize clears what was received, so the checks count only the commands under test.
 * The tests cover line settings, connect and initialize failures, step capture, zeroing, the error
 * list, jog-box keys, and the rejection of replies that are stale, malformed or not numbers.
 */
#include "instruments/levels/LevelFederal.h"
#include "instruments/levels/LevelWyler.h"

#include "tests/instruments/TestDevices.h"
#include "tests/instruments/seriallink/SimulatedDevice.h"

#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

using instr_test::Count;

namespace {

// What a simulated level answers to its reading command: queued replies first, then the
// repeated one (none: silent).
class ReplyScript {
public:
    // Every access takes the mutex because Next runs in the device's answer callback while the
    // test queues replies.
    void Queue(std::vector<std::string> replies) {
        std::lock_guard lock(m_mutex);
        m_queue.insert(m_queue.end(), replies.begin(), replies.end());
    }
    void Repeat(std::optional<std::string> reply) {
        std::lock_guard lock(m_mutex);
        m_repeat = std::move(reply);
    }
    // Queued replies are used once each, in order. After that, every request gets the repeated
    // reply, and nullopt leaves the level unanswered.
    std::optional<std::string> Next() {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty())
            return m_repeat;
        std::string reply = m_queue.front();
        m_queue.pop_front();
        return reply;
    }

private:
    std::mutex m_mutex;
    std::deque<std::string> m_queue;
    std::optional<std::string> m_repeat;
};

// A level of type Level on "COM5"; its reading command ("?" or "P") answers from the script.
template <class Level> class SerialLevelTest : public ::testing::Test {
protected:
    // The reading command is answered from the script, and the interface points the level at COM5,
    // where the device listens.
    SerialLevelTest(const char* readCommand) {
        device.Answer(readCommand, [this](const std::string&) { return readings.Next(); });
        level.SetHWInterface("RS232:COM=5");
    }

    fw::MemorySettingsStore settings;
    fw::ScriptedPrompt prompt;
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.settings = &settings;
        c.prompt = &prompt;
        return c;
    }()};
    instr_test::SimulatedDevice device{settings, "COM5"};
    ReplyScript readings;
    Level level;
};

class FederalLevelTest : public SerialLevelTest<CLevelFederal> {
protected:
    FederalLevelTest() : SerialLevelTest("?") {
        // Answers the setup query with whatever SetSetup last stored. Both sides take the mutex,
        // as in ReplyScript.
        device.Answer("S", [this](const std::string&) {
            std::lock_guard lock(mutex);
            return setup;
        });
    }
    void SetSetup(std::optional<std::string> reply) {
        std::lock_guard lock(mutex);
        setup = std::move(reply);
    }
    // Queues the single reading Initialize needs, then clears the received bytes so tests see only
    // their own commands.
    void ConnectAndInitialize() {
        readings.Queue({"0.0\r"});
        ASSERT_EQ(level.Connect(), 1);
        ASSERT_EQ(level.Initialize(), 0) << level.GetLastError();
        device.ClearReceived();
    }

    std::mutex mutex;
    std::optional<std::string> setup = "RADS BOTH\r";
};

class WylerLevelTest : public SerialLevelTest<CLevelWyler> {
protected:
    WylerLevelTest() : SerialLevelTest("P") {}
    // The first reading waits for the counter to move on; it stands at 5 afterwards.
    void ConnectAndInitialize() {
        readings.Queue({"4 0 1.0\r", "5 0 1.5\r"});
        ASSERT_EQ(level.Connect(), 1);
        ASSERT_EQ(level.Initialize(), 0) << level.GetLastError();
        // Both P queries must have reached the device before its record is cleared.
        ASSERT_EQ(device.ReceivedAsMuchAs("PP"), "PP");
        device.ClearReceived();
    }
};

// Connects a settings recorder on its own port and returns the one Settings it asked the line to
// open with. It returns a default Settings if nothing was asked, after the size check has already
// failed.
template <class Level> Settings AskedSettings(fw::SettingsStore& settings) {
    instr_test::SimulatedDevice device(settings, "COM6");
    instr_test::SettingsRecorder<Level> level;
    level.SetHWInterface("RS232:COM=6");
    EXPECT_EQ(level.Connect(), 1);
    EXPECT_EQ(level.asked.size(), 1u);
    return level.asked.empty() ? Settings() : level.asked[0];
}

TEST(SerialLevels, OpenTheirLinesWithTheLevelsSettings) {
    fw::MemorySettingsStore settings;
    fw::ScopedContext context([&] {
        fw::AppContext c;
        c.settings = &settings;
        return c;
    }());
    // A pseudo-terminal always carries 8 data bits, so the settings are checked as asked.
    EXPECT_EQ(AskedSettings<CLevelFederal>(settings), (Settings{9600, 'N', 8, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(AskedSettings<CLevelWyler>(settings), (Settings{9600, 'N', 7, 2, 1, 1, 0, 0, 0}));
}

// "USB:COM=5" passes SetHWInterface but Connect refuses it with -12. A port mapped to a missing
// device fails with -20. That cause then appears as the error cause, as the status, and as a
// newline-terminated entry in the error list.
TEST_F(FederalLevelTest, ConnectFailuresGoToTheErrorList) {
    EXPECT_EQ(level.SetHWInterface("USB:COM=5"), 1);
    EXPECT_EQ(level.Connect(), -12);
    settings.SetText("Ports", "COM7", "/nonexistent/ttyS99");
    level.SetHWInterface("RS232:COM=7");
    EXPECT_EQ(level.Connect(), -20);
    EXPECT_EQ(level.GetErrorCause(), "COM Error: Port not found");
    EXPECT_EQ(level.GetSystemStatus(), "COM Error: Port not found");
    EXPECT_EQ(level.GetLastError(), "COM Error: Port not found\n");
    EXPECT_FALSE(level.IsConnected());
}

TEST_F(FederalLevelTest, InitializeAcceptsOnlyRadiansInABMode) {
    struct Case {
        std::optional<std::string> reading;
        std::optional<std::string> setup;
        int result;
        std::string sent;
        std::string errors;
    };
    // Initialize reads once and then sends "S". The cases share one connection. If the reading
    // goes unanswered, Initialize fails before "S" is sent. Only "RADS BOTH" initializes, and each
    // failure leaves the status at Not Initialized.
    const Case cases[] = {
        {"0.0\r", "MODE RADS\r", -22, "?S", "Level is not in A-B mode\n"},
        {"0.0\r", "MODE DEG BOTH\r", -22, "?S",
         "Level Units are not set to Radians or device is in continuous mode. Response was:MODE DEG "
         "BOTH\r\n"},
        {std::nullopt, "RADS BOTH\r", -22, "?", "No Response\nFailed to read level during initialization\n"},
        {"0.0\r", "RADS BOTH\r", 0, "?S", ""},
    };
    ASSERT_EQ(level.Connect(), 1);
    for (const Case& c : cases) {
        const std::string what = c.setup.value_or("");
        if (c.reading)
            readings.Queue({*c.reading});
        SetSetup(c.setup);
        device.ClearReceived();
        EXPECT_EQ(level.Initialize(), c.result) << what;
        EXPECT_EQ(device.ReceivedAsMuchAs(c.sent), c.sent) << what;
        EXPECT_EQ(level.GetLastError(), c.errors) << what;
        EXPECT_EQ(level.IsInitialized(), c.result == 0) << what;
        EXPECT_EQ(level.GetSystemStatus(), c.result == 0 ? "Connected" : "Not Initialized") << what;
    }
}

TEST_F(FederalLevelTest, StepCaptureReadsOnUntilTheWindowSettles) {
    ConnectAndInitialize();
    std::vector<std::string> rising;
    // The readings rise by one each time. The capture stops after 25 reads and gives 22.0, the
    // mean of the last five readings, 20 to 24. It takes the position from the CMM without any
    // prompt.
    for (int i = 0; i < 40; ++i)
        rising.push_back(fw::Format("%d\r", i));
    readings.Queue(rising);
    testdev::ScriptedCmm cmm;
    cmm.MoveTo(10.0f, 20.0f, 30.0f, 0.0f, 0);
    double x = 0, y = 0, z = 0, value = 0;
    EXPECT_EQ(level.Capture1Ddata(1, &cmm, 0.5, 5, x, y, z, value), 1);
    EXPECT_EQ(Count(device.Received(), "?"), 25);
    EXPECT_DOUBLE_EQ(value, 22.0);
    EXPECT_DOUBLE_EQ(x, 10.0);
    EXPECT_DOUBLE_EQ(y, 20.0);
    EXPECT_DOUBLE_EQ(z, 30.0);
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_F(FederalLevelTest, ResetZeroesAnUnmovedLevelInEitherUnit) {
    ConnectAndInitialize();
    struct Case {
        enUnits units;
        double moved; // the value after the level moved from 0.5 to 1.5, negative sense
    };
    for (const Case& c : {Case{UNITS_METRIC, -1.0}, Case{UNITS_INCH, -0.206265}}) {
        ASSERT_EQ(level.SetUnits(c.units), 1);
        ASSERT_EQ(level.SetDirSense(DIR_SENSE_POSITIVE), 1);
        // Reset reads 0.5 twice and takes it as the zero, so the next reading is 0. With the sense
        // toggled to negative, 1.5 reads as -(1.5 - 0.5) = -1.0 in metric and as the scaled
        // -0.206265 in inch units.
        readings.Queue({"0.5\r", " 0.5 \r", "1.5\r"});
        EXPECT_EQ(level.Reset(), 1);
        double value = -1;
        EXPECT_EQ(level.GetValueIFM(value), 1);
        EXPECT_DOUBLE_EQ(value, 0.0) << c.units;
        level.SetDirSense(DIR_SENSE_TOGGLE);
        EXPECT_EQ(level.GetValueIFM(value), 1);
        EXPECT_DOUBLE_EQ(value, c.moved) << c.units;
    }
}

TEST_F(FederalLevelTest, ReadingsAndVersionOnceInitialized) {
    double value = -1;
    enDirSense sense = DIR_SENSE_POSITIVE;
    // Before initialization, readings and direction give -11 and the system info is empty.
    EXPECT_EQ(level.GetValueIFM(value), -11);
    EXPECT_EQ(level.GetDirSense(sense), -11);
    EXPECT_EQ(level.GetSystemInfo(), "");

    ConnectAndInitialize();
    // The reply "- 0.00012", with a space after the sign, still parses as negative. The next read
    // finds nothing queued and no repeat, so it fails with 6, zeroes the value and adds "No
    // Response" to the error list.
    readings.Queue({"- 0.00012\r"});
    EXPECT_EQ(level.GetValueIFM(value), 1);
    EXPECT_DOUBLE_EQ(value, -0.00012);
    EXPECT_EQ(level.GetValueIFM(value), 6);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(level.GetErrorCause(), "No Response");
    EXPECT_EQ(level.GetLastError(), "No Response\n");

    // The version reply is wrapped into the system info. Disconnect returns 9 and leaves the level
    // not connected and not alive.
    device.Answer("V", std::vector<std::string>{"V2.1\n\r"});
    EXPECT_EQ(level.GetSystemInfo(), "Version:V2.1\nDescription:\tFederal Level\nDriver Object:\tRS232");
    EXPECT_EQ(level.Disconnect(), 9);
    EXPECT_EQ(level.GetSystemStatus(), "Not Connected");
    EXPECT_FALSE(level.IsAlive());
}

TEST_F(FederalLevelTest, JogBoxKeysOnTheLevelLineReachTheRegisteredWindow) {
    ConnectAndInitialize();
    fw::RecordingMessageSink window;
    level.regWndNotify(&window);
    // The bytes arrive unsolicited on the level's line. The registered window must get exactly one
    // kJogKeyDone message within the 2000 wait.
    device.Send("\x8FP\x8FM");
    EXPECT_TRUE(serial_test::WaitUntil([&] { return window.Count(fw::msg::kJogKeyDone) == 1; }, 2000));
}

TEST_F(WylerLevelTest, ReadingWaitsForTheCounterToMoveOn) {
    ConnectAndInitialize();
    // Readings whose counter stays at 5 are skipped. The value comes from the first reply whose
    // counter moves on to 6, after three P queries.
    readings.Queue({"5 0 1.55\r", "5 0 1.6\r", "6 0 1.7\r"});
    double value = 0;
    EXPECT_EQ(level.GetValueIFM(value), 1);
    EXPECT_DOUBLE_EQ(value, 1.7);
    EXPECT_EQ(device.ReceivedAsMuchAs("PPP"), "PPP");
    EXPECT_EQ(level.GetSystemInfo(), "Version: No data available\r");
}

TEST_F(WylerLevelTest, RepliesThatAreNoFreshReadingFail) {
    ConnectAndInitialize();
    struct Case {
        std::optional<std::string> reply; // repeated; none: silent
        std::string cause;
        std::string errors;
        int asked;
    };
    // Each reply repeats for every query. Malformed, error-flagged or silent replies fail after
    // one query, while an unchanging counter is asked 31 times before failing. The raw reply
    // follows the cause in the error list.
    const Case cases[] = {
        {"5 0 1 2 3\r", "Level does not appear to be in differential mode:\r",
         "Level does not appear to be in differential mode:\r5 0 1 2 3\n", 1},
        {"9 0 0.0\r", "Level has an Error condition\r", "Level has an Error condition\r9 0 0.0\n", 1},
        {"5 0\r", "Invalid Response:\r", "Invalid Response:\r5 0\n", 1},
        {std::nullopt, "No Response", "No Response\n", 1},
        {"5 0 1.0\r", "Readings have not updated after 30 attempts.\r",
         "Readings have not updated after 30 attempts.\r5 0 1.0\n", 31},
    };
    for (const Case& c : cases) {
        const std::string what = c.reply.value_or("silent");
        readings.Repeat(c.reply);
        double value = -1;
        EXPECT_EQ(level.GetValueIFM(value), 6) << what;
        EXPECT_EQ(value, 0.0) << what;
        EXPECT_EQ(level.GetErrorCause(), c.cause) << what;
        EXPECT_EQ(level.GetLastError(), c.errors) << what;
        // A question nobody answered may still be on its way to the level.
        EXPECT_EQ(Count(device.ReceivedAsMuchAs(std::string(size_t(c.asked), 'P')), "P"), c.asked) << what;
        device.ClearReceived();
    }
}

TEST_F(FederalLevelTest, ReadingsThatAreNoNumberFail) {
    ConnectAndInitialize();
    // 1e999 overflows to infinity, so it is rejected like nan and -inf. Emptying the comm log
    // first keeps each case's error list separate.
    for (const char* reply : {"nan\r", "-inf\r", "1e999\r"}) {
        SCOPED_TRACE(reply);
        level.EmptyCommLogList();
        readings.Queue({reply});
        double value = -1;
        EXPECT_EQ(level.GetValueIFM(value), 6);
        EXPECT_EQ(value, 0.0);
        EXPECT_EQ(level.GetErrorCause(), "The level gave a reading that is not a number.");
    }
}

TEST_F(FederalLevelTest, AZeroThatIsNoNumberIsRefused) {
    ConnectAndInitialize();
    readings.Queue({"nan\r", "0.5\r"});
    EXPECT_EQ(level.Reset(), 6);
    EXPECT_EQ(level.GetErrorCause(), "The level gave a reading that is not a number.");
    // The zero stays where it was, so the next reading is the level's own.
    double value = -1;
    EXPECT_EQ(level.GetValueIFM(value), 1);
    EXPECT_DOUBLE_EQ(value, 0.5);
}

TEST_F(WylerLevelTest, ReadingsThatAreNoNumberFail) {
    ConnectAndInitialize();
    // The counter advances in each reply, so the replies are fresh and fail only because their
    // value is not a number.
    for (const char* reply : {"6 0 nan\r", "7 0 inf\r"}) {
        SCOPED_TRACE(reply);
        readings.Queue({reply});
        double value = -1;
        EXPECT_EQ(level.GetValueIFM(value), 6);
        EXPECT_EQ(value, 0.0);
        EXPECT_EQ(level.GetErrorCause(), "The level gave a reading that is not a number.");
    }
}

} // namespace
