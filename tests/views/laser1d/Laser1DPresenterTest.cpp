/*
 * Checks CLaser1DPresenter as it drives a RecordingDisplay from the equipment that
 * EquipmentFixture provides. GaugeFor and EnvironmentTexts are checked as plain functions. The
 * fixture tests add a FakeLaser or scripted level, then call UpdateButtons, OnRadio and OnTimer.
 * They check button states, gauge setup and display fields, the laser calls recorded as text in
 * laser.calls, and any prompts. Collecting and alignment modes are checked for which polls and
 * commands they hold back.
 */
#include "views/Laser1DPresenter.h"

#include "document/AxisData.h"
#include "tests/common/Laser1DFixture.h"

using namespace laser1d_test;
using P = CLaser1DPresenter;

namespace {

class Laser1DPresenterTest : public EquipmentFixture {
protected:
    RecordingDisplay display;
    // Declared after display, so display exists when the presenter binds to it; equipment comes
    // from the fixture base, which is built earlier.
    P presenter{equipment.get(), display};

    // Lists the checked buttons in enum order, so expected lists must follow that order too.
    std::vector<P::Button> Checked() const {
        std::vector<P::Button> on;
        for (int b = 0; b < P::kButtonCount; ++b)
            if (presenter.State(P::Button(b)).checked)
                on.push_back(P::Button(b));
        return on;
    }
};

TEST(Laser1DGauge, SetUpFollowsModeAndUnits) {
    struct Case {
        P::Button mode;
        int units;
        const char* title;
        const char* unit;
        unsigned readingDecimals, rangeDecimals;
        double range;
    } cases[] = {
        {P::kLinear, 0, "Linear", "[mm]", 4, 0, 12500},
        {P::kLinear, 1, "Linear", "[inch]", 5, 0, 500},
        {P::kAngle, 0, "Angle", "[\xB5rad]", 2, 0, 250},
        {P::kAngle, 1, "Angle", "[arcsec]", 4, 4, 100},
        {P::kVelocity, 1, "Velocity", "[inch/sec]", 5, 0, 25},
        {P::kLongStr, 1, "Long Straightness", "[\xB5inch]", 5, 2, 0.25},
        {P::kShortStr, 1, "Short Straightness", "[inch]", 5, 2, 0.25},
        {P::kShortStr, -1, "Short Straightness", "", 0, 0, 250},
        {P::kLongStr, -1, "Long Straightness", "", 0, 0, 1},
        {P::kButtonCount, 0, "LASER not alive", "", 0, 0, 1},
    };
    for (const Case& c : cases) {
        const CLaser1DDisplay::Gauge g = P::GaugeFor(c.mode, c.units);
        SCOPED_TRACE(c.title + std::string(" units ") + std::to_string(c.units));
        EXPECT_EQ(g.title, c.title);
        EXPECT_EQ(g.unit, c.unit);
        EXPECT_EQ(g.readingDecimals, c.readingDecimals);
        EXPECT_EQ(g.rangeDecimals, c.rangeDecimals);
        EXPECT_DOUBLE_EQ(g.range, c.range);
    }
}

TEST(Laser1DGauge, EnvironmentTexts) {
    const auto t = P::EnvironmentTexts(20.123, 760.04, 45, 21.456, 11.5);
    // The literal is split because "\xB0C" would read as one hex escape, C being a hex digit.
    EXPECT_EQ(t[0], "20.12 \xB0"
                    "C");
    EXPECT_EQ(t[1], "760.0 mmHg");
    // Humidity is padded to seven characters before " %".
    EXPECT_EQ(t[2], "     45 %");
    EXPECT_EQ(t[3], "21.46 \xB0"
                    "C");
    EXPECT_EQ(t[4], "11.50 ppm/\xB0"
                    "C");
}

TEST_F(Laser1DPresenterTest, NoLaserDisablesEverythingAndClearsEachTick) {
    // Polling continues with no laser; each tick clears the stale texts and intensity.
    EXPECT_EQ(presenter.ReadingInterval(), 500);
    presenter.UpdateButtons();
    for (int b = 0; b < P::kButtonCount; ++b)
        EXPECT_FALSE(presenter.State(P::Button(b)).enabled) << P::ButtonText(P::Button(b));
    display.env[0] = "stale";
    display.intensity = 50;
    presenter.OnTimer(P::kTimerReading);
    EXPECT_EQ(display.env[0], "");
    EXPECT_EQ(display.intensity, 0);
    presenter.UpdateWndIFM();
    EXPECT_EQ(display.gauge.title, "LASER not alive");
}

TEST_F(Laser1DPresenterTest, ButtonsShowWhatTheLaserReports) {
    FakeLaser& laser = AddLaser();
    laser.mode = MEAS_MODE_ANGULAR;
    laser.units = UNITS_INCH;
    laser.filter = enFilterIFM(1); // an averaging without a button of its own shows as "None"
    laser.sense = DIR_SENSE_NEGATIVE;
    presenter.UpdateButtons();
    EXPECT_EQ(Checked(),
              (std::vector<P::Button>{P::kAngle, P::kEnvManual, P::kFilterNone, P::kMinus, P::kImperial}));
    EXPECT_EQ(display.gauge.unit, "[arcsec]");
    EXPECT_DOUBLE_EQ(display.gauge.range, 100);
    EXPECT_TRUE(presenter.State(P::kEnvAuto).enabled);

    // A failed environment-mode query marks the EC10 group as not responding and disables its
    // buttons.
    laser.envModeResult = instr::kErrNoStatusReply;
    presenter.UpdateButtons();
    EXPECT_EQ(presenter.GroupText(P::kGroupEc10), "EC10 Mode - No Response");
    EXPECT_FALSE(presenter.State(P::kEnvAuto).enabled);
    EXPECT_FALSE(presenter.State(P::kEnvManual).checked);
    laser.envModeResult = instr::kSuccess;
    presenter.UpdateButtons();
    // The group text is set only when the presenter is made, so a later success does not clear it.
    EXPECT_EQ(presenter.GroupText(P::kGroupEc10), "EC10 Mode - No Response")
        << "until the view is made again";
}

TEST_F(Laser1DPresenterTest, RadioButtonsSendTheirSetting) {
    FakeLaser& laser = AddLaser();
    presenter.UpdateButtons();
    presenter.OnRadio(P::kVelocity);
    presenter.OnRadio(P::kFilterShort);
    presenter.OnRadio(P::kMinus);
    presenter.OnRadio(P::kImperial);
    // Each radio button sends one setting, in the order pressed.
    EXPECT_EQ(laser.calls, (std::vector<std::string>{"SetMeasurementMode(2)", "SetFilter(3)",
                                                     "SetDirSense(1)", "SetUnits(1)"}));
    EXPECT_EQ(display.gauge.title, "Velocity");
    EXPECT_EQ(display.gauge.unit, "[inch/sec]");
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_F(Laser1DPresenterTest, RefusedSettingPutsTheButtonBack) {
    FakeLaser& laser = AddLaser();
    laser.filter = FILTER_LONG;
    presenter.UpdateButtons();
    // Any failing set result counts as a refusal and puts up a prompt.
    laser.setResult = instr::kErrNotSupported; // not the code a filter failure usually has
    presenter.OnRadio(P::kFilterShort);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text, "The laser refused SetFilter(3)");
    EXPECT_TRUE(presenter.State(P::kFilterLong).checked);
    EXPECT_FALSE(presenter.State(P::kFilterShort).checked);

    // setResult still fails, so the mode change is refused too and the buttons stay on linear.
    presenter.OnRadio(P::kAngle);
    EXPECT_TRUE(presenter.State(P::kLinear).checked);
    EXPECT_EQ(display.gauge.title, "Linear") << "the gauge follows the mode the laser kept";
}

TEST_F(Laser1DPresenterTest, ReadingScaledByModeOrStatusShownAndLaserReset) {
    FakeLaser& laser = AddLaser();
    laser.mode = MEAS_MODE_ANGULAR;
    presenter.UpdateButtons();
    laser.value = 1.5e-5;
    presenter.OnTimer(P::kTimerReading);
    // An angular reading in rad is shown in urad: 1.5e-5 gives 15.
    EXPECT_NEAR(display.reading, 15.0, 1e-9);
    EXPECT_TRUE(display.valid);
    EXPECT_EQ(display.intensity, 77);
    EXPECT_EQ(display.env[1], "760.0 mmHg");

    laser.status = STATUS_IFM_BEAM_PATH;
    laser.statusText = "Beam obstructed";
    laser.calls.clear();
    presenter.OnTimer(P::kTimerReading);
    // Two ticks with the beam-path status give two resets, one per tick.
    presenter.OnTimer(P::kTimerReading);
    EXPECT_EQ(display.errorText, "Beam obstructed");
    EXPECT_EQ(laser.calls, (std::vector<std::string>{"Reset(1)", "Reset(1)"})) << "once per tick";
}

TEST_F(Laser1DPresenterTest, TheEnvironmentOfAnOfflineOrStandInLaserIsMarkedSimulated) {
    presenter.OnTimer(P::kTimerEnvironment);
    EXPECT_EQ(display.envTitle, "Environment") << "no laser";
    FakeLaser& laser = AddLaser();
    presenter.OnTimer(P::kTimerEnvironment);
    EXPECT_EQ(display.envTitle, "Environment") << "a laser that measures the room";
    laser.AnswerThroughStandin();
    presenter.OnTimer(P::kTimerEnvironment);
    EXPECT_EQ(display.envTitle, "Environment (simulated)") << "a stand-in answers for it";
    // InitializeEquipment returns the number of devices it set up; the latest errors explain a
    // refusal.
    ASSERT_EQ(equipment->InitializeEquipment(EQUIP_OFFLINE_LASER, 1), 1) << equipment->GetLatestErrors();
    presenter.OnTimer(P::kTimerEnvironment);
    EXPECT_EQ(display.envTitle, "Environment (simulated)") << "the offline laser";
    EXPECT_EQ(display.env[1], " 0.1 mmHg") << "its values stay as it gives them";
}

TEST_F(Laser1DPresenterTest, CollectingAndAligningSuspendThePolls) {
    FakeLaser& laser = AddLaser();
    presenter.UpdateButtons();
    // While collecting, the reading tick, radio buttons and gauge double-click send nothing to the
    // laser, and the environment texts are cleared.
    presenter.SetCollecting(true);
    display.env = {"x", "x", "x", "x", "x"};
    presenter.OnTimer(P::kTimerReading);
    presenter.OnRadio(P::kVelocity);
    presenter.OnGaugeDoubleClick();
    EXPECT_TRUE(laser.calls.empty());
    EXPECT_EQ(display.env[0], "");

    presenter.SetCollecting(false);
    presenter.OnGaugeDoubleClick();
    EXPECT_EQ(laser.calls, std::vector<std::string>{"Reset(1)"});

    CAxisData axis;
    axis.SetAOM(AOM_Z);
    // A linear alignment switches to the laser-alignment panel and stops environment polling.
    presenter.AlignmentStarted(DT_LINEAR, axis);
    EXPECT_EQ(presenter.Mode(), P::kInfoLaserAlign);
    display.env = {"x", "x", "x", "x", "x"};
    presenter.OnTimer(P::kTimerEnvironment);
    EXPECT_EQ(display.env[0], "") << "no environment poll while aligning";
    // OnSystemInfo toggles between the system panel and the alignment panel; AlignmentFinished
    // returns to the system panel and polling resumes.
    presenter.OnSystemInfo();
    EXPECT_EQ(presenter.Mode(), P::kInfoSystem);
    presenter.OnSystemInfo();
    EXPECT_EQ(presenter.Mode(), P::kInfoLaserAlign);
    presenter.AlignmentFinished();
    EXPECT_EQ(presenter.Mode(), P::kInfoSystem);
    presenter.OnTimer(P::kTimerEnvironment);
    EXPECT_EQ(display.env[0], "20.12 \xB0"
                              "C");
}

TEST_F(Laser1DPresenterTest, RollOfXOrYAlignsTheLevel) {
    AddLaser();
    testdev::ScriptedLevel& level = AddLevel();
    level.readings = {2.0e-6};
    CAxisData axis;
    axis.SetAOM(AOM_Y);
    axis.SetRollMethod(RM_DIRECT);
    // Direct roll on Y uses the level: angle is checked but locked, and the direction-sense
    // buttons stay usable.
    presenter.AlignmentStarted(DT_ROLL, axis);
    EXPECT_EQ(presenter.Mode(), P::kInfoLevelAlign);
    EXPECT_TRUE(presenter.State(P::kAngle).checked);
    EXPECT_FALSE(presenter.State(P::kAngle).enabled);
    EXPECT_TRUE(presenter.State(P::kMinus).enabled);
    presenter.OnTimer(P::kTimerReading);
    EXPECT_NEAR(display.reading, 2.0, 1e-9);

    // failAt set to the current read count makes the next read fail, which shows as "No Response".
    level.failAt = level.reads;
    presenter.OnTimer(P::kTimerReading);
    EXPECT_EQ(display.errorText, "No Response");
    presenter.AlignmentAborted();
    EXPECT_EQ(presenter.Mode(), P::kInfoSystem);

    // With roll derived from straightness, the laser aligns instead of the level.
    axis.SetRollMethod(RM_FROM_STRAIGHTNESS);
    presenter.AlignmentStarted(DT_ROLL, axis);
    EXPECT_EQ(presenter.Mode(), P::kInfoLaserAlign);
}

} // namespace
