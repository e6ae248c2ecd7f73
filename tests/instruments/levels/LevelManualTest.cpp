/*
 * Tests CLevelManual, which takes each reading by asking the user through the context's prompt.
 * Typed readings are treated as microradians. EntryPrompt records the text each input dialog
 * opened with, which shows what the level prefilled. The fixture selects the "MAN" interface, then
 * connects and initializes in its constructor.
 */
#include "instruments/levels/LevelManual.h"

#include "tests/instruments/TestDevices.h"

#include "framework/core/AppContext.h"
#include "framework/core/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {

const char kEntryPrompt[] =
    "Enter the Level Reading (in MicroRadians)\n\nSelect the green check box or press the ENTER key";

// The scripted prompt, also noting the text each input dialog opened with.
class EntryPrompt : public fw::ScriptedPrompt {
public:
    // The text is recorded before delegating, while it still holds what the level prefilled and
    // not the queued answer.
    bool Input(const std::string& prompt, std::string& value) override {
        shown.push_back(value);
        return ScriptedPrompt::Input(prompt, value);
    }
    std::vector<std::string> shown;
};

class ManualLevelTest : public ::testing::Test {
protected:
    // The body runs after every member is built, so prompt and context already exist here. For
    // this level Initialize returns 0 on success.
    ManualLevelTest() {
        EXPECT_EQ(level.SetHWInterface("MAN"), 1);
        EXPECT_EQ(level.Connect(), 1);
        EXPECT_EQ(level.Initialize(), 0);
    }

    EntryPrompt prompt;
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.prompt = &prompt;
        return c;
    }()};
    CLevelManual level;
};

TEST_F(ManualLevelTest, TakesOnlyTypedNumbers) {
    struct Case {
        std::vector<std::optional<std::string>> typed; // nullopt: Cancel
        int result;
        double value;
        std::vector<std::string> shown;
    };
    // The cases share one level and run in order. Each dialog opens with the last accepted
    // reading, so after 12.5 the next shows "12.5". A rejected entry is shown back on the retry.
    // Commas, unit text, nan and inf are asked again, while an empty entry or Cancel gives -1.
    // Accepted text is scaled by 1e-6.
    const Case cases[] = {
        {{"12.5"}, 1, 12.5e-6, {" 0.0"}},
        {{"abc", ""}, -1, 0.0, {"12.5", "abc"}},
        {{"1,5", "7 mrad", " -3 "}, 1, -3e-6, {"12.5", "1,5", "7 mrad"}},
        {{std::nullopt}, -1, 0.0, {"-3.0"}},
        {{"nan", "inf", "100"}, 1, 100e-6, {"-3.0", "nan", "inf"}},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        prompt.shown.clear();
        for (const auto& t : c.typed)
            prompt.QueueInput(t);
        double value = 0.0;
        const std::string what = c.typed.front().value_or("cancel");
        EXPECT_EQ(level.GetValueIFM(value), c.result) << what;
        if (c.result == 1) {
            EXPECT_DOUBLE_EQ(value, c.value) << what;
        }
        EXPECT_EQ(prompt.shown, c.shown) << what;
        EXPECT_EQ(prompt.InputPrompts(), std::vector<std::string>(c.shown.size(), kEntryPrompt)) << what;
    }
}

// The reading is taken at the CMM's current position. With negative sense, a typed 4 becomes
// -4e-6.
TEST_F(ManualLevelTest, StepCaptureIsOneTypedReadingAtTheCmmPosition) {
    testdev::ScriptedCmm cmm;
    cmm.MoveTo(1.0f, 2.0f, 3.0f, 0.0f, 0);
    double x = 0, y = 0, z = 0, value = 0;
    ASSERT_EQ(level.SetDirSense(DIR_SENSE_NEGATIVE), 1);
    prompt.QueueInput("4");
    EXPECT_EQ(level.Capture1Ddata(1, &cmm, 0.001, 5, x, y, z, value), 1);
    EXPECT_DOUBLE_EQ(value, -4e-6);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 2.0);
    EXPECT_DOUBLE_EQ(z, 3.0);
    EXPECT_EQ(prompt.InputPrompts().size(), 1u);

    // Cancel stops the run.
    prompt.QueueInput(std::nullopt);
    EXPECT_EQ(level.Capture1Ddata(1, &cmm, 0.001, 5, x, y, z, value), -1);
}

// The interface name must be exactly "MAN", and an empty string has its own code. Without a
// device, Disconnect returns 9 and the direction query reports not initialized.
TEST_F(ManualLevelTest, AcceptsOnlyItsOwnInterfaceAndHasNoDevice) {
    EXPECT_EQ(level.SetHWInterface("Manual"), -12);
    EXPECT_EQ(level.SetHWInterface(""), -30);
    EXPECT_EQ(level.ManualDataEntry(), 1);
    EXPECT_EQ(level.Reset(), 1);
    EXPECT_EQ(level.GetSystemInfo(), "Description:\tManual Entry Level\nDriver Object:\tNone");
    EXPECT_EQ(level.Disconnect(), 9);
    EXPECT_EQ(level.GetSystemStatus(), "Not Connected");
    enDirSense sense;
    EXPECT_EQ(level.GetDirSense(sense), -11);
}

} // namespace
