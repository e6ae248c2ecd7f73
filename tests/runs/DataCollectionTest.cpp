// The run object: its worker thread, the abort, the driver hand-over and the end-of-axis notice.
#include "framework/core/FileIO.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/Notifier.h"
#include "instruments/equipment/EquipmentMgr.h"
#include "runs/DataColl1D.h"
#include "runs/DataColl6D.h"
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
#include <sys/stat.h>
#include <thread>

using namespace runfakes;

namespace {

class DataCollection : public RunFixture {
protected:
    // Answers the sent messages with onSent and signals when the finish or abort message is posted.
    void Watch(std::function<void(const fw::Message&)> onSent = {}) {
        m_ended = std::promise<uint32_t>();
        m_end = m_ended.get_future();
        sink.SetHandler([this, onSent](const fw::Message& m) -> intptr_t {
            const bool end = m.id == fw::msg::kRun1dFinished || m.id == fw::msg::kRun1dAborted ||
                             m.id == fw::msg::kRun6dFinished || m.id == fw::msg::kRun6dAborted;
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

TEST_F(DataCollection, DriversBoundToOneThreadAreConnectedOnlyInsideTheWorker) {
    CallTrace trace;
    cmm.threadSafe = 0;
    laser.threadSafe = 0;
    cmm.Connect(3);
    laser.Connect();
    laser.Initialize();
    cmm.trace = &trace;
    laser.trace = &trace;

    CDataColl1D run(&devices);
    Watch();
    CAxisData axis = MakeLine(AOM_X, -250, -130, 30);
    ASSERT_TRUE(run.CollectAxisData(&sink, &axis, &plan, DTB_LINEAR, "SN1", 0));
    ASSERT_EQ(WaitForEnd(), fw::msg::kRun1dFinished);
    EXPECT_TRUE(run.DataCollFinished(false));

    EXPECT_EQ(trace.Calls(), (std::vector<std::string>{
                                 "ui:laser.Disconnect",
                                 "ui:cmm.Disconnect",
                                 "worker:laser.Connect",
                                 "worker:laser.Initialize",
                                 "worker:cmm.Connect(0)",
                                 "worker:laser.Disconnect",
                                 "worker:cmm.Disconnect",
                                 "ui:laser.Connect",
                                 "ui:laser.Initialize",
                                 "ui:cmm.Connect(0)",
                             }));
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_EQ(axis.GetCount(0, RUN_RETURN), 5);
}

TEST_F(DataCollection, EndOfAxisNoticeGoesToTheDestinationAndToTheOperator) {
    testing_support::FakeProgramPath path;
    path.Install(fw::Notifier::kMailProgram, testing_support::FakeProgramPath::kReadsInput);
    path.Install(fw::Notifier::kDesktopProgram);
    fw::AppContext withNotices = fw::Context();
    withNotices.sendNotice = fw::Notifier::SendNotice;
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
        for (const char* program : {fw::Notifier::kMailProgram, fw::Notifier::kDesktopProgram}) {
            std::remove((path.Folder() + "/" + program + ".args").c_str());
            std::remove((path.Folder() + "/" + program + ".stdin").c_str());
        }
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

        ASSERT_EQ(prompt.Calls().size(), 1u);
        EXPECT_THAT(prompt.Calls()[0].text, ::testing::StartsWith(c.shown)) << c.destination;
        if (c.shown == c.text) {
            EXPECT_EQ(prompt.Calls()[0].text, c.text);
        }
        EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONINFORMATION));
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
