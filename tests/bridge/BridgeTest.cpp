/*
 * Exercises the bridge's dispatch interface one method at a time. Each test calls by dispatch id
 * through the fixture, then checks the result code, the last error, the stored settings, the
 * machine state set through Configure, and the logged field writes, executes, opens, closes and
 * property puts. SetUp gives a probe tip of 1 2 3, a machine position of 10 20 30 and a MaxAccel
 * of 1000, so readings come in the tip's frame and acceleration fields carry percentages of 1000.
 * Reconnect connects without the parameter form and clears the log, so later Log checks see only
 * the test's own traffic. Stored settings that are no valid number raise an exception once and are
 * replaced by their default, and the next call succeeds.
 */
#include "tests/bridge/BridgeFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <limits>

using fw::Variant;
using namespace bridge;

namespace {

using Lines = std::vector<std::string>;

class Bridge : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        // With these values a reading is position minus tip: 10-1, 20-2 and 30-3 give 9 18 27, and
        // a move to 5 5 5 leaves the machine at 6 7 8.
        Configure("tip = 1 2 3\nposition = 10 20 30\n");
        // At 100 percent each acceleration field gets this 1000; at 50 percent it gets 500.
        Set("MaxAccel", "1000");
        CreateBridge();
    }

    // Connects as every connection after the first of a program run does: without the form.
    void Reconnect() {
        ASSERT_EQ(Call(DISPID_RECONNECT), kSuccess) << LastError();
        ClearLog();
    }

    // The outputs start at -1 so a failed reading can be seen to leave them untouched.
    std::array<double, 3> Position(int32_t expected = kSuccess) {
        std::array<double, 3> p{-1, -1, -1};
        EXPECT_EQ(Call(DISPID_GETPOSITION, {Variant::Ref(p[0]), Variant::Ref(p[1]), Variant::Ref(p[2])}),
                  expected);
        return p;
    }
};

TEST_F(Bridge, LimitsLiveInTheSettingsWithoutAConnection) {
    // Unset limits read as 0, and they come from the settings even before any connection.
    std::array<double, 6> v{-1, -1, -1, -1, -1, -1};
    std::vector<Variant> refs;
    for (double& d : v)
        refs.push_back(Variant::Ref(d));
    EXPECT_EQ(Call(DISPID_GETLIMITS, refs), kSuccess);
    EXPECT_EQ(v, (std::array<double, 6>{0, 0, 0, 0, 0, 0}));

    // The argument order is X, Y, Z plus, then X, Y, Z minus, as the stored table shows: the
    // fourth value, -50, goes to XMinus.
    EXPECT_EQ(Call(DISPID_SETLIMITS, {Variant(100.0), Variant(200.0), Variant(50.0), Variant(-50.0),
                                      Variant(-200.0), Variant(-250.0)}),
              kSuccess);
    const std::pair<const char*, const char*> stored[] = {{"XPlus", "100"},   {"YPlus", "200"},
                                                          {"ZPlus", "50"},    {"XMinus", "-50"},
                                                          {"YMinus", "-200"}, {"ZMinus", "-250"}};
    for (const auto& [name, text] : stored)
        EXPECT_EQ(Setting(name), text) << name;
    // A value written straight to the settings is returned by the next GETLIMITS, so the limits
    // are read again on each call.
    Set("XPlus", "0.25");
    EXPECT_EQ(Call(DISPID_GETLIMITS, refs), kSuccess);
    EXPECT_EQ(v, (std::array<double, 6>{0.25, 200, 50, -50, -200, -250}));
}

TEST_F(Bridge, ConnectRefusesWhileVentrixIsNotRunning) {
    // With the CMM software reported as not running, connecting fails with kNotConnected, shows
    // exactly one prompt and leaves the bridge unconnected.
    SetRunning(false);
    EXPECT_EQ(Call(DISPID_CONNECT), kNotConnected);
    EXPECT_EQ(LastError(), "Ventrix not running");
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text,
              "Before connecting to this interface Ventrix must be running.\n\nEnsure that "
              "the machine is homed and that the counters are working");
    EXPECT_FALSE(Flag(DISPID_ISCONNECTED));
}

TEST_F(Bridge, ReconnectReappliesTheStoredAccelerationAndSpeed) {
    EXPECT_EQ(Call(DISPID_RECONNECT), kSuccess) << LastError();
    // With MaxAccel 1000 and no stored percentages, fields 89, 91 and 90 get 1000 and field 95
    // gets 100, and then the acceleration and speed commands run in that order.
    EXPECT_EQ(Log("field"), (Lines{"field 89 1000", "field 91 1000", "field 90 1000", "field 95 100"}));
    EXPECT_EQ(Log("execute"), (Lines{"execute Acceleration", "execute Move Speed"}));
    EXPECT_TRUE(Flag(DISPID_ISCONNECTED));
    // The probe tip became the offsets.
    EXPECT_EQ(Setting("Xoffset"), "1");
    EXPECT_EQ(Setting("Zoffset"), "3");
    EXPECT_TRUE(prompt.Calls().empty());
    // The part program is opened once and stays open for the next connection, which reuses it.
    EXPECT_EQ(Log("open").size(), 1u);
    // Disconnecting puts True to Application.8, and the part program stays open, so the second
    // reconnect neither opens nor closes one.
    EXPECT_EQ(Call(DISPID_DISCONNECT), kSuccess);
    EXPECT_EQ(Log("put Application.8"), (Lines{"put Application.8 True"}));
    ClearLog();
    EXPECT_EQ(Call(DISPID_RECONNECT), kSuccess) << LastError();
    EXPECT_TRUE(Log("open").empty());
    EXPECT_TRUE(Log("close").empty());
}

TEST_F(Bridge, ConnectClosesOtherPartPrograms) {
    // The programs already open, A.PRG and B.PRG, are closed in listed order before the bridge
    // opens its own, once.
    Configure("tip = 1 2 3\nopen = A.PRG,B.PRG\n");
    EXPECT_EQ(Call(DISPID_RECONNECT), kSuccess) << LastError();
    EXPECT_EQ(Log("close"), (Lines{"close A.PRG", "close B.PRG"}));
    EXPECT_EQ(Log("open").size(), 1u);
}

TEST_F(Bridge, ConnectNamesTheFirstMissingCommand) {
    // Each case leaves out one of the four commands and expects the message naming that command,
    // with the exact capitalisation given here.
    const std::pair<const char*, const char*> cases[] = {
        {"Read Point,Move Speed,Acceleration", "Unable to find the Ventrix move command"},
        {"Move,Move Speed,Acceleration", "Unable to find the Ventrix Read Point command"},
        {"Read Point,Move,Acceleration", "Unable to find the Ventrix Move Speed Command"},
        {"Read Point,Move,Move Speed", "Unable to find the Ventrix Accel Command"},
    };
    for (const auto& [commands, text] : cases) {
        Configure(std::string("commands = ") + commands + "\n");
        EXPECT_EQ(Call(DISPID_RECONNECT), kNotConnected) << commands;
        EXPECT_EQ(LastError(), text);
        EXPECT_FALSE(Flag(DISPID_ISCONNECTED));
    }
}

TEST_F(Bridge, PercentagesBecomeRoundedFieldTexts) {
    Reconnect();
    // 50 percent of MaxAccel 1000 gives 500 in each of the three fields, which GETACCEL then reads
    // back.
    EXPECT_EQ(Call(DISPID_SETUPPERMAXACCEL, {Variant(50.0), Variant(50.0), Variant(50.0)}), kSuccess);
    EXPECT_EQ(Log("field"), (Lines{"field 89 500", "field 91 500", "field 90 500"}));
    std::array<double, 3> a{};
    EXPECT_EQ(Call(DISPID_GETACCEL, {Variant::Ref(a[0]), Variant::Ref(a[1]), Variant::Ref(a[2])}), kSuccess);
    EXPECT_EQ(a, (std::array<double, 3>{500, 500, 500}));
    // Returns the accelerations to 100 percent before the refused cases.
    EXPECT_EQ(Call(DISPID_SETUPPERMAXACCEL, {Variant(100.0), Variant(100.0), Variant(100.0)}), kSuccess);

    // Zero and anything above 100 are refused before any field is written.
    for (double bad : {0.0, 101.0}) {
        ClearLog();
        EXPECT_EQ(Call(DISPID_SETUPPERMAXACCEL, {Variant(bad), Variant(50.0), Variant(50.0)}), kFailed);
        EXPECT_EQ(LastError(), "Invalid arguments for SetupPerMaxAccel");
        EXPECT_TRUE(Log("field").empty());
    }

    // The speed field gets the percentage rounded half to even: 50.5 becomes 50 and 51.5 becomes
    // 52, while the setting keeps the value as given, 51.5.
    const std::pair<double, const char*> speeds[] = {{50.5, "field 95 50"}, {51.5, "field 95 52"}};
    for (const auto& [percent, line] : speeds) {
        ClearLog();
        EXPECT_EQ(Call(DISPID_SETUPPERMAXVEL, {Variant(percent)}), kSuccess);
        EXPECT_EQ(Log("field"), (Lines{line}));
    }
    EXPECT_EQ(Setting("PerMaxVel"), "51.5");
}

TEST_F(Bridge, AFailedAccelerationRestoresTheStoredPercentages) {
    Reconnect();
    Set("PerMaxAccelX", "80");
    settings.Remove(kSettingsSection, "PerMaxAccelY");
    settings.Remove(kSettingsSection, "PerMaxAccelZ");
    // With this failure scripted the call fails and the stored percentages are restored: X stays
    // 80, and Y stays absent rather than gaining a value.
    ScriptFailures("VTXAPP.Command.80");
    EXPECT_EQ(Call(DISPID_SETUPPERMAXACCEL, {Variant(50.0), Variant(50.0), Variant(50.0)}), kFailed);
    EXPECT_EQ(LastError(), "Failed to set the Accel %");
    EXPECT_EQ(Setting("PerMaxAccelX"), "80");
    EXPECT_EQ(Setting("PerMaxAccelY"), "<missing>");
    // Nothing is executed once setting the acceleration has failed.
    EXPECT_TRUE(Log("execute").empty());
    // While the failure stays scripted, the speed change fails as well, with its own message.
    EXPECT_EQ(Call(DISPID_SETUPPERMAXVEL, {Variant(50.0)}), kFailed);
    EXPECT_EQ(LastError(), "Failed to set the Move Speed %");
}

TEST_F(Bridge, PositionsAreTakenInTheProbeTipsFrame) {
    Reconnect();
    EXPECT_EQ(Position(), (std::array<double, 3>{9, 18, 27}));
    EXPECT_EQ(Call(DISPID_MOVETO, {Variant(5.0), Variant(5.0), Variant(5.0)}), kSuccess) << LastError();
    EXPECT_EQ(State("position"), "6 7 8");
    // The property is put True before the move and False after it.
    EXPECT_EQ(Log("put PartProgram.34"), (Lines{"put PartProgram.34 True", "put PartProgram.34 False"}));
    // The settling time ("SetTime", 1 s when unset) passed on the program's clock.
    EXPECT_GT(clock.TotalSleptMs(), 1000u);
}

TEST_F(Bridge, AFailedReadingGivesNoPoint) {
    Reconnect();
    ScriptFailures("VTXAPP.FeatureData.67");
    // A failed reading returns kFailed and leaves all three outputs at -1.
    EXPECT_EQ(Position(kFailed), (std::array<double, 3>{-1, -1, -1}));
    EXPECT_EQ(LastError(), "The Ventrix Feature Read Point command failed");
}

TEST_F(Bridge, AFailedMoveIsAFailedResult) {
    Reconnect();
    ScriptFailures("VTXAPP.Command.31");
    EXPECT_EQ(Call(DISPID_MOVETO, {Variant(5.0), Variant(5.0), Variant(5.0)}), kFailed);
    // rfind at 0 checks only that the error starts with this text.
    EXPECT_EQ(LastError().rfind("The Ventrix move command failed", 0), 0u) << LastError();
    // The machine stays at 10 20 30 after the failed move.
    EXPECT_EQ(State("position"), "10 20 30");
}

TEST_F(Bridge, ProbePinChangesTheTipAndTheOffsets) {
    Reconnect();
    // The new tip 0.5 -2 4 is written, the probes are reloaded in the logged order, and the Y
    // offset follows the tip.
    EXPECT_EQ(Call(DISPID_SETUPPROBEPIN, {Variant(0.5), Variant(-2.0), Variant(4.0)}), kSuccess);
    EXPECT_EQ(State("tip"), "0.5 -2 4");
    EXPECT_EQ(Log(),
              (Lines{"put Tip.7 0.5 -2 4", "put Probes.9 False", "call Probes.7", "call PartProgram.24"}));
    EXPECT_EQ(Setting("Yoffset"), "-2");
    // Readings now subtract the new tip: 10-0.5, 20+2 and 30-4 give 9.5 22 26.
    EXPECT_EQ(Position(), (std::array<double, 3>{9.5, 22, 26}));

    // A current probe that is missing from the probe list makes setting the tip fail.
    Configure("tip = 1 2 3\nprobe = NONE\nprobes = ORVANE\n");
    EXPECT_EQ(Call(DISPID_SETUPPROBEPIN, {Variant(1.0), Variant(1.0), Variant(1.0)}), kFailed);
    EXPECT_EQ(LastError(), "Unable to get the Ventrix probe information");
    // With no tips at all, reading the tip fails too.
    Configure("tips = 0\n");
    std::array<double, 3> p{};
    EXPECT_EQ(Call(DISPID_GETPROBEPIN, {Variant::Ref(p[0]), Variant::Ref(p[1]), Variant::Ref(p[2])}),
              kFailed);
    EXPECT_EQ(LastError(), "Unable to get the Ventrix Dummy probe Tip information");
}

TEST_F(Bridge, VolcompAsksOnlyWhenItChanges) {
    EXPECT_FALSE(Flag(DISPID_VOLCOMP));
    // Putting false over an unset value, which reads false, is no change and shows no prompt;
    // putting true is a change and prompts once.
    EXPECT_EQ(bridge.Invoke(DISPID_VOLCOMP, fw::InvokeKind::PropertyPut, {Variant::Bool(false)}),
              fw::ComResult::Ok);
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_EQ(bridge.Invoke(DISPID_VOLCOMP, fw::InvokeKind::PropertyPut, {Variant::Bool(true)}),
              fw::ComResult::Ok);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].title, "Volcomp Setting");
    EXPECT_EQ(prompt.Calls()[0].text,
              "This Cmm interface can not automatically switch volcomp ON\n\nYou should "
              "ensure that Ventrix is configured correctly.");
    EXPECT_EQ(Setting("Volcomp"), "True");
    EXPECT_EQ(Text(DISPID_CMMSERIALNO), "12345678");
}

TEST_F(Bridge, ASettingThatIsNoNumberRaisesOnceAndItsDefaultStandsIn) {
    Set("XPlus", "abc");
    double d[6];
    std::vector<Variant> refs;
    for (double& v : d)
        refs.push_back(Variant::Ref(v));
    // Invoke is used directly to see the exception result; its message names the setting, which is
    // rewritten as its default 0, so the next GETLIMITS succeeds with 0.
    EXPECT_EQ(bridge.Invoke(DISPID_GETLIMITS, fw::InvokeKind::Method, refs), fw::ComResult::Exception);
    EXPECT_NE(bridge.LastErrorText().find("XPlus"), std::string::npos);
    EXPECT_EQ(Setting("XPlus"), "0");
    EXPECT_EQ(Call(DISPID_GETLIMITS, refs), kSuccess);
    EXPECT_EQ(d[0], 0.0);
}

// Settings edited by hand or damaged can hold a speed or acceleration no machine has: the first
// connection says which one it replaced by its default, and every later connection works.
TEST_F(Bridge, AStoredSpeedOrAccelerationThatCannotBeRightLocksNothingOut) {
    // Each case breaks one setting: no number at all, far beyond any percentage, or zero or
    // negative. Cases set earlier have already been repaired to 100 when the next one is set.
    const std::pair<const char*, const char*> stored[] = {
        {"PerMaxVel", "nan"},     {"PerMaxVel", "abc"},  {"PerMaxVel", "1e30"},
        {"PerMaxAccelY", "-inf"}, {"PerMaxAccelZ", "0"}, {"PerMaxAccelX", "-9223372036854775808"},
    };
    for (const auto& [name, text] : stored) {
        SCOPED_TRACE(std::string(name) + "=" + text);
        Set(name, text);
        fw::Variant result;
        // The first reconnect raises an exception naming the setting in quotes and the default put
        // in its place.
        EXPECT_EQ(bridge.Invoke(DISPID_RECONNECT, fw::InvokeKind::Method, {}, &result),
                  fw::ComResult::Exception);
        EXPECT_NE(bridge.LastErrorText().find(std::string("\"") + name + "\""), std::string::npos);
        EXPECT_NE(bridge.LastErrorText().find("replaced by its default 100"), std::string::npos);
        EXPECT_EQ(Setting(name), "100");
        ClearLog();
        // The second reconnect succeeds and sends field 95 the default 100.
        EXPECT_EQ(Call(DISPID_RECONNECT), kSuccess) << LastError();
        EXPECT_EQ(Log("field 95"), (Lines{"field 95 100"}));
    }
}

TEST_F(Bridge, AStoredTemperatureCompensationKindThatCannotBeRightLocksNothingOut) {
    // -1 and 3 fall outside the accepted kinds, like texts that are no integer or are too large;
    // each is replaced by 0, while the 2 set at the end is kept.
    for (const char* text : {"nan", "inf", "-1", "3", "1e30", "-9223372036854775808", "abc"}) {
        SCOPED_TRACE(text);
        Set("TempComp", text);
        fw::Variant result;
        EXPECT_EQ(bridge.Invoke(DISPID_RECONNECT, fw::InvokeKind::Method, {}, &result),
                  fw::ComResult::Exception);
        EXPECT_NE(bridge.LastErrorText().find("\"TempComp\""), std::string::npos);
        EXPECT_NE(bridge.LastErrorText().find("replaced by its default 0"), std::string::npos);
        EXPECT_EQ(Setting("TempComp"), "0");
        EXPECT_EQ(Call(DISPID_RECONNECT), kSuccess) << LastError();
        int32_t kind = -1;
        EXPECT_EQ(Call(DISPID_GETTEMPCOMP, {Variant::Ref(kind)}), kSuccess);
        EXPECT_EQ(kind, 0);
    }
    Set("TempComp", "2");
    EXPECT_EQ(Call(DISPID_RECONNECT), kSuccess) << LastError();
    int32_t kind = -1;
    EXPECT_EQ(Call(DISPID_GETTEMPCOMP, {Variant::Ref(kind)}), kSuccess);
    EXPECT_EQ(kind, 2);
}

TEST_F(Bridge, SpeedPercentagesThatCannotBeRightAreRefusedBeforeAnythingIsSentOrStored) {
    Reconnect();
    Set("PerMaxVel", "40");
    // 100.5 and -0.5 are refused even though rounding would bring them into range, so the check is
    // on the value as given; the stored 40 must survive every case.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -5.0, -0.5, 100.5, 1e30}) {
        SCOPED_TRACE(bad);
        ClearLog();
        EXPECT_EQ(Call(DISPID_SETUPPERMAXVEL, {Variant(bad)}), kFailed);
        EXPECT_EQ(LastError(), "Invalid arguments for SetupPerMaxVel");
        EXPECT_TRUE(Log("field").empty());
        EXPECT_TRUE(Log("execute").empty());
        EXPECT_EQ(Setting("PerMaxVel"), "40");
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ClearLog();
    // A single NaN among the three accelerations refuses the whole call before any field is
    // written.
    EXPECT_EQ(Call(DISPID_SETUPPERMAXACCEL, {Variant(50.0), Variant(nan), Variant(50.0)}), kFailed);
    EXPECT_EQ(LastError(), "Invalid arguments for SetupPerMaxAccel");
    EXPECT_TRUE(Log("field").empty());
}

// The first connection of a program run asks for the machine data.
TEST_F(Bridge, CancellingTheParameterFormLeavesTheBridgeUnconnected) {
    // Pressing Cancel on the parameter form ends the connection with "User abort."
    WhenShown("frmLimits", [](QWidget* w) { w->findChild<QPushButton*>("butCancel")->click(); });
    EXPECT_EQ(Call(DISPID_CONNECT), kNotConnected);
    EXPECT_EQ(LastError(), "User abort.");
    EXPECT_FALSE(Flag(DISPID_ISCONNECTED));
}

TEST_F(Bridge, ConfirmedParametersAreUsedByTheConnection) {
    // Limits of plus and minus 100 cross zero on every axis, so the form accepts them when OK is
    // pressed.
    Set("XPlus", "100");
    Set("XMinus", "-100");
    Set("YPlus", "100");
    Set("YMinus", "-100");
    Set("ZPlus", "100");
    Set("ZMinus", "-100");
    WhenShown("frmLimits", [](QWidget* w) {
        w->findChild<QLineEdit*>("txtAccel")->setText("2000");
        w->findChild<QCheckBox*>("chkManual")->setChecked(true);
        w->findChild<QPushButton*>("butOK")->click();
    });
    // The connection uses what the form stored: a MaxAccel of 2000 and a manual machine.
    EXPECT_EQ(Call(DISPID_CONNECT), kSuccess) << LastError();
    EXPECT_TRUE(Flag(DISPID_ISCONNECTED));
    EXPECT_EQ(Setting("MaxAccel"), "2000");
    EXPECT_EQ(Setting("Manual"), "1");
    std::array<double, 3> a{};
    EXPECT_EQ(Call(DISPID_GETMAXACCEL, {Variant::Ref(a[0]), Variant::Ref(a[1]), Variant::Ref(a[2])}),
              kSuccess);
    EXPECT_EQ(a[0], 2000.0);
    // A manual machine already within 1 mm of the target moves without the positioning form.
    EXPECT_EQ(Call(DISPID_MOVETO, {Variant(9.5), Variant(18.0), Variant(27.0)}), kSuccess) << LastError();
    // The target is 0.5 mm in X from the reading 9 18 27, so no move is executed.
    const Lines executed = Log("execute");
    EXPECT_EQ(std::count(executed.begin(), executed.end(), "execute Move"), 0);
}

TEST_F(Bridge, RefusedVersionsDoNotConnect) {
    // A version listed as unsuitable stops the connection, and the prompt's text starts as given.
    Configure("version = 3.1\n");
    EXPECT_EQ(Call(DISPID_CONNECT), kNotConnected);
    EXPECT_EQ(LastError(), "Unsuitable version of Ventrix");
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(
        prompt.Calls()[0].text.rfind("The version of Ventrix that you are running is known to suffer from "
                                     "memory leaks\n\nand will not run.\n\n",
                                     0),
        0u);
}

} // namespace
