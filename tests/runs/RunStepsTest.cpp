// The steps both kinds of run share: step targets, the wait for the CMM, the hysteresis move,
// the machine-start query, the run-status line, the error conversion, the time estimate, and
// the 6-D averaging.
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "runs/DataColl6D.h"
#include "runs/DataCollection.h"
#include "runs/RunTimeEstimate.h"
#include "tests/runs/RunFakes.h"
#include "tests/runs/RunFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace runfakes;

namespace {

class RunSteps : public RunFixture {};

const std::string kEStopNotRead =
    "The CMM controller did not give whether it is in emergency stop: the machine is not moved on a state "
    "it did not report, and data collection stops.\n\nTimeout";

TEST_F(RunSteps, NextPosWalksTheLineFromEitherEndWithTheRemainderLast) {
    struct Case {
        enAxisOfMeasurement aom;
        enAxisDirectionSense sense;
        uint32_t startOffset;
        int k;
        float expected;
    };
    // -250..150 in steps of 30: 13 whole steps and a remainder of 10, so n = 14.
    const Case cases[] = {
        {AOM_X, ADS_POSITIVE, 0, 0, -250.0f},  {AOM_X, ADS_POSITIVE, 0, 13, 140.0f},
        {AOM_X, ADS_POSITIVE, 0, 14, 150.0f},  {AOM_X, ADS_NEGATIVE, 0, 0, 150.0f},
        {AOM_X, ADS_NEGATIVE, 0, 14, -250.0f}, {AOM_Y, ADS_POSITIVE, 5, 1, -215.0f},
        {AOM_Z, ADS_NEGATIVE, 5, 2, 85.0f},
    };
    for (const Case& c : cases) {
        CAxisData axis = MakeLine(c.aom, -250.0, 150.0, 30.0, 0, c.sense);
        axis.SetStartOffset(c.startOffset);
        tagCMMAXES base;
        base.x = 1.0f;
        base.y = 2.0f;
        base.z = 3.0f;
        const int n = axis.GetNoOfSteps() + (axis.GetRemainderIncrement() != 0.0 ? 1 : 0);
        const tagCMMAXES p = CDataCollection::NextPos(axis, base, c.k, n);
        // Only the coordinate of the axis of measurement moves.
        tagCMMAXES expected = base;
        (c.aom == AOM_X ? expected.x : c.aom == AOM_Y ? expected.y : expected.z) = c.expected;
        EXPECT_FLOAT_EQ(p.x, expected.x) << "axis " << c.aom << " sense " << c.sense << " k " << c.k;
        EXPECT_FLOAT_EQ(p.y, expected.y) << "axis " << c.aom << " sense " << c.sense << " k " << c.k;
        EXPECT_FLOAT_EQ(p.z, expected.z) << "axis " << c.aom << " sense " << c.sense << " k " << c.k;
    }
    CAxisData none = MakeLine(AOM_NONE, -250.0, 150.0, 30.0);
    tagCMMAXES base;
    base.x = 7.0f;
    const tagCMMAXES same = CDataCollection::NextPos(none, base, 3, 14);
    EXPECT_EQ(same.x, 7.0f);
    EXPECT_EQ(same.y, 0.0f);
    EXPECT_EQ(same.z, 0.0f);
}

TEST_F(RunSteps, WaitForCmmReadyPollsEvery100msForAtMost30Seconds) {
    struct Case {
        std::deque<enCMMStatus> script;
        bool busyForever;
        bool ready;
        size_t polls;
    };
    const Case cases[] = {
        {{CMM_BUSY, CMM_BUSY, CMM_READY}, false, true, 3},
        {{CMM_BUSY, CMM_ERROR}, false, false, 2},
        {{}, true, false, 300},
    };
    for (const Case& c : cases) {
        RunCmm cmm;
        cmm.statusScript = c.script;
        if (c.busyForever) {
            cmm.busyFromMove = 0;
            cmm.MoveTo(1.0f, 0.0f, 0.0f, 0.0f, 0);
        }
        // The limit is counted on the wall clock in whole seconds: start on a full second.
        clock.Advance(unsigned(1000 - clock.TickMs() % 1000));
        const size_t sleepsBefore = clock.Sleeps().size();
        enCMMStatus last = CMM_READY;
        EXPECT_EQ(CDataCollection::WaitForCmmReady(&cmm, &last), c.ready);
        EXPECT_EQ(size_t(cmm.statusPolls), c.polls);
        const std::vector<unsigned> sleeps = clock.Sleeps();
        EXPECT_EQ(sleeps.size() - sleepsBefore, c.polls);
        for (size_t i = sleepsBefore; i < sleeps.size(); ++i)
            EXPECT_EQ(sleeps[i], 100u);
        EXPECT_EQ(last == CMM_BUSY, c.busyForever);
    }
}

TEST_F(RunSteps, HysteresisMoveGoesAgainstTheSenseExceptOnZ) {
    struct Case {
        enAxisOfMeasurement aom;
        enAxisDirectionSense sense;
        float dx, dy, dz;
    };
    const Case cases[] = {
        {AOM_X, ADS_POSITIVE, 5, 0, 0}, {AOM_X, ADS_NEGATIVE, -5, 0, 0}, {AOM_Y, ADS_NEGATIVE, 0, -5, 0},
        {AOM_Z, ADS_POSITIVE, 0, 0, 5}, {AOM_Z, ADS_NEGATIVE, 0, 0, 5},
    };
    for (const Case& c : cases) {
        RunCmm cmm;
        CAxisData axis = MakeLine(c.aom, -250.0, 150.0, 30.0, 5, c.sense);
        EXPECT_TRUE(CDataCollection::MakeHysteresisMove(axis, &cmm));
        ASSERT_EQ(cmm.relativeMoves.size(), 1u);
        EXPECT_EQ(cmm.relativeMoves[0].x, c.dx);
        EXPECT_EQ(cmm.relativeMoves[0].y, c.dy);
        EXPECT_EQ(cmm.relativeMoves[0].z, c.dz);
    }
    RunCmm cmm;
    EXPECT_FALSE(CDataCollection::MakeHysteresisMove(MakeLine(AOM_NONE, -250, 150, 30, 5), &cmm));
    EXPECT_TRUE(cmm.relativeMoves.empty());
    // A machine that stays busy after the move does not count as having made it.
    cmm.busyFromMove = 0;
    cmm.MoveTo(0.0f, 0.0f, 0.0f, 0.0f, 0);
    enCMMStatus last = CMM_READY;
    EXPECT_FALSE(CDataCollection::MakeHysteresisMove(MakeLine(AOM_X, -250, 150, 30, 5), &cmm, &last));
    EXPECT_EQ(last, CMM_BUSY);
}

TEST_F(RunSteps, CheckEstopAsksUntilTheMachineIsStartedOrTheOperatorCancels) {
    std::string notRead;
    RunCmm retried;
    retried.estopAtCheck = {0, 1};
    prompt.QueueAnswer(fw::IDRETRY);
    prompt.QueueAnswer(fw::IDRETRY);
    EXPECT_TRUE(CDataCollection::CheckEstop(&retried, notRead));
    EXPECT_EQ(retried.estopChecks, 3);
    ASSERT_EQ(prompt.Calls().size(), 2u);
    EXPECT_EQ(
        prompt.Calls()[0].text,
        "Please put the CMM in Machine Start\nand hit the Retry button.\nCancel to abort data collection.");
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_TYPEMASK, unsigned(fw::MB_RETRYCANCEL));

    RunCmm cancelled;
    cancelled.estopAtCheck = {0};
    prompt.QueueAnswer(fw::IDCANCEL);
    EXPECT_FALSE(CDataCollection::CheckEstop(&cancelled, notRead));
    EXPECT_EQ(cancelled.estopChecks, 1);
    EXPECT_EQ(notRead, "") << "the operator's choice is no fault";
}

// A state the CMM does not give is asked once more, and is never taken for machine start.
TEST_F(RunSteps, CheckEstopTakesAStateTheCmmDidNotGiveForAFault) {
    struct Case {
        std::set<int> failing; // the reads that time out
        std::set<int> estop;   // the reads that find the machine stopped (the operator retries)
        bool started;
        int checks;
    };
    const Case cases[] = {
        {{0}, {}, true, 2},
        {{0, 1}, {}, false, 2},
        {{1, 2}, {0}, false, 3},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        prompt.QueueAnswer(fw::IDRETRY);
        RunCmm cmm;
        cmm.failEStopAt = c.failing;
        cmm.estopAtCheck = c.estop;
        std::string notRead;
        EXPECT_EQ(CDataCollection::CheckEstop(&cmm, notRead), c.started);
        EXPECT_EQ(cmm.estopChecks, c.checks);
        EXPECT_EQ(notRead, c.started ? "" : kEStopNotRead);
        EXPECT_EQ(prompt.Calls().size(), c.estop.size());
    }
}

TEST_F(RunSteps, RunStatusTextPicksTheFormByDirectionAndEstimate) {
    CDataCollection::UpdateRunStatus(&sink, 1, 2, 0, 13, 13, 0, RUN_OUTWARD);
    CDataCollection::UpdateRunStatus(&sink, 2, 2, 4, 13, 13, 7, RUN_OUTWARD);
    // The in-run starts at the far end (step 13) and counts up as it comes back.
    CDataCollection::UpdateRunStatus(&sink, 2, 2, 13, 13, 13, 0, RUN_RETURN);
    CDataCollection::UpdateRunStatus(&sink, 2, 2, 9, 13, 13, 0, RUN_RETURN);
    CDataCollection::UpdateRunStatus(&sink, 2, 2, 0, 13, 13, 0, RUN_RETURN);
    // A run added after the required ones never reads "Run 2 of 1".
    CDataCollection::UpdateRunStatus(&sink, 2, 1, 3, 13, 13, 0, RUN_OUTWARD);
    EXPECT_EQ(StatusTexts(fw::msg::kRunStatusText, 0),
              (std::vector<std::string>{
                  "Run 1 of 2: Executing step 0 of 13 of the out-run...",
                  "Run 2 of 2: Executing step 4 of 13 of the out-run (est. 7 min remaining)...",
                  "Run 2 of 2: Executing step 0 of 13 of the in-run  (est. 0 min remaining)...",
                  "Run 2 of 2: Executing step 4 of 13 of the in-run  (est. 0 min remaining)...",
                  "Run 2 of 2: Executing step 13 of 13 of the in-run  (est. 0 min remaining)...",
                  "Run 2 of 2: Executing step 3 of 13 of the out-run...",
              }));
    for (const auto& r : sink.Records())
        EXPECT_FALSE(r.posted);
}

TEST(RunStepsPlain, RawToParErrorTurnsTheTranslationsAgainstThePosition) {
    CStepData step(AOM_Y, 10.0, 200.0, 30.0, 0.5, 199.0, 31.0, 1e-6, 2e-6, 3e-6, CWeatherData());
    CDataCollection::RawToParError(step, AOM_Y);
    EXPECT_DOUBLE_EQ(step.GetError(SC_TX), 0.5 - 10.0);
    EXPECT_DOUBLE_EQ(step.GetError(SC_TY), 200.0 - 199.0);
    EXPECT_DOUBLE_EQ(step.GetError(SC_TZ), 31.0 - 30.0);
    EXPECT_DOUBLE_EQ(step.GetError(SC_RX), 1e-6);
    EXPECT_DOUBLE_EQ(step.GetError(SC_RZ), 3e-6);
}

TEST(RunStepsPlain, RemainingTimeIsTimePerMeasuredStepTimesStepsLeftAndZeroWithoutSteps) {
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    // The first step is stored ten minutes in: the set-up's time tells nothing of the steps.
    const auto first = std::chrono::system_clock::time_point(std::chrono::hours(1000));
    // n = 10: 20 steps per run, runs 0 and 1.
    CRunTimeEstimate estimate(10, 0, 1);
    estimate.StepDone(first, 0, 0, RUN_OUTWARD);
    EXPECT_EQ(estimate.Seconds(), 0) << "one step alone gives no time per step";
    estimate.StepDone(first + seconds(40), 0, 4, RUN_OUTWARD); // 4 measured in 40 s, 35 left
    EXPECT_EQ(estimate.Seconds(), 40 * 35 / 4);
    EXPECT_EQ(estimate.Minutes(), 6) << "5 min 50 s";
    estimate.StepDone(first + seconds(360), 1, 3, RUN_RETURN); // 36 measured in 360 s, 3 left
    EXPECT_EQ(estimate.Seconds(), 30);
    EXPECT_EQ(estimate.Minutes(), 1);

    // Steps of 0.4 s: from the first run's in-run on, six runs of 10 steps are still to come, and
    // the estimate counts them.
    CRunTimeEstimate seven(5, 0, 6);
    seven.StepDone(first, 0, 0, RUN_OUTWARD);
    struct Step {
        int run, k;
        enRunDir dir;
        int64_t seconds;
        int minutes;
    };
    const Step steps[] = {
        {0, 4, RUN_OUTWARD, 26, 1}, // 4 measured in 1.6 s, 65 left
        {0, 3, RUN_RETURN, 25, 1},  // 6 measured in 2.4 s, 63 left
        {5, 0, RUN_RETURN, 4, 1},   // 59 measured in 23.6 s, 10 left
    };
    for (const Step& step : steps) {
        const int done = step.run * 10 + (step.dir == RUN_OUTWARD ? step.k + 1 : 10 - step.k);
        seven.StepDone(first + milliseconds(400 * (done - 1)), step.run, step.k, step.dir);
        EXPECT_EQ(seven.Seconds(), step.seconds) << step.run << " " << step.k;
        EXPECT_EQ(seven.Minutes(), step.minutes) << step.run << " " << step.k;
    }

    // A line without steps must neither divide by zero nor promise a negative time.
    CRunTimeEstimate empty(0, 0, 0);
    empty.StepDone(first, 0, 0, RUN_OUTWARD);
    empty.StepDone(first + seconds(9), 0, 0, RUN_OUTWARD);
    EXPECT_EQ(empty.Seconds(), 0);
    empty.StepDone(first + seconds(9), 0, 0, RUN_RETURN);
    EXPECT_EQ(empty.Seconds(), 0);
}

CStepData Sample(double linear, double airTemperature) {
    CWeatherData w;
    w.SetAirTemperature(airTemperature);
    CStepData s(AOM_X, 0, 0, 0, linear, 2.0, 3.0, 4.0, 5.0, 6.0, w);
    for (int t = 0; t < kNoOfDataTypes; ++t)
        s.SetData(t, s.GetData(t), 1);
    return s;
}

TEST(RunStepsPlain, AverageRejectsOutliersAndNeverGivesNaN) {
    std::vector<CStepData> samples(10, Sample(0.0, 20.0));
    samples.push_back(Sample(10.0, 25.0));
    const CStepData mean = CDataColl6D::Average(samples, "");
    EXPECT_EQ(mean.GetData(DT_LINEAR), 0.0);
    // The weather is that of the last sample inside the linear band, not the outlier's.
    EXPECT_EQ(mean.GetWeatherData().GetAirTemperature(), 20.0);
    // Equal samples leave none strictly inside their band: the plain mean stands.
    EXPECT_EQ(mean.GetData(DT_HOR_STRAIGHTNESS), 2.0);
    EXPECT_EQ(mean.GetData(DT_YAW), 6.0);

    const CStepData one = CDataColl6D::Average({Sample(0.25, 21.0)}, "");
    EXPECT_EQ(one.GetData(DT_LINEAR), 0.25);
    EXPECT_EQ(one.GetWeatherData().GetAirTemperature(), 21.0);
    for (int t = 0; t < kNoOfDataTypes; ++t)
        EXPECT_FALSE(std::isnan(one.GetData(t)));
}

TEST(RunStepsPlain, RollOfTheAuxiliaryLineComesFromTheStraightnessAcrossIt) {
    struct Case {
        enAxisOfMeasurement aom;
        enAxisOfAlignment aoa;
        int source; // -1: roll stays
    };
    const Case cases[] = {{AOM_X, AOA_X, DT_HOR_STRAIGHTNESS},
                          {AOM_Y, AOA_X, DT_VER_STRAIGHTNESS},
                          {AOM_Z, AOA_Y, DT_HOR_STRAIGHTNESS},
                          {AOM_Z, AOA_X, DT_VER_STRAIGHTNESS},
                          {AOM_Z, AOA_Z, -1}};
    for (const Case& c : cases) {
        CStepData step;
        step.SetAOM(c.aom);
        step.SetData(DT_HOR_STRAIGHTNESS, 0.002, 1);
        step.SetData(DT_VER_STRAIGHTNESS, 0.005, 0);
        step.SetData(DT_ROLL, 7.0, 1);
        CDataColl6D::CopyStraightnessToRoll(step, c.aom, c.aoa);
        if (c.source < 0) {
            EXPECT_EQ(step.GetData(DT_ROLL), 7.0);
            continue;
        }
        EXPECT_EQ(step.GetData(DT_ROLL), -step.GetData(c.source));
        EXPECT_EQ(step.GetRangeFlag(DT_ROLL), step.GetRangeFlag(c.source));
    }
}

} // namespace
