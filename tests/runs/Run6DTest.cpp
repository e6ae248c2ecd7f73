// The 6-D run: its two samplers, the extra run it plans, the auxiliary roll line and the
// high-speed logs.
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/Paths.h"
#include "runs/DataColl6D.h"
#include "runs/RunDeviceSet.h"
#include "tests/common/TestHome.h"
#include "tests/runs/RunFakes.h"
#include "tests/runs/RunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace runfakes;
using ::testing::HasSubstr;

namespace {

// Reads in binary so the "\r\n" line ends stay: getline strips only the '\n', and appending it
// back leaves each entry ending in "\r\n" as the log expectations compare. A file that cannot be
// opened gives an empty vector.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line + "\n");
    return lines;
}

// Fixture with a scripted CMM and 6-D laser placed in the first and third slots of the device set,
// the other two slots null.
class Run6D : public RunFixture {
protected:
    Run6D() {
        // Five recorded samples per step keep the runs short.
        plan.SetHighSpeedParams(100, 50, 12);
        plan.SetDwellTime(500);
    }
    // Runs a whole collection on the fixture's devices and returns its exit code: in these tests 0
    // when the run finishes, 1 when the operator aborts and 2 on a fault or a refusal during
    // preparation.
    unsigned Run(CAxisData& axis, unsigned bits = 103 + 8, int createLog = 0, std::string label = "SN1") {
        tagTHREADPARAMS p = Params(axis, devices, bits, std::move(label));
        p.bCreateHighSpeedLog = createLog;
        return CDataColl6D::CoreCollectAxisData6D(&p);
    }
    // True only when the sink's last record was posted rather than sent and carries this id; an
    // empty sink gives false.
    bool LastIsPosted(uint32_t id) const {
        const auto records = sink.Records();
        return !records.empty() && records.back().posted && records.back().message.id == id;
    }

    RunCmm cmm;
    RunLaser6D laser;
    CRunDeviceSet devices{&cmm, nullptr, &laser, nullptr};
};

TEST_F(Run6D, HighSpeedSettingsGiveTheRecordingTaskAndItsMeanPosition) {
    plan.SetHighSpeedParams(2000, 50, 12);
    // The CMM stands at (10, 20, 30), off the line, so the nominals checked below come from the
    // position the CMM reports.
    cmm.PlaceAt(10.0f, 20.0f, 30.0f);
    // Two scripted answers, then the fake reports complete: three polls in all.
    laser.taskStatus = {TASK_STATUS_2, TASK_STATUS_3};
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    CStepData step;
    // The 1500 passed here is the dwell, which the clock must record as the first sleep.
    ASSERT_EQ(CDataColl6D::GetStepDataProc2(&sink, &cmm, &laser, axis, plan, abort, step, 1500, ""), 0);
    EXPECT_EQ(laser.tasks, (std::vector<std::pair<unsigned, unsigned>>{{20, 100}}));
    EXPECT_EQ(laser.recordCaptures, 100);
    EXPECT_EQ(laser.statusPolls, 3);
    EXPECT_EQ(clock.Sleeps().front(), 1500u) << "the dwell time comes first";
    EXPECT_EQ(step.GetNominalX(), 10.0);
    EXPECT_EQ(step.GetNominalZ(), 30.0);
    EXPECT_EQ(StatusTexts(fw::msg::kRunStatusText, 1), std::vector<std::string>{"Stabilizing..."});
}

TEST_F(Run6D, RecordingTaskFailuresEndTheStep) {
    struct Case {
        int startResult;
        std::deque<enTaskStatus> status;
        bool neverEnds;
        int result;
        std::string message;
    };
    const Case cases[] = {
        {-115, {}, false, 2, "Laser busy."},
        {-113, {}, false, 2, "Error setting up the data recording task."},
        {1,
         {TASK_STATUS_2, TASK_STATUS_FAILED_5},
         false,
         2,
         "An error occured during the data recording task."},
        // A task that never ends does not hold the run: the poll pauses and sees the abort.
        {1, {}, true, 1, ""},
    };
    // The clock is shared across cases, so sleeps are counted from a mark taken in each case; the
    // prompt is cleared and a new laser built each time.
    for (const Case& c : cases) {
        prompt.Clear();
        RunLaser6D meter;
        meter.startResult = c.startResult;
        meter.taskStatus = c.status;
        meter.taskNeverEnds = c.neverEnds;
        // The operator aborts while the laser records.
        fw::ManualResetEvent stop;
        // StartRecTask sets this event, so the abort arrives just as the recording starts.
        meter.abortWhenStarted = c.neverEnds ? &stop : nullptr;
        CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
        CStepData step;
        const size_t sleepsBefore = clock.Sleeps().size();
        EXPECT_EQ(CDataColl6D::GetStepDataProc2(&sink, &cmm, &meter, axis, plan, stop, step, 0, ""),
                  c.result);
        EXPECT_EQ(PromptTexts(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        // No case reads a recorded sample: a refused start, a failed task and an abort all end the
        // step first.
        EXPECT_EQ(meter.recordCaptures, 0);
        // One status poll and one sleep: the abort set at the start ends the wait after the first
        // answer, and the only clock sleep is the dwell, here of 0 ms.
        if (c.neverEnds) {
            EXPECT_EQ(meter.statusPolls, 1);
            EXPECT_EQ(clock.Sleeps().size(), sleepsBefore + 1) << "only the dwell time";
        }
    }
}

// The dwell before a recording comes from the template (up to ten seconds in the editor, any
// number in a damaged file): the run's Abort ends it, and no recording starts.
TEST_F(Run6D, AnAbortEndsTheDwellBeforeTheRecording) {
    // Constructed set, so the run is already aborted when the step begins.
    fw::ManualResetEvent stop(true);
    RunLaser6D meter;
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    CStepData step;
    const uint64_t slept = clock.TotalSleptMs();
    // The dwell is near the top of the unsigned 32-bit range; the step still returns 1 at once
    // with no recording task started.
    EXPECT_EQ(CDataColl6D::GetStepDataProc2(&sink, &cmm, &meter, axis, plan, stop, step, 4000000000u, ""), 1);
    EXPECT_TRUE(meter.tasks.empty());
    EXPECT_EQ(clock.TotalSleptMs(), slept) << "nothing of the dwell was waited";
    EXPECT_TRUE(PromptTexts().empty());
}

// A wait for the CMM inside a step ends at the Abort, without a message.
TEST_F(Run6D, AnAbortEndsTheWaitForTheCmm) {
    fw::ManualResetEvent stop(true);
    RunCmm machine;
    // busyFromMove = 0 sticks the fake from its first absolute move, so every later GetStatus(0)
    // answers busy.
    machine.busyFromMove = 0;
    machine.MoveTo(1.0f, 0.0f, 0.0f, 0.0f, 0);
    enCMMStatus last = CMM_READY;
    // WaitForCmmReady returns false on the abort; last is passed by pointer for the status it saw.
    EXPECT_FALSE(CDataCollection::WaitForCmmReady(&machine, &last, &stop));
    EXPECT_EQ(machine.statusPolls, 1) << "not thirty seconds of polls";
}

TEST_F(Run6D, WithEveryRunCompleteOneMoreIsPlannedAndAnAbortTakesItBack) {
    struct Case {
        int abortAfterSteps;     // -1: the run finishes
        bool cancelMachineStart; // the operator refuses during the preparation
        unsigned exit;
        uint32_t required;
        int run2Steps;
    };
    // Cases: a finished run raises the plan from 2 to 3 runs and fills run 2 with 15 steps each
    // way; an abort after the third step update exits 1; a refusal during preparation exits 2.
    // Both of the latter take the plan back to 2 and keep nothing of run 2.
    const Case cases[] = {{-1, false, 0, 3, 15}, {3, false, 1, 2, 0}, {-1, true, 2, 2, 0}};
    for (const Case& c : cases) {
        sink.Clear();
        RunCmm machine;
        if (c.cancelMachineStart) {
            // The first emergency-stop check finds the machine stopped, and the queued IDCANCEL
            // answers the prompt that follows.
            machine.estopAtCheck = {0};
            prompt.QueueAnswer(fw::IDCANCEL);
        }
        // The laser follows this case's machine, so its linear reading grows with the travel from
        // -250.
        laser.follows = &machine;
        CRunDeviceSet rig(&machine, nullptr, &laser, nullptr);
        // The fixture's abort is shared and the second case sets it, so each case starts from a
        // reset event.
        abort.Reset();
        int updates = 0;
        // Counts step updates and sets the abort at the nth; with -1 the count never matches,
        // since it is at least 1 when compared.
        sink.SetHandler([&](const fw::Message& m) -> intptr_t {
            if (m.id == fw::msg::kRun6dStepUpdate && ++updates == c.abortAfterSteps)
                abort.Set();
            return 0;
        });
        CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
        axis.SetReqNoOfRuns(2);
        // Runs 0 and 1 are filled for steps 0 to 14 with bits 111, so both count as complete and
        // the collection works on run 2.
        FillRun(axis, 0, 14, 111);
        FillRun(axis, 1, 14, 111);

        tagTHREADPARAMS p = Params(axis, rig, 111);
        EXPECT_EQ(CDataColl6D::CoreCollectAxisData6D(&p), c.exit);
        EXPECT_EQ(axis.GetReqNoOfRuns(), c.required);
        EXPECT_EQ(axis.GetCount(2, RUN_OUTWARD), c.run2Steps);
        EXPECT_EQ(axis.GetCount(2, RUN_RETURN), c.run2Steps);
        EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 15);
        EXPECT_EQ(axis.GetCount(1, RUN_RETURN), 15);
        EXPECT_TRUE(LastIsPosted(c.exit == 0 ? fw::msg::kRun6dFinished : fw::msg::kRun6dAborted));
        if (c.exit == 0) {
            EXPECT_EQ(axis.GetRunStatus().GetDataTypeComplete(2), 111u);
            const std::vector<CStepData> out = Steps(axis, 2, RUN_OUTWARD);
            EXPECT_EQ(out.front().GetData(DT_LINEAR), 0.0) << "step 0 is the run's reference";
            // The runs already complete count neither as planned nor as stored.
            const std::vector<fw::Message> updates = Messages(fw::msg::kRun6dStepUpdate);
            // 30 updates are 15 steps times two directions: wParam counts 1 to 30 and lParam holds
            // the 30 planned, counting nothing from runs 0 and 1.
            ASSERT_EQ(updates.size(), 30u);
            for (size_t i = 0; i < updates.size(); ++i) {
                EXPECT_EQ(updates[i].wParam, intptr_t(i + 1));
                EXPECT_EQ(updates[i].lParam, 30);
            }
            const std::vector<fw::Message> stamps = Messages(fw::msg::kRunTimeStamp);
            // Exactly one time stamp, naming the axis and the 1-based run index 2 with an hh:mm:ss
            // time and a CRLF.
            ASSERT_EQ(stamps.size(), 1u);
            EXPECT_THAT(std::any_cast<std::string>(stamps[0].data),
                        ::testing::MatchesRegex("X-Axis, Run 2: [0-9][0-9]:[0-9][0-9]:[0-9][0-9]\r\n"));
        } else {
            // The abort case stops after exactly three updates; the refused preparation sends
            // none.
            EXPECT_EQ(sink.Count(fw::msg::kRun6dStepUpdate), c.cancelMachineStart ? 0u : 3u);
        }
        // The handler captures this iteration's case and counter, so it is removed before they go
        // out of scope.
        sink.SetHandler(nullptr);
    }
}

// The first move to step 0 takes 25 s here, a step about a second: the estimate rests on the
// steps measured after the first, so its first figure is of the order of the half minute to go.
TEST_F(Run6D, TheTimeEstimateRestsOnTheMeasuredStepsAloneNotOnTheFirstMove) {
    // The first 250 status polls answer busy, which the assertion below expects to take at least
    // 25 s of clock sleeps before step 0 is reached.
    cmm.statusScript.assign(250, CMM_BUSY);
    laser.follows = &cmm;
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    ASSERT_EQ(Run(axis, 111), 0u);
    ASSERT_GE(clock.TotalSleptMs(), 25000u) << "the first move was slow";

    const std::vector<std::string> estimates = Estimates();
    ASSERT_GE(estimates.size(), 28u) << "every line from step 2 on has one";
    // Every estimate reads one minute; the slow first move would have pushed the first figure far
    // higher had it counted.
    EXPECT_EQ(estimates.front(), "(est. 1 min remaining)...");
    EXPECT_THAT(estimates, ::testing::Each(std::string("(est. 1 min remaining)...")));
}

// A fault in the extra run of an axis whose planned runs are complete: the run is cleaned up as an
// aborted one (the plan back at its two runs, nothing of run 3 kept) and the operator reads the
// fault and that the run was not kept.
TEST_F(Run6D, AFaultInARunIsToldAndTheRunIsNotKept) {
    struct Case {
        const char* name;
        std::function<void(RunCmm&, RunLaser6D&)> fault;
        std::vector<std::string> told;
    };
    // The note names run 3, the 1-based form of run index 2.
    const std::string note = fw::Format(CDataCollection::kRunNotKept, 3);
    // Step 3 stands at X = -160.
    const Case cases[] = {
        {"a move the controller refuses after taking it",
         [](RunCmm& m, RunLaser6D&) { m.refuseMoveLaterAt = 3; },
         {"The CMM reported the following error during a move:\n\n" + RunCmm::Refusal(-160.0f) + "\n\n" +
          note}},
        // The sampler has told what failed.
        {"a recording the laser cannot start",
         [](RunCmm&, RunLaser6D& l) { l.startResult = -113; },
         {"Error setting up the data recording task.", note}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.Clear();
        RunCmm machine;
        RunLaser6D meter;
        meter.follows = &machine;
        // The fault is applied before the rig is built, so the collection meets it from the start.
        c.fault(machine, meter);
        CRunDeviceSet rig(&machine, nullptr, &meter, nullptr);
        CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
        axis.SetReqNoOfRuns(2);
        FillRun(axis, 0, 14, 111);
        FillRun(axis, 1, 14, 111);
        tagTHREADPARAMS p = Params(axis, rig, 111);
        // A fault exits 2, as a refused preparation does, not 1 as an operator abort does.
        EXPECT_EQ(CDataColl6D::CoreCollectAxisData6D(&p), 2u);
        EXPECT_EQ(PromptTexts(), c.told);
        // The plan is back at two runs, run 2 holds nothing and run 1's 15 steps are untouched.
        EXPECT_EQ(axis.GetReqNoOfRuns(), 2u);
        EXPECT_EQ(axis.GetCount(2, RUN_OUTWARD), 0);
        EXPECT_EQ(axis.GetCount(1, RUN_OUTWARD), 15);
        EXPECT_TRUE(LastIsPosted(fw::msg::kRun6dAborted));
        // wParam tells the aborted message that the run ended on a fault.
        EXPECT_EQ(sink.Records().back().message.wParam, fw::msg::kRunEndedOnFault) << "not the operator's";
    }
}

TEST_F(Run6D, TheStabilisingSamplerFillsItsRingBeforeAStepCompletes) {
    struct Case {
        uint32_t ring;
        uint32_t perSample;
        int captures;
    };
    // Captures are (ring + 1) times perSample: 2 × 1 = 2, 4 × 2 = 8, 5 × 3 = 15, the ring filled
    // plus one more sample, each pre-averaged perSample times.
    const Case cases[] = {{1, 1, 2}, {3, 2, 8}, {4, 3, 15}};
    // A single reading is repeated for every capture, so every average equals it.
    laser.readings = {Reading6D{0.125, 0.01f, 0.02f, 1e-5f, 2e-5f, 3e-5f, true}};
    for (const Case& c : cases) {
        sink.Clear();
        RunLaser6D meter;
        meter.readings = laser.readings;
        CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
        axis.SetNoOfSamplesPerStep(c.ring);
        axis.SetNoOfPreAvg(c.perSample);
        CStepData step;
        ASSERT_EQ(CDataColl6D::GetStepDataProc1(&sink, &cmm, &meter, axis, abort, step), 0);
        EXPECT_EQ(meter.singleCaptures, c.captures);
        const std::vector<fw::Message> stability = Messages(fw::msg::kRun6dStability);
        ASSERT_EQ(stability.size(), 2u);
        // The stability messages go out with lParam 0, then 111.
        EXPECT_EQ(stability[0].lParam, 0);
        EXPECT_EQ(stability[1].lParam, intptr_t(111));
        // Linear: the CMM coordinate (0) minus the laser's value.
        EXPECT_DOUBLE_EQ(step.GetData(DT_LINEAR), -0.125);
        // Yaw is the negated A value of the reading.
        EXPECT_FLOAT_EQ(float(step.GetData(DT_YAW)), -1e-5f);
        // Humidity 40 comes from the 6-D laser's environment data.
        EXPECT_EQ(step.GetWeatherData().GetAirHumidity(), 40.0);
        const std::vector<std::string> samples = StatusTexts(fw::msg::kRunStatusText, 2);
        ASSERT_EQ(samples.size(), size_t(c.ring + 1));
        EXPECT_EQ(samples.back(), "LASER: Averaging, Current Sample = " + std::to_string(c.ring));
    }
}

TEST_F(Run6D, ReadingsOutOfRangeEndTheStepAfterTenRetriesPerPreAverage) {
    laser.readings = {Reading6D{0.0, 0, 0, 0, 0, 0, false}};
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    axis.SetNoOfPreAvg(2);
    CStepData step;
    // Every reading is out of range, so the step ends with 2 after 21 single captures and a single
    // error prompt.
    EXPECT_EQ(CDataColl6D::GetStepDataProc1(&sink, &cmm, &laser, axis, abort, step), 2);
    EXPECT_EQ(laser.singleCaptures, 21);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].title, "LASER Error");
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONERROR));
}

TEST_F(Run6D, TheAuxiliaryRollLineMeasuresRollOnlyAndKeepsWhatTheOtherLineStored) {
    // Once on an empty line and once on a line already filled by another run, whose nominal Y and
    // Z and weather must survive.
    for (bool existing : {false, true}) {
        RunCmm machine;
        RunLaser6D meter;
        // Roll is the negated horizontal straightness across X, which is -xx: so xx itself. The
        // samples of even steps read 0.004, those of odd steps 0.002 (five samples a step).
        meter.records.assign(10, Reading6D{0.5, 0.004f, 0.0f, 0, 0, 0, true});
        for (int i = 5; i < 10; ++i)
            meter.records[size_t(i)].xx = 0.002f;
        CRunDeviceSet auxDevices(&machine, nullptr, &meter, nullptr);
        CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
        axis.SetRollMethod(RM_FROM_STRAIGHTNESS);
        axis.SetAuxRoll(1);
        CWeatherData stored;
        stored.SetAirTemperature(19.5);
        if (existing) {
            // Bits 103 for the earlier run; the roll is then collected with 103 + 8.
            FillRun(axis, 0, 14, 103);
            for (int dir : {RUN_OUTWARD, RUN_RETURN})
                for (int k = 0; k <= 14; ++k) {
                    CAxisData::Position p = axis.FindIndex(0, k, dir);
                    CStepData s = axis.GetAt(0, p, dir);
                    s.SetNominal(s.GetNominalX(), 5.0, 6.0);
                    s.SetWeatherData(stored);
                    axis.SetAt(0, p, s, dir, 0, 0, 0);
                }
        }
        tagTHREADPARAMS p = Params(axis, auxDevices, 103 + 8);
        ASSERT_EQ(CDataColl6D::CoreCollectAxisData6D(&p), 0u);
        for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
            const std::vector<CStepData> steps = Steps(axis, 0, dir);
            ASSERT_EQ(steps.size(), 15u);
            for (const CStepData& s : steps) {
                for (int t : {DT_LINEAR, DT_HOR_STRAIGHTNESS, DT_VER_STRAIGHTNESS, DT_PITCH, DT_YAW})
                    EXPECT_EQ(s.GetData(t), existing ? 0.5 : kNoValue) << "kind " << t;
                EXPECT_EQ(s.GetNominalY(), existing ? 5.0 : 0.0);
                // With nothing stored, the weather is the laser's own, 20.0 °C.
                EXPECT_EQ(s.GetWeatherData().GetAirTemperature(), existing ? 19.5 : 20.0);
            }
        }
        const std::vector<CStepData> out = Steps(axis, 0, RUN_OUTWARD);
        for (int k = 0; k <= 14; ++k)
            EXPECT_NEAR(out[size_t(k)].GetData(DT_ROLL), k % 2 ? double(0.002f) - double(0.004f) : 0.0, 1e-12)
                << "step " << k;
        EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_ROLL), RUN_COMPLETE);
        // 30 steps (15 each way) of five recorded samples each.
        EXPECT_EQ(meter.recordCaptures, 30 * 5);
    }
}

TEST_F(Run6D, HighSpeedLogsAreNamedAfterASafeSerialNumber) {
    const std::string data = testing_support::MakeTempFolder("data");
    appData.SetDefFilePath(data);
    laser.records = {Reading6D{0.5, 0.01f, 0.02f, 1e-5f, 2e-5f, 3e-5f, true}};
    laser.follows = &cmm;
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    ASSERT_EQ(Run(axis, 111, 1, "SN1"), 0u);

    // Logs go under the data folder, in the serial number's folder, then HighSpeedLog, named after
    // the serial, the axis and the run index.
    const std::string base = data + "/SN1/HighSpeedLog/SN1_X-Axis_Run0";
    const std::vector<std::string> api = Lines(base + "_API.log");
    // The laser log has one line per recorded sample: 30 steps times five.
    ASSERT_EQ(api.size(), 30u * 5u);
    EXPECT_EQ(api[0],
              "   0\t     0.5000\t    -0.0100\t     0.0200\t   -0.0000300\t    0.0000200\t   -0.0000100\r\n");
    EXPECT_EQ(api[4].substr(0, 5), "   4\t");
    const std::vector<std::string> cmmLog = Lines(base + "_CMM.log");
    // The CMM log has one line per step.
    ASSERT_EQ(cmmLog.size(), 30u);
    EXPECT_EQ(cmmLog[0], "   0\t        0.00000000\t  -250.000000\t     0.000000\t     0.000000\r\n");
    EXPECT_TRUE(prompt.Calls().empty());

    // A serial number that is not one plain name writes nothing and says why, once per collection.
    const std::string other = testing_support::MakeTempFolder("data");
    // The default path is nested one level down, so "../SN1" would point at other/SN1 if it were
    // used.
    appData.SetDefFilePath(other + "/inner");
    fw::Paths::MakeFolders(other + "/inner");
    CAxisData second = MakeLine(AOM_X, -250, 150, 30);
    // Two runs are required, yet the test expects a single prompt for the whole collection.
    second.SetReqNoOfRuns(2);
    ASSERT_EQ(Run(second, 111, 1, "../SN1"), 0u);
    ASSERT_EQ(PromptTexts().size(), 1u);
    EXPECT_THAT(PromptTexts()[0], HasSubstr("\"../SN1\" cannot be used as a folder name"));
    EXPECT_FALSE(fw::Paths::Exists(other + "/SN1"));
    EXPECT_FALSE(fw::Paths::Exists(other + "/inner/SN1"));
}

} // namespace
