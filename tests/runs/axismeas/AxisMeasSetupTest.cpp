// The single-axis measurement without its window: the checks before a test, the working axis,
// the stored results and the repeated tests on the fake clock, with the offline CMM and laser.
#include "tests/runs/axismeas/AxisMeasFixture.h"

#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "runs/DataCollection.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace axismeas;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

using AxisMeas = AxisMeasFixture;

// The end-of-axis notice text; NoticeCount counts the prompts holding it, so a test can show that
// a single test ends with one notice and a sequence of tests with none.
constexpr const char* kNotice = "Data collection for the current axis done.";

// Fields for a linear-error test on one axis: the given increment and start offset, no increment
// correction and two samples; callers change single fields afterwards (error type, runs, pin), and
// every other field keeps its Fields default.
CAxisMeasSetup::Fields Linear(int axis, int increment, int startOffset = 0) {
    CAxisMeasSetup::Fields f;
    f.axis = axis;
    f.errorType = DT_LINEAR;
    f.increment = increment;
    f.startOffset = startOffset;
    f.incrementCorrection = 0;
    f.samples = 2;
    return f;
}

// A substring match, so a prompt that carries the notice among other text still counts.
int NoticeCount(const std::vector<std::string>& texts) {
    return int(std::count_if(texts.begin(), texts.end(),
                             [](const std::string& t) { return t.find(kNotice) != std::string::npos; }));
}

// A zero increment is refused before anything reaches the machine: Start returns false, the
// operator gets exactly one message, no move is recorded, no run-start message is posted and the
// document gains no axis.
TEST_F(AxisMeas, ZeroIncrementIsRefusedWithoutMoving) {
    CAxisMeasSetup setup(doc, devices);
    EXPECT_FALSE(setup.Start(Linear(AXIS_X, 0)));
    ASSERT_EQ(PromptTexts(),
              std::vector<std::string>{"Data collection aborted!\nThe increment must be a non-zero value."});
    EXPECT_TRUE(cmm.Moves().empty());
    EXPECT_EQ(sink.Count(fw::msg::kRun1dStart), 0u);
    EXPECT_FALSE(setup.IsCollecting());
    EXPECT_EQ(doc.GetAxisCount(), 0);
}

TEST_F(AxisMeas, OffsetsThatLeaveNoStepAreRefusedWithoutMoving) {
    CAxisMeasSetup setup(doc, devices);
    // A start offset of 100000 with an increment of 10 is far beyond the offline travel, so no
    // step is left; only the message's start is checked, since the rest carries the travel's
    // numbers.
    EXPECT_FALSE(setup.Start(Linear(AXIS_X, 10, 100000)));
    ASSERT_EQ(PromptTexts().size(), 1u);
    EXPECT_THAT(PromptTexts()[0], ::testing::StartsWith("The X-Axis has no step to measure: its travel of "));
    EXPECT_TRUE(cmm.Moves().empty());
    EXPECT_EQ(sink.Count(fw::msg::kRun1dStart), 0u);
    EXPECT_FALSE(setup.IsCollecting());
    EXPECT_EQ(doc.GetAxisCount(), 0);
}

// Each missing choice (error type -1, axis -1) makes PrepareForDataCollection return 1 and show
// the setup's own constant for it as the only prompt.
TEST_F(AxisMeas, RefusalsNameWhatIsMissing) {
    CAxisMeasSetup setup(doc, devices);
    CAxisMeasSetup::Fields noType = Linear(AXIS_X, 10);
    noType.errorType = -1;
    CAxisMeasSetup::Fields noAxis = Linear(AXIS_X, 10);
    noAxis.axis = -1;
    for (const auto& [fields, text] :
         {std::pair{noType, CAxisMeasSetup::kNoErrorType}, std::pair{noAxis, CAxisMeasSetup::kNoAxis}}) {
        // Cleared per case, so each case's prompt list holds only its own refusal.
        prompt.Clear();
        unsigned bits = 0;
        EXPECT_EQ(setup.PrepareForDataCollection(fields, bits), 1);
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{text});
    }
}

// An emergency-stop state the CMM does not give is asked once more, and never passes for machine start.
TEST_F(AxisMeas, AnEStopStateTheCmmDoesNotGiveIsNoMachineStart) {
    // Ends with "Timeout", the error that MachineCmm's failing read adds, so the operator also
    // reads the controller's own words.
    const std::string notRead =
        "The CMM controller did not give whether it is in emergency stop: the machine "
        "is not moved on a state it did not report, and data collection stops.\n\n"
        "Timeout";
    struct Case {
        int failures;
        int result;
        std::vector<std::string> told;
    };
    // failEStopReads counts down once per failed read: with 1 the first read times out and the
    // second read passes (result 0, nothing told); with 2 both reads fail, so preparation returns
    // 1 with the message. Each case leaves the count at 0.
    const Case cases[] = {{1, 0, {}}, {2, 1, {notRead}}};
    for (const Case& c : cases) {
        prompt.Clear();
        cmm.failEStopReads = c.failures;
        CAxisMeasSetup setup(doc, devices);
        unsigned bits = 0;
        EXPECT_EQ(setup.PrepareForDataCollection(Linear(AXIS_X, 10), bits), c.result);
        EXPECT_EQ(PromptTexts(), c.told);
    }
    // Neither outcome moved the machine.
    EXPECT_TRUE(cmm.Moves().empty());
}

TEST_F(AxisMeas, NegativeIncrementMeasuresDownFromTheUpperLimitAndSaves) {
    CAxisMeasSetup setup(doc, devices);
    // A negative increment of 20 with a start offset of 10: the run starts at the upper limit less
    // the offset and steps downward.
    ASSERT_TRUE(setup.Start(Linear(AXIS_X, -20, 10)));
    EXPECT_TRUE(setup.IsCollecting());
    bool waiting = true;
    ASSERT_TRUE(AwaitRunEnd(setup, &waiting)) << ::testing::PrintToString(PromptTexts());
    EXPECT_FALSE(waiting);
    EXPECT_FALSE(setup.IsCollecting());
    EXPECT_EQ(NoticeCount(PromptTexts()), 1) << "a single test ends with the end-of-axis notice";

    // The offline machine's X travel is -250 .. 150; the record pulls it in by 0.1 mm.
    const std::vector<std::array<float, 3>> moves = cmm.Moves();
    ASSERT_GT(moves.size(), 3u);
    // Consecutive moves to the same X collapse into one entry, so the list holds the distinct step
    // positions in order.
    std::vector<float> xs;
    for (const auto& m : moves)
        if (xs.empty() || xs.back() != m[0]) // a settling move to where the CMM stands
            xs.push_back(m[0]);
    // Upper limit 150 pulled in to 149.9, less the offset 10: the first step at 139.9, then 119.9
    // and 99.9.
    const float first = float(149.9 - 10.0);
    EXPECT_NE(std::find(xs.begin(), xs.end(), first), xs.end());
    const auto at = std::find(xs.begin(), xs.end(), first);
    // Makes sure two further positions follow before they are dereferenced.
    ASSERT_LT(at + 2, xs.end());
    EXPECT_FLOAT_EQ(*(at + 1), first - 20.0f);
    EXPECT_FLOAT_EQ(*(at + 2), first - 40.0f);

    // A clean document means the result was stored and written to disk; reopening it from its path
    // checks what was written.
    ASSERT_FALSE(doc.IsModified()) << "stored and saved";
    COrvaneDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(doc.GetPathName()));
    ASSERT_GE(saved.GetAxisCount(), 1);
    const CAxisData axis = saved.GetAxis(0);
    // The increment is stored as its magnitude, 20; the downward direction is kept separately as
    // ADS_NEGATIVE.
    EXPECT_EQ(axis.GetNominalIncrement(), 20.0);
    EXPECT_EQ(axis.GetADS(), ADS_NEGATIVE);
    EXPECT_EQ(axis.GetAOM(), AOM_X);
    EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
}

// A run that measures up to the ends of the travel: the soft limits hold what the controller is
// told to move to. A driver that adds the probe pin's offset to every move (Kavor) sends the tip's
// target plus the pin, one that does not (Brenmoor) the target itself. Every move, the overshoot
// after the last step included, stays inside the limits either way.
TEST_F(AxisMeas, TheStepsAndTheOvershootStayInsideTheSoftLimitsWithAProbePin) {
    struct Case {
        int axis;
        int increment;
        double plus, minus; // the offline machine's soft limits on the axis
    };
    const Case cases[] = {
        {AXIS_X, 50, 150.0, -250.0}, {AXIS_X, -50, 150.0, -250.0}, {AXIS_Y, 50, 200.0, -200.0},
        {AXIS_Z, 50, 50.0, -250.0},  {AXIS_Z, -50, 50.0, -250.0},
    };
    // A pin with offsets on all three axes, so each case's axis sees a non-zero offset.
    const double pin[3] = {1.0, -2.0, -25.0};
    // Every axis and direction is run once with a driver that adds the pin to its moves and once
    // with one that does not.
    for (bool addsPin : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "axis " << c.axis << ", increment " << c.increment
                                            << (addsPin ? ", the driver adds the pin" : ""));
            cmm.ClearMoves();
            cmm.addsPin = addsPin;
            // A fresh document per case, so no stored axis from an earlier case is reused; it
            // copies the fixture document's calibration info.
            COrvaneDoc fresh;
            fresh.ModifyCalInfo(doc.GetCalInfo());
            CAxisMeasSetup setup(fresh, devices);
            CAxisMeasSetup::Fields f = Linear(c.axis, c.increment);
            f.pinX = pin[0];
            f.pinY = pin[1];
            f.pinZ = pin[2];
            ASSERT_TRUE(setup.Start(f));
            ASSERT_TRUE(AwaitRunEnd(setup)) << ::testing::PrintToString(PromptTexts());
            const std::vector<std::array<float, 3>> moves = cmm.Moves();
            ASSERT_GT(moves.size(), 3u);
            double lowest = 1e9, highest = -1e9;
            for (const auto& m : moves) {
                // The recorded position plus, when the driver adds it, the pin's offset on that
                // axis gives what the controller is told; e.g. a recorded Z of 74.0 with the pin's
                // -25.0 is sent as 49.0, inside the +50 limit.
                const double sent = double(m[size_t(c.axis)]) + (addsPin ? pin[c.axis] : 0.0);
                lowest = std::min(lowest, sent);
                highest = std::max(highest, sent);
            }
            EXPECT_GE(lowest, c.minus);
            EXPECT_LE(highest, c.plus);
            // Shows that the run reached the end of the travel, so the limit checks above are not
            // met merely by a short run.
            EXPECT_GT(highest, c.plus - 2.0) << "the run measures up to the end of the travel";
        }
}

// A test a fault ends is not kept: the operator reads the fault and that, the document holds no
// part of it, and the same test then runs to its end.
TEST_F(AxisMeas, ATestAFaultEndsIsToldAndNotKeptAndTheNextTestRuns) {
    CAxisMeasSetup setup(doc, devices);
    const CAxisMeasSetup::Fields f = Linear(AXIS_X, 50);
    // MoveTo refuses once four positions are recorded (relative moves count too), returning
    // CMM_ERROR with "Servo error on X" added as the controller's error.
    cmm.failMoveAt = 3;
    ASSERT_TRUE(setup.Start(f));
    // AwaitRunEnd returns false when the run ends with the aborted message.
    EXPECT_FALSE(AwaitRunEnd(setup));
    ASSERT_EQ(PromptTexts().size(), 1u);
    EXPECT_THAT(PromptTexts()[0], HasSubstr("Servo error on X"));
    // The operator's single message holds the controller's error and ends with the not-kept notice
    // for run 1.
    EXPECT_THAT(PromptTexts()[0], ::testing::EndsWith(fw::Format(CDataCollection::kRunNotKept, 1)));
    EXPECT_EQ(setup.WorkingAxis().GetCount(0, RUN_OUTWARD), 0) << "the steps before the fault are gone";
    EXPECT_EQ(doc.GetAxisCount(), 0);

    // -1 never equals the move count, so no move fails from here on.
    cmm.failMoveAt = -1;
    prompt.Clear();
    // The same setup and fields again; this time the run completes and the document holds exactly
    // one axis.
    ASSERT_TRUE(setup.Start(f));
    ASSERT_TRUE(AwaitRunEnd(setup)) << ::testing::PrintToString(PromptTexts());
    ASSERT_EQ(doc.GetAxisCount(), 1);
    EXPECT_EQ(doc.GetAxis(0).GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
}

TEST_F(AxisMeas, RollByLevelOnlyAcrossTheTable) {
    struct Case {
        int axis;
        CRunEquipment* equipment;
        unsigned bits;
        enRollMethod method;
    };
    // A connected level gives direct roll on X and Y; Z with the level, and X without one, both
    // fall back to roll derived from straightness.
    const Case cases[] = {{AXIS_X, &withLevel, DTB_ROLL_LEVEL, RM_DIRECT},
                          {AXIS_Y, &withLevel, DTB_ROLL_LEVEL, RM_DIRECT},
                          {AXIS_Z, &withLevel, DTB_ROLL, RM_FROM_STRAIGHTNESS},
                          {AXIS_X, &devices, DTB_ROLL, RM_FROM_STRAIGHTNESS}};
    for (const Case& c : cases) {
        // The same document serves every case; each case builds its own setup on the chosen
        // devices.
        CAxisMeasSetup setup(doc, *c.equipment);
        CAxisMeasSetup::Fields f = Linear(c.axis, 10);
        f.errorType = DT_ROLL;
        unsigned bits = 0;
        ASSERT_EQ(setup.PrepareForDataCollection(f, bits), 0);
        EXPECT_EQ(bits, c.bits) << c.axis;
        EXPECT_EQ(setup.WorkingAxis().GetRollMethod(), c.method) << c.axis;
        EXPECT_EQ(doc.GetDisplayDataType(), DT_ROLL);
        EXPECT_EQ(setup.UpdateButtons(f).rollText,
                  c.equipment == &withLevel ? "Roll (By Levels)" : "Roll (By Straightness)");
    }
}

TEST_F(AxisMeas, ANewAxisTakesTheMachineLimitsAndItsDefaults) {
    CAxisMeasSetup setup(doc, devices);
    // Y-axis pitch with increment 25, start offset 5 and three runs, to check what a new axis
    // record is given.
    CAxisMeasSetup::Fields f = Linear(AXIS_Y, 25, 5);
    f.errorType = DT_PITCH;
    f.runs = 3;
    unsigned bits = 0;
    ASSERT_EQ(setup.PrepareForDataCollection(f, bits), 0);
    EXPECT_EQ(bits, DTB_PITCH);
    const CAxisData& axis = setup.WorkingAxis();
    EXPECT_EQ(axis.GetAxisName(), "Y-Axis");
    EXPECT_EQ(axis.GetAOM(), AOM_Y);
    EXPECT_EQ(axis.GetId(), 0) << "the first axis of its slot";
    EXPECT_EQ(axis.GetHysteresisIncrement(), 1u);
    EXPECT_EQ(axis.GetRollMethod(), RM_FROM_STRAIGHTNESS);
    EXPECT_EQ(axis.GetAxisType(), AT_RIGID);
    EXPECT_EQ(axis.GetSMWeightFactor(DT_PITCH, 0), 100.0);
    EXPECT_EQ(axis.GetSMWeightFactor(DT_PITCH, 1), 0.0);
    EXPECT_EQ(axis.GetSMWeightFactor(DT_PITCH, 2), 0.0);
    double plus = 0, minus = 0, tolerance = 0;
    axis.GetNominalLimits(plus, minus, tolerance);
    // The offline machine's Y travel, as in the soft-limit cases above.
    EXPECT_EQ(plus, 200.0);
    EXPECT_EQ(minus, -200.0);
    EXPECT_EQ(tolerance, 10.0);
    EXPECT_EQ(axis.GetReqNoOfRuns(), 3u);
    EXPECT_EQ(axis.GetStartOffset(), 5u);
    EXPECT_EQ(axis.GetADS(), ADS_POSITIVE);
    EXPECT_EQ(setup.OwnTemplate().GetAxisList().size(), 1u);
    EXPECT_EQ(doc.GetCalTemplate().GetAlignPerVel(), 100u);
    EXPECT_EQ(doc.GetDisplayAxisSlot(), AXIS_Y);

    // With an axis in the slot, a changed increment makes a second record with its own id.
    doc.SetAxisData(&axis, false);
    f.increment = 30;
    ASSERT_EQ(setup.PrepareForDataCollection(f, bits), 0);
    EXPECT_NE(setup.WorkingAxis().GetId(), 0);
    f.increment = 25;
    ASSERT_EQ(setup.PrepareForDataCollection(f, bits), 0);
    EXPECT_EQ(setup.WorkingAxis().GetId(), 0) << "the same steps reuse the stored axis";
}

TEST_F(AxisMeas, RepeatedTestsStartOnTheirScheduleAndOnlyTheLastIsQuiet) {
    CAxisMeasSetup setup(doc, devices);
    // Three tests ten minutes apart (the starts are checked against first plus n times 10
    // minutes); the last argument 0 gives the quiet wait, while the cycle test passes 1.
    setup.SetRepeat(10, 3, 0);
    const CAxisMeasSetup::Fields f = Linear(AXIS_X, 50);
    ASSERT_TRUE(setup.Start(f));
    // The fake clock has not moved since Start, so this is the first test's start time.
    const auto first = clock.Now();
    // Tests 2 and 3: after each run ends the setup waits, and its test number already names the
    // next test.
    for (unsigned test = 2; test <= 3; ++test) {
        bool waiting = false;
        ASSERT_TRUE(AwaitRunEnd(setup, &waiting));
        ASSERT_TRUE(waiting);
        EXPECT_EQ(setup.TestNumber(), test);
        EXPECT_THAT(
            setup.WaitText(),
            HasSubstr(fw::Format("Machine in Quiet Mode. Don't touch controls!\n\nRemaining time until "
                                 "start of next test %u(of 3):\n0 days, 00 hours, ",
                                 test)));
        CAxisMeasSetup::Tick tick = CAxisMeasSetup::Tick::kWaiting;
        // Polls at the setup's own interval until the wait ends, capped at 3600 polls so a wait
        // that never ends fails instead of hanging.
        for (int s = 0; s < 3600 && tick == CAxisMeasSetup::Tick::kWaiting; ++s) {
            clock.Advance(setup.WaitPollMs());
            tick = setup.OnWaitTick();
        }
        ASSERT_EQ(tick, CAxisMeasSetup::Tick::kStartNext);
        ASSERT_TRUE(setup.Start(f));
    }
    // The third run ends with no further wait, and the test number goes back to 1.
    EXPECT_FALSE(AwaitRunEnd(setup) && setup.IsWaiting());
    EXPECT_EQ(setup.TestNumber(), 1u);

    const auto starts = Starts();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], first);
    // Each later start lies in the second after its due time: first plus 10 minutes, then plus 20.
    for (int n : {1, 2}) {
        const auto due = first + n * 10min;
        EXPECT_GE(starts[size_t(n)], due);
        EXPECT_LT(starts[size_t(n)], due + 1s);
    }
    EXPECT_EQ(NoticeCount(PromptTexts()), 0) << "no notice stops a sequence of tests";
    // One axis record holds the runs of all three tests; no stale copy of the first stays behind.
    ASSERT_EQ(doc.GetAxisCount(), 1);
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(doc.GetAxis(0).GetRunStatus().GetStatus(run, DT_LINEAR), RUN_COMPLETE) << run;
}

TEST_F(AxisMeas, AbortEndsTheWaitingAtOnce) {
    CAxisMeasSetup setup(doc, devices);
    // Two tests ten minutes apart; after the first, the setup waits.
    setup.SetRepeat(10, 2, 0);
    ASSERT_TRUE(setup.Start(Linear(AXIS_X, 50)));
    ASSERT_TRUE(AwaitRunEnd(setup));
    ASSERT_TRUE(setup.IsWaiting());
    setup.AbortWaiting();
    EXPECT_FALSE(setup.IsWaiting());
    EXPECT_EQ(setup.TestNumber(), 1u);
    // An hour later the wait would long be over, but the tick reports kStopped and no second
    // run-start message follows.
    clock.Advance(3600 * 1000);
    EXPECT_EQ(setup.OnWaitTick(), CAxisMeasSetup::Tick::kStopped);
    EXPECT_EQ(Starts().size(), 1u);
}

// The operator's Abort after the test's last step was stored: the test is kept as a finished one, the
// operator reads so, and no further test of the sequence waits.
TEST_F(AxisMeas, AnAbortAfterTheLastStepKeepsTheTestAndEndsTheSequence) {
    CAxisMeasSetup setup(doc, devices);
    setup.SetRepeat(10, 2, 0);
    ASSERT_TRUE(setup.Start(Linear(AXIS_X, 50)));
    bool waiting = true;
    // The operator's Abort is handled before OnRunFinished, i.e. after the last step was stored
    // but before the finish is handled; the test is kept as complete, not counted as aborted, and
    // the sequence ends.
    ASSERT_TRUE(AwaitRunEnd(setup, &waiting, [&] { setup.OnAbortByOperator(); }));
    EXPECT_FALSE(waiting);
    EXPECT_FALSE(setup.IsWaiting());
    EXPECT_FALSE(setup.EndedAsAborted());
    EXPECT_EQ(setup.TestNumber(), 1u);
    ASSERT_EQ(doc.GetAxisCount(), 1);
    EXPECT_EQ(doc.GetAxis(0).GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    EXPECT_THAT(PromptTexts(), testing::Contains("Run 1 was already complete and was kept."));
    EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(AxisMeas, CycleModeMovesBackAndForthAndGivesUpOnAStuckMachine) {
    CAxisMeasSetup setup(doc, devices);
    // Two tests one minute apart with 1 in the mode argument: the cycle wait, which moves the
    // machine between ticks.
    setup.SetRepeat(1, 2, 1);
    CAxisMeasSetup::Fields f = Linear(AXIS_X, 50);
    ASSERT_TRUE(setup.Start(f));
    ASSERT_TRUE(AwaitRunEnd(setup));
    ASSERT_TRUE(setup.IsWaiting());
    EXPECT_THAT(setup.WaitText(),
                HasSubstr("Machine in Cycle Mode. Don't touch controls!\n\nRemaining time until "
                          "start of test 2(of 2):\n"));
    cmm.ClearMoves();
    const CCmmPos start = setup.WorkingAxis().GetStartPos(DT_LINEAR);
    const double length = setup.WorkingAxis().GetMeasuredAxisLength();
    // Each tick sends one move, alternating between the axis start and start plus the measured
    // length: start, end, start.
    for (int i = 0; i < 3; ++i) {
        clock.Advance(CAxisMeasSetup::kCyclePollMs);
        ASSERT_EQ(setup.OnWaitTick(), CAxisMeasSetup::Tick::kWaiting);
    }
    const auto moves = cmm.Moves();
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_FLOAT_EQ(moves[0][0], float(start.x));
    EXPECT_FLOAT_EQ(moves[1][0], float(start.x + length));
    EXPECT_FLOAT_EQ(moves[2][0], float(start.x));

    // GetStatus now answers busy, so the last cycle move never finishes; ticks continue until the
    // setup gives up, the loop cap keeping a setup that never gives up from hanging.
    cmm.busy = true;
    CAxisMeasSetup::Tick tick = CAxisMeasSetup::Tick::kWaiting;
    for (int i = 0; i < 2000 && tick == CAxisMeasSetup::Tick::kWaiting; ++i) {
        clock.Advance(CAxisMeasSetup::kCyclePollMs);
        tick = setup.OnWaitTick();
    }
    EXPECT_EQ(tick, CAxisMeasSetup::Tick::kStopped) << "the limit ends a move that never finishes";
    EXPECT_EQ(setup.StopReason(),
              "The CMM did not finish its cycle move within 120 seconds.\nThe repeated tests are stopped.");
    // No new move was sent while the previous one was still unfinished.
    EXPECT_EQ(cmm.Moves().size(), 3u);
    EXPECT_EQ(setup.TestNumber(), 1u);
}

TEST_F(AxisMeas, CompensationChangesOnlyWhenTheCmmTakesIt) {
    CAxisMeasSetup setup(doc, devices);
    CAxisMeasSetup::Fields f = Linear(AXIS_X, 10);
    // Initialize reads the CMM: temperature model NONE shows as "None", compensation is off and
    // the offline pin fills the pin fields.
    setup.Initialize(f);
    EXPECT_EQ(setup.TempCompText(), "None");
    EXPECT_EQ(setup.GetCompensation(), CAxisMeasSetup::kCompOff);
    EXPECT_EQ(f.pinZ, 0.0) << "the CMM's probe pin fills the fields";
    EXPECT_FALSE(setup.UpdateButtons(f).vcBoth) << "no temperature model, no 'both'";

    // Accepted compensation is sent to the CMM, which then reads back as enabled.
    ASSERT_TRUE(setup.SetCompensation(CAxisMeasSetup::kCompOn));
    EXPECT_EQ(setup.GetCompensation(), CAxisMeasSetup::kCompOn);
    int onCmm = 0;
    cmm.GetVolComp(onCmm);
    EXPECT_EQ(onCmm, 1);

    struct Case {
        enCMMStatus answer;
        CAxisMeasSetup::Compensation wanted;
        std::string text;
        unsigned icon;
    };
    // A busy controller gets a warning that depends on the wanted state (off or both); a refusal
    // gets the failure text plus the controller's error, with the error icon.
    const Case cases[] = {
        {CMM_BUSY, CAxisMeasSetup::kCompOff, CAxisMeasSetup::kVcOffBusy, fw::MB_ICONEXCLAMATION},
        {CMM_BUSY, CAxisMeasSetup::kCompBoth, CAxisMeasSetup::kVcBusy, fw::MB_ICONEXCLAMATION},
        {CMM_ERROR, CAxisMeasSetup::kCompOff,
         std::string(CAxisMeasSetup::kVcFailed) + "\n\nController refused", fw::MB_ICONERROR},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        cmm.volCompAnswer = c.answer;
        // An error of an earlier command nobody read is not this command's.
        cmm.AddError("ERROR MOVE: an earlier refusal");
        // Every refusal returns false and leaves the earlier accepted state, on.
        EXPECT_FALSE(setup.SetCompensation(c.wanted));
        EXPECT_EQ(setup.GetCompensation(), CAxisMeasSetup::kCompOn) << "the old state stays";
        ASSERT_EQ(prompt.Calls().size(), 1u);
        EXPECT_EQ(prompt.Calls()[0].text, c.text);
        EXPECT_EQ(prompt.Calls()[0].style, c.icon);
    }
    // With the CMM answering again, preparation records on the axis that volumetric compensation
    // was in use.
    cmm.volCompAnswer = CMM_READY;
    unsigned bits = 0;
    ASSERT_EQ(setup.PrepareForDataCollection(f, bits), 0);
    EXPECT_EQ(setup.WorkingAxis().GetUsesVolcomp(), 1);
}

} // namespace

// A read that fails as the dialog opens (a late answer on the line) is never taken as the CMM's
// state: read again at once, and when the CMM still does not give it, the operator is told which
// value it is, the compensation shows as unread, and no test starts on it until it is read.
TEST_F(AxisMeas, AValueTheCmmDidNotGiveIsReadAgainOrToldAndNoTestStartsOnIt) {
    // Compensation on in the CMM, so a successful read must show kCompOn.
    cmm.SetVolComp(1);
    struct Case {
        int failModel, failVolComp, failPin;
        bool compensationRead, pinRead;
        std::vector<std::string> unread; // named to the operator
    };
    // Counts of 1 fail once and are recovered by the repeated read, telling nothing; -1 fails
    // every read, leaving the value unread and named to the operator.
    const Case cases[] = {
        {1, 1, 1, true, true, {}},
        {0, -1, 0, false, true, {"whether its volumetric compensation is on"}},
        {-1, 0, -1, false, false, {"its temperature compensation model", "its probe pin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.failModel << c.failVolComp << c.failPin);
        prompt.Clear();
        cmm.failModelReads = c.failModel;
        cmm.failVolCompReads = c.failVolComp;
        cmm.failPinReads = c.failPin;
        CAxisMeasSetup setup(doc, devices);
        CAxisMeasSetup::Fields f = Linear(AXIS_X, 50);
        // A non-zero pin Z shows whether Initialize overwrote the fields: a pin that was read
        // gives 0.
        f.pinZ = -7.0;
        setup.Initialize(f);
        EXPECT_EQ(setup.CompensationRead(), c.compensationRead);
        EXPECT_EQ(setup.ProbePinRead(), c.pinRead);
        EXPECT_EQ(f.pinZ, c.pinRead ? 0.0 : -7.0) << "a pin not read leaves the fields as they were";
        if (c.compensationRead) {
            EXPECT_EQ(setup.GetCompensation(), CAxisMeasSetup::kCompOn) << "the controller compensates";
        }
        // "Not read" appears only when every model read failed; a single failure is recovered.
        EXPECT_EQ(setup.TempCompText(), c.failModel < 0 ? "Not read" : "None");
        if (c.unread.empty()) {
            EXPECT_TRUE(PromptTexts().empty()) << PromptTexts().front();
            continue;
        }
        ASSERT_EQ(PromptTexts().size(), 1u);
        const std::string told = PromptTexts()[0];
        for (const std::string& name : c.unread)
            EXPECT_THAT(told, HasSubstr(name));
        EXPECT_THAT(told, HasSubstr("Timeout")) << "the controller's own words";

        // Start reads the compensation again; while the CMM does not give it, nothing starts.
        prompt.Clear();
        // The run-start count before Start, to show the refused Start posts none.
        const size_t starts = sink.Count(fw::msg::kRun1dStart);
        EXPECT_FALSE(setup.Start(f));
        ASSERT_EQ(PromptTexts().size(), 1u);
        EXPECT_THAT(PromptTexts()[0], ::testing::StartsWith("Data collection aborted!"));
        EXPECT_THAT(PromptTexts()[0], HasSubstr(c.unread.front()));
        EXPECT_TRUE(cmm.Moves().empty());
        EXPECT_EQ(sink.Count(fw::msg::kRun1dStart), starts);

        // Once it answers, the test runs and is stored with the compensation the CMM uses.
        cmm.failModelReads = cmm.failVolCompReads = 0;
        prompt.Clear();
        ASSERT_TRUE(setup.Start(f)) << ::testing::PrintToString(PromptTexts());
        EXPECT_TRUE(setup.CompensationRead());
        ASSERT_TRUE(AwaitRunEnd(setup)) << ::testing::PrintToString(PromptTexts());
        EXPECT_EQ(setup.WorkingAxis().GetUsesVolcomp(), 1);
        // Clears the recorded moves so the next case's check for no moves starts empty.
        cmm.ClearMoves();
    }
}
