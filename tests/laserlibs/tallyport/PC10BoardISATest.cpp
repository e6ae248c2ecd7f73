/*
 * Tests PC10BoardISA against a simulated PC10 card, a fake clock and a scripted message prompt, so
 * no hardware or real waiting is needed. Each test drives the board through its public calls, then
 * checks the bytes the simulator logged, the return codes, the texts and the sleeps the fake clock
 * recorded. Most tests need Connect then Initialize first; before that, settings are refused.
 * Replies are scripted per command byte with SetReply, and failures are injected with Inject,
 * which stays in force until Fault::None is injected.
 */
#include "laserlibs/tallyport/PC10BoardISA.h"

#include "framework/core/Clock.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/ScriptedPrompt.h"
#include "standins/pc10card/PC10CardSimulator.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

using Fault = PC10CardSimulator::Fault;

namespace {

// Builds an expected byte sequence by joining the head values, each narrowed to uint8_t, the
// characters of text, then the tail values; Bytes({132}, "+1", {145}) gives 132, '+', '1', 145.
std::vector<uint8_t> Bytes(std::initializer_list<int> head, const std::string& text = {},
                           std::initializer_list<int> tail = {}) {
    std::vector<uint8_t> bytes(head.begin(), head.end());
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// Fresh fixture per test, so simulator replies, faults and logs never leak between tests.
struct PC10Board : ::testing::Test {
    PC10CardSimulator card;
    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    // Declared after card, clock and prompt, whose addresses it takes, so those members are
    // initialized before the board.
    PC10BoardISA board{PC10Host{&card, &clock, &prompt}};

    // Connected and initialized on a healthy card, with the log emptied.
    void Ready() {
        ASSERT_EQ(board.Connect(), 0);
        ASSERT_EQ(board.Initialize(), 0);
        card.ClearLog();
    }
    // Calls a text getter into a 64-byte buffer and turns it into a string; this relies on the
    // getter writing a terminating null, and the getter's return value is ignored.
    std::string Text(int (PC10BoardISA::*getter)(char*, size_t)) {
        char text[64];
        (board.*getter)(text, sizeof text);
        return text;
    }
    // Same as above for getters declared const, since a pointer to a const member function does
    // not convert to the non-const form.
    std::string Text(int (PC10BoardISA::*getter)(char*, size_t) const) {
        char text[64];
        (board.*getter)(text, sizeof text);
        return text;
    }
};

} // namespace

TEST_F(PC10Board, PresetIsSentAsThirteenCharactersThenHandshakeAndDatum) {
    Ready();
    ASSERT_EQ(board.SetLaserPreset(12.5f), 0);
    // Entries flagged true are the bytes the board wrote, and they match Written(); the entries
    // flagged false are logged reads of 0xBB.
    const std::vector<PC10CardSimulator::LogEntry> expected = [] {
        std::vector<PC10CardSimulator::LogEntry> log{{true, 132}};
        for (char c : std::string("+00012.500000"))
            log.push_back({true, uint8_t(c)});
        log.insert(log.end(), {{false, 0xBB}, {true, 145}, {false, 0xBB}});
        return log;
    }();
    EXPECT_EQ(card.Log(), expected);

    // Presets are written as a sign, five integer digits, a point and six decimals, 13 characters
    // in all; the range ends at ±99999, so 99999.5 and -100000 return -16 and write nothing.
    struct Case {
        float value;
        int result;
        const char* text; // null: nothing sent
    } cases[] = {
        {-0.25f, 0, "-00000.250000"}, {99999.0f, 0, "+99999.000000"}, {-99999.0f, 0, "-99999.000000"},
        {0.0f, 0, "+00000.000000"},   {99999.5f, -16, nullptr},       {-100000.0f, -16, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        card.ClearLog();
        EXPECT_EQ(board.SetLaserPreset(c.value), c.result);
        EXPECT_EQ(card.Written(), c.text ? Bytes({132}, c.text, {145}) : std::vector<uint8_t>{});
    }
}

// Every setter and UpdateLaserValue returns -2 until Initialize succeeds, and Reset on such a
// board neither writes nor sleeps.
TEST_F(PC10Board, SettingsBeforeInitializeSendNothing) {
    ASSERT_EQ(board.Connect(), 0);
    card.ClearLog();
    EXPECT_EQ(board.SetLaserPreset(12.5f), -2);
    EXPECT_EQ(board.SetExpanCoef(11.5f), -2);
    EXPECT_EQ(board.SetUnits(1), -2);
    EXPECT_EQ(board.SetDirSns(1), -2);
    EXPECT_EQ(board.SetZeros(), -2);
    EXPECT_EQ(board.UpdateLaserValue(), -2);
    board.Reset();
    EXPECT_TRUE(card.Log().empty());
    EXPECT_EQ(clock.TotalSleptMs(), 0u);
}

// The coefficient goes out as a normalized mantissa with an exponent, 11.5 becoming
// "+.115000E+02"; values from 100 up and negative values return -12.
TEST_F(PC10Board, ExpansionCoefficientTextAndRange) {
    Ready();
    struct Case {
        float value;
        int result;
        const char* text;
    } cases[] = {
        {11.5f, 0, "+.115000E+02"}, {99.99f, 0, "+.999900E+02"},
        {0.0f, 0, "+0.000000E+0"}, // the first 12 characters of "+0.000000E+02"
        {100.0f, -12, nullptr},     {-0.5f, -12, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        card.ClearLog();
        EXPECT_EQ(board.SetExpanCoef(c.value), c.result);
        EXPECT_EQ(card.Written(), c.text ? Bytes({156}, c.text, {145}) : std::vector<uint8_t>{});
    }
}

// Replies are scripted before Ready so the values read during Initialize come from them too.
TEST_F(PC10Board, ReadersParseTheirReplies) {
    card.SetReply(153, "1013.250");
    card.SetReply(152, "  21.375");
    card.SetReply(161, "+.115000E+02");
    card.SetReply(136, "31654321");
    card.SetReply(128, "-00012.345600");
    card.SetReply(131, "\x0F");
    Ready();
    ASSERT_EQ(board.UpdateAll(), 0);
    // A pressure reply of 1013.250 is expected back as 760 (1013.25 hPa is 760 mmHg), so
    // GetAirPress returns a converted value rather than the raw reading.
    EXPECT_FLOAT_EQ(board.GetAirPress(), 760.0f);
    EXPECT_FLOAT_EQ(board.GetAirTemp(), 21.375f);
    EXPECT_FLOAT_EQ(board.GetExpanCoef(), 11.5f);
    // The eight-digit reply is read as the digits after a decimal point: "31654321" gives
    // 0.31654321.
    EXPECT_FLOAT_EQ(board.GetEnvFactor(), 0.31654321f);
    EXPECT_FLOAT_EQ(board.GetLaserValue(), -12.3456f);
    // The single signal byte is scaled so that 15 gives 48 and 31 gives 100.
    EXPECT_EQ(board.GetPerSigStrength(), 48);
    // UpdateAll issues its queries in this fixed order, one command per value.
    EXPECT_EQ(card.Written(), Bytes({129, 136, 161, 128, 131, 154, 153, 152, 155, 158, 159, 160}));

    // A reply that begins with a letter is no value.
    card.SetReply(128, "OVER RANGE   ");
    // An alphabetic reply still succeeds, and the value is replaced by 99999.99 instead of being
    // parsed.
    ASSERT_EQ(board.UpdateLaserValue(), 0);
    EXPECT_FLOAT_EQ(board.GetLaserValue(), 99999.99f);

    card.ClearLog();
    // Material sensor index 4 is refused with -12 before anything is sent.
    EXPECT_EQ(board.UpdateMatTemp(4), -12);
    EXPECT_TRUE(card.Log().empty());
}

// Four status bytes decode into the integer codes and the matching texts the getters return; the
// text getters and the integer getters report the same state.
TEST_F(PC10Board, StatusBytesAreDecoded) {
    card.SetStatusBytes({0xC0, 0x01, 0x00, 0x08});
    Ready();
    char unit[16], system[16];
    EXPECT_EQ(board.GetUnits(unit, sizeof unit, system, sizeof system), 1);
    EXPECT_EQ(Text(&PC10BoardISA::GetML10Status), "Laser head is OK");
    EXPECT_EQ(Text(&PC10BoardISA::GetEC10Status), "EC10 connected");
    EXPECT_EQ(Text(&PC10BoardISA::GetEC10Mode), "Auto");
    EXPECT_EQ(Text(&PC10BoardISA::GetML10Mode), "Linear Displacement");
    EXPECT_EQ(std::string(system), " Metric");
    EXPECT_EQ(std::string(unit), "mm");
    EXPECT_EQ(Text(&PC10BoardISA::GetDirSns), "Positive");
    EXPECT_EQ(Text(&PC10BoardISA::GetAvgMode), "Long");

    // Each case pairs raw status bytes with the codes the integer getters must return after
    // UpdateStatus.
    struct Case {
        std::array<uint8_t, 4> bytes;
        int ml10, ec10, measMode, units, sense, averaging;
        const char* ml10Text;
    } cases[] = {
        {{0x00, 0x80, 0x00, 0x00}, 2, 3, 1, 1, 1, 1, "Beam loss"},
        {{0x4B, 0x01, 0x10, 0x04}, 4, 4, 2, 2, 2, 3, "Laser too cold"}, // inch, angle, negative, manual
        {{0x30, 0x80, 0x08, 0x01}, 9, 3, 3, 1, 1, 1, "ML10 Not Responding"},
        {{0x20, 0x00, 0x00, 0x80}, 7, 3, 4, 1, 1, 1, "High speed error"},
        {{0x18, 0x00, 0x00, 0x00}, 1, 3, 5, 1, 1, 1, "Laser head is OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ml10Text);
        card.SetStatusBytes(c.bytes);
        ASSERT_EQ(board.UpdateStatus(), 0);
        EXPECT_EQ(Text(&PC10BoardISA::GetML10Status), c.ml10Text);
        EXPECT_EQ(board.GetML10Status(), c.ml10);
        EXPECT_EQ(board.GetEC10Status(), c.ec10);
        EXPECT_EQ(board.GetML10Mode(), c.measMode);
        EXPECT_EQ(board.GetUnits(), c.units);
        EXPECT_EQ(board.GetDirSns(), c.sense);
        EXPECT_EQ(board.GetAvgMode(), c.averaging);
    }
    // The measurement-mode text follows the last case's status, so the texts are refreshed by
    // UpdateStatus as well.
    EXPECT_EQ(Text(&PC10BoardISA::GetML10Mode), "Long Straightness");
}

// Each case sets a single bit in status byte 2 or 3 on top of a healthy 0xC0 in byte 0; Initialize
// must return that bit's code and leave the board uninitialized.
TEST_F(PC10Board, InitializeRefusesALaserThatReportsAFault) {
    struct Case {
        int byte, bit, code;
    } cases[] = {{2, 1, -2}, {2, 2, -3}, {3, 1, -4}, {2, 7, -5}, {3, 6, -6}};
    ASSERT_EQ(board.Connect(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::array<uint8_t, 4> bytes{0xC0, 0, 0, 0};
        // Assigns the byte rather than OR-ing it, so only the one tested bit is set in that byte.
        bytes[size_t(c.byte)] = uint8_t(1 << c.bit);
        card.SetStatusBytes(bytes);
        EXPECT_EQ(board.Initialize(), c.code);
        EXPECT_EQ(board.IsInitialized(), 0);
    }
}

// Version getters work even before Connect, falling back to a fixed text truncated to fit the
// caller's buffer.
TEST_F(PC10Board, VersionTextsFillTheCallersBuffer) {
    char small[5];
    // A five-byte buffer holds four characters plus the terminating null.
    board.GetML10Version(small, sizeof small);
    EXPECT_EQ(std::string(small), "No D");
    EXPECT_EQ(Text(&PC10BoardISA::GetPC10Version), "No Data Available (PC10)");

    Ready();
    EXPECT_EQ(Text(&PC10BoardISA::GetML10Version), "ML10V2.1");
    EXPECT_EQ(Text(&PC10BoardISA::GetEC10Version), "EC10X");
    EXPECT_EQ(Text(&PC10BoardISA::GetPC10Version), "PC10 V3.00  ");
    // The ML10 and EC10 versions each send the same query, and the PC10 version uses its own.
    EXPECT_EQ(card.Written(), Bytes({173, 173, 130}));
    // With this reply the ML10 version takes the whole text and the EC10 version comes back empty.
    card.SetReply(173, "ML10V2.1EC10X.");
    EXPECT_EQ(Text(&PC10BoardISA::GetML10Version), "ML10V2.1EC10X.");
    EXPECT_EQ(Text(&PC10BoardISA::GetEC10Version), "");

    char revision[16], platform[32];
    board.GetDriverRevision(revision, sizeof revision);
    board.GetDriverPlatform(platform, sizeof platform);
    // Revision and platform are fixed strings that need no card.
    EXPECT_EQ(std::string(revision), "1.0.0.1");
    EXPECT_EQ(std::string(platform), "Windows NT 4.0 (SP6)");
}

// One object owns the card's registration.
static_assert(!std::is_copy_constructible_v<PC10BoardISA> && !std::is_copy_assignable_v<PC10BoardISA>);

// Connect registers the card once and Disconnect releases it, so only one board can hold a card at
// a time.
TEST_F(PC10Board, ConnectOwnsTheCardUntilDisconnect) {
    // Disconnect on a board that never connected still returns 0, and Initialize then fails with
    // -1 without touching the card.
    EXPECT_EQ(board.Disconnect(), 0);
    EXPECT_EQ(board.Initialize(), -1); // no card to ask
    EXPECT_TRUE(card.Log().empty());
    ASSERT_EQ(board.Connect(), 0);
    // A second Connect on the same board is accepted without opening another device.
    EXPECT_EQ(board.Connect(), 0);
    EXPECT_EQ(card.OpenDevices(), 1);

    // A second board on the same card fails with -60 and leaves the first board's single open
    // device untouched.
    PC10BoardISA second{PC10Host{&card, &clock, &prompt}};
    EXPECT_EQ(second.Connect(), -60);
    EXPECT_EQ(second.LastCardError(), "error - could not lock device, already in use\n");
    EXPECT_EQ(card.OpenDevices(), 1); // the second one closed what it had opened

    board.Disconnect();
    EXPECT_FALSE(card.IsRegistered());
    EXPECT_EQ(card.OpenDevices(), 0);
    // Once the first board disconnects, the card is free for the second board.
    EXPECT_EQ(second.Connect(), 0);

    struct Case {
        Fault fault;
        const char* error;
    } cases[] = {{Fault::NoDevice, "Cannot open WinDriver device\n"},
                 {Fault::OldVersion, "error - incorrect WinDriver version\n"}};
    // Opening faults also give -60 with their own driver message and leave no device open.
    for (const Case& c : cases) {
        PC10CardSimulator other;
        other.Inject(c.fault);
        PC10BoardISA third{PC10Host{&other, &clock, &prompt}};
        EXPECT_EQ(third.Connect(), -60);
        EXPECT_EQ(third.LastCardError(), c.error);
        EXPECT_EQ(other.OpenDevices(), 0);
    }
    // A host without a card fails the same way instead of being dereferenced.
    PC10BoardISA noDriver{PC10Host{nullptr, &clock, &prompt}};
    EXPECT_EQ(noDriver.Connect(), -60);
}

// When the card never answers, reads give up with -9 after one stop-style message box, and the
// fake clock shows the wait was bounded.
TEST_F(PC10Board, SilentCardFailsWithTheTimeoutCodeAndOneMessage) {
    ASSERT_EQ(board.Connect(), 0);
    card.Inject(Fault::Silent);
    EXPECT_EQ(board.Initialize(), -9);
    EXPECT_EQ(board.IsInitialized(), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, "PC10: Timeout while reading");
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_OK | fw::MB_ICONSTOP));
    // Whole seconds: two to three of them.
    EXPECT_GE(clock.TotalSleptMs(), 2000u);
    EXPECT_LE(clock.TotalSleptMs(), 3100u);

    // A card that falls silent after it was initialized keeps the last values.
    card.Inject(Fault::None);
    card.SetReply(128, "+00001.000000");
    ASSERT_EQ(board.Initialize(), 0);
    ASSERT_EQ(board.UpdateLaserValue(), 0);
    prompt.Clear();
    card.Inject(Fault::Silent);
    card.SetReply(128, "+00002.000000");
    // UpdateAll fails with the one timeout and raises only one message, not one per query.
    EXPECT_EQ(board.UpdateAll(), -9);
    EXPECT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(board.GetML10Status(), 1);
    EXPECT_FLOAT_EQ(board.GetLaserValue(), 1.0f);

    // A short reply times out too rather than being taken as a number.
    card.Inject(Fault::None);
    // A reply shorter than the expected field counts as a timeout, not a number.
    card.SetReply(128, "+0000");
    EXPECT_EQ(board.UpdateLaserValue(), -9);
    EXPECT_FLOAT_EQ(board.GetLaserValue(), 1.0f);
}

// A failed handshake stops the setting after its command byte; a card too busy to accept writes
// fails with -10 before any byte goes out.
TEST_F(PC10Board, HandshakeAndWriteFailuresEndTheSetting) {
    Ready();
    card.Inject(Fault::BadHandshake);
    EXPECT_EQ(board.SetZeros(), -11);
    EXPECT_EQ(card.Written(), Bytes({174})); // no datum after the failed handshake

    card.Inject(Fault::Busy);
    card.ClearLog();
    prompt.Clear();
    EXPECT_EQ(board.SetZeros(), -10);
    EXPECT_TRUE(card.Written().empty());
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, "PC10: Timeout while writing");
}

// Each setter first queries status, sends only the commands needed to move from the current state
// to the requested one, then sends 145; argument 3 toggles the current state, and 9 is out of
// range for every setter.
TEST_F(PC10Board, SettingsToggleOnlyWhatDiffers) {
    struct Case {
        const char* name;
        std::array<uint8_t, 4> status;
        int (PC10BoardISA::*setter)(int);
        int argument;
        std::vector<uint8_t> commands; // between the status query and the datum
    } cases[] = {
        {"sense already positive", {0xC0, 0, 0, 0}, &PC10BoardISA::SetDirSns, 1, {}},
        {"sense to negative", {0xC0, 0, 0, 0}, &PC10BoardISA::SetDirSns, 2, {138, 129}},
        {"sense toggled", {0xC2, 0, 0, 0}, &PC10BoardISA::SetDirSns, 3, {138}},
        {"units already metric", {0xC0, 0, 0, 0}, &PC10BoardISA::SetUnits, 1, {}},
        {"units to inch", {0xC0, 0, 0, 0}, &PC10BoardISA::SetUnits, 2, {137}},
        {"units toggled", {0xC1, 0, 0, 0}, &PC10BoardISA::SetUnits, 3, {137}},
        {"EC10 to manual", {0xC0, 0, 0, 0}, &PC10BoardISA::SetEC10Mode, 2, {157}},
        {"EC10 already automatic", {0xC0, 0, 0, 0}, &PC10BoardISA::SetEC10Mode, 1, {}},
        {"averaging off", {0xC0, 1, 0, 8}, &PC10BoardISA::SetAveraging, 1, {139}},
        {"long averaging from none", {0xC0, 0, 0, 0}, &PC10BoardISA::SetAveraging, 2, {139, 169}},
        {"long averaging kept", {0xC0, 1, 0, 8}, &PC10BoardISA::SetAveraging, 2, {}},
        {"short from long", {0xC0, 1, 0, 8}, &PC10BoardISA::SetAveraging, 3, {170}},
        {"angle", {0xC0, 0, 0, 0}, &PC10BoardISA::SetMeasurementMode, 2, {140}},
        {"long straightness", {0xC0, 0, 0, 0}, &PC10BoardISA::SetMeasurementMode, 5, {142, 171}},
    };
    Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card.SetStatusBytes(c.status);
        card.ClearLog();
        // Status bytes are set per case, so each setter decides from the state given here, not
        // from earlier cases.
        EXPECT_EQ((board.*c.setter)(c.argument), 0);
        std::vector<uint8_t> expected{129};
        expected.insert(expected.end(), c.commands.begin(), c.commands.end());
        expected.push_back(145);
        EXPECT_EQ(card.Written(), expected);
        // Out-of-range arguments return -12; what they write is not checked, and the log is
        // cleared at the start of the next case.
        EXPECT_EQ((board.*c.setter)(9), -12);
    }
}

// When the direction sense never changes after toggling, the setter returns -8 rather than waiting
// without limit.
TEST_F(PC10Board, DirectionSenseThatNeverChangesGivesUpAtTheTimeLimit) {
    Ready();
    card.Inject(Fault::StuckSense);
    EXPECT_EQ(board.SetDirSns(2), -8);
    EXPECT_LE(clock.TotalSleptMs(), 3100u);
}

// Reset sends its command, then sleeps 15 seconds as its last wait so the card can restart.
TEST_F(PC10Board, ResetWaitsForTheCard) {
    Ready();
    board.Reset();
    EXPECT_EQ(card.Written(), Bytes({144}));
    EXPECT_EQ(clock.Sleeps().back(), 15000u);
}

// ErrHandling is static and maps each return code to a fixed text; codes without a text get the
// undefined message.
TEST(PC10BoardTexts, EveryCodeHasItsText) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, "OK"},
        {-8, "PC10: Board error"},
        {-16, "PC10: Preset Value must lie between -99999 and 99999"},
        {-60, "Driver Error: PC10-Board could not be accessed"},
        {-17, "Error Code is undefined"},
    };
    for (const Case& c : cases) {
        char text[80];
        PC10BoardISA::ErrHandling(c.code, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

// Replies that parse only partly, or to nan, infinity, signs alone, trailing characters or signal
// bytes above 31, fail with -20, and no stored value changes.
TEST_F(PC10Board, RepliesThatAreNoNumberAreFailedReadsThatKeepTheLastValues) {
    struct Case {
        uint8_t command;
        const char* reply;
        int (PC10BoardISA::*update)();
    } cases[] = {
        {128, "??????.????? ", &PC10BoardISA::UpdateLaserValue},
        {128, "-            ", &PC10BoardISA::UpdateLaserValue},
        {128, "-------------", &PC10BoardISA::UpdateLaserValue},
        {128, "-nan         ", &PC10BoardISA::UpdateLaserValue},
        {128, "+inf         ", &PC10BoardISA::UpdateLaserValue},
        {128, "+0001.5000x00", &PC10BoardISA::UpdateLaserValue},
        {131, "\x20", &PC10BoardISA::UpdateSignalStrength},
        {131, "\xFF", &PC10BoardISA::UpdateSignalStrength},
        {152, "--------", &PC10BoardISA::UpdateAirTemp},
        {153, "     nan", &PC10BoardISA::UpdateAirPressure},
        {154, "-       ", &PC10BoardISA::UpdateAirHumidity},
        {154, "+-12.000", &PC10BoardISA::UpdateAirHumidity},
        {155, "inf     ", &PC10BoardISA::UpdateAvgMatTemp},
        {161, "????????????", &PC10BoardISA::UpdateExpanCoef},
        {136, "????????", &PC10BoardISA::UpdateEFactor},
        {154, "--------", &PC10BoardISA::UpdateAll},
        {158, "nan     ", &PC10BoardISA::UpdateEnvironment},
    };
    // Reinstalled before every case, so only the command under test gives a bad reply; the
    // expected values below are the ones these replies produce.
    const std::pair<uint8_t, const char*> kHealthyReplies[] = {
        {128, "+00000.000000"}, {131, "\x1F"},     {136, "63280000"},     {152, "  20.000"},
        {153, "1013.250"},      {154, "  50.000"}, {155, "  20.000"},     {158, "  20.000"},
        {159, "  20.000"},      {160, "  20.000"}, {161, "+.115000E+02"},
    };
    Ready();
    // Fills every value once, so the later checks show that failed updates left them as they were.
    ASSERT_EQ(board.UpdateAll(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        for (const auto& [command, reply] : kHealthyReplies)
            card.SetReply(command, reply);
        card.SetReply(c.command, c.reply);
        EXPECT_EQ((board.*c.update)(), -20);
        char text[80];
        PC10BoardISA::ErrHandling(-20, text, sizeof text);
        EXPECT_STREQ(text, "PC10: The reply of the card is not a number");
        // Checked after every case, including UpdateAll and UpdateEnvironment, whose other queries
        // get healthy replies.
        EXPECT_FLOAT_EQ(board.GetLaserValue(), 0.0f);
        EXPECT_EQ(board.GetPerSigStrength(), 100);
        EXPECT_FLOAT_EQ(board.GetAirTemp(), 20.0f);
        EXPECT_FLOAT_EQ(board.GetAirHum(), 50.0f);
        EXPECT_FLOAT_EQ(board.GetAvgMatTemp(), 20.0f);
        EXPECT_FLOAT_EQ(board.GetMatTemp1(), 20.0f);
        EXPECT_FLOAT_EQ(board.GetExpanCoef(), 11.5f);
        EXPECT_FLOAT_EQ(board.GetEnvFactor(), 0.6328f);
    }
}
