// The run object: its worker thread, the abort, the driver hand-over and the end-of-axis notice.
#include "equipment/EquipmentMgr.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/Notifier.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"
#include "runs/DataColl1D.h"
#include "runs/DataColl6D.h"
#include "runs/DriverHandOver.h"
#include "runs/EndOfAxisNotice.h"
#include "runs/RunDeviceSet.h"
#include "tests/common/FakeProgram.h"
#include "tests/common/TestHome.h"
#include "tests/runs/RunFakes.h"
#include "tests/runs/RunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

using namespace runfakes;

namespace {

class DataCollection : public RunFixture {
protected:
    // Answers the sent messages with onSent and signals when the finish or abort message is posted
    // (noting "end" in the trace, when given).
    void Watch(std::function<void(const fw::Message&)> onSent = {}, CallTrace* trace = nullptr) {
        m_ended = std::promise<uint32_t>();
        m_end = m_ended.get_future();
        sink.SetHandler([this, onSent, trace](const fw::Message& m) -> intptr_t {
            const bool end = m.id == fw::msg::kRun1dFinished || m.id == fw::msg::kRun1dAborted ||
                             m.id == fw::msg::kRun6dFinished || m.id == fw::msg::kRun6dAborted;
            if (end && trace)
                trace->Add("end");
            if (end)
                m_ended.set_value(m.id);
            else if (onSent)
                onSent(m);
            return 0;
        });
    }
    // The posted message that ended the worker; 0 when none came within a generous time.
    uint32_t WaitForEnd() {
        return m_end.wait_for(std::chrono::seconds(60)) == std::future_status::ready ? m_end.get() : 0;
    }

    RunCmm cmm;
    RunLaser1D laser;
    CRunDeviceSet devices{&cmm, &laser, nullptr, nullptr};

private:
    std::promise<uint32_t> m_ended;
    std::future<uint32_t> m_end;
};

TEST_F(DataCollection, AbortDuringARunEndsItWithinOneStepAndKeepsThePlan) {
    CDataColl1D run(&devices);
    int updates = 0;
    Watch([&](const fw::Message& m) {
        if (m.id == fw::msg::kRun1dStepUpdate && ++updates == 4)
            run.Abort();
    });
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    axis.SetReqNoOfRuns(2);
    ASSERT_TRUE(run.CollectAxisData(&sink, &axis, &plan, DTB_LINEAR, "SN1", 0));
    EXPECT_TRUE(run.IsRunning());

    EXPECT_EQ(WaitForEnd(), fw::msg::kRun1dAborted);
    EXPECT_TRUE(run.DataCollAborted());
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(sink.Count(fw::msg::kRun1dStepUpdate), 4u);
    EXPECT_EQ(sink.Count(fw::msg::kRun1dFinished), 0u);
    EXPECT_EQ(laser.stepCaptures, 4);
    EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 0) << "the interrupted run is removed";
    EXPECT_EQ(axis.GetReqNoOfRuns(), 2u) << "a 1-D run never raised the plan, so it keeps it";
    EXPECT_TRUE(prompt.Calls().empty());
}

// One 1-D or 6-D collection of a single run over five positions, for the abort tests.
class AbortedCollection : public DataCollection {
protected:
    AbortedCollection() {
        // Five recorded samples per 6-D step keep the runs short.
        plan.SetHighSpeedParams(100, 50, 12);
        plan.SetDwellTime(500);
        laser6.follows = &cmm;
    }
    std::unique_ptr<CDataCollection> Make(bool sixD) {
        if (sixD)
            return std::make_unique<CDataColl6D>(&both);
        return std::make_unique<CDataColl1D>(&both);
    }
    static CAxisData Line() { return MakeLine(AOM_X, -250, -130, 30); }
    static uint32_t Finished(bool sixD) { return sixD ? fw::msg::kRun6dFinished : fw::msg::kRun1dFinished; }
    // Ends the collection as its owner does on the end message; true when it ended as finished.
    static bool End(CDataCollection& run, uint32_t message, bool sixD) {
        if (message == Finished(sixD))
            return run.DataCollFinished(false);
        run.DataCollAborted();
        return false;
    }

    RunLaser6D laser6;
    CRunDeviceSet both{&cmm, &laser, &laser6, nullptr};
};

// The operator's Abort undoes the run it finds in progress; a run whose every step was stored is
// kept whatever comes after it, and the operator reads that it was. The document's comments get a
// run's log line only once the run is complete.
TEST_F(AbortedCollection, AnAbortUndoesTheRunInProgressButNeverACompleteOne) {
    constexpr int kUpdates = 10; // five positions out and five back
    struct Point {
        std::string name;
        int afterUpdate = 0;        // Abort in the handler of this step update (1-based)
        bool atTimeStamp = false;   // Abort while the run's log line is handled
        bool afterFinished = false; // Abort after the end message was posted, before the owner handles it
    };
    std::vector<Point> points;
    for (int i = 1; i <= kUpdates; ++i)
        points.push_back({"after step update " + std::to_string(i), i});
    points.push_back({"at the log line", 0, true});
    points.push_back({"after the finish was posted", 0, false, true});
    const std::string kept = "Run 1 was already complete and was kept.";

    for (bool sixD : {false, true}) {
        const uint32_t update = sixD ? fw::msg::kRun6dStepUpdate : fw::msg::kRun1dStepUpdate;
        for (const Point& point : points) {
            SCOPED_TRACE((sixD ? "6-D, " : "1-D, ") + point.name);
            prompt.Clear();
            sink.Clear();
            std::unique_ptr<CDataCollection> run = Make(sixD);
            CAxisData axis = Line();
            int updates = 0;
            Watch([&](const fw::Message& m) {
                if ((m.id == update && ++updates == point.afterUpdate) ||
                    (m.id == fw::msg::kRunTimeStamp && point.atTimeStamp))
                    run->Abort();
            });
            ASSERT_TRUE(run->CollectAxisData(&sink, &axis, &plan, sixD ? 111 : DTB_LINEAR, "SN1", 0));
            const uint32_t end = WaitForEnd();
            ASSERT_NE(end, 0u);
            if (point.afterFinished)
                run->Abort();
            const bool complete = point.afterUpdate == 0 || point.afterUpdate == kUpdates;
            EXPECT_EQ(End(*run, end, sixD), complete);
            EXPECT_FALSE(run->IsRunning());
            EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), complete ? RUN_COMPLETE : RUN_NO_DATA);
            EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), complete ? 5 : 0);
            EXPECT_EQ(axis.GetReqNoOfRuns(), 1u);
            EXPECT_EQ(sink.Count(fw::msg::kRunTimeStamp), complete ? 1u : 0u);
            EXPECT_EQ(PromptTexts(), complete ? std::vector<std::string>{kept} : std::vector<std::string>{});
            EXPECT_LE(updates, point.afterUpdate ? point.afterUpdate : kUpdates);
        }
    }
}

// The Abort after the last step of a run: when another would follow, the collection stops there,
// or in the next run before it stored a step; a 6-D collection that added its run to the plan keeps
// the plan's count. The complete run stays, the operator reads that it was kept, and the end
// message names it for the status bar.
TEST_F(AbortedCollection, AnAbortAfterARunsLastStepKeepsItAndStoresNoOther) {
    struct Case {
        const char* what;
        bool sixD;
        bool planRaised; // run 1 complete already: the collection adds a run to the plan
        int made;        // the run the collection makes first
        bool finished;
        bool atNextMove; // the Abort comes as the next run's first move starts, not at the last step
    };
    const Case cases[] = {
        {"1-D, two runs planned", false, false, 0, false, false},
        {"6-D, two runs planned", true, false, 0, false, false},
        {"6-D, a run added to the plan", true, true, 1, true, false},
        {"1-D, at the next run's first move", false, false, 0, false, true},
        {"6-D, at the next run's first move", true, false, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.Clear();
        sink.Clear();
        std::unique_ptr<CDataCollection> run = Make(c.sixD);
        CAxisData axis = Line();
        if (c.planRaised)
            FillRun(axis, 0, 4, 111, 0.0);
        else
            axis.SetReqNoOfRuns(2);
        const uint32_t update = c.sixD ? fw::msg::kRun6dStepUpdate : fw::msg::kRun1dStepUpdate;
        int updates = 0;
        Watch([&](const fw::Message& m) {
            if (m.id == update && ++updates == 10 && !c.atNextMove)
                run->Abort();
            // The run-status line of the next run's first step: its move is still on its way.
            if (m.id == fw::msg::kRunStatusText && m.wParam == 0 && updates == 10 && c.atNextMove) {
                cmm.statusScript.assign(1, CMM_BUSY);
                run->Abort();
            }
        });
        ASSERT_TRUE(run->CollectAxisData(&sink, &axis, &plan, c.sixD ? 111 : DTB_LINEAR, "SN1", 0));
        const uint32_t end = WaitForEnd();
        EXPECT_EQ(end == Finished(c.sixD), c.finished);
        if (!c.finished) {
            const fw::Message ended = sink.Records().back().message;
            EXPECT_EQ(ended.wParam, 0) << "the operator's, not a fault's";
            EXPECT_EQ(ended.lParam, c.made + 1) << "the run kept last";
        }
        EXPECT_EQ(End(*run, end, c.sixD), c.finished);
        EXPECT_EQ(axis.GetRunStatus().GetStatus(c.made, DT_LINEAR), RUN_COMPLETE);
        EXPECT_EQ(axis.GetCount(c.made, RUN_RETURN), 5);
        EXPECT_EQ(axis.GetCount(c.made + 1, RUN_OUTWARD), 0);
        EXPECT_EQ(axis.GetReqNoOfRuns(), 2u) << "the plan keeps the complete run";
        EXPECT_EQ(updates, 10) << "no step of another run";
        EXPECT_EQ(sink.Count(fw::msg::kRunTimeStamp), 1u);
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{
                                     fw::Format("Run %i was already complete and was kept.", c.made + 1)});
    }
}

TEST_F(AbortedCollection, AnAbortAtAnyMomentOnAnotherThreadNeverLeavesAPartialRun) {
    // The operator's thread aborts while the worker runs on its own, at moments spread over the
    // whole collection, from before the first step to after the end message: the run is either
    // undone whole, or complete, kept and told.
    std::mt19937 random(45);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    for (int i = 0; i < 200; ++i) {
        const bool sixD = i % 2 != 0;
        prompt.Clear();
        std::unique_ptr<CDataCollection> run = Make(sixD);
        CAxisData axis = Line();
        Watch();
        ASSERT_TRUE(run->CollectAxisData(&sink, &axis, &plan, sixD ? 111 : DTB_LINEAR, "SN1", 0));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        run->Abort();
        const uint32_t end = WaitForEnd();
        ASSERT_NE(end, 0u);
        const bool finished = End(*run, end, sixD);
        const bool complete = axis.GetRunStatus().GetStatus(0, DT_LINEAR) == RUN_COMPLETE;
        ASSERT_EQ(finished, complete) << "collection " << i;
        ASSERT_EQ(axis.GetCount(0, RUN_RETURN), complete ? 5 : 0) << "collection " << i;
        ASSERT_EQ(PromptTexts().size(), complete ? 1u : 0u) << "collection " << i;
    }
}

TEST_F(DataCollection, ARunOfTheEquipmentManagerTakesTheDriversInItsSlots) {
    CEquipmentMgr manager;
    ASSERT_EQ(manager.InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1);
    ASSERT_EQ(manager.InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 1);
    CDataColl1D run(&manager);
    Watch();
    CAxisData axis = MakeLine(AOM_X, -250, -130, 30);
    ASSERT_TRUE(run.CollectAxisData(&sink, &axis, &plan, DTB_LINEAR, "SN1", 0));
    EXPECT_EQ(WaitForEnd(), fw::msg::kRun1dFinished);
    EXPECT_TRUE(run.DataCollFinished(false));
    EXPECT_EQ(PositionsX(axis, 0, RUN_OUTWARD), (std::vector<float>{-250, -220, -190, -160, -130}));
    EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
}

TEST_F(DataCollection, ASecondStartWhileRunningStopsTheRunningCollection) {
    CDataColl1D run(&devices);
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    bool secondStart = false;
    Watch([&](const fw::Message& m) {
        if (m.id == fw::msg::kRun1dStart)
            secondStart = run.CollectAxisData(&sink, &axis, &plan, DTB_LINEAR, "SN1", 0);
    });
    ASSERT_TRUE(run.CollectAxisData(&sink, &axis, &plan, DTB_LINEAR, "SN1", 0));
    EXPECT_EQ(WaitForEnd(), fw::msg::kRun1dAborted);
    run.DataCollAborted();
    EXPECT_TRUE(secondStart);
    EXPECT_EQ(sink.Count(fw::msg::kRun1dStart), 1u);
    EXPECT_EQ(sink.Count(fw::msg::kRun1dStepUpdate), 0u);
}

TEST_F(DataCollection, StartWithoutAxisTemplateOrWindowIsRefusedAndLeavesTheObjectIdle) {
    CDataColl6D run(&devices);
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    EXPECT_FALSE(run.CollectAxisData(&sink, nullptr, &plan, 111, "SN1", 0));
    EXPECT_FALSE(run.IsRunning());
    EXPECT_FALSE(run.CollectAxisData(&sink, &axis, nullptr, 111, "SN1", 0));
    EXPECT_FALSE(run.CollectAxisData(nullptr, &axis, &plan, 111, "SN1", 0));
    EXPECT_FALSE(run.IsRunning());
    EXPECT_TRUE(sink.Records().empty());

    // Still able to start: this one finds no 6-D laser and says so.
    Watch();
    ASSERT_TRUE(run.CollectAxisData(&sink, &axis, &plan, 111, "SN1", 0));
    EXPECT_EQ(WaitForEnd(), fw::msg::kRun6dAborted);
    run.DataCollAborted();
    EXPECT_EQ(PromptTexts(),
              std::vector<std::string>{"No 6-D laser is configured.\nData collection will be aborted."});
}

// Both runs word a missing laser alike, each naming its own kind of laser.
TEST_F(DataCollection, EachRunWithoutItsLaserNamesTheLaserItMisses) {
    const struct {
        bool sixD;
        uint32_t aborted;
        const char* told;
    } cases[] = {
        {false, fw::msg::kRun1dAborted, "No 1-D laser is configured.\nData collection will be aborted."},
        {true, fw::msg::kRun6dAborted, "No 6-D laser is configured.\nData collection will be aborted."},
    };
    CRunDeviceSet cmmOnly{&cmm, nullptr, nullptr, nullptr};
    for (const auto& c : cases) {
        prompt.Clear();
        std::unique_ptr<CDataCollection> run;
        if (c.sixD)
            run = std::make_unique<CDataColl6D>(&cmmOnly);
        else
            run = std::make_unique<CDataColl1D>(&cmmOnly);
        CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
        Watch();
        ASSERT_TRUE(run->CollectAxisData(&sink, &axis, &plan, c.sixD ? 111 : DTB_LINEAR, "SN1", 0));
        EXPECT_EQ(WaitForEnd(), c.aborted) << c.told;
        run->DataCollAborted();
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{c.told});
    }
}

TEST_F(DataCollection, AnAxisWithoutAStepIsRefusedBeforeTheRun) {
    struct Case {
        bool sixD;
        double increment;
        uint32_t startOffset;
        std::string message;
    };
    const Case cases[] = {
        {false, 0.0, 0,
         "The increment of the X - Axis is 0 mm, so the axis has no step to measure.\nEnter an increment "
         "other "
         "than 0."},
        {true, 30.0, 390,
         "The X - Axis has no step to measure: its travel of 400.000 mm less the start offset (390 mm), the "
         "stop "
         "offset (0 mm) and the hysteresis move (0 mm) is shorter than one increment of 30.0000 mm.\nReduce "
         "the "
         "offsets or the increment."},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        sink.Clear();
        std::unique_ptr<CDataCollection> run;
        if (c.sixD)
            run = std::make_unique<CDataColl6D>(&devices);
        else
            run = std::make_unique<CDataColl1D>(&devices);
        CAxisData axis = MakeLine(AOM_X, -250, 150, c.increment);
        axis.SetStartOffset(c.startOffset);
        EXPECT_FALSE(run->CollectAxisData(&sink, &axis, &plan, c.sixD ? 111 : DTB_LINEAR, "SN1", 0));
        EXPECT_FALSE(run->IsRunning());
        EXPECT_EQ(PromptTexts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(sink.Records().empty()) << "no run started, so none says it is done";
        EXPECT_EQ(axis.GetRunStatus().GetDataTypeComplete(0), 0u);
    }
}

// A line nobody could run to its end (an increment of 0.00000001 mm, or a travel of 1e20 mm) is
// refused as the run starts, with the count it would take; no run starts.
TEST_F(DataCollection, ALineWithMoreStepsThanARunTakesIsRefusedBeforeTheRun) {
    for (bool sixD : {false, true})
        for (double upper : {150.0, 1e20}) {
            SCOPED_TRACE(sixD ? "6-D" : "1-D");
            prompt.Clear();
            sink.Clear();
            std::unique_ptr<CDataCollection> run;
            if (sixD)
                run = std::make_unique<CDataColl6D>(&devices);
            else
                run = std::make_unique<CDataColl1D>(&devices);
            CAxisData axis = MakeLine(AOM_X, -250, upper, upper > 1e3 ? 30.0 : 0.00000001);
            EXPECT_FALSE(run->CollectAxisData(&sink, &axis, &plan, sixD ? 111 : DTB_LINEAR, "SN1", 0));
            EXPECT_FALSE(run->IsRunning());
            ASSERT_EQ(PromptTexts().size(), 1u);
            EXPECT_EQ(PromptTexts()[0].rfind("The X - Axis would take ", 0), 0u) << PromptTexts()[0];
            EXPECT_NE(PromptTexts()[0].find("a run takes at most 100000"), std::string::npos);
            EXPECT_TRUE(sink.Records().empty());
        }
}

// Drivers bound to the thread that connected them are connected only inside the worker, and
// whichever way the worker ends, it gives every one of them up before it tells the window that the
// run is over; after the join the window thread has them back.
TEST_F(DataCollection, DriversBoundToOneThreadAreGivenBackBeforeTheRunsEndOnEveryWayOut) {
    const std::vector<std::string> handOver1d = {"ui:laser.Disconnect",   "ui:cmm.Disconnect",
                                                 "worker:laser.Connect",  "worker:laser.Initialize",
                                                 "worker:cmm.Connect(0)", "worker:laser.Disconnect",
                                                 "worker:cmm.Disconnect", "worker:end",
                                                 "ui:laser.Connect",      "ui:laser.Initialize",
                                                 "ui:cmm.Connect(0)"};
    struct Case {
        const char* name;
        bool sixD;
        std::function<void(RunCmm&, CDataCollection&, const fw::Message&)> onSent;
        std::set<int> failConnects; // the test's own Connect is call 0, the worker's call 1
        uint32_t end;
        std::vector<std::string> trace;
        std::vector<std::string> told;
        bool laserDisconnectThrows = false; // on the worker
    };
    const auto abortAtStep = [](RunCmm&, CDataCollection& run, const fw::Message& m) {
        if (m.id == fw::msg::kRun1dStepUpdate && m.wParam == 2)
            run.Abort();
    };
    const auto throwAtStep = [](RunCmm&, CDataCollection&, const fw::Message& m) {
        if (m.id == fw::msg::kRun1dStepUpdate && m.wParam == 2)
            throw std::runtime_error("the window's handler failed");
    };
    // Move 0 is the start move: step 2 fails.
    const auto failAMove = [](RunCmm& cmm, CDataCollection&, const fw::Message& m) {
        if (m.id == fw::msg::kRun1dStart)
            cmm.failMoveAt = 3;
    };
    std::vector<std::string> noCmm = handOver1d;
    noCmm.erase(std::find(noCmm.begin(), noCmm.end(), "worker:cmm.Disconnect"));
    const Case cases[] = {
        {"a finished 1-D run", false, nullptr, {}, fw::msg::kRun1dFinished, handOver1d, {}},
        {"a fault mid-run", false, failAMove, {}, fw::msg::kRun1dAborted, handOver1d, {}},
        {"the operator's abort", false, abortAtStep, {}, fw::msg::kRun1dAborted, handOver1d, {}},
        {"an exception", false, throwAtStep, {}, fw::msg::kRun1dAborted, handOver1d, {}},
        {"a CMM the worker cannot connect",
         false,
         nullptr,
         {1},
         fw::msg::kRun1dAborted,
         noCmm,
         {std::string(CDriverHandOver::kCmmReconnect) + "Ventrix does not answer\n"}},
        // The CMM is given up all the same, and the operator reads why the laser was not.
        {"a laser whose disconnect throws",
         false,
         nullptr,
         {},
         fw::msg::kRun1dFinished,
         handOver1d,
         {fw::Format(fw::LoadString(ids::kStrLaserNotGivenUp).c_str(),
                     "The laser's component did not answer.")},
         true},
        {"a finished 6-D run",
         true,
         nullptr,
         {},
         fw::msg::kRun6dFinished,
         {"ui:cmm.Disconnect", "worker:cmm.Connect(0)", "worker:cmm.Disconnect", "worker:end",
          "ui:cmm.Connect(0)"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.Clear();
        prompt.Clear();
        CallTrace trace;
        RunCmm machine;
        RunLaser1D meter;
        RunLaser6D laser6;
        laser6.follows = &machine;
        machine.threadSafe = 0;
        meter.threadSafe = 0;
        machine.failConnects = c.failConnects;
        machine.Connect(3);
        meter.Connect();
        meter.Initialize();
        machine.trace = &trace;
        meter.trace = &trace;
        CRunDeviceSet rig(&machine, &meter, &laser6, nullptr);
        std::unique_ptr<CDataCollection> run;
        if (c.sixD)
            run = std::make_unique<CDataColl6D>(&rig);
        else
            run = std::make_unique<CDataColl1D>(&rig);
        Watch(
            [&](const fw::Message& m) {
                if (m.id == fw::msg::kRun1dStart)
                    meter.disconnectThrows = c.laserDisconnectThrows;
                if (c.onSent)
                    c.onSent(machine, *run, m);
            },
            &trace);
        CAxisData axis = MakeLine(AOM_X, -250, -130, 30);
        ASSERT_TRUE(run->CollectAxisData(&sink, &axis, &plan, c.sixD ? 111 : DTB_LINEAR, "SN1", 0));
        const uint32_t end = WaitForEnd();
        EXPECT_EQ(end, c.end);
        if (end == fw::msg::kRun1dFinished || end == fw::msg::kRun6dFinished) {
            EXPECT_TRUE(run->DataCollFinished(false));
        } else {
            run->DataCollAborted();
        }
        EXPECT_EQ(trace.Calls(), c.trace);
        EXPECT_EQ(machine.IsConnected(), 1u) << "the window thread has the CMM back";
        if (!c.told.empty()) {
            EXPECT_EQ(PromptTexts(), c.told);
        }
    }
}

// A bound driver that will not connect again after the run is told to the operator with only what
// this connection reported, and its pane says that it is not connected; one that connects again
// shows its state there at once.
TEST_F(DataCollection, ADriverThatDoesNotComeBackAfterTheRunIsToldAndShownNotConnected) {
    for (bool comesBack : {true, false}) {
        SCOPED_TRACE(comesBack ? "connected again" : "not connected again");
        sink.Clear();
        prompt.Clear();
        RunCmm machine;
        machine.threadSafe = 0;
        machine.Connect(3);
        // The third Connect is the window thread's after the join.
        if (!comesBack)
            machine.failConnects = {2};
        machine.AddError("An error of an earlier command nobody read");
        RunLaser1D meter;
        CRunDeviceSet rig(&machine, &meter, nullptr, nullptr);
        CDataColl1D run(&rig);
        Watch();
        CAxisData axis = MakeLine(AOM_X, -250, -130, 30);
        ASSERT_TRUE(run.CollectAxisData(&sink, &axis, &plan, DTB_LINEAR, "SN1", 0));
        ASSERT_EQ(WaitForEnd(), fw::msg::kRun1dFinished);
        EXPECT_TRUE(run.DataCollFinished(false));
        const std::vector<std::string> pane = StatusTexts(fw::msg::kRunStatusText, 1);
        ASSERT_EQ(pane.size(), 1u) << "the CMM's pane, once the driver is back";
        EXPECT_EQ(pane[0], comesBack ? "Ready" : "Not Connected");
        if (comesBack) {
            EXPECT_TRUE(PromptTexts().empty());
        } else {
            EXPECT_EQ(PromptTexts(), std::vector<std::string>{fw::Format(CDriverHandOver::kCmmNotBack,
                                                                         "Ventrix does not answer")});
        }
    }
}

// The hand-over object on its own: whatever it connected before a failure is given up at its end.
TEST_F(DataCollection, TheHandOverGivesUpWhatItConnectedWhenTakingFailsHalfWay) {
    struct Case {
        const char* name;
        int laserConnect, laserInitialize;
        int threadSafe;
        std::string failure;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"the laser does not connect",
         -10,
         instr::kSuccess,
         0,
         CDriverHandOver::kLaserReconnect,
         {"ui:laser.Connect"}},
        {"the laser does not initialise",
         instr::kSuccess,
         -10,
         0,
         CDriverHandOver::kLaserInitialize,
         {"ui:laser.Connect", "ui:laser.Initialize", "ui:laser.Disconnect"}},
        {"drivers any thread may call", instr::kSuccess, instr::kSuccess, 1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallTrace trace;
        RunCmm machine;
        RunLaser1D meter;
        machine.threadSafe = meter.threadSafe = c.threadSafe;
        meter.connectResult = c.laserConnect;
        meter.initializeResult = c.laserInitialize;
        machine.trace = &trace;
        meter.trace = &trace;
        {
            CDriverHandOver handOver(&machine, &meter);
            EXPECT_EQ(handOver.Take(), c.failure);
        }
        EXPECT_EQ(trace.Calls(), c.trace);
    }
}

TEST_F(DataCollection, EndOfAxisNoticeGoesToTheDestinationAndToTheOperator) {
    testing_support::FakeProgramPath path;
    path.Install(fw::Notifier::kMailProgram, testing_support::FakeProgramPath::kReadsInput);
    path.Install(fw::Notifier::kDesktopProgram);
    fw::AppContext withNotices = fw::Context();
    // The program sends off the window thread; here the outcome comes back at once.
    withNotices.sendNotice = [](const std::string& destination, const std::string& text,
                                fw::AppContext::NoticeDone done) {
        done(fw::Notifier::Send(destination, text));
    };
    fw::ScopedContext scope(withNotices);

    const std::string done1d =
        "Data collection for the current axis done.\nElapsed time 00 hrs:02 min:05 sec.\n";
    const std::string done6d =
        "Data collection for the current axis done.\nElapsed time 2 minutes and 5 seconds.";
    struct Case {
        bool sixD;
        std::string destination;
        std::string text;
        std::string program; // that received it, or none
        std::string shown;   // the operator's box
    };
    const Case cases[] = {
        {false, "lab@plant.example", done1d, fw::Notifier::kMailProgram, done1d},
        {true, "lab@plant.example", done6d, fw::Notifier::kMailProgram, done6d},
        {false, "", done1d, fw::Notifier::kDesktopProgram, done1d},
        {true, "lab@plant.example\nBcc: x@y.example", done6d, "",
         done6d +
             "\n\nThe notice could not be sent:\n\"lab@plant.example\nBcc: x@y.example\" is not an e-mail "
             "address"},
    };
    for (const Case& c : cases) {
        for (const char* program : {fw::Notifier::kMailProgram, fw::Notifier::kDesktopProgram})
            path.Forget(program);
        appData.SetNotifyDestination(c.destination);
        std::unique_ptr<CDataCollection> run;
        if (c.sixD)
            run = std::make_unique<CDataColl6D>();
        else
            run = std::make_unique<CDataColl1D>();
        CAxisData axis = MakeLine(AOM_X, -250, -130, 30);
        Watch();
        ASSERT_TRUE(run->CollectAxisData(&sink, &axis, &plan, c.sixD ? 111 : 1, "SN1", 0));
        ASSERT_NE(WaitForEnd(), 0u); // without drivers the worker stops at once
        clock.Advance(125000);
        prompt.Clear();
        EXPECT_TRUE(run->DataCollFinished(true));

        // One box for the operator: the notice, with the failure in it when the notice did not go.
        const std::vector<fw::ScriptedPrompt::Call> calls = prompt.Calls();
        ASSERT_EQ(calls.size(), 1u) << c.destination;
        EXPECT_THAT(calls[0].text, ::testing::StartsWith(c.shown)) << c.destination;
        if (c.shown == c.text) {
            EXPECT_EQ(calls[0].text, c.text);
        }
        EXPECT_EQ(calls[0].style & fw::MB_ICONMASK,
                  unsigned(c.shown == c.text ? fw::MB_ICONINFORMATION : fw::MB_ICONEXCLAMATION));
        const bool mailed = c.program == fw::Notifier::kMailProgram;
        const bool shownOnDesktop = c.program == fw::Notifier::kDesktopProgram;
        EXPECT_EQ(path.Input(fw::Notifier::kMailProgram),
                  mailed ? fw::Notifier::MailMessage(c.destination, c.text) : std::string())
            << c.destination;
        EXPECT_EQ(path.Args(fw::Notifier::kDesktopProgram),
                  shownOnDesktop ? "--\nOrvane\n" + c.text + "\n" : "")
            << c.destination;
    }
}

// The program sends the notice off the window thread: the operator's box comes when the sending
// has ended, one box whatever the outcome.
TEST_F(DataCollection, TheEndOfAxisBoxWaitsForTheNoticeAndTellsItsFailureInTheSameBox) {
    fw::AppContext withNotices = fw::Context();
    std::vector<fw::AppContext::NoticeDone> pending;
    withNotices.sendNotice = [&pending](const std::string&, const std::string&,
                                        fw::AppContext::NoticeDone done) {
        pending.push_back(std::move(done));
    };
    fw::ScopedContext scope(withNotices);
    appData.SetNotifyDestination("lab@plant.example");

    CDataColl6D run;
    CAxisData axis = MakeLine(AOM_X, -250, -130, 30);
    Watch();
    ASSERT_TRUE(run.CollectAxisData(&sink, &axis, &plan, 111, "SN1", 0));
    ASSERT_NE(WaitForEnd(), 0u); // without drivers the worker stops at once
    clock.Advance(61000);
    prompt.Clear();
    EXPECT_TRUE(run.DataCollFinished(true));
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(prompt.Calls().empty()) << "nothing is shown before the outcome is known";

    fw::Notifier::Result failed;
    failed.delivery = fw::Notifier::Delivery::Mail;
    failed.error = "sendmail ended with exit code 67.";
    pending[0](failed);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text,
              "Data collection for the current axis done.\nElapsed time 1 minutes and 1 "
              "seconds.\n\nThe notice could not be sent:\nsendmail ended with exit code 67.");
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONEXCLAMATION));
}

// A computer without the program or service that delivers notices is told so at the first axis
// after each start of the program; the axes after it show their notice alone. A notice that fails
// for another cause is told every time.
TEST_F(DataCollection, AMissingNoticeServiceIsToldOnceAfterEachStartOfTheProgram) {
    const std::string notice = "Data collection for the current axis done.\nElapsed time 3 minutes.\n";
    const std::string missing = "notify-send could not be started: No such file or directory";
    const std::string late = "notify-send did not end within 20 s; whether the notice went is not known.";
    // One empty line between the notice and its failure.
    const std::string notSent =
        "Data collection for the current axis done.\nElapsed time 3 minutes.\n\nThe notice "
        "could not be sent:\n";
    const std::string once = "\nThis is not told again until Orvane is started again.";
    struct Axis {
        bool sent;
        std::string error; // the missing service's, or another failure's
        std::string shown;
    };
    const std::vector<Axis> firstStart = {
        {false, missing, notSent + missing + once},
        {false, missing, notice},
        {false, late, notSent + late},
        {false, missing, notice},
        {true, "", notice},
    };
    const std::vector<Axis> secondStart = {
        {false, missing, notSent + missing + once},
        {false, missing, notice},
    };
    for (const std::vector<Axis>* start : {&firstStart, &secondStart}) {
        // Each start of the program makes its context afresh.
        fw::AppContext program = fw::Context();
        const Axis* axis = nullptr;
        program.sendNotice = [&axis, &missing](const std::string&, const std::string&,
                                               fw::AppContext::NoticeDone done) {
            fw::Notifier::Result r;
            r.sent = axis->sent;
            r.error = axis->error;
            r.serviceMissing = axis->error == missing;
            done(r);
        };
        fw::ScopedContext scope(program);
        for (const Axis& a : *start) {
            axis = &a;
            prompt.Clear();
            CEndOfAxisNotice::Show(notice);
            ASSERT_EQ(prompt.Calls().size(), 1u);
            EXPECT_EQ(prompt.Calls()[0].text, a.shown);
            EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK,
                      unsigned(a.shown == notice ? fw::MB_ICONINFORMATION : fw::MB_ICONEXCLAMATION));
        }
    }
}

TEST_F(DataCollection, TheHighSpeedLogSettingIsReadWhenTheRunObjectIsMade) {
    settings.SetInt("Defaults", "CreateHighSpeedLog", 1);
    EXPECT_EQ(CDataColl6D().CreatesHighSpeedLog(), 1);
    settings.SetInt("Defaults", "CreateHighSpeedLog", 0);
    EXPECT_EQ(CDataColl6D().CreatesHighSpeedLog(), 0);

    // Without an application there is no setting to read.
    settings.SetInt("Defaults", "CreateHighSpeedLog", 1);
    fw::AppContext headless = fw::Context();
    headless.appData = nullptr;
    fw::ScopedContext scope(headless);
    EXPECT_EQ(CDataColl6D().CreatesHighSpeedLog(), 0);
}

} // namespace
