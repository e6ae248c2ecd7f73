/*
 * Tests Capture1Ddata on scripted 1-D laser and level drivers that read positions from a scripted
 * CMM. The laser repeats passes until their spread is within tolerance, and the level slides a
 * window over its readings. Both take x, y and z from the CMM and put each failure in a single
 * message on the prompt installed by the fixture's context. Readings that are not numbers abort
 * the step, and an abort event ends the averaging. Each test starts with the CMM at 10, 20, 30.
 */
#include "framework/core/AppContext.h"
#include "framework/core/ManualResetEvent.h"
#include "framework/core/ScriptedPrompt.h"
#include "tests/instruments/TestDevices.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using testdev::ScriptedCmm;
using testdev::ScriptedLaser1D;
using testdev::ScriptedLevel;

namespace {

// The start of the message shown when reading the CMM position fails; the CMM's own cause follows
// it.
const char kCmmPositionText[] =
    "The following error has been reported by the CMM while reading the current position:\n\n";
// A lost line: the driver's cause stands inside the sentence, without its line end.
const char kLinkLostText[] =
    "The connection to the CMM controller was lost (Input/output error).\n\nCheck that the controller is "
    "switched on and its cable is plugged in, then connect the CMM again: Tools > Equipment Manager (F10), "
    "the CMM, Connect.";

// prompt is declared before m_scope, so it is built first and its address is valid when
// MakeContext fills in the context that m_scope installs.
class CaptureTest : public ::testing::Test {
protected:
    CaptureTest() : m_scope(MakeContext()) { cmm.MoveTo(10.0f, 20.0f, 30.0f, 0.0f, 0); }

    fw::AppContext MakeContext() {
        fw::AppContext ctx;
        ctx.prompt = &prompt;
        return ctx;
    }

    fw::ScriptedPrompt prompt;
    fw::ScopedContext m_scope;
    ScriptedCmm cmm;
    // The outputs start at -1 so that a capture which writes nothing can be seen.
    double x = -1, y = -1, z = -1, value = -1;
};

TEST_F(CaptureTest, LaserReadingsThatNeverSettleStopAfterSixPasses) {
    ScriptedLaser1D laser;
    laser.readings = {0.0, 1.0};
    // The readings alternate 0, 1, so every pass of 3 spreads 1, which is above the 0.001
    // tolerance; after six passes (18 captures) the last average is kept and 1 is still returned.
    EXPECT_EQ(laser.Capture1Ddata(1, &cmm, 0.001, 3, x, y, z, value), 1);
    EXPECT_EQ(laser.captures, 18);
    EXPECT_EQ(laser.statusQueries, 6) << "the status is asked before each pass";
    // The last pass read readings 16, 17, 18: 1, 0, 1.
    EXPECT_DOUBLE_EQ(value, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(x, 10.0);
    EXPECT_DOUBLE_EQ(y, 20.0);
    EXPECT_DOUBLE_EQ(z, 30.0);
    // Running out of passes without settling is not reported to the operator.
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_F(CaptureTest, LaserPassesRepeatOnlyWhileTheSpreadExceedsTheTolerance) {
    ScriptedLaser1D laser;
    // First pass spreads 0.01, second pass 0.0005.
    laser.readings = {0.100, 0.110, 0.105, 0.2000, 0.2005, 0.2002};
    // Pass one spreads 0.110 - 0.100 = 0.01, which is above 0.001, so a second pass runs; it
    // spreads 0.2005 - 0.2000 = 0.0005 and stops, giving 6 captures and the mean of that pass.
    EXPECT_EQ(laser.Capture1Ddata(1, &cmm, 0.001, 3, x, y, z, value), 1);
    EXPECT_EQ(laser.captures, 6);
    EXPECT_DOUBLE_EQ(value, (0.2000 + 0.2005 + 0.2002) / 3);
}

TEST_F(CaptureTest, LaserFailuresTellTheOperatorAndAbort) {
    struct Case {
        const char* what;
        enStatusIFM status;
        int captureResult;
        int cmmFailsAfter;
        std::string text;
        std::string caption;
        int captures;
    };
    const Case cases[] = {
        {"laser fault", STATUS_IFM_BEAM_PATH, instr::kSuccess, -1,
         "The following error occured while reading the interferrometer: LASER path error\nData collection "
         "will be "
         "aborted.",
         "1-D LASER error", 0},
        {"capture fails", STATUS_IFM_NORMAL, instr::kErrCapture, -1,
         "The following error code occured while reading the interferrometer: -113\nData collection will be "
         "aborted.",
         "1-D LASER error", 0},
        {"CMM fails on the third sample", STATUS_IFM_NORMAL, instr::kSuccess, 2,
         std::string(kCmmPositionText) + "Position read timed out\n", "CMM Error", 2},
        {"the line to the CMM is lost on the third sample", STATUS_IFM_NORMAL, instr::kSuccess, 2,
         kLinkLostText, "CMM Error", 2},
    };
    for (const Case& c : cases) {
        // The prompt is cleared so that each case counts only its own message.
        prompt.Clear();
        ScriptedLaser1D laser;
        laser.status = c.status;
        laser.statusText = "LASER path error";
        laser.captureResult = c.captureResult;
        ScriptedCmm failing;
        failing.failPositionAt = c.cmmFailsAfter;
        // Only the case that expects the lost-line text makes the CMM report a lost line; the
        // other CMM cases fail with a plain position error.
        failing.lineLost = c.text == kLinkLostText;
        // A bad status or failed capture stops before any sample is counted; a CMM failing on its
        // third read leaves the count at 2.
        EXPECT_EQ(laser.Capture1Ddata(1, &failing, 0.001, 3, x, y, z, value), 0) << c.what;
        EXPECT_EQ(laser.captures, c.captures) << c.what;
        ASSERT_EQ(prompt.Calls().size(), 1u) << c.what;
        EXPECT_EQ(prompt.Calls()[0].text, c.text) << c.what;
        EXPECT_EQ(prompt.Calls()[0].title, c.caption) << c.what;
    }
}

TEST_F(CaptureTest, LevelWindowMovesOnAtMostTwentyReadings) {
    ScriptedLevel level;
    level.readings.clear();
    for (int i = 0; i < 40; ++i)
        level.readings.push_back(i);
    // Readings 0 to 39 in a window of 5 always spread 4, above 0.5, so the window moves 20 times:
    // 25 reads, and the last window 20 to 24 averages 22.
    EXPECT_EQ(level.Capture1Ddata(16, &cmm, 0.5, 5, x, y, z, value), 1);
    EXPECT_EQ(level.reads, 25);
    EXPECT_DOUBLE_EQ(value, 22.0);
    EXPECT_DOUBLE_EQ(x, 10.0);
    // The level reads the CMM position once, after its window, whatever the number of readings.
    EXPECT_EQ(cmm.positionReads, 1);
}

TEST_F(CaptureTest, LevelWindowStopsOnceSettled) {
    ScriptedLevel level;
    // The window 5, 1, 1 spreads too much; dropping the 5 for the next 1 settles it.
    level.readings = {5e-6, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6};
    // The window 5e-6, 1e-6, 1e-6 spreads 4e-6; the fourth reading makes it 1e-6 three times with
    // spread 0, so it stops after 4 reads at 1e-6.
    EXPECT_EQ(level.Capture1Ddata(16, &cmm, 1e-6, 3, x, y, z, value), 1);
    EXPECT_EQ(level.reads, 4);
    EXPECT_DOUBLE_EQ(value, 1e-6);
}

TEST_F(CaptureTest, LevelFailuresTellTheOperatorAndAbort) {
    ScriptedLevel level;
    level.readings = {0.0, 1.0};
    level.failAt = 7; // inside the moving window
    EXPECT_EQ(level.Capture1Ddata(16, &cmm, 0.5, 5, x, y, z, value), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    // The level's message has a blank line before the abort sentence, unlike the laser's, and the
    // same cause stays readable through GetErrorCause.
    EXPECT_EQ(prompt.Calls()[0].text, "The following error occured while reading the interferrometer: No "
                                      "Response\n\nData collection will be "
                                      "aborted.");
    EXPECT_EQ(prompt.Calls()[0].title, "1-D Level error");
    EXPECT_EQ(level.GetErrorCause(), "No Response");

    prompt.Clear();
    ScriptedLevel steady;
    ScriptedCmm failing;
    // failPositionAt 0 makes the first CMM position read fail, right after a window that settles.
    failing.failPositionAt = 0;
    EXPECT_EQ(steady.Capture1Ddata(16, &failing, 0.5, 5, x, y, z, value), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, std::string(kCmmPositionText) + "Position read timed out\n");
    EXPECT_EQ(prompt.Calls()[0].title, "CMM Error");
}

TEST_F(CaptureTest, AReadingThatIsNoNumberAbortsTheStepInsteadOfAveragingIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        bool level;
        std::vector<double> readings;
        float cmmX;
        std::string text;
    };
    const std::string cmmText =
        std::string(kCmmPositionText) + "The CMM reported a position that is not a number.\n";
    const Case cases[] = {
        {"laser sample",
         false,
         {0.1, nan, 0.1},
         10.0f,
         "The interferrometer gave a reading that is not a number.\nData collection will be aborted."},
        {"laser infinity",
         false,
         {inf},
         10.0f,
         "The interferrometer gave a reading that is not a number.\nData collection will be aborted."},
        {"CMM position with a laser", false, {0.1}, float(nan), cmmText},
        {"level reading",
         true,
         {1e-6, -inf, 1e-6},
         10.0f,
         "The following error occured while reading the interferrometer: The level gave a reading that is "
         "not "
         "a number.\nData collection will be aborted."},
        {"CMM position with a level", true, {1e-6}, float(inf), cmmText},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        ScriptedCmm position;
        // Each case moves its own CMM so that the x coordinate itself can be NaN or infinite.
        position.MoveTo(c.cmmX, 20.0f, 30.0f, 0.0f, 0);
        value = -1;
        int result = -1;
        if (c.level) {
            ScriptedLevel level;
            level.readings = c.readings;
            result = level.Capture1Ddata(16, &position, 0.5, 3, x, y, z, value);
        } else {
            ScriptedLaser1D laser;
            laser.readings = c.readings;
            result = laser.Capture1Ddata(1, &position, 0.5, 3, x, y, z, value);
        }
        EXPECT_EQ(result, 0) << c.what;
        // value keeps the -1 set above, so a reading that is not a number never reaches the
        // output.
        EXPECT_EQ(value, -1) << c.what;
        ASSERT_EQ(prompt.Calls().size(), 1u) << c.what;
        EXPECT_EQ(prompt.Calls()[0].text, c.text) << c.what;
    }
}

// A step of 2147483647 samples (a damaged line) is no step the operator must wait for: the run's
// Abort ends the averaging at the next reading, and nothing is told.
TEST_F(CaptureTest, AnAbortEndsTheAveragingOfAStepAtTheNextReading) {
    // The CMM the capture reads: the operator aborts as the tenth reading is taken; after the
    // thousandth it fails (so that a capture that never looks at the abort still ends).
    class AbortingCmm : public ScriptedCmm {
    public:
        using ScriptedCmm::GetPosition;
        fw::ManualResetEvent* abort = nullptr;
        // The using declaration keeps the base's other GetPosition overloads visible next to this
        // override; the abort is set during the tenth read, before that read completes.
        enCMMStatus GetPosition(tagCMMPOS& position) override {
            if (positionReads == 9)
                abort->Set();
            return ScriptedCmm::GetPosition(position);
        }
    };
    // The largest int as the sample count means only the abort, or the CMM failing at read 1000,
    // can end the capture.
    const int kSamples = std::numeric_limits<int>::max();
    for (bool level : {false, true}) {
        SCOPED_TRACE(level ? "level" : "laser");
        prompt.Clear();
        fw::ManualResetEvent abort;
        AbortingCmm machine;
        machine.abort = &abort;
        machine.failPositionAt = 1000;
        ScriptedLaser1D laser;
        ScriptedLevel meter;
        // The level reads the CMM once after its window: its readings stand for the positions here.
        meter.failAt = 1000;
        meter.readings = {0.0};
        int result = -1;
        if (level) {
            // For the level the abort is already set when the call starts, so no reading is taken
            // at all.
            abort.Set();
            result = meter.Capture1Ddata(16, &machine, 0.5, kSamples, x, y, z, value, &abort);
            EXPECT_EQ(meter.reads, 0);
        } else {
            result = laser.Capture1Ddata(1, &machine, 0.001, kSamples, x, y, z, value, &abort);
            // The read that set the abort is the last one: the laser checks the event before
            // taking the next reading.
            EXPECT_EQ(machine.positionReads, 10) << "no reading after the abort";
        }
        EXPECT_EQ(result, 0);
        // The streamed text is built only when the check fails, and then Calls() has an entry for
        // front() to return.
        EXPECT_TRUE(prompt.Calls().empty()) << prompt.Calls().front().text;
    }
}

} // namespace
