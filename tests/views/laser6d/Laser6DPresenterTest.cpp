// The 6-D laser monitor's logic against the stand-in 6-D laser: gauges, drift titles, environment,
// information modes and the target monitor's feed.
#include "views/Laser6DPresenter.h"
#include "tests/common/Laser6DFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using laser6d_test::At;
using P = CLaser6DPresenter;

namespace {

// Keeps the latest value per gauge index; a reading erases that gauge's error text, so errors only
// reflect the most recent poll.
class RecordingDisplay : public CLaser6DDisplay {
public:
    void SetupGauge(int g, const Gauge& s) override { titles[g] = s.title; }
    void SetGaugeTitle(int g, const std::string& title, const std::string&) override { titles[g] = title; }
    void SetIntensity(int g, int percent) override { intensity[g] = percent; }
    void SetReading(int g, double value, bool valid) override {
        readings[g] = value;
        valids[g] = valid;
        errors.erase(g);
    }
    void SetErrorText(int g, const std::string& text) override { errors[g] = text; }
    void SetEnvironment(const std::array<std::string, 6>& texts) override { environment = texts; }
    void SetEnvironmentTitle(const std::string& title) override { environmentTitle = title; }
    void SetStatusText(const std::string& text) override { status = text; }
    void InfoAreaChanged() override { ++infoChanges; }
    void UpdateCommLog() override { ++logUpdates; }
    void SetMonitorTarget(int axis, int um) override { targets[axis] = um; }

    std::map<int, std::string> titles, errors;
    std::map<int, int> intensity, targets;
    std::map<int, double> readings;
    std::map<int, bool> valids;
    std::array<std::string, 6> environment;
    std::string environmentTitle, status;
    int infoChanges = 0, logUpdates = 0;
};

class Laser6DPresenterTest : public laser6d_test::Laser6DFixture {
protected:
    // Gauges are set up in the constructor, so titles holds every default title before each test
    // begins.
    Laser6DPresenterTest() : presenter(equipment.get(), display) { presenter.SetupGauges(); }

    // A reading with the angle sensors A and the two level sensors as well.
    static CWinnerStandin::Reading With(double linear, double xx, double yy, double angleA = 0.0) {
        CWinnerStandin::Reading r = At(linear, xx, yy);
        r[2] = angleA * 1000.0; // the library gives angles in mrad
        return r;
    }

    RecordingDisplay display;
    CLaser6DPresenter presenter;
};

TEST_F(Laser6DPresenterTest, ThePollShowsEveryGaugeInItsUnit) {
    // A dead path of 123.456 appears rounded as "123.46 mm" in field 5.
    ASSERT_EQ(laser->SetDeadPathIFM(123.456), 1) << laser->GetErrorCause();
    standin->SetReadings({With(10.25, 0.0123, -0.0045, 1.5e-5)});
    presenter.OnTimer(P::kTimerCapture);
    EXPECT_DOUBLE_EQ(display.readings[P::kLinear], 10.25);
    // The straightness values are scaled by 1000: 0.0123 shows as 12.3 and -0.0045 as -4.5. The
    // angle 1.5e-5 enters as 0.015 mrad and shows as 15.0.
    EXPECT_NEAR(display.readings[P::kXX], 12.3, 1e-4);
    EXPECT_NEAR(display.readings[P::kYY], -4.5, 1e-4);
    EXPECT_NEAR(display.readings[P::kAngleA], 15.0, 1e-4);
    EXPECT_TRUE(display.valids[P::kAngleA]);
    EXPECT_EQ(display.environment[0], "20.00 \xB0"
                                      "C");
    EXPECT_EQ(display.environment[1], "760.0 mmHg");
    EXPECT_EQ(display.environment[2], "50 %");
    EXPECT_EQ(display.environment[5], "123.46 mm");
    EXPECT_EQ(display.environmentTitle, "Environment (simulated)") << "a stand-in answers for the laser";
    EXPECT_EQ(display.status, laser->GetSystemStatus());
    EXPECT_TRUE(display.targets.empty()) << "no alignment is going";

    // No beam on the straightness sensors.
    CWinnerStandin::Reading lost = With(10.25, 0.0123, -0.0045);
    // Zeroing element 9 makes both straightness gauges report LOW INT, while Angle A keeps its
    // reading.
    lost[9] = 0.0;
    standin->SetReadings({lost});
    presenter.OnTimer(P::kTimerCapture);
    EXPECT_EQ(display.errors[P::kXX], "LOW INT");
    EXPECT_EQ(display.errors[P::kYY], "LOW INT");
    EXPECT_EQ(display.errors.count(P::kAngleA), 0u);

    // A path error shows on the Linear gauge.
    CWinnerStandin::Reading path = With(10.25, 0.0, 0.0);
    // Setting element 0 to 2.0 shows up as a path error on the Linear gauge.
    path[0] = 2.0;
    standin->SetReadings({path});
    presenter.OnTimer(P::kTimerCapture);
    EXPECT_EQ(display.errors[P::kLinear], "LASER path error");
}

TEST_F(Laser6DPresenterTest, DriftTitlesCountFromTheReset) {
    standin->SetReadings({With(10.0, 0.0012, 0.0)});
    // Entering drift mode takes the current reading as the baseline; 5000 ms later the title
    // counts 5 sec. Linear goes from 10 to 10.002, a 2.0 µm span, and XX goes from 1.2 to 3.5, a
    // span of 2.3.
    presenter.OnShowDriftInfo();
    ASSERT_TRUE(presenter.DriftMode());
    clock.Advance(5000);
    standin->SetReadings({With(10.002, 0.0035, 0.0)});
    presenter.OnTimer(P::kTimerCapture);
    EXPECT_EQ(display.titles[P::kLinear], "Linear Drift [5 sec]: Min = 10, Max = 10 [2.0 \xB5m]");
    EXPECT_EQ(display.titles[P::kXX], "XX: Min = 1.2, Max = 3.5 [2.3]");
    EXPECT_EQ(display.titles[P::kMeasAngle], "Meas Drift: Min = 0.0, Max = 0.0 (Range = 0.0)");
    // The span is written with one decimal, 15 µm as 15.0.
    EXPECT_EQ(P::DriftTitle(P::kLinear, 1.0, 1.015, 3),
              "Linear Drift [3 sec]: Min = 1, Max = 1.015 [15.0 \xB5m]");

    // The second toggle leaves drift mode and puts back the plain titles.
    presenter.OnShowDriftInfo();
    EXPECT_FALSE(presenter.DriftMode());
    EXPECT_EQ(display.titles[P::kLinear], "Linear");
    EXPECT_EQ(display.titles[P::kXX], "Straightness XX");
}

TEST_F(Laser6DPresenterTest, AResetThatCannotCaptureEndsDriftMode) {
    standin->SetReadings({With(10.0, 0.0, 0.0)});
    presenter.OnShowDriftInfo();
    presenter.OnTimer(P::kTimerCapture);
    ASSERT_NE(display.titles[P::kLinear], "Linear");
    // If the capture fails during a reset, drift mode ends and every gauge gets its default title
    // back.
    standin->FailCall("MONgetData", 3);
    presenter.ResetDrift();
    EXPECT_FALSE(presenter.DriftMode());
    for (int g = 0; g < P::kGaugeCount; ++g)
        EXPECT_EQ(display.titles[g], P::Gauge(g).title) << g;
}

TEST_F(Laser6DPresenterTest, WhileAligningTheStraightnessFeedsTheTargetInMicrometres) {
    presenter.AlignmentStarted();
    EXPECT_EQ(presenter.Mode(), P::kInfoAlignment);
    standin->SetReadings({With(10.0, 0.0123, -0.0456)});
    presenter.OnTimer(P::kTimerCapture);
    // The micrometre targets are cut toward zero: -0.0456 gives -45, not -46.
    EXPECT_EQ(display.targets[0], 12);
    EXPECT_EQ(display.targets[1], -45);

    // While aligning each information command toggles between its own area and the wizard.
    presenter.OnShowLevelSensors();
    EXPECT_EQ(presenter.Mode(), P::kInfoLevelSensors);
    presenter.OnShowLevelSensors();
    EXPECT_EQ(presenter.Mode(), P::kInfoAlignment);
    presenter.OnSystemInfo();
    presenter.OnSystemInfo();
    EXPECT_EQ(presenter.Mode(), P::kInfoAlignment);
    // After the alignment ends, System Info no longer toggles and stays on the system area.
    presenter.AlignmentEnded();
    EXPECT_EQ(presenter.Mode(), P::kInfoSystem);
    presenter.OnSystemInfo();
    EXPECT_EQ(presenter.Mode(), P::kInfoSystem);
}

// The log timer refreshes the log once in comm-log mode. Once the CMM is disconnected, the command
// is unavailable and toggling it leaves System Info as it is.
TEST_F(Laser6DPresenterTest, TheCommLogNeedsAConnectedCmm) {
    ASSERT_TRUE(presenter.CommLogAvailable());
    presenter.OnToggleCommLog();
    EXPECT_EQ(presenter.Mode(), P::kInfoCommLog);
    presenter.OnTimer(P::kTimerLog);
    EXPECT_EQ(display.logUpdates, 1);
    ASSERT_EQ(equipment->Disconnect(EQUIP_OFFLINE_CMM), 1);
    presenter.SetInfoArea(P::kInfoSystem);
    EXPECT_FALSE(presenter.CommLogAvailable());
    presenter.OnToggleCommLog();
    EXPECT_EQ(presenter.Mode(), P::kInfoSystem);
}

// Zeroing sends exactly one reset to the laser.
TEST_F(Laser6DPresenterTest, TheLinearDoubleClickZeroesTheLaser) {
    presenter.ZeroLaser();
    EXPECT_EQ(standin.Calls("reset").size(), 1u);
}

} // namespace
