// The operations of the Brenmoor driver against a simulated controller: identification, limits,
// compensation, speeds, machine state and motion.
#include "tests/cmm/brenmoor/BrenmoorLine.h"

#include "framework/core/MessageBoxStyle.h"

#include <algorithm>

namespace brenmoor_test {
namespace {

using BrenmoorCommands = BrenmoorLine;

// Reports whether any line the simulator has received so far starts with prefix, so "BHSD" also
// matches "BHSD 400"; with nothing received it is false.
bool Sent(const cmm_standin::CBrenmoorController& sim, const std::string& prefix) {
    const Lines lines = sim.ReceivedLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.starts_with(prefix); });
}

TEST_F(BrenmoorCommands, IdentificationTexts) {
    // The type is the text after "H>" of the >HRB6 answer, and the serial number is the text after
    // the comma of the >HRE12 answer.
    sim.Answer(">HRB6", {"H>Model 7"});
    sim.Answer(">HRE12", {"H>1,M-42"});
    sim.Answer("BHRV 0", {"HB 5.3"});
    EXPECT_EQ(cmm.GetCmmType(), "Model 7");
    EXPECT_EQ(cmm.GetCmmSerialNo(), "M-42");
    // The firmware version keeps the space that follows "HB" in the BHRV 0 answer.
    EXPECT_EQ(cmm.GetFirmwareVersion(), " 5.3");
    EXPECT_EQ(cmm.GetCmmManufacturer(), "Brenmoor Measurement Inc.");
    // The system info joins type, serial number and the fixed manufacturer, one tab-separated line
    // each, with no trailing line break.
    EXPECT_EQ(cmm.GetSystemInfo(),
              "CMM Type:\tModel 7\nSerial Number:\tM-42\nManufacturer:\tBrenmoor Measurement Inc.");

    // Too short an answer, a busy machine or no link: nothing to tell.
    sim.Answer(">HRB6", {"H>x"});
    sim.Answer(">HRE12", {"H>1,"});
    EXPECT_EQ(cmm.GetCmmType(), "Info not available");
    EXPECT_EQ(cmm.GetCmmSerialNo(), "Info not available");
    // With the busy bit in the status, the firmware is not asked for, and the system status reads
    // "Busy".
    sim.Answer("%D", {StatusReply({kHomed, kBusy})});
    EXPECT_EQ(cmm.GetFirmwareVersion(), "Info not available");
    EXPECT_EQ(cmm.GetSystemStatus(), "Busy");
    // After Disconnect nothing is read: the texts fall back to "Info not available" and the status
    // to "Offline".
    cmm.Disconnect();
    EXPECT_EQ(cmm.GetCmmType(), "Info not available");
    EXPECT_EQ(cmm.GetSystemStatus(), "Offline");
}

TEST_F(BrenmoorCommands, SetSerialNumberWritesRegister12) {
    struct Case {
        const char* serial;
        const char* command;
    };
    // A serial of bare digits gets the "M-" prefix, so "123" and "M-123" write the same register
    // text, while "A-9" goes out as given.
    const Case cases[] = {{"123", ">HSE12,M-123"}, {"M-123", ">HSE12,M-123"}, {"A-9", ">HSE12,A-9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        sim.Answer(c.command, {"H>"});
        // Cleared after Answer so that only the lines of this write are compared: a status
        // request, then the register write.
        sim.ClearReceived();
        EXPECT_EQ(cmm.SetCmmSerialNo(c.serial), CMM_READY);
        EXPECT_EQ(sim.ReceivedLines(), (Lines{"%D", c.command}));
    }
    // Here the controller answers "H>7" instead of the bare "H>", and the write reports
    // CMM_COMM_ERROR.
    sim.Answer(">HSE12,M-7", {"H>7"});
    EXPECT_EQ(cmm.SetCmmSerialNo("7"), CMM_COMM_ERROR);
}

TEST_F(BrenmoorCommands, SerialNumbersWithControlBytesAreRefused) {
    // The first entry holds a whole >HSE6 line after its line break. Every entry, down to DEL and
    // the byte 0x9b, is refused before anything is sent, even the status request.
    for (const char* serial : {"12\n>HSE6,0,0,0,0,0,0", "12\r", "1\x01", "\x7f", "A\x9b"}) {
        SCOPED_TRACE(serial);
        sim.ClearReceived();
        EXPECT_EQ(cmm.SetCmmSerialNo(serial), CMM_ERROR);
        EXPECT_EQ(Errors(), "The serial number may not contain line breaks or control characters\n");
        EXPECT_EQ(sim.Received(), "");
        // Errors accumulate across calls, so the list is emptied before the next case's exact
        // comparison.
        cmm.EmptyErrorList();
    }
}

TEST_F(BrenmoorCommands, SetLimitsWritesTravelAndOffsetWords) {
    // Each limit becomes a signed count at 1024 per unit, written as a low word read unsigned and
    // a signed high word. For X the offset pair is xMinus: -100 gives -102400 counts, written
    // 28672,-2. The travel pair is xPlus - xMinus: 600 gives 614400, written 24576,9. Z runs the
    // other way: a travel of -400 from offset 0.
    tagCMMLIMITS limits;
    limits.xPlus = 500;
    limits.xMinus = -100;
    limits.yPlus = 400;
    limits.yMinus = -50;
    limits.zPlus = 0;
    limits.zMinus = -400;
    sim.Answer(">HSE19,24576,9,2048,7,-16384,-7", {"H>"});
    sim.Answer(">HSE6,28672,-2,14336,-1,0,0", {"H>"});
    // >HRB5 is read before the two writes; travel register 19 comes first and offset register 6
    // second.
    EXPECT_EQ(cmm.SetLimits(limits, LIMITS_SOFTWARE), CMM_READY);
    EXPECT_EQ(sim.Received(), ">HRB5\n>HSE19,24576,9,2048,7,-16384,-7\n>HSE6,28672,-2,14336,-1,0,0\n");

    // The limits written are kept: reading them asks nothing.
    sim.ClearReceived();
    tagCMMLIMITS read;
    // GetLimits answers from the values just written, so no register read shows up.
    EXPECT_EQ(cmm.GetLimits(read, LIMITS_SOFTWARE), CMM_READY);
    EXPECT_EQ(read.xPlus, 500.0f);
    EXPECT_EQ(read.zMinus, -400.0f);
    EXPECT_EQ(sim.Received(), "");
}

TEST_F(BrenmoorCommands, SetLimitsStopsWhenTheTravelWriteFails) {
    tagCMMLIMITS limits;
    limits.xPlus = 24;
    // "H>?" is the controller refusing the command; SetLimits stops there and never writes
    // register 6.
    sim.Answer(">HSE19,24576,0,0,0,0,0", {"H>?"});
    EXPECT_EQ(cmm.SetLimits(limits, LIMITS_SOFTWARE), CMM_ERROR);
    EXPECT_EQ(sim.ReceivedLines(), (Lines{">HRB5", ">HSE19,24576,0,0,0,0,0"}));
    EXPECT_EQ(Errors(), "UnRecognized Command: >HSE19,24576,0,0,0,0,0 with H>?\n");

    // Nothing was kept: the next reading asks the controller.
    sim.Answer(">HRE19", {"H>0,0,0,0,0,0"});
    tagCMMLIMITS read;
    EXPECT_EQ(cmm.GetLimits(read, LIMITS_SOFTWARE), CMM_READY);
    EXPECT_EQ(read.xPlus, 0.0f);
    EXPECT_EQ(sim.Count(">HRE19"), 1u);

    // 5e9 times 1024 counts does not fit the 32-bit register pair, so SetLimits refuses it with
    // its own message.
    limits.xPlus = 5e9f;
    EXPECT_EQ(cmm.SetLimits(limits, LIMITS_SOFTWARE), CMM_ERROR);
    EXPECT_EQ(Errors(), "The limits do not fit the controller's travel registers\n");
}

TEST_F(BrenmoorCommands, GetLimitsReadsTheTravelRegisters) {
    // These are the words SetLimits wrote for the limits above, so reading them back yields the
    // same limits; W has no register and stays 0.
    sim.Answer(">HRE19", {"H>24576,9,2048,7,-16384,-7"});
    sim.Answer(">HRE6", {"H>28672,-2,14336,-1,0,0"});
    tagCMMLIMITS limits;
    EXPECT_EQ(cmm.GetLimits(limits, LIMITS_HARDWARE), CMM_READY);
    // Registers 19 and 6 are read before >HRB5 here, the reverse of SetLimits.
    EXPECT_EQ(sim.ReceivedLines(), (Lines{">HRE19", ">HRE6", ">HRB5"}));
    EXPECT_EQ(limits.xPlus, 500.0f);
    EXPECT_EQ(limits.xMinus, -100.0f);
    EXPECT_EQ(limits.yPlus, 400.0f);
    EXPECT_EQ(limits.yMinus, -50.0f);
    EXPECT_EQ(limits.zPlus, 0.0f);
    EXPECT_EQ(limits.zMinus, -400.0f);
    EXPECT_EQ(limits.wPlus, 0.0f);
}

TEST_F(BrenmoorCommands, RegisterWordsCombineIntoSignedCounts) {
    // X stays at 0 so that nothing is cached and every case asks the controller again.
    struct Case {
        const char* travel;
        const char* offset;
        float yPlus;
        float yMinus;
    };
    // The count per axis is the high word times 65536 plus the low word taken unsigned, then
    // divided by 1024. In case three the offset -1024,-1 gives -65536+64512 = -1024 counts, so
    // yMinus is -1. The travel 0,1 gives 65536 counts, which is 64, so yPlus = -1 + 64 = 63.
    const Case cases[] = {
        // Both words all ones, written unsigned or signed, are the count -1.
        {"H>0,0,65535,65535,0,0", "H>0,0,0,0,0,0", -1.0f / 1024, 0.0f},
        {"H>0,0,-1,-1,0,0", "H>0,0,0,0,0,0", -1.0f / 1024, 0.0f},
        {"H>0,0,0,1,0,0", "H>0,0,-1024,-1,0,0", 63.0f, -1.0f},
        {"H>0,0,0,1,0,0", "H>0,0,64512,65535,0,0", 63.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.travel);
        sim.Answer(">HRE19", {c.travel});
        sim.Answer(">HRE6", {c.offset});
        tagCMMLIMITS limits;
        EXPECT_EQ(cmm.GetLimits(limits, LIMITS_SOFTWARE), CMM_READY);
        EXPECT_FLOAT_EQ(limits.yPlus, c.yPlus);
        EXPECT_FLOAT_EQ(limits.yMinus, c.yMinus);
    }
    // One register read per case shows that nothing was kept between cases.
    EXPECT_EQ(sim.Count(">HRE19"), std::size(cases));
}

TEST_F(BrenmoorCommands, GetLimitsRefusesMalformedRegisters) {
    struct Case {
        const char* travel;
        const char* offset;
        const char* error;
    };
    // An empty reply, a missing field, a non-number or an empty field each fails the read and
    // leaves xPlus at 0.
    const Case cases[] = {
        {"H>", "", "Invalid response to >HRE19 Command\n"},
        {"H>1,2,3,4,5", "", "Invalid response to >HRE19 Command during Tokenize\n"},
        {"H>1,2,x,4,5,6", "", "Invalid response to >HRE19 Command during Tokenize\n"},
        {"H>1,2,3,4,5,6", "H>", "Invalid response to >HRE6 Command\n"},
        {"H>1,2,3,4,5,6", "H>1,,3,4,5,6", "Invalid response to >HRE11 Command during Tokenize\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.travel);
        sim.Answer(">HRE19", {c.travel});
        sim.Answer(">HRE6", {c.offset});
        cmm.EmptyErrorList();
        tagCMMLIMITS limits;
        EXPECT_EQ(cmm.GetLimits(limits, LIMITS_SOFTWARE), CMM_ERROR);
        EXPECT_EQ(Errors(), c.error);
        EXPECT_EQ(limits.xPlus, 0.0f);
    }
}

TEST_F(BrenmoorCommands, SetupPerMaxVelSetsTheOneSpeedOfTheController) {
    // The first >HRA3 field goes to the fourth maximum, as GetMaxVel shows below, so 500 is the X
    // maximum. The single BHSD speed of 400 equals 80 percent of it.
    sim.Answer(">HRA3", {"H>0,500,400,300"});
    sim.Answer("BHSD 400", {"HB"});
    tagCMMAXES percent;
    percent.x = 30;
    percent.y = 80;
    EXPECT_EQ(cmm.SetupPerMaxVel(percent), CMM_READY);
    EXPECT_EQ(sim.Received(), "%D\n>HRA3\nBHSD 400\n");

    // With every other axis at 0, a Z percent of 0, below 0 or above 100 is refused, and no speed
    // is sent.
    for (float p : {0.0f, -5.0f, 100.5f}) {
        SCOPED_TRACE(p);
        percent = tagCMMAXES{};
        percent.z = p;
        sim.ClearReceived();
        EXPECT_EQ(cmm.SetupPerMaxVel(percent), CMM_ERROR);
        EXPECT_EQ(Errors(), "Invalid PerMaxVel specified\n");
        EXPECT_FALSE(Sent(sim, "BHSD"));
        cmm.EmptyErrorList();
    }
}

TEST_F(BrenmoorCommands, MaximumVelocityThatIsNoUsableNumberSendsNoSpeed) {
    struct Case {
        const char* reply;
        const char* error;
    };
    // Each maximum field must be a number, finite and above zero, and the resulting speed must fit
    // BHSD. A bad field is named along with the whole reply, and no speed is sent in any case.
    const Case cases[] = {
        {"H>,1,1e39,1,1", "Invalid response to >HRA3 Command\nThe CMM controller sent a maximum that cannot "
                          "be used: the field \"\" of its reply \"H>,1,1e39,1,1\" is not a number.\n"},
        {"H>0,nan,400,300",
         "Invalid response to >HRA3 Command\nThe CMM controller sent a maximum that cannot "
         "be used: the field \"nan\" of its reply \"H>0,nan,400,300\" is not a finite number.\n"},
        {"H>0,500,inf,300",
         "Invalid response to >HRA3 Command\nThe CMM controller sent a maximum that cannot "
         "be used: the field \"inf\" of its reply \"H>0,500,inf,300\" is not a finite number.\n"},
        {"H>0,1e30,400,300", "The maximum velocity 1e+30 of the controller is outside the range of the BHSD "
                             "Command\n"},
        // A maximum of zero or below would give a speed that stops the machine.
        {"H>0,-500,-400,-300",
         "Invalid response to >HRA3 Command\nThe CMM controller sent a maximum that cannot "
         "be used: the field \"-500\" of its reply \"H>0,-500,-400,-300\" is not above "
         "zero.\n"},
        {"H>0,0,0,0",
         "Invalid response to >HRA3 Command\nThe CMM controller sent a maximum that cannot be used: "
         "the field \"0\" of its reply \"H>0,0,0,0\" is not above zero.\n"},
    };
    tagCMMAXES percent;
    percent.x = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        sim.Answer(">HRA3", {c.reply});
        sim.ClearReceived();
        EXPECT_EQ(cmm.SetupPerMaxVel(percent), CMM_ERROR);
        EXPECT_EQ(Errors(), c.error);
        EXPECT_FALSE(Sent(sim, "BHSD"));
    }
}

TEST_F(BrenmoorCommands, SpeedsAccelerationsAndMoveParameters) {
    // The second to fourth >HRA3 fields map to X, Y and Z, the first goes to the fourth output,
    // and the last two outputs are fixed at 100.
    sim.Answer(">HRA3", {"H>10,500,400,300"});
    sim.Answer(">HRA1", {"H>1,2,3,4"});
    sim.Answer("BHSD", {"HB 250"});
    sim.Answer("BHTU", {"HB 3"});
    sim.Answer("BHTV", {"HB 4"});
    float v[6];
    EXPECT_EQ(cmm.GetMaxVel(v[0], v[1], v[2], v[3], v[4], v[5]), CMM_READY);
    EXPECT_EQ(std::vector<float>(v, v + 6), (std::vector<float>{500, 400, 300, 10, 100, 100}));
    // >HRA1 maps the same way: its first field goes to W and the next three to X, Y and Z, with a5
    // fixed at 100.
    tagCMMAXES accel;
    EXPECT_EQ(cmm.GetAccel(accel), CMM_READY);
    EXPECT_EQ(std::vector<float>({accel.x, accel.y, accel.z, accel.w, accel.a5}),
              (std::vector<float>{2, 3, 4, 1, 100}));
    // The one BHSD speed fills X, Y and Z, and the BHTU and BHTV answers fill the two extras.
    tagMOVEPARAM param;
    EXPECT_EQ(cmm.GetMoveParam(param), CMM_READY);
    EXPECT_EQ(std::vector<float>({param.x, param.y, param.z, param.extra[0], param.extra[1]}),
              (std::vector<float>{250, 250, 250, 3, 4}));

    // With empty answers, the error list names each failing command once, in call order.
    sim.Answer(">HRA3", {"H>"});
    sim.Answer("BHTU", {"HB"});
    EXPECT_EQ(cmm.GetMaxVel(v[0], v[1], v[2], v[3], v[4], v[5]), CMM_ERROR);
    EXPECT_EQ(cmm.GetMoveParam(param), CMM_ERROR);
    EXPECT_EQ(Errors(), "Invalid response to >HRA3 Command\nInvalid response to TU Command\n");
    // Busy: the status comes first and is the answer.
    sim.Answer("%D", {StatusReply({kBusy})});
    EXPECT_EQ(cmm.GetAccel(accel), CMM_BUSY);
}

TEST_F(BrenmoorCommands, MoveToNeedsAHomedMachine) {
    // A status with no bits set lacks the homed bit, so neither the move nor the position read
    // reaches the controller.
    sim.Answer("%D", {StatusReply({})});
    EXPECT_EQ(cmm.MoveTo(10.0f, 20.0f, 30.0f, 0.0f, 0), CMM_ERROR);
    EXPECT_FALSE(Sent(sim, "BHAM"));
    tagCMMPOS position;
    EXPECT_EQ(cmm.GetPosition(position), CMM_ERROR);
    EXPECT_FALSE(Sent(sim, "BHIM"));
}

TEST_F(BrenmoorCommands, MoveToInAutoSendsTheTarget) {
    // Coordinates go out with six decimals; the fourth axis and the last argument are not part of
    // BHAM.
    sim.Answer("BHAM X10.000000,Y20.000000,Z30.000000", {"HB"});
    EXPECT_EQ(cmm.MoveTo(10.0f, 20.0f, 30.0f, 5.0f, 1), CMM_READY);
    // Three status requests and the BHAU check come before BHAM.
    EXPECT_EQ(sim.Received(), "%D\n%D\n%D\nBHAU\nBHAM X10.000000,Y20.000000,Z30.000000\n");
    // The last sleep recorded on the fixture's clock is 100.
    EXPECT_EQ(clock.Sleeps().back(), 100u);
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_F(BrenmoorCommands, MoveToWaitsForTheOperatorToSwitchToAuto) {
    const std::string olderText =
        "The controller is not in AUTO \nEnsure the servo is activated and\nPress the AUTO "
        "button on the jogbox\n\nSelect the Record key or press OK to continue.";
    sim.Answer("BHAM X1.500000,Y0.000000,Z0.000000", {"HB"});
    // A single BHAU answer of "HB 0" means not in AUTO. The operator is prompted, and after OK,
    // BHAU is asked again and gets the standing answer.
    sim.AnswerOnce("BHAU", {"HB 0"});
    prompt.QueueAnswer(fw::IDOK);
    EXPECT_EQ(cmm.MoveTo(1.5f, 0, 0, 0, 0), CMM_READY);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, olderText);
    EXPECT_EQ(prompt.Calls()[0].style, unsigned(fw::MB_OKCANCEL | fw::MB_ICONINFORMATION));
    EXPECT_EQ(sim.Count("BHAU"), 2u);

    sim.ClearReceived();
    sim.AnswerOnce("BHAU", {"HB 0"});
    prompt.QueueAnswer(fw::IDCANCEL);
    // Cancel at the prompt ends the move as cancelled, without BHAM.
    EXPECT_EQ(cmm.MoveTo(1.5f, 0, 0, 0, 0), CMM_COMMAND_CANCELD);
    EXPECT_FALSE(Sent(sim, "BHAM"));

    // A BHAU answer of "HB 10" is neither case and ends the move with a warning.
    sim.AnswerOnce("BHAU", {"HB 10"});
    EXPECT_EQ(cmm.MoveTo(1.5f, 0, 0, 0, 0), CMM_COMM_WARNING);
    EXPECT_EQ(Errors(), "Invalid response to BHAU Command\n");
}

TEST_F(BrenmoorCommands, ANewerControllerStartsTheMachineBeforeAskingForAuto) {
    // A BHRV -1 answer of "HB 52" during Initialize selects the other sequence: BHMA goes out
    // before BHAU, and the prompt asks for Machine Start instead of the jogbox.
    sim.Answer("BHRV -1", {"HB 52"});
    ASSERT_EQ(cmm.Initialize(), CMM_READY);
    sim.Answer("BHMA", {"HB"});
    sim.Answer("BHAM X0.000000,Y0.000000,Z0.000000", {"HB"});
    sim.AnswerOnce("BHAU", {"HB 0"});
    prompt.QueueAnswer(fw::IDOK);
    sim.ClearReceived();
    EXPECT_EQ(cmm.MoveTo(0, 0, 0, 0, 0), CMM_READY);
    EXPECT_EQ(sim.ReceivedLines(),
              (Lines{"%D", "%D", "%D", "BHMA", "BHAU", "BHAU", "BHAM X0.000000,Y0.000000,Z0.000000"}));
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text,
              "The controller is not in AUTO \nEnsure that the Machine Start is activated "
              "and\nthat the green indicator is on.\n\nPress OK to continue.");
}

// The controller answers the homing only once the machine is homed: the homing's wait takes that
// answer when it comes, on the real clock of its polls.
class BrenmoorHoming : public BrenmoorLine {
protected:
    void SetUp() override {
        BrenmoorLine::SetUp();
        onFakeClock.reset();
    }
};

TEST_F(BrenmoorHoming, HomeRunsTheHomingCommandsUnderTheHomingsWait) {
    // A first argument of 0 is reported as not supported, while 9 homes.
    EXPECT_EQ(cmm.Home(0, 0), CMM_COMMAND_NOT_SUPPORTED);
    // A report before the answer is acknowledged, and nothing else is sent while the machine homes.
    sim.Answer("BHZZ", {"GA1", "HB"});
    sim.Answer("BHIM", {"HB X0Y0Z0"});
    sim.Answer("BHES", {"HB"});
    EXPECT_EQ(cmm.Home(9, 0), CMM_READY);
    // BHIM and BHES follow only once BHZZ is answered.
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"BHAU", "BHZZ", "AG", "BHIM", "BHES"}));
    // The homing's wait shows one text through the whole sequence.
    EXPECT_EQ(prompt.WaitTexts(),
              (Lines{"Please wait while the machine homes\nand completes its intialization"}));

    // A homing the controller refuses is not followed by the rest, and the refusal is the result.
    sim.ClearReceived();
    sim.AnswerOnce("BHZZ", {"HB?"});
    EXPECT_EQ(cmm.Home(9, 0), CMM_ERROR);
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"BHAU", "BHZZ"}));
}

TEST_F(BrenmoorHoming, AbortSwitchesTheServosOff) {
    struct Case {
        std::vector<std::string> answer; // to "BHOS"; none: the controller does not answer
        const char* told;
    };
    const Case cases[] = {
        {{"HB"}, "Homing was aborted.\nThe machine has been stopped and is not homed."},
        {{},
         "Homing was aborted.\nThe machine could not be stopped: use its emergency stop. It is not homed."},
    };
    // BHZZ gets no answer, so the homing stays in its wait until the prompt aborts it.
    sim.Answer("BHZZ", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        sim.Answer("BHOS", c.answer);
        sim.ClearReceived();
        prompt.Clear();
        prompt.AbortInPause(2);
        EXPECT_EQ(cmm.Home(9, 0), CMM_COMMAND_CANCELD);
        // After the abort, BHOS is sent; whether it is answered picks which of the two texts the
        // operator is told.
        EXPECT_EQ(sim.ReceivedLines(), (Lines{"BHAU", "BHZZ", "BHOS"}));
        ASSERT_EQ(prompt.Calls().size(), 1u);
        EXPECT_EQ(prompt.Calls()[0].text, c.told);
    }
}

TEST_F(BrenmoorHoming, HomeSwitchesTheTemperatureModelOn) {
    // The >HRE16 answer "05" makes the compensation kind parametric; Home then sends "@HE" after
    // BHES and leaves the temperature model enabled.
    sim.Answer(">HRE16", {"H>05"});
    enTempCompType type = TEMPCOMP_NONE;
    ASSERT_EQ(cmm.GetTempComp(type), CMM_READY);
    sim.Answer("BHZZ", {"HB"});
    sim.Answer("BHIM", {"HB"});
    sim.Answer("BHES", {"HB"});
    sim.ClearReceived();
    EXPECT_EQ(cmm.Home(9, 0), CMM_READY);
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"BHAU", "BHZZ", "BHIM", "BHES", "@HE"}));
    int on = 0;
    cmm.GetTempCompEnabled(on);
    EXPECT_EQ(on, 1);
}

TEST_F(BrenmoorCommands, GetPositionReadsTheAxesFromTheBHIMAnswer) {
    struct Case {
        const char* answer;
        enCMMStatus result;
        float x, y, z;
    };
    // The axes must come in X, Y, Z order, each with a finite number that parses whole; spaces
    // between them are optional. Anything else gives a warning, with the position at zero.
    const Case cases[] = {
        {"HB X10.5 Y-2.25 Z300", CMM_READY, 10.5f, -2.25f, 300.0f},
        {"HBX1Y2Z-3.125", CMM_READY, 1.0f, 2.0f, -3.125f},
        {"HB X1 Y2", CMM_COMM_WARNING, 0, 0, 0},
        {"HB Y1 X2 Z3", CMM_COMM_WARNING, 0, 0, 0},
        {"HB 1 2 3", CMM_COMM_WARNING, 0, 0, 0},
        // A garbled coordinate is no coordinate.
        {"HB X1x.5 Y2 Z3", CMM_COMM_WARNING, 0, 0, 0},
        {"HB Xabc Y2 Z3", CMM_COMM_WARNING, 0, 0, 0},
        {"HB X1 Y2 Znan", CMM_COMM_WARNING, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        sim.Answer("BHIM", {c.answer});
        tagCMMAXES position;
        EXPECT_EQ(cmm.GetPosition(position), c.result);
        EXPECT_EQ(position.x, c.x);
        EXPECT_EQ(position.y, c.y);
        EXPECT_EQ(position.z, c.z);
    }
}

TEST_F(BrenmoorCommands, MoveByMovesFromTheCurrentPosition) {
    // The target is the BHIM position plus the offsets: 10+1, 20-2 and 30+0.5.
    sim.Answer("BHIM", {"HB X10 Y20 Z30"});
    sim.Answer("BHAM X11.000000,Y18.000000,Z30.500000", {"HB"});
    EXPECT_EQ(cmm.MoveBy(1.0f, -2.0f, 0.5f, 0.0f, 1), CMM_READY);
    EXPECT_TRUE(Sent(sim, "BHAM X11.000000,Y18.000000,Z30.500000"));
}

TEST_F(BrenmoorCommands, ProbePin) {
    sim.Answer("BHD0 1.500000,-2.000000,3.000000", {"HB"});
    tagPROBEPIN pin;
    pin.x = 1.5f;
    pin.y = -2.0f;
    pin.z = 3.0f;
    EXPECT_EQ(cmm.SetupProbePin(pin), CMM_READY);
    // >HRB5 is read first, as in SetLimits, and then the pin goes out with six decimals.
    EXPECT_EQ(sim.ReceivedLines(), (Lines{">HRB5", "BHD0 1.500000,-2.000000,3.000000"}));

    sim.Answer("BHD0", {"HB 0.25,4,-8"});
    tagPROBEPIN read;
    EXPECT_EQ(cmm.GetProbePin(read), CMM_READY);
    EXPECT_EQ(std::vector<float>({read.x, read.y, read.z}), (std::vector<float>{0.25f, 4.0f, -8.0f}));
    // An empty middle field fails the read, as it does in the register replies.
    sim.Answer("BHD0", {"HB 0.25,,-8"});
    EXPECT_EQ(cmm.GetProbePin(read), CMM_ERROR);
    EXPECT_EQ(Errors(), "Invalid response to BHD0 Command during Tokenize\n");
}

TEST_F(BrenmoorCommands, TemperatureCompensationKindFromTheRegisters) {
    struct Case {
        const char* hre16;
        const char* hra11;
        enTempCompType type;
    };
    // "05" in >HRE16 gives parametric without using >HRA11, which answers nothing in that case.
    // With "00", the fourth >HRA11 field gives sensors at 32768 and 65535 but not at 32767, and
    // 32768 in the third field does not count.
    const Case cases[] = {
        {"H>05", "", TEMPCOMP_PARAMETRIC},
        {"H>00", "H>0,0,0,32768", TEMPCOMP_SENSORS},
        {"H>00", "H>0,0,0,65535", TEMPCOMP_SENSORS},
        {"H>00", "H>0,0,32768,32767", TEMPCOMP_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hra11);
        sim.Answer(">HRE16", {c.hre16});
        sim.Answer(">HRA11", {c.hra11});
        enTempCompType type = TEMPCOMP_NONE;
        EXPECT_EQ(cmm.GetTempComp(type), CMM_READY);
        EXPECT_EQ(type, c.type);
    }
    // The last case left >HRE16 at "00", so >HRA11 is read, and three fields are too few.
    sim.Answer(">HRA11", {"H>0,0,0"});
    enTempCompType type = TEMPCOMP_NONE;
    EXPECT_EQ(cmm.GetTempComp(type), CMM_ERROR);
    EXPECT_EQ(Errors(), "Invalid response to >HRA11 Command\n");
}

TEST_F(BrenmoorCommands, SwitchingTheTemperatureModelKeepsVolumetricCompensationOn) {
    sim.Answer(">HRE16", {"H>05"});
    enTempCompType type = TEMPCOMP_NONE;
    ASSERT_EQ(cmm.GetTempComp(type), CMM_READY);
    struct Case {
        const char* volComp; // "@H" answer, read before switching
        int request;
        int answer; // to the question, 0 when none is expected
        Lines sent;
        int enabled;
    };
    // With volumetric compensation off, switching the model on asks first: yes sends @HE, while no
    // sends nothing and leaves it off. With it on, there is no question. Switching off sends @HN
    // when it is on and @HD when it is off.
    const Case cases[] = {
        {"H@0", 1, fw::IDYES, {"@HE"}, 1}, {"H@0", 1, fw::IDNO, {}, 0}, {"H@1", 1, 0, {"@HE"}, 1},
        {"H@1", 0, 0, {"@HN"}, 0},         {"H@0", 0, 0, {"@HD"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        sim.Answer("@H", {c.volComp});
        int vol = -1;
        ASSERT_EQ(cmm.GetVolComp(vol), CMM_READY);
        prompt.Clear();
        if (c.answer)
            prompt.QueueAnswer(c.answer);
        sim.ClearReceived();
        EXPECT_EQ(cmm.SetTempCompEnabled(c.request), CMM_READY);
        EXPECT_EQ(sim.ReceivedLines(), c.sent);
        EXPECT_EQ(prompt.Calls().size(), c.answer ? 1u : 0u);
        int enabled = -1;
        cmm.GetTempCompEnabled(enabled);
        EXPECT_EQ(enabled, c.enabled);
    }
    // After the parametric kind was read, SetVolComp(1) sends @HN, where
    // VolumetricCompensationSwitch, without that kind, sees @HE.
    EXPECT_EQ(cmm.SetVolComp(1), CMM_READY);
    EXPECT_EQ(sim.ReceivedLines().back(), "@HN");
}

TEST_F(BrenmoorCommands, LinearScaleCorrectionCannotBeSwitchedOff) {
    sim.Answer("BHIL", {"HB"});
    sim.Answer("BHIT 0", {"HB"});
    // Without a parametric kind, the switch goes through BHIL. Switching off before any switch-on
    // sends only BHIL and tells the operator nothing. Switching on adds BHIT 0. Switching off
    // after that still sends only BHIL and then tells the operator it cannot be undone.
    EXPECT_EQ(cmm.SetTempCompEnabled(0), CMM_READY);
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_EQ(cmm.SetTempCompEnabled(1), CMM_READY);
    EXPECT_EQ(cmm.SetTempCompEnabled(0), CMM_READY);
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"BHIL", "BHIL", "BHIT 0", "BHIL"}));
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(
        prompt.Calls()[0].text,
        "Linear scale correction was previously switched on\nThe Brenmoor interface is unable to turn this "
        "off\n\nYou must shutdown Orvane and reboot the controller is you intend to collect data in this "
        "mode.");
}

TEST_F(BrenmoorCommands, VolumetricCompensationSwitch) {
    sim.Answer("@H", {"H@"});
    int on = -1;
    // "H@" with no digit is an error and leaves the flag at 0. Setting then sends @HE or @HD
    // without reading the state again.
    EXPECT_EQ(cmm.GetVolComp(on), CMM_ERROR);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(Errors(), "Invalid response to@H Command\n");
    EXPECT_EQ(cmm.SetVolComp(1), CMM_READY);
    EXPECT_EQ(cmm.SetVolComp(0), CMM_READY);
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"@H", "@HE", "@HD"}));
}

TEST_F(BrenmoorCommands, GetAllTempsReadsTwentyEightChannels) {
    for (int channel = 1; channel <= 28; ++channel)
        sim.Answer("BHQT " + std::to_string(channel), {"HBH20.5"});
    // "---" for channel 2 leaves entry 1 as it was (7.0), while entries 28 to 31 are set to 0.
    sim.Answer("BHQT 2", {"HB ---"});
    sim.Answer("BHQT 3", {"HBH-1.25"});
    std::array<double, 32> temps;
    temps.fill(7.0);
    EXPECT_EQ(cmm.GetAllTemps(temps), CMM_READY);
    EXPECT_EQ(temps[0], 20.5);
    EXPECT_EQ(temps[1], 7.0);
    EXPECT_EQ(temps[2], -1.25);
    EXPECT_EQ(temps[27], 20.5);
    for (int i = 28; i < 32; ++i)
        EXPECT_EQ(temps[i], 0.0);

    // A refused channel 5 stops the read, so channel 6 is never asked.
    sim.Answer("BHQT 5", {"HB?"});
    sim.ClearReceived();
    EXPECT_EQ(cmm.GetAllTemps(temps), CMM_ERROR);
    EXPECT_FALSE(Sent(sim, "BHQT 6"));
}

TEST_F(BrenmoorCommands, TemperatureThatIsNoNumberIsAFailedReadAndTheLastGoodValueStays) {
    for (int channel = 1; channel <= 28; ++channel)
        sim.Answer("BHQT " + std::to_string(channel), {"HBH20.5"});
    // Letters, nan, trailing garbage and an empty value each count as an unusable reading. The
    // entry keeps its old value, the warning names the channel, and the remaining channels are
    // still read.
    const char* const answers[] = {"HBHab.c", "HBHnan", "HBH2x.5", "HBH"};
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        sim.Answer("BHQT 4", {answer});
        cmm.EmptyErrorList();
        std::array<double, 32> temps;
        temps.fill(7.0);
        EXPECT_EQ(cmm.GetAllTemps(temps), CMM_COMM_WARNING);
        EXPECT_EQ(temps[3], 7.0);
        EXPECT_EQ(temps[4], 20.5) << "the other channels are read";
        EXPECT_NE(Errors().find("temperature of channel 4 that cannot be used"), std::string::npos)
            << Errors();
    }
}

TEST_F(BrenmoorCommands, ReleasingTheEStopWaitsForTheOperator) {
    // Four E-stop statuses queue ahead of the standing answer. They last through two prompts, each
    // answered OK, before the standing status ends the wait.
    const std::string estop = StatusReply({kHomed, kEStop});
    for (int i = 0; i < 4; ++i)
        sim.AnswerOnce("%D", {estop});
    prompt.QueueAnswer(fw::IDOK);
    prompt.QueueAnswer(fw::IDOK);
    EXPECT_EQ(cmm.SetEStopState(0, ""), CMM_READY);
    ASSERT_EQ(prompt.Calls().size(), 2u);
    EXPECT_EQ(prompt.Calls()[0].text, "The \"E-Stop\" button is pressed.\n\n\nPlease release the \"E-Stop\" "
                                      "button\nand press \"SERVO\" followed by the\n\"AUTO\" button");

    sim.Answer("%D", {estop});
    prompt.Clear();
    prompt.QueueAnswer(fw::IDCANCEL);
    // Cancel ends the call as cancelled, and a non-empty text replaces the default prompt.
    EXPECT_EQ(cmm.SetEStopState(0, "Release it"), CMM_COMMAND_CANCELD);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, "Release it");

    int inEStop = 0;
    // The E-stop answer set above still stands, so the state reads 1.
    EXPECT_EQ(cmm.GetEStopState(inEStop), CMM_READY);
    EXPECT_EQ(inEStop, 1);
    // The controller cannot be stopped from here: asking for it is no failure.
    prompt.Clear();
    EXPECT_EQ(cmm.SetEStopState(1, ""), CMM_READY);
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_F(BrenmoorCommands, UnsupportedAndFixedOperations) {
    std::string value;
    EXPECT_EQ(cmm.GetParameter("x", value), CMM_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(value, "???");
    EXPECT_EQ(cmm.SetParameter("x", "1"), CMM_COMMAND_NOT_SUPPORTED);
    std::array<int, 32> ids{};
    int count = 5;
    // CheckAllSensors reports zero sensors, overwriting the 5.
    EXPECT_EQ(cmm.CheckAllSensors(ids, count, value), CMM_READY);
    EXPECT_EQ(count, 0);
    sim.Answer("BHOS", {"HB"});
    EXPECT_EQ(cmm.SetRelaysState(1), CMM_READY);
    EXPECT_EQ(cmm.SetRelaysState(0), CMM_READY);
    // Only one BHOS reaches the controller across the two relay calls.
    EXPECT_EQ(sim.ReceivedLines(), (Lines{"BHOS"}));
    EXPECT_EQ(cmm.ThreadSafe(), 1);
    EXPECT_EQ(cmm.IsManual(), 0);
}

} // namespace
} // namespace brenmoor_test
