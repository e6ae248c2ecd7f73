#pragma once

#include "cmm/brenmoor/ProtocolBrenmoor.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageSink.h"
#include "framework/core/ScriptedPrompt.h"
#include "standins/cmmcontroller/BrenmoorController.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace brenmoor_test {

// A bit of a status reply: the character index and the value it is tested with.
struct StatusBit {
    size_t index;
    char mask;
};
inline constexpr StatusBit kHomed{12, 2};
inline constexpr StatusBit kEStop{27, 2};
inline constexpr StatusBit kBusy{27, 4};
inline constexpr StatusBit kJogEventPending{32, 1};
inline constexpr StatusBit kDoneKey{16, 1};

// A status reply with the given bits set: the echo, then status characters of no bits set ('@').
inline std::string StatusReply(std::initializer_list<StatusBit> bits, size_t length = 33,
                               const std::string& echo = "D%") {
    std::string s = echo + std::string(length - echo.size(), '@');
    for (const StatusBit& b : bits)
        s[b.index] = char(s[b.index] | b.mask);
    return s;
}

// The scale of the travel counts used throughout: 1/1024 mm per count.
inline const std::string kTravelScales = "H>0,0.0009765625,0.0009765625,0.0009765625";

// A driver connected to the simulated controller on "COM3". The port keeps the real clock it was
// opened with (its read time limits are real); the driver's own waits run on the fake clock.
class BrenmoorLine : public ::testing::Test {
protected:
    BrenmoorLine() {
        settings.SetText("Ports", "COM3", sim.SlavePath());
        // The port's time limits are real: a late answer must not come before the read it strikes
        // has failed, however late a busy machine lets that read start.
        sim.Session().LateUntilTheDriverSendsMore(true);
        // A ready, homed machine in AUTO that acknowledges what the driver switches.
        sim.Answer("%D", {StatusReply({kHomed})});
        sim.Answer("BHAU", {"HB 1"});
        sim.Answer(">HRB5", {kTravelScales});
        for (const char* c : {"@HE", "@HN", "@HD"})
            sim.Answer(c, {"H@"});
        sim.Answer("aHME", {"Ha"});
        AnswerInitialization();
    }

    void SetUp() override {
        ASSERT_EQ(cmm.Connect(3), CMM_ONLINE);
        onFakeClock.emplace([this] {
            fw::AppContext c;
            c.clock = &clock;
            return c;
        }());
    }

    void TearDown() override { onFakeClock.reset(); }

    // Answers to the initialisation sequence of an older controller without temperature model.
    void AnswerInitialization() {
        sim.Answer("#H", {"H#"});
        sim.Answer("BHIL EFGI", {"HB"});
        sim.Answer(">HRE16", {"H>0,0"});
        sim.Answer(">HRA11", {"H>0,0,0,0"});
        sim.Answer("BHRV -1", {"HB 42"});
        sim.Answer("BHME", {"HB"});
        sim.Answer("BHTF", {"HB"});
        sim.Answer("aHMD", {"Ha"});
        sim.Answer(">HRB2", {"H>1,1,1"});
    }

    // The driver's new errors, each followed by "\n".
    std::string Errors() { return cmm.GetLastError(); }

    cmm_standin::CBrenmoorController sim;
    fw::MemorySettingsStore settings;
    fw::ScriptedPrompt prompt;
    fw::RecordingMessageSink window;
    fw::FakeClock clock;
    fw::ScopedContext context{[this] {
        fw::AppContext c;
        c.settings = &settings;
        c.prompt = &prompt;
        return c;
    }()};
    CProtocolBrenmoor cmm;
    std::optional<fw::ScopedContext> onFakeClock;
};

using Lines = std::vector<std::string>;

} // namespace brenmoor_test
