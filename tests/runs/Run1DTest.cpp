// The 1-D run on its worker: what it measures where, how it stores it, and how it stops.
#include "cmm/offline/ProtocolOffline.h"
#include "errormap/ErrorMap.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/StringTable.h"
#include "instruments/offline/LaserOffline.h"
#include "resources/StringIds.h"
#include "runs/DataColl1D.h"
#include "runs/DataColl6D.h"
#include "runs/RunDeviceSet.h"
#include "tests/runs/RunFakes.h"
#include "tests/runs/RunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace runfakes;
using ::testing::HasSubstr;

namespace {

const char kLinkLost[] =
    "The connection to the CMM controller was lost (Input/output error).\n\nCheck that the controller is "
    "switched on and its cable is plugged in, then connect the CMM again: Tools > Equipment Manager (F10), "
    "the CMM, Connect.";

std::vector<uint8_t> Bytes(const CAxisData& axis) {
    fw::ArchiveWriter ar;
    axis.Write(ar);
    return ar.TakeBytes();
}

class Run1D : public RunFixture {
protected:
    unsigned Run(CAxisData& axis, CRunEquipment& equipment, unsigned bits) {
        tagTHREADPARAMS p = Params(axis, equipment, bits);
        return CDataColl1D::CoreCollectAxisData1D(&p);
    }
    // The offline devices, connected as the equipment manager leaves them.
    void ConnectOffline() {
        offlineLaser.Connect();
        offlineLaser.Initialize();
        offlineCmm.Connect(1);
    }
    bool LastIsPosted(uint32_t id) const {
        const auto records = sink.Records();
        return !records.empty() && records.back().posted && records.back().message.id == id;
    }
    // Whether the last message posted says that a fault, not the operator, ended the run.
    bool EndedOnFault() const {
        const auto records = sink.Records();
        return !records.empty() && records.back().message.wParam == fw::msg::kRunEndedOnFault;
    }

    CProtocolOffline offlineCmm;
    CLaserOffline offlineLaser;
    CRunDeviceSet offline{&offlineCmm, &offlineLaser, nullptr, nullptr};
    RunCmm cmm;
    RunLaser1D laser;
    CRunDeviceSet scripted{&cmm, &laser, nullptr, nullptr};
};

TEST_F(Run1D, OfflineLinearRunStepsOutAndBackAlongTheLine) {
    struct Case {
        uint32_t hysteresis;
        enAxisDirectionSense sense;
        std::vector<float> positions;
    };
    std::vector<float> up, upNoRemainder, down;
    for (int k = 0; k <= 13; ++k) {
        up.push_back(-250.0f + 30.0f * k);
        down.push_back(150.0f - 30.0f * k);
    }
    upNoRemainder = up;
    up.push_back(150.0f);
    down.push_back(-250.0f);
    const Case cases[] = {{0, ADS_POSITIVE, up}, {1, ADS_POSITIVE, upNoRemainder}, {0, ADS_NEGATIVE, down}};

    ConnectOffline();
    for (const Case& c : cases) {
        sink.Clear();
        CAxisData axis = MakeLine(AOM_X, -250.0, 150.0, 30.0, c.hysteresis, c.sense);
        ASSERT_EQ(Run(axis, offline, DTB_LINEAR), 0u) << ::testing::PrintToString(prompt.Calls().size());

        EXPECT_EQ(PositionsX(axis, 0, RUN_OUTWARD), c.positions);
        EXPECT_EQ(PositionsX(axis, 0, RUN_RETURN), c.positions)
            << "the in-run list reads from step 0 to step n";
        for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
            const std::vector<CStepData> steps = Steps(axis, 0, dir);
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps.front().GetData(DT_LINEAR), 0.0);
            for (const CStepData& s : steps) {
                const CWeatherData& w = s.GetWeatherData();
                EXPECT_EQ(w.GetAirHumidity(), 50.0);
                EXPECT_EQ(w.GetAirTemperature(), 20.0);
                for (unsigned m = 0; m < 3; ++m)
                    EXPECT_EQ(w.GetMatTemperature(m), 20.0);
                EXPECT_EQ(w.GetAirPressure(), 0.1);
            }
        }
        EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);

        const auto records = sink.Records();
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.front().message.id, fw::msg::kRun1dStart);
        EXPECT_EQ(records.front().message.lParam, intptr_t(DTB_LINEAR));
        ASSERT_TRUE(LastIsPosted(fw::msg::kRun1dFinished));
        const CAxisData finished = std::any_cast<CAxisData>(records.back().message.data);
        EXPECT_EQ(Bytes(finished), Bytes(axis));
        EXPECT_EQ(sink.Count(fw::msg::kRun1dStepUpdate), 2 * c.positions.size());
        const std::vector<fw::Message> updates = Messages(fw::msg::kRun1dStepUpdate);
        for (size_t i = 0; i < updates.size(); ++i) {
            EXPECT_EQ(updates[i].wParam, intptr_t(i + 1)) << "the steps stored so far";
            EXPECT_EQ(updates[i].lParam, intptr_t(updates.size())) << "all the run is to measure";
        }
        EXPECT_EQ(sink.Count(fw::msg::kRun1dStability), 0u);
    }
}

TEST_F(Run1D, StatusLinesAndTheRunLogLine) {
    ConnectOffline();
    CAxisData axis = MakeLine(AOM_X, -250.0, 150.0, 30.0);
    ASSERT_EQ(Run(axis, offline, DTB_LINEAR), 0u);

    const std::vector<std::string> runStatus = StatusTexts(fw::msg::kRunStatusText, 0);
    ASSERT_EQ(runStatus.size(), 30u);
    EXPECT_EQ(runStatus.front(), "Run 1 of 1: Executing step 0 of 13 of the out-run...");
    EXPECT_THAT(runStatus.back(), HasSubstr("of the in-run  (est."));
    // The in-run's count goes up as it comes back, like the out-run's.
    EXPECT_THAT(runStatus[15], HasSubstr("Executing step 0 of 13 of the in-run"));
    EXPECT_THAT(runStatus[16], HasSubstr("Executing step 1 of 13 of the in-run"));

    const std::vector<std::string> stepStatus = StatusTexts(fw::msg::kRun1dStepStatusText, 1);
    ASSERT_GE(stepStatus.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(stepStatus.begin(), stepStatus.begin() + 3),
              (std::vector<std::string>{"Moving...", "Waiting...", "Waiting..."}));
    EXPECT_EQ(std::count(stepStatus.begin(), stepStatus.end(), "Making Hysteresis move..."), 1);

    // Before the run: the start move's poll (100 ms), 1000 ms and 2000 ms; the run itself polls
    // the CMM once after each of its 30 moves and after the hysteresis move: 3.1 s.
    const std::vector<fw::Message> stamps = Messages(fw::msg::kRunTimeStamp);
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(stamps[0].data), "X-Axis, Run 0 (Linear): 00:00:03\r\n");
}

// The sign test's moves and the start move take more than a minute here, the thirty steps three
// seconds: the set-up, which the steps do not repeat, must not make the first estimate many minutes.
TEST_F(Run1D, TheTimeEstimateRestsOnTheMeasuredStepsAloneNotOnTheSetUp) {
    for (int move = 0; move < 3; ++move) {
        cmm.statusScript.insert(cmm.statusScript.end(), 250, CMM_BUSY); // 25 s
        cmm.statusScript.push_back(CMM_READY);
    }
    laser.values = {0.0, 1.0}; // the sign test passes at once
    CAxisData axis = MakeLine(AOM_X, -250.0, 150.0, 30.0);
    axis.SetStabilityLinear(1000.0);
    ASSERT_EQ(Run(axis, scripted, DTB_VER_STRAIGHTNESS), 0u);
    ASSERT_GE(clock.TotalSleptMs(), 75000u) << "the set-up was slow";

    const std::vector<std::string> estimates = Estimates();
    ASSERT_GE(estimates.size(), 28u) << "every line from step 2 on has one";
    EXPECT_EQ(estimates.front(), "(est. 1 min remaining)...");
    // The last in-run steps have less than a second to go.
    EXPECT_THAT(estimates, ::testing::Each(::testing::AnyOf(std::string("(est. 1 min remaining)..."),
                                                            std::string("(est. 0 min remaining)..."))));
}

// A controller that sets one speed for all axes (Ventrix takes X's) or one acceleration per axis
// refuses -1, so a template without one of the axes would never run there, in 1-D or in 6-D.
TEST_F(Run1D, TemplateSpeedsAndAccelerationsFillTheAxesItDoesNotMeasure) {
    struct Case {
        float x, y, z;
        float expected[3];
    };
    const Case cases[] = {{-1, 50, -1, {50, 50, 50}},
                          {-1, -1, 30, {30, 30, 30}},
                          {20, -1, -1, {20, 20, 20}},
                          {-1, 40, 60, {40, 40, 60}},
                          {10, -1, 70, {10, 10, 70}}};
    const std::pair<const char*, std::function<bool(RunCmm&, CAxisData&, CCmmCalibrationTemplate&)>>
        preparations[] = {{"1-D",
                           [](RunCmm& machine, CAxisData& axis, CCmmCalibrationTemplate& t) {
                               int r0 = -1;
                               bool allDone = true;
                               return CDataColl1D::PrepareDataCollection(&machine, &axis, &t, r0, DT_LINEAR,
                                                                         allDone, 0);
                           }},
                          {"6-D", [](RunCmm& machine, CAxisData& axis, CCmmCalibrationTemplate& t) {
                               RunLaser6D laser;
                               int r0 = -1;
                               return CDataColl6D::PrepareDataCollection(&machine, &laser, &axis, &t, r0, 0);
                           }}};
    for (const auto& [run, prepare] : preparations)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << run << ": " << c.x << " " << c.y << " " << c.z);
            CCmmCalibrationTemplate t;
            const float percents[3] = {c.x, c.y, c.z};
            for (int a = AOM_X; a <= AOM_Z; ++a)
                if (percents[a] > 0) {
                    CAxisData line = MakeLine(enAxisOfMeasurement(a), -250, 150, 30);
                    line.SetPerAccel(uint32_t(percents[a]));
                    line.SetPerVel(uint32_t(percents[a]) + 5);
                    t.GetAxisList().push_back(line);
                }
            RunCmm machine;
            CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
            ASSERT_TRUE(prepare(machine, axis, t));
            ASSERT_EQ(machine.accelerations.size(), 1u);
            EXPECT_EQ(machine.accelerations[0].x, c.expected[0]);
            EXPECT_EQ(machine.accelerations[0].y, c.expected[1]);
            EXPECT_EQ(machine.accelerations[0].z, c.expected[2]);
            ASSERT_EQ(machine.velocities.size(), 1u);
            EXPECT_EQ(machine.velocities[0].x, c.expected[0] + 5);
            EXPECT_EQ(machine.velocities[0].y, c.expected[1] + 5);
            EXPECT_EQ(machine.velocities[0].z, c.expected[2] + 5);
        }
}

TEST_F(Run1D, PreparationFailuresTellTheOperator) {
    struct Case {
        enCMMStatus velocity, accel, tempComp;
        int tempModel, tempEnabled, singleAxis;
        bool ok;
        std::string message;
        std::vector<int> tempCompSet;
    };
    const Case cases[] = {
        {CMM_ERROR,
         CMM_READY,
         CMM_READY,
         0,
         0,
         0,
         false,
         fw::LoadString(63007) + "Velocity out of range\n",
         {}},
        {CMM_READY,
         CMM_ERROR,
         CMM_READY,
         0,
         0,
         0,
         false,
         fw::LoadString(63008) + "Acceleration out of range\n",
         {}},
        {CMM_READY,
         CMM_READY,
         CMM_ERROR,
         1,
         1,
         0,
         false,
         "Invalid TempComp Enable Command\nTemperature compensation refused\n",
         {1}},
        // The parametric model is switched on only for a single-axis measurement.
        {CMM_READY, CMM_READY, CMM_READY, 2, 1, 0, true, "", {0}},
        {CMM_READY, CMM_READY, CMM_READY, 2, 1, 1, true, "", {1}},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        RunCmm machine;
        machine.velocityResult = c.velocity;
        machine.accelResult = c.accel;
        machine.tempCompResult = c.tempComp;
        CCmmCalibrationTemplate t;
        t.SetCompModels(0, c.tempModel);
        t.SetTempCompEnabled(c.tempEnabled);
        CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
        int r0 = 0;
        bool allDone = false;
        EXPECT_EQ(
            CDataColl1D::PrepareDataCollection(&machine, &axis, &t, r0, DT_LINEAR, allDone, c.singleAxis),
            c.ok);
        EXPECT_EQ(PromptTexts(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(machine.tempCompSet, c.tempCompSet);
    }

    // A parameter that cannot be set is reported, and the preparation goes on.
    prompt.Clear();
    RunCmm machine;
    machine.parameters = {{"ACC", "5"}};
    CCmmCalibrationTemplate t;
    t.GetParMapCal() = {{"ACC", "7"}, {"JERK", "2"}, {"ZZZ", "1"}};
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    int r0 = 0;
    bool allDone = false;
    EXPECT_TRUE(CDataColl1D::PrepareDataCollection(&machine, &axis, &t, r0, DT_LINEAR, allDone, 0));
    EXPECT_EQ(machine.parametersSet, (std::vector<std::pair<std::string, std::string>>{{"ACC", "7"}}));
    EXPECT_EQ(PromptTexts(),
              std::vector<std::string>{"An error occured setting the following parameter:\n\nJERK "
                                       ",2\n\n.Advanced parameter setup incomplete!"});
}

TEST_F(Run1D, AValueThatIsNoTemperatureIsNeverStoredAsAReading) {
    // Whatever a driver reports as read: not a number, infinite, below absolute zero.
    RunCmm machine;
    machine.impossibleTemps = {{2, std::nan("")}, {3, HUGE_VAL}, {4, -300.0}};
    CCmmCalibrationTemplate t;
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    for (unsigned sensor = 0; sensor < 32; ++sensor)
        axis.SetTempReading(0, DT_LINEAR, sensor, 19.5);
    int r0 = -1;
    bool allDone = true;
    ASSERT_TRUE(CDataColl1D::PrepareDataCollection(&machine, &axis, &t, r0, DT_LINEAR, allDone, 0));
    for (unsigned sensor = 0; sensor < 32; ++sensor)
        EXPECT_DOUBLE_EQ(axis.GetTempReading(0, DT_LINEAR, sensor),
                         sensor >= 1 && sensor <= 3 ? 19.5 : 20.0 + (sensor + 1) / 100.0)
            << sensor;
    ASSERT_EQ(prompt.Calls().size(), 1u);
    for (const char* named : {"channel 2 (nan)", "channel 3 (inf)", "channel 4 (-300)"})
        EXPECT_NE(prompt.Calls()[0].text.find(named), std::string::npos) << prompt.Calls()[0].text;
}

TEST_F(Run1D, TemperatureChannelThatFailsKeepsTheRunsReadingAndIsNamed) {
    RunCmm machine;
    machine.deadTempChannels = {6};
    CCmmCalibrationTemplate t;
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    for (unsigned sensor = 0; sensor < 32; ++sensor)
        axis.SetTempReading(0, DT_LINEAR, sensor, 19.5);
    int r0 = -1;
    bool allDone = true;
    ASSERT_TRUE(CDataColl1D::PrepareDataCollection(&machine, &axis, &t, r0, DT_LINEAR, allDone, 0));
    ASSERT_EQ(r0, 0);
    for (unsigned sensor = 0; sensor < 32; ++sensor)
        EXPECT_DOUBLE_EQ(axis.GetTempReading(0, DT_LINEAR, sensor),
                         sensor == 5 ? 19.5 : 20.0 + (sensor + 1) / 100.0)
            << sensor;
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_NE(prompt.Calls()[0].text.find("The temperature of channel 6 could not be read."),
              std::string::npos);
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONWARNING));
}

TEST_F(Run1D, EightCompleteRunsRefuseAndLeaveTheAxisAsItWas) {
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    axis.SetReqNoOfRuns(8);
    for (int r = 0; r < 8; ++r)
        FillRun(axis, r, 14, DTB_LINEAR);
    const std::vector<uint8_t> before = Bytes(axis);

    EXPECT_EQ(Run(axis, scripted, DTB_LINEAR), 2u);
    EXPECT_EQ(Bytes(axis), before);
    // That box alone: the CMM is fine, and no second box says otherwise.
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, fw::LoadString(ids::kStrEightRunsComplete));
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONINFORMATION));
    EXPECT_TRUE(LastIsPosted(fw::msg::kRun1dAborted));
    EXPECT_TRUE(cmm.moves.empty());
}

// The operator aborts run 7 of 8: the interrupted run is removed and no part of the error map, as
// its file will have it, so the map is calculated from the axis at once (not only once reopened).
TEST_F(Run1D, AnAbortLeavesAnAxisTheErrorMapTakesAtOnce) {
    class AbortingCmm : public RunCmm {
    public:
        using CCMMCtrl::MoveTo;
        fw::ManualResetEvent* stop = nullptr;
        int abortAtMove = -1;
        enCMMStatus MoveTo(float x, float y, float z, float w, int queue) override {
            if (int(moves.size()) == abortAtMove)
                stop->Set();
            return RunCmm::MoveTo(x, y, z, w, queue);
        }
    };
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    axis.SetReqNoOfRuns(8);
    for (int r = 0; r < 6; ++r) {
        FillRun(axis, r, 14, DTB_ALL);
        for (int t = 0; t < kNoOfDataTypes; ++t)
            axis.SetUsageInEM(r, t, 1);
    }
    AbortingCmm machine;
    machine.stop = &abort;
    machine.abortAtMove = 5; // step 4 of the out-run of run 7
    RunLaser1D meter;
    CRunDeviceSet devices(&machine, &meter, nullptr, nullptr);
    ASSERT_EQ(Run(axis, devices, DTB_LINEAR), 1u);
    EXPECT_TRUE(LastIsPosted(fw::msg::kRun1dAborted));
    EXPECT_EQ(axis.GetCount(6, RUN_OUTWARD), 0);

    CErrorMap::Run averaged;
    std::string message;
    EXPECT_EQ(CErrorMap::Average(averaged, axis, message), 1) << message;
    EXPECT_EQ(averaged.size(), 15u);
    for (int t = 0; t < kNoOfDataTypes; ++t)
        EXPECT_EQ(axis.GetRunStatus().IsUsedInEM(6, t), 0) << "kind " << t;
}

TEST_F(Run1D, WithEveryPlannedRunCompleteExactlyOneMoreRunIsMade) {
    struct Case {
        std::vector<int> complete;
        int emptied; // a run whose data was deleted: it requires steps but has none
        int made;
    };
    // The first run without data for this kind, else the next run index.
    const Case cases[] = {{{0, 1}, -1, 2}, {{0, 2}, 1, 1}, {{0, 2}, -1, 3}};
    for (const Case& c : cases) {
        sink.Clear();
        CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
        axis.SetReqNoOfRuns(2);
        for (int r : c.complete)
            FillRun(axis, r, 14, DTB_LINEAR);
        if (c.emptied >= 0)
            axis.SetRequiredSteps(c.emptied, 26);
        ASSERT_EQ(Run(axis, scripted, DTB_LINEAR), 0u);
        for (int r = 0; r < kMaxNoOfRuns; ++r) {
            const bool filled = std::count(c.complete.begin(), c.complete.end(), r) || r == c.made;
            EXPECT_EQ(axis.GetCount(r, RUN_OUTWARD), filled ? 15 : 0) << "run " << r;
        }
        EXPECT_EQ(Steps(axis, c.complete[0], RUN_OUTWARD)[3].GetData(DT_LINEAR), 0.5) << "earlier runs stay";
        EXPECT_EQ(axis.GetReqNoOfRuns(), 2u);
        const std::vector<fw::Message> stamps = Messages(fw::msg::kRunTimeStamp);
        ASSERT_EQ(stamps.size(), 1u);
        EXPECT_THAT(std::any_cast<std::string>(stamps[0].data),
                    HasSubstr("X-Axis, Run " + std::to_string(c.made) + " (Linear)"));
    }
}

// A fault of the CMM on the way to the first step (its position not read, the move to the start
// refused) ends the collection as a fault mid-run does: told, and not as the operator's Abort.
TEST_F(Run1D, ACmmFaultBeforeTheFirstStepEndsTheCollectionAsAFault) {
    struct Case {
        const char* name;
        std::function<void(RunCmm&)> fault;
        std::string told; // how the operator's message begins
    };
    const Case cases[] = {
        {"the position the run starts from", [](RunCmm& m) { m.failPositionAt = 0; },
         "The following error has been reported by the CMM while reading the current position:"},
        {"the move to the start", [](RunCmm& m) { m.failMoveAt = 0; },
         "The CMM reported the following error during a move:\n\nServo error on X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.Clear();
        prompt.Clear();
        RunCmm machine;
        c.fault(machine);
        CRunDeviceSet devices(&machine, &laser, nullptr, nullptr);
        CAxisData axis = MakeLine(AOM_X, -250, -130, 30);
        EXPECT_EQ(Run(axis, devices, DTB_LINEAR), 2u);
        ASSERT_EQ(PromptTexts().size(), 1u);
        EXPECT_THAT(PromptTexts()[0], ::testing::StartsWith(c.told));
        EXPECT_TRUE(LastIsPosted(fw::msg::kRun1dAborted));
        EXPECT_TRUE(EndedOnFault());
        EXPECT_EQ(laser.stepCaptures, 0);
    }
}

// A fault in run 2 of an axis whose run 1 is complete: the run ends at once without sampling
// where the CMM did not arrive, the operator reads the fault and that the run was not kept, run 2
// is cleaned up as an aborted run is, and a collection of another kind on the axis then runs.
TEST_F(Run1D, AFaultMidRunIsToldAndCleanedUpAndTheNextKindOnTheAxisRuns) {
    struct Case {
        const char* name;
        std::function<void(RunCmm&, RunLaser1D&)> fault;
        int captures;     // step captures before the run ended
        std::string told; // what the operator reads before the note
    };
    const std::string moveFailed = "The CMM reported the following error during a move:\n\n";
    // Move 0 is the start move; step k is move k + 1. Step 4 stands at X = -130, step 14 at 150.
    const Case cases[] = {
        {"a move the CMM refuses", [](RunCmm& m, RunLaser1D&) { m.failMoveAt = 5; }, 4,
         moveFailed + "Servo error on X\n"},
        {"a move the CMM does not finish", [](RunCmm& m, RunLaser1D&) { m.busyFromMove = 5; }, 4,
         "The CMM did not finish its move within 30 seconds.\nData collection will be aborted."},
        {"a move the controller refuses after taking it",
         [](RunCmm& m, RunLaser1D&) { m.refuseMoveLaterAt = 5; }, 4,
         moveFailed + RunCmm::Refusal(-130.0f) + "\n"},
        {"a hysteresis move the controller refuses after taking it",
         [](RunCmm& m, RunLaser1D&) { m.refuseRelativeMovesLater = true; }, 15,
         moveFailed + RunCmm::Refusal(150.0f) + "\n"},
        {"a move on a line that was lost",
         [](RunCmm& m, RunLaser1D&) {
             m.failMoveAt = 5;
             m.lineLost = true;
         },
         4, kLinkLost},
        // The instrument has shown its own box; the run's text is the note.
        {"a step the laser cannot capture", [](RunCmm&, RunLaser1D& l) { l.captureFailsFrom = 4; }, 5, ""},
    };
    const std::string note = fw::Format(CDataCollection::kRunNotKept, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.Clear();
        prompt.Clear();
        RunCmm machine;
        RunLaser1D meter;
        c.fault(machine, meter);
        CRunDeviceSet devices(&machine, &meter, nullptr, nullptr);
        CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
        axis.SetReqNoOfRuns(2);
        FillRun(axis, 0, 14, DTB_LINEAR);

        EXPECT_EQ(Run(axis, devices, DTB_LINEAR), 2u);
        EXPECT_EQ(meter.stepCaptures, c.captures);
        ASSERT_EQ(PromptTexts().size(), 1u);
        EXPECT_THAT(PromptTexts()[0], ::testing::StartsWith(c.told));
        EXPECT_THAT(PromptTexts()[0], ::testing::EndsWith(note));
        EXPECT_TRUE(LastIsPosted(fw::msg::kRun1dAborted));
        EXPECT_TRUE(EndedOnFault());
        EXPECT_EQ(axis.GetCount(1, RUN_OUTWARD), 0) << "the interrupted run is not kept";
        EXPECT_EQ(axis.GetCount(1, RUN_RETURN), 0);
        EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE) << "the complete run stays";
        EXPECT_EQ(axis.GetReqNoOfRuns(), 2u);

        // Pitch on the same axis: into the positions of run 1, and a new run 2.
        prompt.Clear();
        EXPECT_EQ(Run(axis, scripted, DTB_PITCH), 0u) << testing::PrintToString(PromptTexts());
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(axis.GetRunStatus().GetStatus(r, DT_PITCH), RUN_COMPLETE) << r;
        EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    }
}

// A kind added to a run whose steps another kind measured: a fault clears only the new kind.
TEST_F(Run1D, AFaultWhileAKindJoinsAMeasuredRunClearsOnlyThatKind) {
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    FillRun(axis, 0, 14, DTB_LINEAR);
    laser.deviations = {0.0, 0.002};
    cmm.failMoveAt = 5;
    EXPECT_EQ(Run(axis, scripted, DTB_PITCH), 2u);
    EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 15);
    EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    EXPECT_NE(axis.GetRunStatus().GetStatus(0, DT_PITCH), RUN_COMPLETE);
    for (const CStepData& s : Steps(axis, 0, RUN_OUTWARD)) {
        EXPECT_EQ(s.GetData(DT_LINEAR), 0.5);
        EXPECT_EQ(s.GetData(DT_PITCH), 0.0) << "the pitch of steps 0 to 3 is cleared";
    }
}

TEST_F(Run1D, LinearStepOneFarFromStepZeroIsMeasuredAgainAfterAToggle) {
    struct Case {
        std::vector<double> deviations; // per step capture: steps 0, 1, 1, ...
        int toggles;
        double stored; // at step 1; NAN: the run stops there, as no machine's error changes so much
    };
    const Case cases[] = {
        {{0, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0}, 3, NAN}, // the fourth measurement stands
        {{0, 5, 0.25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, -0.25},
        {{0, 0.3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, -0.3},
    };
    for (const Case& c : cases) {
        RunCmm machine;
        RunLaser1D meter;
        meter.deviations = c.deviations;
        CRunDeviceSet devices(&machine, &meter, nullptr, nullptr);
        CAxisData axis = MakeLine(AOM_X, -250, -130, 30); // steps 0..4
        ASSERT_EQ(Run(axis, devices, DTB_LINEAR), std::isnan(c.stored) ? 2u : 0u);
        EXPECT_EQ(meter.dirToggles, c.toggles);
        if (std::isnan(c.stored)) {
            EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 0);
            continue;
        }
        EXPECT_NEAR(Steps(axis, 0, RUN_OUTWARD)[1].GetData(DT_LINEAR), c.stored, 1e-9);
        EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 5);
    }
}

TEST_F(Run1D, StraightnessRunsFirstTestTheLaserDirectionSense) {
    struct Case {
        std::deque<double> values; // laser value at the base, at the test position, ...
        bool longAxis;
        int answer;
        unsigned exit;
        int toggles;
        std::vector<std::string> messages;
    };
    const std::string weak =
        "The laser signal appears to be weak because the sign test motion did not return a "
        "suitable value.\nPlease re-check the alignment of the optics.";
    const std::string failed = "Orvane is unable to successfully set the laser direction sense.\nThe data "
                               "collection run will be aborted.\n\nCheck the laser signal and then set the "
                               "direction manually before trying again";
    const Case cases[] = {
        {{0.0, 1.0}, false, 0, 0, 0, {}},
        {{0.0, -1.0, 0.0, 1.0}, false, 0, 0, 1, {}},
        {{0.0, -1.0, 0.0, -1.0, 0.0, -1.0}, false, 0, 2, 3, {failed}},
        {{0.0, 0.1}, false, 0, 2, 0, {weak}},
        {{0.0, 0.1}, true, fw::IDYES, 0, 0, {}},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        if (c.answer)
            prompt.QueueAnswer(c.answer);
        RunCmm machine;
        machine.PlaceAt(0.0f, 40.0f, -10.0f);
        RunLaser1D meter;
        meter.values = c.values;
        CRunDeviceSet devices(&machine, &meter, nullptr, nullptr);
        CAxisData axis = c.longAxis ? MakeLine(AOM_X, -1500, 1500, 1000) : MakeLine(AOM_X, -250, -130, 30);
        axis.SetStabilityLinear(1000.0);

        EXPECT_EQ(Run(axis, devices, DTB_HOR_STRAIGHTNESS), c.exit);
        EXPECT_EQ(meter.dirToggles, c.toggles);
        // The test moves go 1 mm across the axis (Y for horizontal straightness on X) and back.
        ASSERT_GE(machine.moves.size(), 2u);
        EXPECT_EQ(machine.moves[0].y, 41.0f);
        EXPECT_EQ(machine.moves[0].x, 0.0f);
        EXPECT_EQ(machine.moves[1].y, 40.0f);
        std::vector<std::string> texts = PromptTexts();
        if (c.longAxis) {
            ASSERT_FALSE(texts.empty());
            EXPECT_THAT(texts[0], HasSubstr("Are you using Long Straightness Optics?"));
            EXPECT_EQ(meter.modesSet.back(), MEAS_MODE_STRAIGHTNESS_LONG);
            texts.erase(texts.begin());
        }
        EXPECT_EQ(texts, c.messages);
    }
}

TEST_F(Run1D, TheOfflineLaserSaysItSeesNoSidewaysMoveInsteadOfBlamingTheOptics) {
    const std::string told = fw::LoadString(ids::kStrOfflineLaserNoSideways);
    EXPECT_THAT(told, HasSubstr("The offline laser measures no sideways move"));
    for (unsigned bits : {DTB_HOR_STRAIGHTNESS, DTB_VER_STRAIGHTNESS, DTB_ROLL}) {
        SCOPED_TRACE(bits);
        prompt.Clear();
        offlineLaser.Connect();
        offlineLaser.Initialize();
        RunCmm machine;
        CRunDeviceSet devices(&machine, &offlineLaser, nullptr, nullptr);
        CAxisData axis = MakeLine(AOM_X, -250, -130, 30);
        EXPECT_EQ(Run(axis, devices, bits), 2u);
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{told});
        EXPECT_TRUE(machine.moves.empty()) << "no test move the laser cannot see";
        EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 0);
    }
}

TEST_F(Run1D, AKindAddedToAMeasuredRunJoinsItsStepsInPlace) {
    struct Case {
        unsigned existing;
        unsigned bits;
        bool positionsRewritten;
    };
    // Only a linear run rewrites the positions and the environment of the stored steps.
    const Case cases[] = {{DTB_LINEAR, DTB_HOR_STRAIGHTNESS, false},
                          {DTB_HOR_STRAIGHTNESS, DTB_LINEAR, true}};
    for (const Case& c : cases) {
        RunCmm machine;
        machine.manual = 1;
        RunLaser1D meter;
        CRunDeviceSet devices(&machine, &meter, nullptr, nullptr);
        CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
        FillRun(axis, 0, 14, c.existing);
        // Stored steps lie 5 mm off in Y, so a rewritten position shows.
        for (int dir : {RUN_OUTWARD, RUN_RETURN})
            for (int k = 0; k <= 14; ++k) {
                CAxisData::Position p = axis.FindIndex(0, k, dir);
                CStepData s = axis.GetAt(0, p, dir);
                s.SetNominal(s.GetNominalX(), 5.0, 0.0);
                axis.SetAt(0, p, s, dir, 0, 0, 0);
            }

        ASSERT_EQ(Run(axis, devices, c.bits), 0u);
        EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 15);
        EXPECT_EQ(axis.GetCount(0, RUN_RETURN), 15);
        const int oldKind = c.existing == DTB_LINEAR ? DT_LINEAR : DT_HOR_STRAIGHTNESS;
        const int newKind = c.bits == DTB_LINEAR ? DT_LINEAR : DT_HOR_STRAIGHTNESS;
        for (int dir : {RUN_OUTWARD, RUN_RETURN})
            for (const CStepData& s : Steps(axis, 0, dir)) {
                EXPECT_EQ(s.GetData(oldKind), 0.5);
                EXPECT_NE(s.GetData(newKind), 0.5);
                EXPECT_EQ(s.GetNominalY(), c.positionsRewritten ? 0.0 : 5.0);
                EXPECT_EQ(s.GetWeatherData().GetAirHumidity(), c.positionsRewritten ? 45.0 : 0.0);
            }
        EXPECT_EQ(axis.GetRunStatus().GetDataTypeComplete(0), DTB_LINEAR | DTB_HOR_STRAIGHTNESS);
    }
}

// The operator's Cancel in the machine-start question, before the run or on either of its ways, ends
// the run without a word after it.
TEST_F(Run1D, CancellingMachineStartEndsTheRunWithoutASecondBox) {
    struct Case {
        int estopCheck; // 0 is the preparation's, then one before every step
    };
    // Before the run, on the out-run, on the in-run.
    const Case cases[] = {{0}, {2}, {1 + 5 + 1}};
    for (const Case& c : cases) {
        prompt.Clear();
        sink.Clear();
        prompt.QueueAnswer(fw::IDCANCEL);
        RunCmm machine;
        machine.estopAtCheck = {c.estopCheck};
        RunLaser1D meter;
        CRunDeviceSet devices(&machine, &meter, nullptr, nullptr);
        CAxisData axis = MakeLine(AOM_X, -250, -130, 30); // steps 0..4
        EXPECT_EQ(Run(axis, devices, DTB_LINEAR), 2u);
        const std::vector<std::string> expected{"Please put the CMM in Machine Start\nand hit the Retry "
                                                "button.\nCancel to abort data collection."};
        EXPECT_EQ(PromptTexts(), expected) << "check " << c.estopCheck;
        EXPECT_TRUE(LastIsPosted(fw::msg::kRun1dAborted));
        EXPECT_FALSE(EndedOnFault()) << "the operator's choice";
        EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 0);
    }
}

// An emergency-stop state the CMM does not give twice is never taken for machine start: before the
// run it is told and nothing moves; during the run it is a fault and the run is not kept.
TEST_F(Run1D, AnEStopStateTheCmmDoesNotGiveStopsTheCollection) {
    const std::string notRead =
        "The CMM controller did not give whether it is in emergency stop: the machine "
        "is not moved on a state it did not report, and data collection stops.\n\n"
        "Timeout";
    struct Case {
        std::set<int> failing; // the checks that time out: 0 is the preparation's, then one before every step
        std::vector<std::string> told;
        size_t moves;
        bool fault;
    };
    const Case cases[] = {
        {{0, 1}, {notRead}, 0, false},
        // The move to the start, steps 0 and 1, and then the check before step 2 fails.
        {{3, 4}, {notRead + "\n\n" + fw::Format(CDataCollection::kRunNotKept, 1)}, 3, true},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        sink.Clear();
        RunCmm machine;
        machine.failEStopAt = c.failing;
        RunLaser1D meter;
        CRunDeviceSet devices(&machine, &meter, nullptr, nullptr);
        CAxisData axis = MakeLine(AOM_X, -250, -130, 30); // steps 0..4
        EXPECT_EQ(Run(axis, devices, DTB_LINEAR), 2u);
        EXPECT_EQ(PromptTexts(), c.told);
        EXPECT_EQ(machine.moves.size(), c.moves) << "no move after a check that failed";
        EXPECT_TRUE(LastIsPosted(fw::msg::kRun1dAborted));
        EXPECT_EQ(EndedOnFault(), c.fault);
        EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 0);
    }
}

TEST_F(Run1D, SettlingRelaxesTheToleranceOnceBeforeAskingTheOperator) {
    struct Case {
        float jitter; // readings alternate +-jitter: the range is twice it
        std::deque<int> answers;
        unsigned exit;
        size_t questions;
    };
    const Case cases[] = {
        {0.0075f, {}, 0, 0}, // 0.015: within the doubled tolerance of 0.02
        // 0.03: asked at each of the four steps, and ignored.
        {0.015f, {fw::IDIGNORE, fw::IDIGNORE, fw::IDIGNORE, fw::IDIGNORE}, 0, 4},
        {0.015f, {fw::IDABORT}, 2, 1},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        for (int a : c.answers)
            prompt.QueueAnswer(a);
        RunCmm machine;
        machine.jitter = c.jitter;
        RunLaser1D meter;
        meter.maxWaits = 3;
        CRunDeviceSet devices(&machine, &meter, nullptr, nullptr);
        CAxisData axis = MakeLine(AOM_X, -250, -220, 30); // steps 0 and 1 each way
        axis.SetStabilityLinear(10.0);                    // 0.01 mm
        EXPECT_EQ(Run(axis, devices, DTB_LINEAR), c.exit);
        const std::vector<std::string> texts = PromptTexts();
        size_t questions = 0;
        for (const std::string& t : texts)
            if (t.find("The range of readings from the CMM is to large (0.0300)") == 0)
                ++questions;
        EXPECT_EQ(questions, c.questions);
        if (c.exit == 2) {
            EXPECT_THAT(texts.back(), ::testing::EndsWith(fw::Format(CDataCollection::kRunNotKept, 1)));
            EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 0) << "the run the operator ended is not kept";
        }
    }
}

// A position read that fails while a step settles is told in the sampler's own box, a lost line
// with how to connect the CMM again, and then that the run was not kept: nothing repeats the fault.
TEST_F(Run1D, APositionReadThatFailsMidRunIsToldOnceAndTheRunIsNotKept) {
    const struct {
        bool lineLost;
        std::string text;
    } cases[] = {
        {false, "The following error has been reported by the CMM while reading the current position:\n\n"
                "Position read timed out\n"},
        {true, kLinkLost},
    };
    for (const auto& c : cases) {
        sink.Clear();
        prompt.Clear();
        RunCmm machine;
        // The reads of the start, of the start move's check and of step 0 go through; step 1 settles.
        machine.failPositionAt = 8;
        machine.lineLost = c.lineLost;
        RunLaser1D meter;
        CRunDeviceSet devices(&machine, &meter, nullptr, nullptr);
        CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
        EXPECT_EQ(Run(axis, devices, DTB_LINEAR), 2u);
        EXPECT_EQ(PromptTexts(),
                  (std::vector<std::string>{c.text, fw::Format(CDataCollection::kRunNotKept, 1)}));
        EXPECT_EQ(prompt.Calls()[0].title, "CMM Error");
        EXPECT_TRUE(LastIsPosted(fw::msg::kRun1dAborted));
    }
}

TEST_F(Run1D, ALaterRunMustStartWhereTheEarlierRunsStarted) {
    struct Case {
        float y, z; // the machine across the axis, against the stored start at Y 2, Z -3
        bool singleAxis;
        unsigned exit;
    };
    const Case cases[] = {{2.6f, -3.3f, false, 0}, {2.6f, -3.5f, false, 2}, {2.6f, -3.5f, true, 0}};
    for (const Case& c : cases) {
        prompt.Clear();
        RunCmm machine;
        machine.PlaceAt(0.0f, c.y, c.z);
        RunLaser1D meter;
        CRunDeviceSet devices(&machine, &meter, nullptr, nullptr);
        CAxisData axis = MakeLine(AOM_X, -250, -130, 30);
        axis.SetReqNoOfRuns(2);
        FillRun(axis, 0, 4, DTB_LINEAR);
        axis.SetStartPos(DT_LINEAR, CCmmPos(-250.0, 2.0, -3.0));
        tagTHREADPARAMS p = Params(axis, devices, DTB_LINEAR);
        p.bSingleAxis = c.singleAxis;
        EXPECT_EQ(CDataColl1D::CoreCollectAxisData1D(&p), c.exit);
        if (c.exit == 2) {
            ASSERT_EQ(PromptTexts().size(), 1u);
            EXPECT_THAT(PromptTexts()[0], HasSubstr("re-position the CMM to \nY= 2.0 \nZ=-3.0 \n \nNote"));
            EXPECT_TRUE(machine.moves.empty());
        }
    }
}

TEST_F(Run1D, AFailedWeatherCaptureEndsTheCollectionBeforeTheRun) {
    laser.envCaptureResult = -114;
    CAxisData axis = MakeLine(AOM_X, -250, -130, 30);
    EXPECT_EQ(Run(axis, scripted, DTB_LINEAR), 1u);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(
        prompt.Calls()[0].text,
        "An following error code occured while capturing the weather data: -114\nData collection will be "
        "aborted.");
    EXPECT_EQ(prompt.Calls()[0].title, "1-D LASER error");
    EXPECT_EQ(laser.stepCaptures, 0);
    EXPECT_TRUE(LastIsPosted(fw::msg::kRun1dAborted));
}

// The laser's expansion compensation follows whether the CMM compensates its temperature: a read
// that times out is asked again, and a state the CMM does not give stops the run before the laser
// is set, never taken as "not compensating".
TEST_F(Run1D, TheLasersExpansionIsSetOnlyFromTheTemperatureStateTheCmmGave) {
    cmm.tempCompEnabled = 1;
    cmm.failTempCompReads = 1;
    CAxisData axis = MakeLine(AOM_X, -250, -130, 30);
    ASSERT_EQ(Run(axis, scripted, DTB_LINEAR), 0u) << ::testing::PrintToString(prompt.Calls().size());
    EXPECT_EQ(laser.expCoeffs, std::vector<double>{0.0001});

    laser.expCoeffs.clear();
    prompt.Clear();
    sink.Clear();
    cmm.failTempCompReads = -1;
    const int captures = laser.stepCaptures;
    CAxisData again = MakeLine(AOM_X, -250, -130, 30);
    EXPECT_NE(Run(again, scripted, DTB_LINEAR), 0u);
    EXPECT_TRUE(laser.expCoeffs.empty());
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_THAT(prompt.Calls()[0].text, HasSubstr("did not give whether its temperature compensation is on"));
    EXPECT_THAT(prompt.Calls()[0].text, HasSubstr("Timeout"));
    EXPECT_EQ(laser.stepCaptures, captures) << "no step is measured";
    EXPECT_TRUE(LastIsPosted(fw::msg::kRun1dAborted));
}

TEST_F(Run1D, ALevelRollRunNeedsNoLaser) {
    testdev::ScriptedLevel level;
    level.readings = {2e-5};
    CRunDeviceSet devices(&cmm, nullptr, nullptr, &level);
    CAxisData axis = MakeLine(AOM_X, -250, -130, 30);
    ASSERT_EQ(Run(axis, devices, DTB_ROLL_LEVEL), 0u);
    EXPECT_TRUE(prompt.Calls().empty());
    for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
        ASSERT_EQ(axis.GetCount(0, dir), 5);
        for (const CStepData& s : Steps(axis, 0, dir))
            EXPECT_EQ(s.GetData(DT_ROLL), 0.0);
    }
    EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_ROLL), RUN_COMPLETE);

    CRunDeviceSet noLevel(&cmm, &laser, nullptr, nullptr);
    CAxisData other = MakeLine(AOM_X, -250, -130, 30);
    EXPECT_EQ(Run(other, noLevel, DTB_ROLL_LEVEL), 2u);
    EXPECT_EQ(PromptTexts().back(),
              "This measurement requires the use of a LEVEL\nCurrently there is no Level "
              "connected\nGo to the Equipment Manager and connect the Level");
}

} // namespace
