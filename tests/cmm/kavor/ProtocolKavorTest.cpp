/*
 * Drives the Kavor serial driver through a fixture that holds a simulated controller, a fake clock
 * and a scripted prompt. Each test connects first, then checks the exact command lines the
 * controller logged, the waits asked of the clock, the prompts shown and the status each call
 * returns. SetReply, QueueReply and Mute change what the controller answers to one command, and
 * ClearLog starts the command log afresh before the next comparison with Wire. The tests cover
 * speed and acceleration setup, probe-pin offsets, position and temperature parsing, the exchanged
 * axes of an IPC controller, homing, E-stop, sensor checks and the refusal of control characters.
 */
#include "tests/cmm/kavor/KavorFixture.h"

#include "framework/core/MessageBoxStyle.h"

#include <algorithm>
#include <functional>

using namespace kavor_test;

namespace {

// Only x, y, z and w are set here; any other member of the struct keeps whatever its own
// construction gives it.
tagCMMAXES Axes(float x, float y, float z, float w) {
    tagCMMAXES a;
    a.x = x;
    a.y = y;
    a.z = z;
    a.w = w;
    return a;
}

// Only the three offsets and the name are set; in the PRBPIN lines expected below, the pin's
// further values show up as the zeros of kTenZeros.
tagPROBEPIN Pin(float x, float y, float z, const std::string& name) {
    tagPROBEPIN pin;
    pin.x = x;
    pin.y = y;
    pin.z = z;
    pin.name = name;
    return pin;
}

// These are the ten value fields that follow the three offsets in every PRBPIN line these tests
// expect, each printed with six decimals.
const char* const kTenZeros =
    ",0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,"
    "0.000000";

} // namespace

// Worked example from the expected MOVPAR line: X at 50 % becomes 250.0 and Y at 100 % becomes
// 400.0. Z at 0 and W at 120 both come back as the controller's current 10.0, and the last three
// fields, 1.0,2.0,3.0, are passed on as they are.
TEST_F(KavorTest, SpeedsArePercentagesOfTheMaximaAndUnsetAxesKeepTheirSpeed) {
    Connect();
    EXPECT_EQ(cmm.SetupPerMaxVel(Axes(50, 100, 0, 120)), CMM_READY);
    // An axis left alone gets its own speed back, never an empty field.
    EXPECT_EQ(Wire(6), (Commands{"\x02", "SHOW MOVPAR", "\x02", "SHOW VMAX", "\x02",
                                 "MOVPAR 250.0,400.0,10.0,10.0,1.0,2.0,3.0"}));
    // Exactly two 200 ms waits are asked of the fake clock during this setup.
    EXPECT_EQ(fakeClock.Sleeps(), (std::vector<unsigned>{200, 200}));
}

TEST_F(KavorTest, AccelerationsArePercentagesOfTheMaxima) {
    Connect();
    EXPECT_EQ(cmm.SetupPerMaxAccel(Axes(100, 0, 50, 0)), CMM_READY);
    // An axis left alone gets its own acceleration back, never an empty field.
    EXPECT_EQ(Wire(5),
              (Commands{"\x02", "SHOW ACCEL", "\x02", "SHOW MAX_ACCL", "ACCEL 800.0,90.0,300.0,70.0"}));
    // The second call reads the current values again. X, left at 0, goes out as 100.0, the
    // controller's current value, not the 800.0 the first call sent, because the simulated SHOW
    // ACCEL reply has not changed. Y at 10 % gives 70.0 and W at 100 % gives 500.0.
    controller.ClearLog();
    EXPECT_EQ(cmm.SetupPerMaxAccel(Axes(0, 10, 0, 100)), CMM_READY);
    EXPECT_EQ(Wire(5).back(), "ACCEL 100.0,70.0,80.0,500.0");
}

TEST_F(KavorTest, NoSpeedOrAccelerationOfZeroOrWithoutAValueIsEverSent) {
    Connect();
    // Maxima or current values that are zero or no numbers (a reply taken for another command's)
    // stop the setup before anything is sent to the machine.
    struct Case {
        const char* command;
        const char* reply;
        bool accel;
    };
    // Each case breaks one reply in a different way: all-zero maxima, a lone prompt, a garbled
    // field, zero current speeds, a nan or an empty field. The 1e39 cases overflow float to
    // infinity, and 1e-50 underflows it to zero.
    const Case cases[] = {
        {"SHOW VMAX", "VMAX 0.0,0.0,0.0,0.0,0.0,0.0", false},
        {"SHOW VMAX", "%", false},
        {"SHOW VMAX", "VMAX 500.0,4x0.0,300.0,200.0,0.0,0.0", false},
        {"SHOW MOVPAR", "MOVPAR 0.0,0.0,0.0,0.0,1.0,2.0,3.0", false},
        {"SHOW MAX_ACCL", "MAX_ACCL 0.0,0.0,0.0,0.0,0.0,0.0", true},
        {"SHOW MAX_ACCL", "MAX_ACCL nan,700.0,600.0,500.0,0.0,0.0", true},
        {"SHOW ACCEL", "ACCEL ,,,", true},
        // Finite as doubles, but infinities as the floats the values are kept and sent as.
        {"SHOW VMAX", "VMAX 1e39,400.0,300.0,200.0,0.0,0.0", false},
        {"SHOW MOVPAR", "MOVPAR 250.0,1e39,30.0,40.0,1.0,2.0,3.0", false},
        {"SHOW MAX_ACCL", "MAX_ACCL 800.0,700.0,1e39,500.0,0.0,0.0", true},
        {"SHOW ACCEL", "ACCEL 100.0,1e39,80.0,70.0", true},
        {"SHOW VMAX", "VMAX 1e-50,400.0,300.0,200.0,0.0,0.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The normal replies are restored before each case, so the only broken reply is the one
        // set next.
        controller.AnswerAsKavor();
        controller.SetReply(c.command, {c.reply});
        controller.ClearLog();
        // The error list is emptied so that the check below sees only this case's errors.
        cmm.EmptyErrorList();
        // 100 % of X only: Y, Z and W keep the controller's own values.
        const enCMMStatus rc =
            c.accel ? cmm.SetupPerMaxAccel(Axes(100, 0, 0, 0)) : cmm.SetupPerMaxVel(Axes(100, 0, 0, 0));
        EXPECT_NE(rc, CMM_READY);
        EXPECT_FALSE(Errors().empty());
        // Queries may have gone out, but no line starting with MOVPAR or ACCEL may be among them.
        for (const std::string& sent : controller.Commands())
            EXPECT_TRUE(sent.rfind("MOVPAR", 0) != 0 && sent.rfind("ACCEL", 0) != 0) << sent;
    }
}

// Worked example: with pin 1,2,3, MoveTo 10,20,30 goes out as MOVABS 11,22,33, and the position
// reply comes back as 10,20,30 with the pin taken off. MoveBy is relative, so its deltas go out
// without the pin.
TEST_F(KavorTest, MovesAddThePinOffsetAndPositionsRemoveIt) {
    Connect();
    EXPECT_EQ(cmm.SetupProbePin(Pin(1, 2, 3, "T1")), CMM_READY);
    // A move that was sent returns CMM_BUSY, not CMM_READY.
    EXPECT_EQ(cmm.MoveTo(10, 20, 30, 0, 0), CMM_BUSY);
    tagCMMAXES position;
    EXPECT_EQ(cmm.GetPosition(position), CMM_READY);
    EXPECT_FLOAT_EQ(position.x, 10.0f);
    EXPECT_FLOAT_EQ(position.y, 20.0f);
    EXPECT_FLOAT_EQ(position.z, 30.0f);
    EXPECT_EQ(cmm.MoveBy(1, 2, 3, 4, 0), CMM_BUSY);
    EXPECT_EQ(Wire(8), (Commands{"\x02", std::string("PRBPIN 1.000000,2.000000,3.000000") + kTenZeros + ",T1",
                                 "\x02", "MOVABS 11.000000,22.000000,33.000000,0.000000", "\x02", "GETPOS",
                                 "\x02", "MOVDLT 1.000000,2.000000,3.000000,4.000000"}));
    const std::vector<unsigned> sleeps = fakeClock.Sleeps();
    // Two of the clock's waits must be 100 ms, whatever else was slept.
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 100u), 2);
}

// While the status answer is BUSY, the last argument of MoveTo decides the outcome. With 0, only
// the status request goes out and the call returns CMM_BUSY; with 1, the move follows it. An ERROR
// status keeps even a queued move from being sent and returns CMM_ERROR.
TEST_F(KavorTest, MoveWhileBusyIsSentOnlyWhenQueued) {
    Connect();
    controller.SetReply("\x02", {"BUSY"});
    EXPECT_EQ(cmm.MoveTo(10, 20, 30, 0, 0), CMM_BUSY);
    EXPECT_EQ(Wire(1), (Commands{"\x02"}));
    controller.ClearLog();
    EXPECT_EQ(cmm.MoveTo(10, 20, 30, 0, 1), CMM_BUSY);
    EXPECT_EQ(Wire(2), (Commands{"\x02", "MOVABS 10.000000,20.000000,30.000000,0.000000"}));
    controller.ClearLog();
    controller.SetReply("\x02", {"ERROR"});
    EXPECT_EQ(cmm.MoveTo(10, 20, 30, 0, 1), CMM_ERROR);
    EXPECT_EQ(Wire(1), (Commands{"\x02"}));
}

// A reply that is short, belongs to another command, or has a field that is not a whole finite
// number leaves the entire position as it was and returns CMM_COMM_WARNING. Four fields fill x to
// w, and seven fill the extras as well.
TEST_F(KavorTest, PositionReplyIsCheckedBeforeItIsUsed) {
    Connect();
    struct Case {
        const char* reply;
        enCMMStatus result;
        tagCMMPOS expected;
    };
    // Every case starts from 99 in x, y, z and w, so a position that was written only in part
    // would show.
    tagCMMPOS untouched;
    untouched.x = untouched.y = untouched.z = untouched.w = 99.0f;
    tagCMMPOS withW = untouched;
    withW.x = 11, withW.y = 22, withW.z = 33, withW.w = 4.5f;
    tagCMMPOS withExtras = withW;
    withExtras.extra[0] = 1, withExtras.extra[1] = 2, withExtras.extra[2] = 3;
    const Case cases[] = {
        {"POS 11.0", CMM_COMM_WARNING, untouched},
        {"POS", CMM_COMM_WARNING, untouched},
        {"XYZ 11.0,22.0,33.0", CMM_COMM_WARNING, untouched},
        {"POS 11.0,2,33.0", CMM_COMM_WARNING, untouched},
        {"POS 11.0,22.0,3", CMM_COMM_WARNING, untouched},
        {"POS 11.0,22.0,33.0,", CMM_COMM_WARNING, untouched},
        // A garbled field is no coordinate: never y = 2 or x = 0.
        {"POS 11.0,2x.0,33.0", CMM_COMM_WARNING, untouched},
        {"POS abc,22.0,33.0", CMM_COMM_WARNING, untouched},
        {"POS 11.0,22.0,nan", CMM_COMM_WARNING, untouched},
        {"POS 11.0,22.0,33.0,inf", CMM_COMM_WARNING, untouched},
        {"POS 11.0,22.0,33.0,4.5,1.0,2.0,3.0z", CMM_COMM_WARNING, untouched},
        {"POS 11.0,22.0,33.0,4.5", CMM_READY, withW},
        {"POS 11.0,22.0,33.0,4.5,1.0,2.0,3.0", CMM_READY, withExtras},
    };
    for (const Case& c : cases) {
        controller.QueueReply("GETPOS", {c.reply});
        tagCMMPOS position = untouched;
        EXPECT_EQ(cmm.GetPosition(position), c.result) << c.reply;
        EXPECT_EQ(position.x, c.expected.x) << c.reply;
        EXPECT_EQ(position.y, c.expected.y) << c.reply;
        EXPECT_EQ(position.z, c.expected.z) << c.reply;
        EXPECT_EQ(position.w, c.expected.w) << c.reply;
        // Only the last extra value is compared; it is enough to tell the replies with extra
        // fields from those without.
        EXPECT_EQ(position.extra[2], c.expected.extra[2]) << c.reply;
    }
    // The warning quotes both the bad field and the whole reply it came in.
    EXPECT_NE(
        Errors().find("The CMM controller sent a position that cannot be used: the field \"2x.0\" of its "
                      "reply \"POS 11.0,2x.0,33.0\" is not a number.\n"),
        std::string::npos);
    cmm.EmptyErrorList();
    // An ERROR reply is the controller's own refusal: it gives CMM_ERROR, and its text goes into
    // the error list as it arrived.
    controller.QueueReply("GETPOS", {"ERROR 17 Position out of range"});
    tagCMMAXES position;
    EXPECT_EQ(cmm.GetPosition(position), CMM_ERROR);
    EXPECT_EQ(Errors(), "ERROR 17 Position out of range\n");
}

// On an IPC controller, the driver's x is the controller's Y, and the driver's y is the
// controller's X negated. So pin 1,2,3 goes out as -2,1,3, and MoveTo 10,20,30 plus the pin, which
// is 11,22,33, goes out as MOVABS -22,11,33.
TEST_F(KavorTest, IpcControllerHasItsXAndYExchanged) {
    Connect();
    cmm.SetIpc();
    EXPECT_EQ(cmm.SetupProbePin(Pin(1, 2, 3, "T1")), CMM_READY);
    EXPECT_EQ(cmm.MoveTo(10, 20, 30, 0, 0), CMM_BUSY);
    // A y of -2 plus the pin's 2 is zero, and it is sent as 0.000000 with no minus sign.
    EXPECT_EQ(cmm.MoveTo(10, -2, 30, 0, 0), CMM_BUSY);
    EXPECT_EQ(cmm.MoveBy(1, 2, 3, 0, 0), CMM_BUSY);
    EXPECT_EQ(Wire(8),
              (Commands{"\x02", std::string("PRBPIN -2.000000,1.000000,3.000000") + kTenZeros + ",T1", "\x02",
                        "MOVABS -22.000000,11.000000,33.000000,0.000000", "\x02",
                        "MOVABS 0.000000,11.000000,33.000000,0.000000", "\x02",
                        "MOVDLT -2.000000,1.000000,3.000000,0.000000"}));

    // POS -22,11,33 maps back to 11,22,33 in driver axes, and to 10,20,30 once the pin is taken
    // off.
    controller.SetReply("GETPOS", {"POS -22.0,11.0,33.0"});
    tagCMMAXES position;
    EXPECT_EQ(cmm.GetPosition(position), CMM_READY);
    EXPECT_FLOAT_EQ(position.x, 10.0f);
    EXPECT_FLOAT_EQ(position.y, 20.0f);
    EXPECT_FLOAT_EQ(position.z, 30.0f);

    // Speeds have no sign: they are only exchanged.
    controller.SetReply("SHOW MOVPAR", {"MOVPAR 10.0,20.0,30.0,40.0,1.0,2.0,3.0"});
    tagMOVEPARAM move;
    EXPECT_EQ(cmm.GetMoveParam(move), CMM_READY);
    EXPECT_EQ(move.x, 20.0f);
    EXPECT_EQ(move.y, 10.0f);
    // CONSTANTS 2 lists X 400 and Y 500 in controller order, so the driver's x gets 500 and its y
    // gets 400; the fifth and sixth outputs are set to 0.
    controller.SetReply("SHOW CONSTANTS, 2", {"CONSTANTS 2,400.0,500.0,300.0,200.0"});
    float v[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(cmm.GetMaxVel(v[0], v[1], v[2], v[3], v[4], v[5]), CMM_READY);
    EXPECT_EQ(std::vector<float>(v, v + 6), (std::vector<float>{500, 400, 300, 200, 0, 0}));
    controller.ClearLog();
    // Worked example: x at 50 % of its maximum 500 is 250.0, written into the controller's Y
    // field, and y at 100 % of 400 is 400.0, written into X. Z and W at -1 keep the current 30.0
    // and 40.0.
    EXPECT_EQ(cmm.SetupPerMaxVel(Axes(50, 100, -1, -1)), CMM_READY);
    EXPECT_EQ(Wire(6).back(), "MOVPAR 400.0,250.0,30.0,40.0,1.0,2.0,3.0");

    // MEAS_RANGE gives 1000, 800 and 600 in controller order. The driver's x takes the
    // controller's Y range, 800, as its upper limit, while its y takes the controller's X range
    // negated, -1000, as its lower limit. Each opposite side lies 0.11 past zero.
    controller.SetReply("SHOW CONFIG", {"TEMP_CHANNEL_TABLE: XXXYYYZZZW MEAS_RANGE: 1000.0 800.0 600.0"});
    tagCMMLIMITS limits;
    EXPECT_EQ(cmm.GetLimits(limits, LIMITS_SOFTWARE), CMM_READY);
    EXPECT_FLOAT_EQ(limits.xPlus, 800.0f);
    EXPECT_FLOAT_EQ(limits.xMinus, -0.11f);
    EXPECT_FLOAT_EQ(limits.yPlus, 0.11f);
    EXPECT_FLOAT_EQ(limits.yMinus, -1000.0f);
    EXPECT_FLOAT_EQ(limits.zPlus, 600.0f);
    EXPECT_FLOAT_EQ(limits.zMinus, -0.11f);
    controller.ClearLog();
    // On an IPC controller, volumetric compensation is switched with ENABLE GEO rather than
    // SET_PAR.
    EXPECT_EQ(cmm.SetVolComp(1), CMM_READY);
    EXPECT_EQ(Wire(2), (Commands{"\x02", "ENABLE GEO"}));
}

// Home with a first argument of 0 is refused. With 9 and 0, AUTZER goes out after a READY status,
// and the status is then polled with a 500 ms wait each time: the two BUSY answers and the default
// reply after them make three polls.
TEST_F(KavorTest, HomingWaitsWhileTheControllerIsBusy) {
    Connect();
    EXPECT_EQ(cmm.Home(0, 0), CMM_COMMAND_NOT_SUPPORTED);
    controller.QueueReply("\x02", {"READY"});
    controller.QueueReply("\x02", {"BUSY"});
    controller.QueueReply("\x02", {"BUSY"});
    EXPECT_EQ(cmm.Home(9, 0), CMM_READY);
    EXPECT_EQ(Wire(5), (Commands{"\x02", "AUTZER", "\x02", "\x02", "\x02"}));
    EXPECT_EQ(fakeClock.Sleeps(), (std::vector<unsigned>{500, 500, 500}));
    EXPECT_EQ(prompt.WaitTexts(), (std::vector<std::string>{"Please wait while the machine is homing..."}));

    // With a last argument of 1, the call returns CMM_BUSY right after AUTZER and polls nothing.
    controller.ClearLog();
    controller.QueueReply("\x02", {"BUSY"});
    EXPECT_EQ(cmm.Home(9, 1), CMM_BUSY);
    EXPECT_EQ(Wire(2), (Commands{"\x02", "AUTZER"}));
}

TEST_F(KavorTest, AbortStopsAHomingWithTheEStop) {
    Connect();
    controller.QueueReply("\x02", {"READY"});
    controller.SetReply("\x02", {"BUSY"});
    // The prompt aborts during the second wait. After that, the driver sends the stop byte and one
    // more status request, and shows exactly one message.
    prompt.AbortInPause(2);
    EXPECT_EQ(cmm.Home(9, 0), CMM_COMMAND_CANCELD);
    // The stop goes out first; the machine's state is read after it.
    EXPECT_EQ(Wire(5), (Commands{"\x02", "AUTZER", "\x02", "\x19", "\x02"}));
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, "Homing was aborted.\nThe machine has been stopped and is not homed.");
}

TEST_F(KavorTest, SensorCheckNamesTheConfiguredSensorsThatFailed) {
    // Every listed channel except 1 counts as failed, so ids holds 2, 3, 5, 9, 10 and 15. The
    // message names only configured sensors, part sensor first and then by axis, and leaves out
    // 15, which nothing uses.
    Connect(); // sensors X 1,2,3; Y 4,5,6; Z 7,8,9; part 10
    controller.SetReply("SHOW ALL_SENS",
                        {" 1 20345", " 2 65520", " 3 65520", " 5 65520", " 9 65520", "10 65520", "15 65520"});
    std::array<int, 32> ids{};
    int count = -1;
    std::string message;
    EXPECT_EQ(cmm.CheckAllSensors(ids, count, message), CMM_READY);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 6), (std::vector<int>{2, 3, 5, 9, 10, 15}));
    EXPECT_EQ(message, "The following configured sensor(s)\nare not working properly:\n\n"
                       "Part Sensor: 10\nX - Axis: 2, 3\nY - Axis: 5\nZ - Axis: 9\n");

    // A broken channel that nothing uses is listed, but there is nothing to tell the operator.
    controller.SetReply("SHOW ALL_SENS", {" 1 20345", "15 65520"});
    EXPECT_EQ(cmm.CheckAllSensors(ids, count, message), CMM_READY);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ids[0], 15);
    EXPECT_EQ(message, "");
}

// Channel 3 gets an ERROR and channel 6 gets no answer; both keep 99, while the channel at index i
// reads 20 + (i+1)/100, so index 0 reads 20.01. Reading goes on to READTP 32 past both failures,
// and the controller's refusal makes the overall result CMM_ERROR.
TEST_F(KavorTest, TemperatureChannelThatFailsKeepsItsValueAndTheOthersAreStillRead) {
    Connect();
    controller.QueueReply("READTP 3", {"ERROR 4 Sensor fault"});
    // A channel that does not answer in time is no lost line.
    controller.Mute("READTP 6");
    std::array<double, 32> temps;
    temps.fill(99.0);
    EXPECT_EQ(cmm.GetAllTemps(temps), CMM_ERROR);
    for (size_t i = 0; i < 32; ++i)
        EXPECT_DOUBLE_EQ(temps[i], i == 2 || i == 5 ? 99.0 : 20.0 + double(i + 1) / 100.0) << i;
    EXPECT_EQ(Errors(), "ERROR 4 Sensor fault\nThe temperature of channel 3 could not be read.\n" +
                            NoAnswer(CommandRequest("READTP 6")) +
                            "The temperature of channel 6 could not be read.\n");
    EXPECT_EQ(Wire(33).back(), "READTP 32");

    // The ERROR was queued for one use only, so channel 3 now reads 20.03; the silent channel 6 on
    // its own gives CMM_COMM_WARNING.
    controller.ClearLog();
    EXPECT_EQ(cmm.GetAllTemps(temps), CMM_COMM_WARNING);
    EXPECT_EQ(temps[5], 99.0);
    EXPECT_DOUBLE_EQ(temps[2], 20.03);
}

// Only VOLCOMP followed by 0 or 1 sets the flag. Anything else, including no reply line at all,
// leaves the flag at -1, returns CMM_COMM_WARNING and adds an error.
TEST_F(KavorTest, TheCompensationSwitchIsReadOnlyFromItsOwnAnswer) {
    Connect();
    const struct {
        std::vector<std::string> reply;
        enCMMStatus result;
        int flag; // as the driver leaves it
    } cases[] = {
        {{"VOLCOMP 0"}, CMM_READY, 0},
        {{"VOLCOMP 1"}, CMM_READY, 1},
        {{}, CMM_COMM_WARNING, -1}, // a lone prompt says nothing of the switch
        {{"VOLCOMP"}, CMM_COMM_WARNING, -1},
        {{"VOLCOMP 2"}, CMM_COMM_WARNING, -1},
        {{"X_SENS 1,2,3"}, CMM_COMM_WARNING, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reply));
        controller.QueueReply("SHOW VOLCOMP", c.reply);
        cmm.EmptyErrorList();
        int flag = -1;
        EXPECT_EQ(cmm.GetVolComp(flag), c.result);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(Errors().empty(), c.result == CMM_READY) << Errors();
    }
}

// Each reply to READTP 4 fails to parse. Index 3 keeps 19.5 while channel 5 is still read as
// 20.05. The warning quotes everything after READTP, leading blank included, for example " 2x.5";
// nan and inf are reported as not a finite number.
TEST_F(KavorTest, TemperatureThatIsNoNumberIsAFailedReadAndTheLastGoodValueStays) {
    Connect();
    const char* const replies[] = {"READTP ab.c", "READTP nan", "READTP 2x.5", "READTP", "READTP inf"};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        controller.QueueReply("READTP 4", {reply});
        cmm.EmptyErrorList();
        std::array<double, 32> temps;
        temps.fill(19.5);
        EXPECT_EQ(cmm.GetAllTemps(temps), CMM_COMM_WARNING);
        EXPECT_EQ(temps[3], 19.5);
        EXPECT_DOUBLE_EQ(temps[4], 20.05) << "the other channels are read";
        EXPECT_EQ(Errors(),
                  "The CMM controller sent a temperature of channel 4 that cannot be used: the field \"" +
                      std::string(reply).substr(6) + "\" of its reply \"" + reply + "\" is not " +
                      (std::string(reply) == "READTP inf" || std::string(reply) == "READTP nan"
                           ? "a finite number"
                           : "a number") +
                      ".\n");
    }
}

TEST_F(KavorTest, ControlBytesInCommandTextsAreRefused) {
    Connect();
    std::string value;
    // Each call carries a CR, an LF or the stop byte inside a name or value, and must be refused
    // with CMM_ERROR and an error that mentions a control character.
    const std::function<enCMMStatus()> calls[] = {
        [&] { return cmm.SetParameter("VMAX\r\nAUTZER", "1"); },
        [&] { return cmm.SetParameter("VMAX", "1\nAUTZER"); },
        [&] { return cmm.GetParameter("VMAX\rAUTZER", value); },
        [&] { return cmm.SetupProbePin(Pin(1, 2, 3, "T1\r\nAUTZER")); },
        [&] { return cmm.SetupProbePin(Pin(1, 2, 3, std::string("T1\x19"))); },
    };
    for (const auto& call : calls) {
        cmm.EmptyErrorList();
        EXPECT_EQ(call(), CMM_ERROR);
        EXPECT_NE(Errors().find("control character"), std::string::npos);
    }
    // The pause gives any stray bytes time to reach the simulated controller before its log is
    // checked for emptiness.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(controller.Commands(), Commands{});
    // The pin that was refused does not shift later moves.
    EXPECT_EQ(cmm.MoveTo(10, 20, 30, 0, 0), CMM_BUSY);
    EXPECT_EQ(Wire(2).back(), "MOVABS 10.000000,20.000000,30.000000,0.000000");
}

TEST_F(KavorTest, ParametersAreWrittenInTheEmergencyStopAndReadBack) {
    Connect();
    // SetParameter sends a status request, the stop byte, another status request and ESTATUS
    // before the SET_PAR line, and waits 500 ms and then 200 ms.
    EXPECT_EQ(cmm.SetParameter("VOLCOMP", "1"), CMM_READY);
    EXPECT_EQ(Wire(5), (Commands{"\x02", "\x19", "\x02", "ESTATUS", "SET_PAR VOLCOMP ,1"}));
    EXPECT_EQ(fakeClock.Sleeps(), (std::vector<unsigned>{500, 200}));

    // GetParameter strips the reply's leading name and the blanks and tabs after each comma.
    controller.SetReply("SHOW VMAX", {"VMAX 500.0,  400.0,\t300.0"});
    std::string value;
    EXPECT_EQ(cmm.GetParameter("VMAX", value), CMM_READY);
    EXPECT_EQ(value, "500.0,400.0,300.0");
}

TEST_F(KavorTest, IdentificationTextsComeFromTheControllerReplies) {
    Connect();
    EXPECT_EQ(cmm.GetCmmType(), "MC 850");
    EXPECT_EQ(cmm.GetFirmwareVersion(), "3.12A");
    EXPECT_EQ(cmm.GetFirmwareType(), "KMC850");
    EXPECT_EQ(cmm.GetFirmwareReleaseDate(), "14.05.01");
    EXPECT_EQ(cmm.GetFirmwarePartNumber(), "600-2851-03");
    // The four firmware texts all come from a single VERSION reply.
    const Commands wire = Wire(4);
    EXPECT_EQ(std::count(wire.begin(), wire.end(), "VERSION"), 1);

    controller.ClearLog();
    // The serial number is read with the relays disabled around SHOW CONSTS, 1 and enabled again
    // afterwards.
    EXPECT_EQ(cmm.GetCmmSerialNo(), "4711-0815");
    EXPECT_EQ(Wire(8), (Commands{"\x02", "\x02", "ESTATUS", "DISABLE RELAYS", "\x02", "SHOW CONSTS, 1",
                                 "ENABLE RELAYS", "\x02"}));

    // A CMMTYP reply without its name is used as it stands. One with the name but unexpected
    // fields gives the invalid-type text, and a BUSY status gives "Info not available", which
    // GetSystemInfo repeats.
    controller.SetReply("CMMTYP", {"VENTO"});
    EXPECT_EQ(cmm.GetCmmType(), "VENTO");
    controller.SetReply("CMMTYP", {"CMMTYP 12,34"});
    EXPECT_EQ(cmm.GetCmmType(), "Invalid CMM Type String.");
    controller.SetReply("\x02", {"BUSY"});
    EXPECT_EQ(cmm.GetCmmType(), "Info not available");
    EXPECT_EQ(cmm.GetSystemInfo(), "CMM Type:\tInfo not available\nSerial Number:\tInfo not available\n"
                                   "Manufacturer:\tTrelmark Metrology");
}

TEST_F(KavorTest, SettingsAreReadFromTheirReplies) {
    Connect();
    tagCMMLIMITS limits;
    // The software limits leave wPlus at the 77 it already held, while the hardware limits include
    // W at plus and minus 180.
    limits.wPlus = 77.0f;
    EXPECT_EQ(cmm.GetLimits(limits, LIMITS_SOFTWARE), CMM_READY);
    EXPECT_EQ(std::vector<float>({limits.xPlus, limits.yPlus, limits.zPlus, limits.wPlus, limits.xMinus,
                                  limits.yMinus, limits.zMinus}),
              (std::vector<float>{850, 1200, 600, 77, -5, -6, -600}));
    EXPECT_EQ(cmm.GetLimits(limits, LIMITS_HARDWARE), CMM_READY);
    EXPECT_EQ(std::vector<float>({limits.xPlus, limits.wPlus, limits.wMinus}),
              (std::vector<float>{860, 180, -180}));

    tagCMMAXES accel;
    EXPECT_EQ(cmm.GetAccel(accel), CMM_READY);
    EXPECT_EQ(std::vector<float>({accel.x, accel.y, accel.z, accel.w}),
              (std::vector<float>{100, 90, 80, 70}));

    int flag = -1;
    EXPECT_EQ(cmm.GetEStopState(flag), CMM_READY);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(cmm.GetVolComp(flag), CMM_READY);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(cmm.GetTempCompEnabled(flag), CMM_READY);
    EXPECT_EQ(flag, 1);
    enHWStatusHomed homed = HOMED_UNKNOWN;
    EXPECT_EQ(cmm.GetHomedStatus(homed), CMM_READY);
    EXPECT_EQ(homed, HOMED);
    // A first CMHWST field of 2 gives NOT_HOMED.
    controller.SetReply("CMHWST", {"CMHWST 2,0,0"});
    EXPECT_EQ(cmm.GetHomedStatus(homed), CMM_READY);
    EXPECT_EQ(homed, NOT_HOMED);
    enTempCompType kind = TEMPCOMP_NONE;
    EXPECT_EQ(cmm.GetTempComp(kind), CMM_READY);
    EXPECT_EQ(kind, TEMPCOMP_SENSORS);
    // A CORRDATA reply with a coefficient makes the kind parametric, whereas the default replies
    // give sensors.
    controller.SetReply("SHOW CORRDATA, TEMP", {"CORRDATA Txx 1.0E-6"});
    EXPECT_EQ(cmm.GetTempComp(kind), CMM_READY);
    EXPECT_EQ(kind, TEMPCOMP_PARAMETRIC);

    tagPROBEPIN pin;
    EXPECT_EQ(cmm.GetProbePin(pin), CMM_READY);
    EXPECT_EQ(std::vector<float>({pin.x, pin.y, pin.z, pin.values[0], pin.values[9]}),
              (std::vector<float>{1, 2, 3, 4, 13}));
    EXPECT_EQ(pin.name, "STAR 1");
    // The pin read from the controller is the one later positions are corrected by.
    tagCMMAXES position;
    // The pin just read, 1,2,3, is taken off the position reply, which gives 10,20,30.
    EXPECT_EQ(cmm.GetPosition(position), CMM_READY);
    EXPECT_EQ(std::vector<float>({position.x, position.y, position.z}), (std::vector<float>{10, 20, 30}));
}

TEST_F(KavorTest, SensorIdsAtTheEndsOfTheIntegerRangeDecideTheKindWithoutOverflow) {
    const struct {
        const char* reply;
        enTempCompType kind;
    } cases[] = {
        {"X_SENS 2147483647,2147483647,2147483647", TEMPCOMP_SENSORS},
        {"X_SENS -2147483648,-2147483648,5", TEMPCOMP_NONE},
        {"X_SENS 99999999999,99999999999,0", TEMPCOMP_SENSORS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // The reply is set before connecting, and the driver is disconnected after each case, so
        // every case reads it on a fresh connection.
        controller.SetReply("SHOW X_SENS", {c.reply});
        Connect(false);
        enTempCompType kind = TEMPCOMP_PARAMETRIC;
        EXPECT_EQ(cmm.GetTempComp(kind), CMM_READY);
        EXPECT_EQ(kind, c.kind);
        cmm.Disconnect();
    }
}

TEST_F(KavorTest, TemperatureCompensationIsSwitchedForTheKindTheControllerHas) {
    Connect();
    // Enabling first asks for the temperature correction data, then sends ENABLE TEMP, the WKPPAR
    // line and SCLTMP.
    EXPECT_EQ(cmm.SetTempCompEnabled(1), CMM_READY);
    EXPECT_EQ(Wire(5),
              (Commands{"\x02", "SHOW CORRDATA, TEMP", "ENABLE TEMP", "WKPPAR 20,0.0000115,20", "SCLTMP"}));
    controller.ClearLog();
    // A refused DISABLE TEMP ends the call with CMM_ERROR, and no status request comes before it.
    controller.QueueReply("DISABLE TEMP", {"ERROR 9 Not allowed"});
    EXPECT_EQ(cmm.SetTempCompEnabled(0), CMM_ERROR);
    EXPECT_EQ(Wire(1), (Commands{"DISABLE TEMP"}));
    controller.ClearLog();
    // On this controller, volumetric compensation is switched with SET_PAR VOLCOMP.
    EXPECT_EQ(cmm.SetVolComp(0), CMM_READY);
    EXPECT_EQ(Wire(2), (Commands{"\x02", "SET_PAR VOLCOMP, 0"}));
}

TEST_F(KavorTest, EmergencyStopIsTriggeredOrWaitedFor) {
    Connect();
    // The stop goes out first, also when the machine is in E-stop already; its state is read after.
    EXPECT_EQ(cmm.SetEStopState(1, ""), CMM_READY);
    EXPECT_EQ(Wire(3), (Commands{"\x19", "\x02", "ESTATUS"}));

    controller.ClearLog();
    // An ESTATUS answer of ESTOP changes neither the order of the commands nor the result.
    controller.QueueReply("ESTATUS", {"ESTOP"});
    EXPECT_EQ(cmm.SetEStopState(1, ""), CMM_READY);
    EXPECT_EQ(Wire(3), (Commands{"\x19", "\x02", "ESTATUS"}));

    // While ESTATUS reports ESTOP, the operator is asked to release the button; after the two
    // queued ESTOP answers, the default reply ends the wait with CMM_READY.
    controller.QueueReply("ESTATUS", {"ESTOP"});
    controller.QueueReply("ESTATUS", {"ESTOP"});
    prompt.QueueAnswer(fw::IDOK);
    EXPECT_EQ(cmm.SetEStopState(0, ""), CMM_READY);
    const std::vector<fw::ScriptedPrompt::Call> calls = prompt.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text,
              "The \"E-Stop\" button is pressed.\n\n\nPlease release the \"E-Stop\" button\nand "
              "press \"MACH. START\".");
    EXPECT_EQ(calls[0].style, unsigned(fw::MB_OKCANCEL | fw::MB_ICONINFORMATION));

    // Cancel ends the release with CMM_COMMAND_CANCELD, and a given text replaces the default one.
    prompt.Clear();
    controller.QueueReply("ESTATUS", {"ESTOP"});
    prompt.QueueAnswer(fw::IDCANCEL);
    EXPECT_EQ(cmm.SetEStopState(0, "Release it"), CMM_COMMAND_CANCELD);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, "Release it");
}
