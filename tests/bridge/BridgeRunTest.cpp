// A 1-D run of the run engine on a CMM that Ventrix drives, through the bridge and the stand-in.
#include "tests/bridge/BridgeFixture.h"

#include "cmm/ventrix/ProtocolVentrix.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "instruments/api6d/LaserApi6D.h"
#include "instruments/offline/LaserOffline.h"
#include "runs/DataColl1D.h"
#include "runs/DataColl6D.h"
#include "runs/RunDeviceSet.h"
#include "tests/common/BuildTree.h"
#include "tests/common/PumpUntil.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/instruments/api6d/StandinLaser.h"
#include "tests/runs/RunFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <algorithm>

namespace {

// Fixture for collection runs through the bridge. The machine starts at X = -100, the first point
// of each line these tests plan, and the stored limits give X a travel from -250 to 150. The
// offline laser is ready before any run starts.
class BridgeRun : public BridgeFixture {
protected:
    // Makes the recording sink the context's main window, so the run's finished and aborted
    // messages land where the tests count them; both objects are members and live as long as the
    // fixture.
    void Extend(fw::AppContext& c) override {
        c.mainWindow = &sink;
        c.appData = &appData;
    }
    void SetUp() override {
        BridgeFixture::SetUp();
        Configure("position = -100 0 0\n");
        // The limits are stored before any run because the positioning form of the manual test
        // draws its scale from them.
        for (const auto& [name, value] : {std::pair{"XPlus", "150"},
                                          {"XMinus", "-250"},
                                          {"YPlus", "200"},
                                          {"YMinus", "-200"},
                                          {"ZPlus", "50"},
                                          {"ZMinus", "-250"}})
            Set(name, value);
        // The program run connected the bridge once already: no parameter form.
        fw::Context().bridgeConnected = true;
        // The offline laser has to be connected and initialized here, since devices hands it to
        // every 1-D run.
        laser.Connect();
        laser.Initialize();
    }
    void TearDown() override {
        // The protocol is disconnected before the base teardown runs, the reverse of SetUp's
        // order.
        cmm.Disconnect();
        BridgeFixture::TearDown();
    }

    // Runs the linear collection on its worker while this (user-interface) thread handles events.
    bool Collect(CAxisData& axis) {
        // The percentage is set before the axis is copied into the plan, so the plan's entry and
        // the caller's axis carry the same acceleration.
        axis.SetPerAccel(50);
        plan.GetAxisList().push_back(axis);
        // A connection that is not CMM_ONLINE fails the test with the protocol's error and starts
        // no run.
        if (cmm.Connect(1) != CMM_ONLINE) {
            ADD_FAILURE() << cmm.GetLastError();
            return false;
        }
        CDataColl1D run(&devices);
        EXPECT_TRUE(run.CollectAxisData(&sink, &axis, &plan, DTB_LINEAR, "SN1", 0));
        // Waits up to 60000 ms while handling events on this thread, until a finished or an
        // aborted message arrives; the manual test's positioning form is shown and clicked on this
        // thread, so events must keep being handled.
        testing_support::PumpUntil(
            [&] { return sink.Count(fw::msg::kRun1dFinished) || sink.Count(fw::msg::kRun1dAborted); }, 60000);
        // Success means exactly one finished message; an abort or a timeout gives false.
        const bool finished = sink.Count(fw::msg::kRun1dFinished) == 1;
        // Called on both outcomes, before the check that the driver has been taken back.
        run.DataCollFinished(false);
        EXPECT_EQ(cmm.IsConnected(), 1u) << "the driver is taken back";
        return finished;
    }

    // The moves Ventrix executed.
    long Moves() const {
        const auto executed = Log("execute");
        // The match is exact, so the "execute Move Speed" lines from connecting are not counted as
        // moves.
        return std::count(executed.begin(), executed.end(), "execute Move");
    }

    // Walks the axis's positions for index 0 in one direction and keeps each nominal X as a float,
    // so the tests can compare against exact literals such as -70.
    static std::vector<float> PositionsX(const CAxisData& axis, int dir) {
        std::vector<float> xs;
        for (CAxisData::Position p = axis.GetHeadPosition(0, dir); !p.IsNull();)
            xs.push_back(float(axis.GetNext(0, p, dir).GetNominalX()));
        return xs;
    }

    fw::RecordingMessageSink sink;
    CAppData appData;
    CCmmCalibrationTemplate plan;
    CProtocolVentrix cmm;
    CLaserOffline laser;
    // Only the CMM and the offline laser are given; the 6-D test builds its own set with the 6-D
    // laser in the third place.
    CRunDeviceSet devices{&cmm, &laser, nullptr, nullptr};
};

TEST_F(BridgeRun, AnAutomaticMachineIsMovedByVentrix) {
    // From -100 to -40 in steps of 30 gives three points, -100, -70 and -40, and the return pass
    // visits the same nominal X values.
    CAxisData axis = runfakes::MakeLine(AOM_X, -100.0, -40.0, 30.0);
    ASSERT_TRUE(Collect(axis)) << (prompt.Calls().empty() ? "" : prompt.Calls()[0].text);
    const std::vector<float> steps{-100, -70, -40};
    EXPECT_EQ(PositionsX(axis, RUN_OUTWARD), steps);
    EXPECT_EQ(PositionsX(axis, RUN_RETURN), steps);
    EXPECT_GE(Moves(), 5) << "to the start, two steps out, two back";
}

TEST_F(BridgeRun, AManualMachineIsGuidedOnTheUserInterfaceThread) {
    Set("Manual", "1");
    int shown = 0;
    bool onUiThread = true;
    // The operator moves the machine to each target and confirms once OK is enabled.
    QTimer operatorHand;
    // Every 20 ms the timer looks for the visible positioning form, reads its target label, such
    // as "X=-70.0", and drops the "X=" to build the new machine position.
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != "frmPosition" || !w->isVisible())
                continue;
            onUiThread = onUiThread && w->thread() == QThread::currentThread();
            const std::string target = w->findChild<QLabel*>("lblTarget")->text().toStdString();
            const std::string at = "position = " + target.substr(2) + " 0 0\n";
            // The prefix "position = " is 11 characters long, so this compares the machine's state
            // with the target alone; only a new target is counted and applied, so shown counts
            // targets, not ticks.
            if (State("position") + "\n" != at.substr(11)) {
                ++shown;
                Configure(at);
            }
            // OK becomes enabled only once the machine sits within the fine window, so the click
            // lands on a tick after the move.
            if (auto* ok = w->findChild<QPushButton*>("butOK"); ok->isEnabled())
                ok->click();
        }
    });
    operatorHand.start(20);
    CAxisData axis = runfakes::MakeLine(AOM_X, -100.0, -40.0, 30.0);
    ASSERT_TRUE(Collect(axis)) << (prompt.Calls().empty() ? "" : prompt.Calls()[0].text);
    EXPECT_TRUE(onUiThread);
    EXPECT_GE(shown, 4) << "out to -70 and -40, back to -70 and -100";
    EXPECT_EQ(PositionsX(axis, RUN_OUTWARD), (std::vector<float>{-100, -70, -40}));
    // A manual machine is only guided by the form and is never sent a move.
    EXPECT_EQ(Moves(), 0);
}

// A 6-D run: the worker drives the machine through a bridge object of its own, connected on its
// thread, while the laser is used as it is; afterwards the window thread has the CMM back.
TEST_F(BridgeRun, A6dRunOnTheVentrixCmmCompletes) {
    // winner writes the laser configuration file that laser6d loads below.
    api6dtest::StandinLaser winner;
    // The laser's target rides on the Ventrix machine: the laser finds it in this store's folder.
    testing_support::ScopedEnvVar standins("ORVANE_STANDIN_DIR", Standins());
    std::string error;
    ASSERT_EQ(Registry().RegisterServer(WINNERLMS_LIBRARY, &error), fw::ComResult::Ok) << error;
    CLaserApi6D laser6d;
    const std::string config = winner.WriteConfig("Laser Config Files/Lab.cnf", "01/15/2020");
    // The last four characters, the ".cnf" extension, are dropped, so the path given ends in Lab.
    laser6d.SetConfigFile(config.substr(0, config.size() - 4));
    ASSERT_EQ(laser6d.Connect(), 1) << laser6d.GetErrorCause();
    ASSERT_EQ(laser6d.Initialize(), 1) << laser6d.GetErrorCause();
    CRunDeviceSet devices6d{&cmm, nullptr, &laser6d, nullptr};

    // A 6-D template plans all three axes, so each has its speed and acceleration.
    for (enAxisOfMeasurement aom : {AOM_X, AOM_Y, AOM_Z}) {
        CAxisData planned = runfakes::MakeLine(aom, -100.0, -40.0, 30.0);
        planned.SetPerVel(50);
        planned.SetPerAccel(50);
        plan.GetAxisList().push_back(planned);
    }
    // The axis collected is a copy of the X entry; the Y and Z entries give the plan their speeds
    // and accelerations.
    CAxisData axis = plan.GetAxisList().front();
    ASSERT_EQ(cmm.Connect(1), CMM_ONLINE) << cmm.GetLastError();
    CDataColl6D run(&devices6d);
    ASSERT_TRUE(run.CollectAxisData(&sink, &axis, &plan, 103 + 16, "SN1", 0));
    testing_support::PumpUntil(
        [&] { return sink.Count(fw::msg::kRun6dFinished) || sink.Count(fw::msg::kRun6dAborted); }, 60000);
    // The prompt texts are gathered so that a run that does not finish shows what the user would
    // have been told.
    std::vector<std::string> told;
    for (const auto& call : prompt.Calls())
        told.push_back(call.text);
    ASSERT_EQ(sink.Count(fw::msg::kRun6dFinished), 1u) << ::testing::PrintToString(told);
    EXPECT_TRUE(run.DataCollFinished(false));
    EXPECT_EQ(cmm.IsConnected(), 1u) << "the driver is taken back";
    tagCMMPOS at;
    EXPECT_EQ(cmm.GetPosition(at), CMM_READY) << "on the window thread again: " << cmm.GetLastError();
    // Each of the kNoOfDataTypes kinds for index 0 must end as RUN_COMPLETE.
    for (int kind = 0; kind < kNoOfDataTypes; ++kind)
        EXPECT_EQ(axis.GetRunStatus().GetStatus(0, kind), RUN_COMPLETE) << kind;
    EXPECT_EQ(PositionsX(axis, RUN_OUTWARD), (std::vector<float>{-100, -70, -40}));
    EXPECT_GE(Moves(), 5) << "to the start, two steps out, two back";
}

} // namespace
