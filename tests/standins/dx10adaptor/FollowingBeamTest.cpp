// The DX10 stand-in's laser follows the machine of the stand-in controller, read through the
// Renishaw USB driver as a run reads it: along the beam with linear optics, across it with
// straightness optics, so that a straightness run's sign test sees its move sideways.
#include "instruments/ResultCodes.h"
#include "instruments/renishaw/LaserRenDX10.h"
#include "standins/cmmcontroller/MachineModel.h"
#include "standins/cmmcontroller/MachinePositionFile.h"
#include "tests/instruments/renishaw/DX10Fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using cmm_standin::CMachineModel;

namespace {

class FollowingBeam : public DX10Test {
protected:
    FollowingBeam() : published(StandinsFolder()) {
        machine.SetTimeSource([this] { return now; });
        machine.OnMoved([this](const CMachineModel::Position& at) { published.Publish(at); });
    }
    ~FollowingBeam() override { machine.OnMoved(nullptr); }

    std::string StandinsFolder() const { return box.BoxFolder().substr(0, box.BoxFolder().rfind('/')); }
    void Ready(enMeasMode mode) {
        ASSERT_EQ(laser.Connect(), instr::kSuccess) << laser.GetErrorCause();
        ASSERT_EQ(laser.Initialize(), instr::kSuccess);
        ASSERT_EQ(laser.SetMeasurementMode(mode), instr::kSuccess);
    }
    // Moves the machine and lets the time pass until it stands at the target, as the driver's polls
    // of the controller find it there.
    void MoveTo(double x, double y, double z) {
        std::string why;
        ASSERT_TRUE(machine.MoveTo({x, y, z, 0.0}, why)) << why;
        now += 1000.0;
        ASSERT_EQ(machine.GetState(), CMachineModel::State::kReady);
    }
    double Value() {
        EXPECT_EQ(laser.Capture(CAPTURE_VALUE), instr::kSuccess) << laser.GetErrorCause();
        double v = NAN;
        laser.GetValueIFM(v);
        return v;
    }

    double now = 0.0;
    CMachinePositionFile published;
    CMachineModel machine; // a homed machine at X 100, Y 200, Z -50
    CLaserRenDX10 laser;
};

TEST_F(FollowingBeam, LinearOpticsReadTheTravelAlongTheAxisTheMachineMovesOn) {
    struct Case {
        const char* what;
        double x, y, z; // where the machine goes from X 100, Y 200, Z -50
        double travel;  // mm
    };
    const Case cases[] = {
        {"along +X", 400.0, 200.0, -50.0, 300.0},
        {"along -Y", 100.0, 50.0, -50.0, -150.0},
        {"down Z", 100.0, 200.0, -450.0, -400.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveTo(100.0, 200.0, -50.0);
        Ready(MEAS_MODE_LINEAR);
        ASSERT_EQ(laser.Reset(RESET_ZERO), instr::kSuccess);
        EXPECT_NEAR(Value(), 0.0, 1e-9) << "the datum is where the machine stands";
        MoveTo(c.x, c.y, c.z);
        EXPECT_NEAR(Value(), c.travel, 1e-6);
        laser.Disconnect();
    }
}

TEST_F(FollowingBeam, StraightnessOpticsSeeTheSignTestsSidewaysMoveAndNothingAlongTheBeam) {
    for (enMeasMode mode : {MEAS_MODE_STRAIGHTNESS_SHORT, MEAS_MODE_STRAIGHTNESS_LONG}) {
        SCOPED_TRACE(mode);
        MoveTo(100.0, 200.0, -50.0);
        Ready(mode);
        // The sign test of a horizontal straightness run on X: 1 mm along +Y and back.
        const double a = Value();
        MoveTo(100.0, 201.0, -50.0);
        EXPECT_NEAR(Value() - a, 1.0, 1e-6);
        MoveTo(100.0, 200.0, -50.0);
        EXPECT_NEAR(Value() - a, 0.0, 1e-6);
        // The run along X: a perfect machine, straight within nothing; a move across shows.
        ASSERT_EQ(laser.Reset(RESET_ZERO), instr::kSuccess);
        for (double x : {200.0, 300.0, 400.0}) {
            MoveTo(x, 200.0, -50.0);
            EXPECT_NEAR(Value(), 0.0, 1e-6) << x;
        }
        MoveTo(400.0, 200.0, -47.5);
        EXPECT_NEAR(Value(), 2.5, 1e-6) << "2.5 mm across the beam";
        laser.Disconnect();
    }
}

TEST_F(FollowingBeam, AngularOpticsAScriptedReadingAndNoControllerLeaveTheReadingAtRest) {
    Ready(MEAS_MODE_ANGULAR);
    MoveTo(300.0, 200.0, -50.0);
    EXPECT_EQ(Value(), 0.0) << "a perfect machine does not tilt";
    ASSERT_EQ(laser.SetMeasurementMode(MEAS_MODE_LINEAR), instr::kSuccess);
    box.Answer("Reading=0.0025\n");
    MoveTo(100.0, 200.0, -50.0);
    EXPECT_NEAR(Value(), 2.5, 1e-9) << "the box's script comes first";
    box.ClearAnswers();
    // The controller ended: no machine to follow.
    machine.OnMoved(nullptr);
    published.Remove();
    EXPECT_EQ(Value(), 0.0);
}

} // namespace
