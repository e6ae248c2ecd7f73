// A reading that no machine's error can be (the laser's beam lost, the laser on another axis), or a
// length error that changed from the step before it by more than a machine's can (a laser that
// stopped following for a step), stops the 1-D and the 6-D run at that step with a message, and
// the run keeps nothing of it.
#include "document/StepPlausibility.h"
#include "framework/core/Messages.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"
#include "runs/DataColl1D.h"
#include "runs/DataColl6D.h"
#include "runs/RunDeviceSet.h"
#include "tests/runs/RunFakes.h"
#include "tests/runs/RunFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace runfakes;

namespace {

// The operator's boxes, and what the run's status messages have left in each pane of the status bar
// when the last box opened.
class StatusAtTheBox : public fw::Prompt {
public:
    StatusAtTheBox(fw::Prompt& boxes, const fw::RecordingMessageSink& sink) : m_boxes(boxes), m_sink(sink) {}
    int Ask(const std::string& text, const std::string& title, unsigned style, unsigned helpId) override {
        panes.clear();
        for (const auto& r : m_sink.Records())
            if (r.message.id == fw::msg::kRunStatusText || r.message.id == fw::msg::kRun1dStepStatusText)
                panes[r.message.wParam] = fw::msg::Get<fw::msg::kRunStatusText>(r.message)->m_str;
        return m_boxes.Ask(text, title, style, helpId);
    }
    bool Input(const std::string& prompt, std::string& value) override {
        return m_boxes.Input(prompt, value);
    }
    std::unique_ptr<fw::WaitWindow> ShowWait(const std::string& text) override {
        return m_boxes.ShowWait(text);
    }

    std::map<intptr_t, std::string> panes;

private:
    fw::Prompt& m_boxes;
    const fw::RecordingMessageSink& m_sink;
};

class ImplausibleReading : public RunFixture {
protected:
    ImplausibleReading() {
        // Five recorded samples per 6-D step keep the runs short.
        plan.SetHighSpeedParams(100, 50, 12);
        plan.SetDwellTime(500);
        fw::AppContext c = fw::Context();
        c.prompt = &box;
        m_boxScope.emplace(c);
    }
    // A refused step ends the run as a fault does: the status bar says so already while the refusal
    // is shown, and no step's text stays in the device panes.
    void ExpectEndedOnFault(std::vector<intptr_t> stepPanes) {
        const std::vector<fw::RecordingMessageSink::Record> records = sink.Records();
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().message.wParam, fw::msg::kRunEndedOnFault) << "a fault's end, not an abort";
        EXPECT_EQ(box.panes[0], "Data collection stopped on a fault: the run was not completed");
        for (intptr_t pane : stepPanes)
            EXPECT_EQ(box.panes[pane], "") << "pane " << pane;
    }

    StatusAtTheBox box{prompt, sink};
    std::optional<fw::ScopedContext> m_boxScope;
    // The line -250 .. -130 in steps of 30: positions 0 to 4.
    static CAxisData Line() { return MakeLine(AOM_X, -250, -130, 30); }

    static std::string Refusal(const std::string& first, const std::string& reading = {},
                               const std::string& cause = CStepPlausibility::kCause) {
        return first + reading + cause +
               "\nThe run was stopped and not kept. Check the beam and the alignment of the laser,\nthen "
               "measure the run again.";
    }
    // Changed from the step before by more than 1 % of the 30 mm between them and 0.05 mm.
    static std::string ChangeRefusal(const std::string& first, const std::string& reading = {}) {
        return Refusal(first, reading, fw::LoadString(ids::kStrStepChangeCause));
    }
};

TEST_F(ImplausibleReading, ALaserThatStopsFollowingTheMachineStopsThe1dRunAtThatStep) {
    struct Case {
        const char* what;
        unsigned bits;
        std::vector<double> deviations; // per step capture, out-run steps 0, 1, 2, ...
        std::string message;            // empty: the run completes
        size_t updates;
    };
    // The laser follows the machine 30 mm a step; from step 2 on it reads what it read at step 1.
    const Case cases[] = {
        {"linear, frozen after step 1",
         DTB_LINEAR,
         {0, 0, -30, -60, -90},
         Refusal("Step 2 of the out-run of run 1 gave a linear error of 30.0000 mm at X = -190.000 mm.\n",
                 "The laser's reading changed by 30.0000 mm while the CMM moved 60.000 mm.\n"),
         2},
        {"linear, changing as much as a machine's may", DTB_LINEAR, {0, -0.34, -0.34, -0.34, -0.34}, "", 10},
        {"linear, one step beyond a machine's change",
         DTB_LINEAR,
         {0, -0.34, -0.68, -1.04, -1.34},
         ChangeRefusal(
             "Step 3 of the out-run of run 1 gave a linear error of 1.0400 mm at X = -160.000 mm:\nit "
             "changed by 0.3600 mm from step 2, 30.000 mm away.\n",
             "The laser's reading changed by 29.6400 mm while the CMM moved 30.000 mm.\n"),
         3},
        {"straightness, back in the in-run",
         DTB_VER_STRAIGHTNESS,
         {0, 0, 0, 0, 0, 0, 0, 0.4, 0, 0},
         ChangeRefusal("Step 2 of the in-run of run 1 gave a vertical straightness of 0.4000 mm at X = "
                       "-190.000 mm:\nit changed by 0.4000 mm from step 3, 30.000 mm away.\n"),
         7},
        {"straightness, beyond",
         DTB_VER_STRAIGHTNESS,
         {0, 0, 0, 12.5, 0},
         Refusal("Step 3 of the out-run of run 1 gave a vertical straightness of 12.5000 mm at X = "
                 "-160.000 mm.\n"),
         3},
        {"pitch, beyond",
         DTB_PITCH,
         {0, 0, 0, 0, 0.25},
         Refusal("Step 4 of the out-run of run 1 gave a pitch of 0.250000 rad at X = -130.000 mm.\n"),
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.Clear();
        sink.Clear();
        RunCmm machine;
        machine.manual = 1; // no direction test before the straightness run
        RunLaser1D meter;
        meter.deviations = c.deviations;
        CRunDeviceSet rig(&machine, &meter, nullptr, nullptr);
        CAxisData axis = Line();
        tagTHREADPARAMS p = Params(axis, rig, c.bits);
        EXPECT_EQ(CDataColl1D::CoreCollectAxisData1D(&p), c.message.empty() ? 0u : 2u);
        EXPECT_EQ(PromptTexts(), c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});
        EXPECT_EQ(sink.Count(fw::msg::kRun1dStepUpdate), c.updates) << "the step is not stored";
        if (!c.message.empty()) {
            EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 0) << "nothing of the run is kept";
            EXPECT_EQ(sink.Count(fw::msg::kRun1dAborted), 1u);
            ExpectEndedOnFault({1});
        }
    }
}

TEST_F(ImplausibleReading, AKindAddedToAMeasuredRunIsClearedAndTheOtherKindsStay) {
    RunCmm machine;
    machine.manual = 1;
    RunLaser1D meter;
    meter.deviations = {0, 0, 0, 0.3}; // a yaw of 0.3 rad at step 3
    CRunDeviceSet rig(&machine, &meter, nullptr, nullptr);
    CAxisData axis = Line();
    FillRun(axis, 0, 4, DTB_LINEAR);
    tagTHREADPARAMS p = Params(axis, rig, DTB_YAW);
    EXPECT_EQ(CDataColl1D::CoreCollectAxisData1D(&p), 2u);
    EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 5);
    EXPECT_EQ(axis.GetRunStatus().GetCompletedSteps(0, DT_YAW), 0u);
    EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);
    for (int dir : {RUN_OUTWARD, RUN_RETURN})
        for (const CStepData& s : Steps(axis, 0, dir)) {
            EXPECT_EQ(s.GetData(DT_LINEAR), 0.5);
            EXPECT_EQ(s.GetData(DT_YAW), 0.0);
        }
}

TEST_F(ImplausibleReading, ALaserThatStopsFollowingTheMachineStopsThe6dRunAtThatStep) {
    struct Case {
        const char* what;
        double followsUpTo;
        enRollMethod roll;
        int auxRoll;
        std::vector<double> xx; // the horizontal straightness sensor at out-run steps 0, 1, ...
        std::string message;    // empty: the run completes
        size_t updates = 2;     // the steps stored before the refused one
    };
    const Case cases[] = {
        // From step 2 on the laser reads what it read at step 1.
        {"linear, frozen after step 1",
         -220.0,
         RM_DIRECT,
         0,
         {0.0},
         Refusal("Step 2 of the out-run of run 1 gave a linear error of 30.0000 mm at X = -190.000 mm.\n",
                 "The laser's reading changed by 30.0000 mm while the CMM moved 60.000 mm.\n")},
        {"straightness beyond",
         1e9,
         RM_DIRECT,
         0,
         {0.0, 0.0, -11.0},
         Refusal("Step 2 of the out-run of run 1 gave a horizontal straightness of 11.0000 mm at X = "
                 "-190.000 mm.\n")},
        // The laser stops 1 mm before the last step.
        {"linear, frozen for the last step",
         -131.0,
         RM_DIRECT,
         0,
         {0.0},
         ChangeRefusal(
             "Step 4 of the out-run of run 1 gave a linear error of 1.0000 mm at X = -130.000 mm:\nit "
             "changed by 1.0000 mm from step 3, 30.000 mm away.\n",
             "The laser's reading changed by 29.0000 mm while the CMM moved 30.000 mm.\n"),
         4},
        // A roll line reads the straightness of its own line as roll: a length, not an angle.
        {"a roll line, 0.3 mm", 1e9, RM_FROM_STRAIGHTNESS, 1, {0.0, -0.3, -0.3, -0.3, -0.3}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.Clear();
        sink.Clear();
        RunCmm machine;
        RunLaser6D meter;
        meter.follows = &machine;
        meter.followsUpTo = c.followsUpTo;
        // Five records a step, repeated from the start for the in-run.
        meter.records.clear();
        for (double xx : c.xx)
            for (int i = 0; i < 5; ++i) {
                Reading6D r;
                r.xx = float(xx);
                meter.records.push_back(r);
            }
        CRunDeviceSet rig(&machine, nullptr, &meter, nullptr);
        CAxisData axis = Line();
        axis.SetRollMethod(c.roll);
        axis.SetAuxRoll(c.auxRoll);
        tagTHREADPARAMS p = Params(axis, rig, 111);
        EXPECT_EQ(CDataColl6D::CoreCollectAxisData6D(&p), c.message.empty() ? 0u : 2u);
        EXPECT_EQ(PromptTexts(), c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});
        if (!c.message.empty()) {
            EXPECT_EQ(sink.Count(fw::msg::kRun6dStepUpdate), c.updates) << "the refused step is not stored";
            EXPECT_EQ(axis.GetCount(0, RUN_OUTWARD), 0) << "nothing of the run is kept";
            EXPECT_EQ(sink.Count(fw::msg::kRun6dAborted), 1u);
            ExpectEndedOnFault({1, 2});
        } else {
            EXPECT_EQ(axis.GetCount(0, RUN_RETURN), 5);
        }
    }
}

} // namespace
