// The 6-D alignment in plain C++: the classification and correction tables, the zones and the
// alignment test, and the CMM actions on the stand-in 6-D laser and a CMM that follows its moves,
// driven by the poll on a fake clock.
#include "runs/Alignment6d.h"
#include "document/OrvaneDoc.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "runs/PosMonitorModel.h"
#include "tests/common/Laser6DFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using laser6d_test::At;
using ::testing::ElementsAre;
using A = CAlignment6d;
using O = CAlignment6d::Orientation;

namespace {

// Classify takes the reading before the moves, the reading after the X move, the reading after the
// Y move and the orientation held so far. Each case pairs the two moved readings with the
// orientation expected, so one table covers every branch of the rule.
TEST(Alignment6dTables, TheTwoMovesClassifyTheAxis) {
    const O previous{AOM_Y, AOA_Y, ADS_NEGATIVE};
    struct Case {
        A::Reading x, y;
        O expected;
    } cases[] = {
        // Linear grows with the X move, XX falls with the Y move: X, positive.
        {{5.1, 0.0, 0.0}, {5.0, -0.1, 0.0}, {AOM_X, AOA_Y, ADS_POSITIVE}},
        {{4.9, 0.0, 0.0}, {5.0, 0.1, 0.0}, {AOM_X, AOA_Y, ADS_NEGATIVE}},
        {{5.0, 0.1, 0.0}, {5.1, 0.0, 0.0}, {AOM_Y, AOA_Y, ADS_POSITIVE}},
        {{5.0, 0.0, -0.1}, {5.0, -0.1, 0.0}, {AOM_Z, AOA_X, ADS_POSITIVE}},
        {{5.0, 0.1, 0.0}, {5.0, 0.0, -0.1}, {AOM_Z, AOA_Y, ADS_POSITIVE}},
        {{5.0, -0.1, 0.0}, {5.0, 0.0, 0.1}, {AOM_Z, AOA_Y, ADS_NEGATIVE}},
        // Both the Y line and the Z-from-Y line match; the later line of the table wins.
        {{5.0, 0.1, 0.0}, {5.1, 0.0, -0.1}, {AOM_Z, AOA_Y, ADS_POSITIVE}},
        // 15 µm beyond the expected move is outside the band: nothing changes.
        {{5.115, 0.0, 0.0}, {5.0, -0.1, 0.0}, previous},
        {{5.0, 0.0, 0.0}, {5.0, 0.0, 0.0}, previous},
    };
    // Changes are measured from this base: in the first case linear 5.1 − 5.0 = +0.1 and XX 0.0 −
    // 0.1 = −0.1, each one a full move of a tenth of a millimetre.
    const A::Reading base{5.0, 0.0, 0.0};
    for (const Case& c : cases)
        EXPECT_EQ(A::Classify(base, c.x, c.y, previous), c.expected)
            << c.x.linear << " " << c.x.xx << " " << c.x.yy << " / " << c.y.linear << " " << c.y.xx << " "
            << c.y.yy;
}

// Each case lists the expected shift of X, Y and Z. The coordinate along the axis of measurement
// never moves. The two readings 0.3 and −0.2 go onto the other two coordinates, with signs set by
// the sense, the axis of alignment and, in some cases, the aux-roll flag.
TEST(Alignment6dTables, TheInitialPositionIsShiftedOntoTheBeam) {
    struct Case {
        O o;
        bool auxRoll;
        float dx, dy, dz;
    } cases[] = {
        {{AOM_X, AOA_X, ADS_POSITIVE}, false, 0.0f, 0.3f, 0.2f},
        {{AOM_X, AOA_X, ADS_NEGATIVE}, false, 0.0f, -0.3f, 0.2f},
        {{AOM_Y, AOA_Y, ADS_POSITIVE}, false, -0.3f, 0.0f, 0.2f},
        {{AOM_Y, AOA_Y, ADS_NEGATIVE}, true, 0.3f, 0.0f, 0.2f},
        {{AOM_Z, AOA_X, ADS_NEGATIVE}, true, -0.2f, 0.3f, 0.0f},
        {{AOM_Z, AOA_X, ADS_POSITIVE}, false, 0.2f, -0.3f, 0.0f},
        {{AOM_Z, AOA_Y, ADS_POSITIVE}, true, 0.3f, 0.2f, 0.0f},
        {{AOM_Z, AOA_Y, ADS_NEGATIVE}, true, -0.3f, -0.2f, 0.0f},
        {{AOM_Z, AOA_Y, ADS_POSITIVE}, false, -0.3f, -0.2f, 0.0f},
        {{AOM_Z, AOA_Y, ADS_NEGATIVE}, false, 0.3f, 0.2f, 0.0f},
    };
    for (const Case& c : cases) {
        tagCMMPOS p;
        // A start away from zero makes each correction show as a plain difference from 10, 20 and
        // 30.
        p.x = 10.0f, p.y = 20.0f, p.z = 30.0f;
        // Example, X positive: Y gains the first value (+0.3) and Z gains +0.2, so the second
        // value −0.2 arrives with its sign flipped.
        A::CorrectInitialPosition(p, c.o, c.auxRoll, 0.3, -0.2);
        // The tolerance allows for float rounding of the sum. The streamed orientation and flag
        // name the case that failed.
        EXPECT_NEAR(p.x, 10.0f + c.dx, 1e-5) << c.o.aom << c.o.aoa << c.o.sense << c.auxRoll;
        EXPECT_NEAR(p.y, 20.0f + c.dy, 1e-5) << c.o.aom << c.o.aoa << c.o.sense << c.auxRoll;
        EXPECT_NEAR(p.z, 30.0f + c.dz, 1e-5) << c.o.aom << c.o.aoa << c.o.sense << c.auxRoll;
    }
}

// The 400 mm axis from −250 to 150 gives a length factor of 0.4 for WithinTolerance. At that
// factor ±24 passes and 26 fails. At factor 0, even 6 fails. Both readings are tested, so either
// one past the limit fails.
TEST(Alignment6dTables, ZonesAndTheAlignmentLimitGrowWithTheAxisLength) {
    const A::Zones zones = A::RotationZones(5, 50, -250, 150);
    EXPECT_DOUBLE_EQ(zones.nearMm, 0.0065);
    EXPECT_DOUBLE_EQ(zones.farMm, 0.025);
    EXPECT_TRUE(A::WithinTolerance(24.0, -24.0, 5, 50, 0.4));
    EXPECT_FALSE(A::WithinTolerance(26.0, 0.0, 5, 50, 0.4));
    EXPECT_FALSE(A::WithinTolerance(0.0, -26.0, 5, 50, 0.4));
    EXPECT_FALSE(A::WithinTolerance(6.0, 0.0, 5, 50, 0.0));
    // Any part of the orientation that is not set yet is shown as "?".
    EXPECT_EQ(A::AxisIndicator({AOM_Z, AOA_Y, ADS_POSITIVE}), "ALIGNMENT AXIS: Z - Axis from Y, Positive");
    EXPECT_EQ(A::AxisIndicator({AOM_Z, AOA_NONE, ADS_UNSET}), "ALIGNMENT AXIS: Z - Axis from ?, ?");
    EXPECT_EQ(A::AxisIndicator({AOM_NONE, AOA_NONE, ADS_NEGATIVE}), "ALIGNMENT AXIS: ?, Negative");
}

TEST(PosMonitorModel, RangeZonesAndTarget) {
    CPosMonitorModel m;
    int repaints = 0;
    m.SetRepaint([&] { ++repaints; });
    // A range whose minimum is not below its maximum is refused, for X as well as Y. The default
    // range of ±100 stays, as the next check shows.
    EXPECT_FALSE(m.SetRange(10, 10, -5, 5));
    EXPECT_FALSE(m.SetRange(-5, 5, 3, 2));
    EXPECT_EQ(m.RangeXMin(), -100);
    ASSERT_TRUE(m.SetRange(-120, 120, -120, 120));
    // Zones are given in percent of the 240-wide range: 10 % gives 24 and 50 % gives 120.
    ASSERT_TRUE(m.SetSensitivityZonesPercent(10, 10, 50, 50));
    EXPECT_EQ(m.InnerWidth(), 24);
    EXPECT_EQ(m.InnerHeight(), 24);
    EXPECT_EQ(m.OuterWidth(), 120);
    EXPECT_EQ(m.OuterHeight(), 120);
    // A zero inner zone is refused. So is an inner zone as wide as the outer one, whether in
    // percent or in absolute units. A refused call keeps the previous zones.
    EXPECT_FALSE(m.SetSensitivityZonesPercent(0, 10, 50, 50));
    EXPECT_FALSE(m.SetSensitivityZonesPercent(50, 10, 50, 50));
    EXPECT_FALSE(m.SetSensitivityZones(30, 30, 30, 40));
    EXPECT_EQ(m.InnerWidth(), 24);

    struct Case {
        int x, y;
        CPosMonitorModel::Zone zone;
    } cases[] = {{12, -12, CPosMonitorModel::Zone::kInner},
                 {13, 0, CPosMonitorModel::Zone::kOuter},
                 {0, -60, CPosMonitorModel::Zone::kOuter},
                 {61, 0, CPosMonitorModel::Zone::kOutside}};
    // The inner zone of width 24 reaches ±12 and the outer zone of width 120 reaches ±60. So 12 is
    // inner, 13 is outer, −60 is still outer and 61 is outside.
    for (const Case& c : cases) {
        m.SetTargetPos(c.x, c.y);
        EXPECT_EQ(m.TargetZone(), c.zone) << c.x << "," << c.y;
    }
    repaints = 0;
    // The setters return the previous coordinate. Their flag decides whether a repaint is asked
    // for.
    EXPECT_EQ(m.SetTargetPosX(5, false), 61);
    EXPECT_EQ(repaints, 0);
    EXPECT_EQ(m.SetTargetPosY(7, true), 0);
    EXPECT_EQ(repaints, 1);
    // The zoom setter likewise returns the old zoom of 100.
    EXPECT_EQ(m.SetZoomFactor(300), 100);
    EXPECT_EQ(m.Zoom(), 300);
}

// A wizard window that records what the alignment tells it.
class RecordingDisplay : public CAlignment6d::Display {
public:
    void Changed() override { ++changes; }
    void SetTestTimer(bool on) override { testTimer = on; }
    void Finished(const CAxisData& axis) override { finished.push_back(axis); }
    void Aborted() override { ++aborted; }

    // The counters and the copies of finished axes let tests check what the alignment reported,
    // and how often.
    int changes = 0;
    bool testTimer = false;
    std::vector<CAxisData> finished;
    int aborted = 0;
};

class Alignment6d : public laser6d_test::Laser6DFixture {
protected:
    // Members are built in declaration order. align is declared after document, monitor and
    // display, so the references it receives already point to constructed objects.
    Alignment6d() : align(equipment.get(), document, monitor, display) {
        // The same tolerance, 5 and 50, as the zones test, so the numbers there hold for these
        // runs too.
        calTemplate.SetAlignTolerance(5, 50);
        axis.SetAOM(AOM_X);
        // With the sense unset, the wizard must detect it or have it chosen before the
        // translations can run.
        axis.SetADS(ADS_UNSET);
        axis.SetRollMethod(RM_FROM_STRAIGHTNESS);
        // The limits are pulled in by 0.1 mm: the alignment runs from -250 to 150.
        axis.SetNominalLimits(150.1, -250.1, 1.0);
        axis.SetLimits(150.1, -250.1);
        // A steady reading with no straightness or angle error, repeated for every capture unless
        // a test replaces it.
        standin->SetReadings({At(5.0, 0.0, 0.0)});
    }

    void Begin() {
        align.AlignAxis(calTemplate, axis);
        // Prompts and moves from the start are cleared, so each test sees only what its own
        // actions cause.
        prompt.Clear();
        cmm->moves.clear();
    }

    // Polls as the window's timer does until the action ends; the number of polls comes back.
    int RunAction() {
        int polls = 0;
        // The poll limit ends a test whose action never finishes instead of hanging the run.
        while (align.Running() != A::Action::kNone && polls < 100000) {
            // The fake clock advances by one poll interval before each Tick, so the alignment's
            // timed waits can run out.
            clock.Advance(A::kPollMs);
            align.Tick();
            ++polls;
        }
        return polls;
    }

    COrvaneDoc document;
    CPosMonitorModel monitor;
    RecordingDisplay display;
    CCmmCalibrationTemplate calTemplate;
    CAxisData axis;
    CAlignment6d align;
};

// Starting sets the position monitor: a range of ±120, an inner zone of 10 and an outer zone of
// 200.
TEST_F(Alignment6d, StartingShowsStepZeroAndSetsTheMonitor) {
    Begin();
    EXPECT_EQ(align.Step(), 0u);
    EXPECT_EQ(align.Title(), "Step 0 of 4");
    EXPECT_EQ(monitor.RangeXMin(), -120);
    EXPECT_EQ(monitor.RangeYMax(), 120);
    EXPECT_EQ(monitor.InnerWidth(), 10);
    EXPECT_EQ(monitor.OuterWidth(), 200);
    EXPECT_EQ(align.Current(), (O{AOM_X, AOA_X, ADS_UNSET}));
    // The menu: only X entries for an X axis, nothing to translate before the sense is known.
    EXPECT_TRUE(align.CanChoose(0));
    EXPECT_TRUE(align.CanChoose(1));
    EXPECT_FALSE(align.CanChoose(2));
    EXPECT_FALSE(align.CanTranslate());
    EXPECT_FALSE(align.CanMoveToInitPos());
    EXPECT_TRUE(align.CanAutoDetect());
    // Entry 1 is the negative sense of X. Choosing it writes the sense into the axis and makes the
    // translations possible.
    align.Choose(1);
    EXPECT_TRUE(align.IsChosen(1));
    EXPECT_EQ(align.Axis().GetADS(), ADS_NEGATIVE);
    EXPECT_TRUE(align.CanTranslate());
}

TEST_F(Alignment6d, AutoDetectionMovesByAPointOneAndComesBack) {
    Begin();
    // Three readings: the base, the reading after the X move (linear +0.1) and the reading after
    // the Y move (XX −0.1).
    standin->SetReadings({At(5.0, 0.0, 0.0), At(5.1, 0.0, 0.0), At(5.0, -0.1, 0.0)});
    const uint64_t started = clock.TickMs();
    ASSERT_TRUE(align.Start(A::Action::kAutoDetect));
    EXPECT_TRUE(align.Busy());
    cmm->busyPolls = 3;
    RunAction();
    // The CMM starts at (100, 200, −300). It moves +0.1 in X, then +0.1 in Y from the start, then
    // returns to the start.
    EXPECT_THAT(cmm->moves, ElementsAre("(100.100, 200.000, -300.000)", "(100.000, 200.100, -300.000)",
                                        "(100.000, 200.000, -300.000)"));
    EXPECT_EQ(align.Current(), (O{AOM_X, AOA_X, ADS_POSITIVE}));
    EXPECT_GE(clock.TickMs() - started, 10000u) << "two settling waits of 5 s";
    EXPECT_FALSE(align.Busy());
    EXPECT_EQ(align.StatusText(), "System Ready");
    EXPECT_TRUE(display.testTimer);
    EXPECT_TRUE(prompt.Calls().empty()) << ::testing::PrintToString(PromptTexts());
}

TEST_F(Alignment6d, AutoDetectionWithoutAMatchKeepsWhatWasChosen) {
    Begin();
    align.Choose(1);
    standin->SetReadings({At(5.0, 0.0, 0.0), At(5.115, 0.0, 0.0), At(5.0, -0.1, 0.0)});
    ASSERT_TRUE(align.Start(A::Action::kAutoDetect));
    RunAction();
    EXPECT_EQ(align.Current(), (O{AOM_X, AOA_X, ADS_NEGATIVE}));
}

TEST_F(Alignment6d, ActionFailuresEndTheActionAndLeaveTheWizardUsable) {
    struct Case {
        const char* what;
        std::function<void()> script;
        std::string message;
    } cases[] = {
        {"no beam on XX",
         [this] {
             CWinnerStandin::Reading r = At(5.0, 0.0, 0.0);
             r[9] = 0.0;
             standin->SetReadings({r});
         },
         "Could not complete current process because the intensity of the XX straightness sensor is LOW."},
        {"path error",
         [this] {
             CWinnerStandin::Reading r = At(5.0, 0.0, 0.0);
             r[0] = 2.0;
             standin->SetReadings({r});
         },
         "Could not complete current process because the LASER is not  ready."},
        {"capture fails", [this] { standin->FailCall("MONgetData", 3); },
         "Could not complete current process because the LASER could not record data."},
        {"CMM never arrives", [this] { cmm->neverReady = true; },
         "Could not complete current process because the CMM did not finish its move in time."},
    };
    for (const Case& c : cases) {
        // A fail count of 0 clears any failure that an earlier case set up for data capture.
        standin->FailCall("MONgetData", 0);
        standin->SetReadings({At(5.0, 0.0, 0.0)});
        cmm->neverReady = false;
        Begin();
        c.script();
        ASSERT_TRUE(align.Start(A::Action::kAutoDetect)) << c.what;
        RunAction();
        // Each failure yields exactly one prompt. The action still ends, and Next stays enabled.
        EXPECT_THAT(PromptTexts(), ElementsAre(c.message)) << c.what;
        EXPECT_FALSE(align.Busy()) << c.what;
        EXPECT_TRUE(align.NextEnabled()) << c.what;
    }
}

TEST_F(Alignment6d, TheOperatorCanStopAWaitAndAnUnhomedCmmStartsNothing) {
    Begin();
    cmm->neverReady = true;
    ASSERT_TRUE(align.Start(A::Action::kAutoDetect));
    // One second later, the CMM is still moving, so the poll reports a wait.
    clock.Advance(1000);
    EXPECT_EQ(align.Tick(), A::Poll::kWaiting);
    align.AbortAction();
    EXPECT_FALSE(align.Busy());
    EXPECT_EQ(align.Running(), A::Action::kNone);
    // Only the first detection move was sent before the abort.
    EXPECT_EQ(cmm->moves.size(), 1u);

    cmm->moves.clear();
    // An unhomed CMM is refused at Start: a prompt and no move.
    cmm->homed = NOT_HOMED;
    EXPECT_FALSE(align.Start(A::Action::kAutoDetect));
    EXPECT_THAT(PromptTexts(), ElementsAre("CMM has  not been  homed."));
    EXPECT_TRUE(cmm->moves.empty());
    EXPECT_TRUE(align.NextEnabled());
}

TEST_F(Alignment6d, TranslationsPutTheInitialPositionOnTheBeam) {
    axis.SetADS(ADS_POSITIVE);
    Begin();
    // Straightness readings of 0.3 and −0.2 decide the sideways correction.
    standin->SetReadings({At(5.0, 0.3, -0.2)});
    ASSERT_TRUE(align.Start(A::Action::kTranslations));
    RunAction();
    // To the start (-250) on the axis of measurement, there once more, then across by the readings.
    ASSERT_EQ(cmm->moves.size(), 4u) << ::testing::PrintToString(PromptTexts());
    EXPECT_EQ(cmm->moves[0], "(-250.000, 200.000, -300.000)");
    // Worked example: Y 200 + 0.3 = 200.3 and Z −300 − (−0.2) = −299.8. This matches the
    // X-positive row of the correction table.
    EXPECT_EQ(cmm->moves[3], "(-250.000, 200.300, -299.800)");
    EXPECT_NEAR(align.InitialPosition().y, 200.3f, 1e-3);
    EXPECT_NEAR(align.InitialPosition().z, -299.8f, 1e-3);
    EXPECT_TRUE(align.CanMoveToInitPos());
}

// The rotation drives to the end of the axis at 150. There the 400 mm length gives a factor of
// 0.4, and that widens the test limit.
TEST_F(Alignment6d, TheRotationMeasuresOverTheAxisAndTheTestAllowsForItsLength) {
    axis.SetADS(ADS_POSITIVE);
    Begin();
    ASSERT_TRUE(align.Start(A::Action::kTranslations));
    RunAction();
    cmm->moves.clear();
    ASSERT_TRUE(align.Start(A::Action::kRotation));
    EXPECT_EQ(monitor.InnerWidth(), 50) << "2 x the far zone of 25 um";
    RunAction();
    EXPECT_THAT(cmm->moves, ElementsAre("(150.000, 200.000, -300.000)"));
    EXPECT_NEAR(align.AxisLengthFactor(), 0.4, 1e-9);
    EXPECT_EQ(align.StatusText(), "Verifying Alignment...");
    // Readings are in millimetres: 0.024 mm passes and 0.026 mm fails, the 24 and 26 of the tables
    // test.
    standin->SetReadings({At(5.0, 0.024, 0.0)});
    EXPECT_TRUE(align.IsAligned());
    EXPECT_EQ(align.AlignedIndicator(), "ALIGNED");
    standin->SetReadings({At(5.0, 0.026, 0.0)});
    EXPECT_FALSE(align.IsAligned());
    EXPECT_EQ(align.StatusText(), "Please correct angular misalignment!");
    // A lost beam reads no straightness at all; it is never taken for an aligned axis.
    CWinnerStandin::Reading lost = At(5.0, 0.0, 0.0);
    lost[9] = 0.0;
    standin->SetReadings({lost});
    EXPECT_FALSE(align.IsAligned());

    // Back at the start the axis length no longer counts.
    ASSERT_TRUE(align.Start(A::Action::kMoveToInitPos));
    // Back at the start, the factor drops to 0 and the inner zone returns to 10. So 6 µm now
    // fails.
    RunAction();
    EXPECT_EQ(align.AxisLengthFactor(), 0.0);
    EXPECT_EQ(monitor.InnerWidth(), 10);
    standin->SetReadings({At(5.0, 0.006, 0.0)});
    EXPECT_FALSE(align.IsAligned());
}

TEST_F(Alignment6d, RotationAndReturnNeedAnInitialPosition) {
    axis.SetADS(ADS_POSITIVE);
    Begin();
    // Without translations there is no initial position, so both actions are refused before any
    // move.
    EXPECT_FALSE(align.Start(A::Action::kRotation));
    EXPECT_FALSE(align.Start(A::Action::kMoveToInitPos));
    EXPECT_TRUE(cmm->moves.empty());
}

// The steps through Next, with every action polled to its end.
class Alignment6dSteps : public Alignment6d {
protected:
    // Next may start an action. Running it to its end makes each step's outcome visible at once.
    void Next() {
        align.SetNextWizardStep();
        RunAction();
    }
};

TEST_F(Alignment6dSteps, AFailedTestAtStepFourStartsAgainAtStepOne) {
    Begin();
    // The readings give a positive X for the detection and then a steady base for the later
    // captures.
    standin->SetReadings({At(5.0, 0.0, 0.0), At(5.1, 0.0, 0.0), At(5.0, -0.1, 0.0), At(5.0, 0.0, 0.0)});
    Next();
    EXPECT_EQ(align.Title(), "Step 1 of 4");
    Next();
    EXPECT_EQ(align.Step(), 2u);
    EXPECT_EQ(align.Current(), (O{AOM_X, AOA_X, ADS_POSITIVE}));
    EXPECT_EQ(align.Axis().GetADS(), ADS_POSITIVE);
    EXPECT_THAT(align.Instruction(), ::testing::HasSubstr("start position (-250.00 mm) to the end position "
                                                          "(150.00 mm)"));
    Next();
    EXPECT_EQ(align.Title(), "Step 3 of 4");
    EXPECT_THAT(align.Instruction(), ::testing::StartsWith("The system is aligned sufficiently."));
    // An 8 µm straightness at the final test fails.
    standin->SetReadings({At(5.0, 0.008, 0.0)});
    Next();
    // The title now names step 1 while Step() is 0, and the next Next goes to step 1.
    EXPECT_EQ(align.Title(), "Step 1 of 4");
    EXPECT_EQ(align.Step(), 0u);
    EXPECT_THAT(align.Instruction(), ::testing::StartsWith("The Alignment is not sufficient."));
    EXPECT_EQ(align.NextText(), "Next");
    Next();
    EXPECT_EQ(align.Step(), 1u);
}

TEST_F(Alignment6dSteps, AnInitialPositionOnACoordinateZeroIsKnown) {
    // The offline CMM stands at its home, with coordinates of 0 across the X axis.
    struct Case {
        float y, z;
    } cases[] = {{200.0f, -300.0f}, {0.0f, 0.0f}, {0.0f, -300.0f}, {200.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Y=" << c.y << " Z=" << c.z);
        axis.SetADS(ADS_POSITIVE);
        // The CMM is placed before Begin, so the alignment starts from this Y and Z, zeros
        // included.
        cmm->MoveTo(100.0f, c.y, c.z, 0.0f, 0);
        Begin();
        Next();
        Next();
        ASSERT_EQ(align.Step(), 2u);
        EXPECT_TRUE(align.InitialPositionKnown());
        EXPECT_TRUE(align.CanMoveToInitPos());
        cmm->moves.clear();
        Next();
        EXPECT_EQ(align.Title(), "Step 3 of 4");
        EXPECT_THAT(cmm->moves, ElementsAre(fw::Format("(150.000, %.3f, %.3f)", c.y, c.z)))
            << "the rotation drives to the end of the axis";
        EXPECT_TRUE(prompt.Calls().empty()) << ::testing::PrintToString(PromptTexts());
        // Abort ends the alignment, so the next case begins anew.
        align.Abort();
    }
}

// The target monitor's move back to the initial position ends there: the rotation, by Next or by
// the menu, starts from it without the translations again.
TEST_F(Alignment6dSteps, TheInitialPositionStaysKnownAfterTheMoveBackToIt) {
    axis.SetADS(ADS_POSITIVE);
    Begin();
    Next();
    Next();
    ASSERT_EQ(align.Step(), 2u);
    // The initial position found by the translations fixes where the rotation must end: X 150 with
    // this Y and Z.
    const tagCMMPOS initial = align.InitialPosition();
    const std::string atTheEnd = fw::Format("(150.000, %.3f, %.3f)", initial.y, initial.z);
    // The same move back is followed once by Next and once by the menu action. Both must go
    // straight to the end of the axis.
    for (const char* how : {"Next", "Correct Rotation"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(align.Start(A::Action::kMoveToInitPos));
        RunAction();
        EXPECT_TRUE(align.InitialPositionKnown());
        EXPECT_TRUE(align.CanMoveToInitPos());
        cmm->moves.clear();
        if (std::string(how) == "Next") {
            Next();
            EXPECT_EQ(align.Title(), "Step 3 of 4");
        } else {
            ASSERT_TRUE(align.Start(A::Action::kRotation));
            RunAction();
        }
        EXPECT_THAT(cmm->moves, ElementsAre(atTheEnd));
        EXPECT_TRUE(prompt.Calls().empty()) << ::testing::PrintToString(PromptTexts());
    }
}

TEST_F(Alignment6dSteps, ARefusedActionLeavesTheWizardAtTheStepBefore) {
    struct Case {
        const char* what;
        std::function<void()> beforeStep2, beforeStep3;
        std::string message;
    } cases[] = {
        {"the CMM is not homed", [] {}, [this] { cmm->homed = NOT_HOMED; }, "CMM has  not been  homed."},
        {"the translations did not finish", [this] { cmm->neverReady = true; },
         [this] { cmm->neverReady = false; },
         "Could not complete current process because the initial position is not known.\nPlease correct the "
         "translations first."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cmm->homed = HOMED;
        cmm->neverReady = false;
        axis.SetADS(ADS_POSITIVE);
        Begin();
        Next();
        c.beforeStep2();
        Next();
        ASSERT_EQ(align.Step(), 2u);
        const std::string step2 = align.Instruction();
        c.beforeStep3();
        prompt.Clear();
        cmm->moves.clear();
        Next();
        EXPECT_THAT(PromptTexts(), ElementsAre(c.message));
        EXPECT_TRUE(cmm->moves.empty());
        // The refused step leaves step, title and instruction as they were.
        EXPECT_EQ(align.Step(), 2u);
        EXPECT_EQ(align.Title(), "Step 2 of 4");
        EXPECT_EQ(align.Instruction(), step2) << "no rotation was measured";
        EXPECT_TRUE(align.NextEnabled());
        align.Abort();
    }
}

TEST_F(Alignment6dSteps, UndetectedAxisOffersRetryAndCancelGoesBackToStepOne) {
    Begin();
    Next();
    // The steady default reading matches no orientation, so the detection ends in a retry/cancel
    // question; this queued answer cancels it.
    prompt.QueueAnswer(fw::IDCANCEL);
    Next();
    EXPECT_EQ(cmm->moves.size(), 3u) << "one detection, then the question";
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_THAT(prompt.Calls()[0].text, ::testing::StartsWith("The calibration axis could not\n"));
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_TYPEMASK, unsigned(fw::MB_RETRYCANCEL));
    EXPECT_EQ(align.Step(), 1u);
    EXPECT_EQ(align.Title(), "Step 1 of 4");
    EXPECT_FALSE(align.Busy());
}

TEST_F(Alignment6dSteps, FinishNeedsTheSixDWizardAndHandsBackTheAlignedAxis) {
    axis.SetADS(ADS_POSITIVE);
    Begin();
    for (int i = 0; i < 4; ++i)
        Next();
    ASSERT_EQ(align.NextText(), "Finish") << align.Instruction();
    Next();
    EXPECT_TRUE(display.finished.empty()) << "no 6-D wizard is open";
    EXPECT_TRUE(align.Active());

    // Any non-null marker stands for the open wizard sheet.
    int sheet = 0;
    // The cast address is only compared with null here; nothing is read through it.
    document.SetWizard6d(reinterpret_cast<CPsCalWiz6d*>(&sheet));
    Next();
    // Cleared at once, so the document keeps no pointer to the local int.
    document.SetWizard6d(nullptr);
    ASSERT_EQ(display.finished.size(), 1u) << ::testing::PrintToString(PromptTexts());
    EXPECT_EQ(display.finished[0].GetADS(), ADS_POSITIVE);
    EXPECT_EQ(display.finished[0].GetAOM(), AOM_X);
    EXPECT_FALSE(align.Active());
    EXPECT_FALSE(display.testTimer);
}

TEST_F(Alignment6dSteps, SensorsOutOfRangeKeepTheWizardAtItsLastStep) {
    // Roll measured with the levels needs every sensor in range, roll (angle C) too.
    axis.SetADS(ADS_POSITIVE);
    axis.SetRollMethod(RM_DIRECT);
    Begin();
    for (int i = 0; i < 4; ++i)
        Next();
    CWinnerStandin::Reading r = At(5.0, 0.0, 0.0);
    // Sets the reading that the existing comment names as roll to 1.0, which is treated as out of
    // range.
    r[19] = 1.0;
    standin->SetReadings({r});
    int sheet = 0;
    document.SetWizard6d(reinterpret_cast<CPsCalWiz6d*>(&sheet));
    Next();
    document.SetWizard6d(nullptr);
    EXPECT_TRUE(display.finished.empty());
    EXPECT_THAT(PromptTexts(), ::testing::Contains("Not all significant sensors are within their calibrated "
                                                   "range.\nOut of range: Roll.\nPlease adjust them before "
                                                   "proceeding."));
    // The refusal keeps the wizard at step 4, so the operator can adjust and press Finish again.
    EXPECT_EQ(align.Step(), 4u);
}

TEST_F(Alignment6d, AbortTellsTheOwnerAndForgetsTheAxis) {
    Begin();
    align.Abort();
    EXPECT_EQ(display.aborted, 1);
    EXPECT_FALSE(align.Active());
    // Abort tells the display once, clears the orientation and makes further actions impossible.
    EXPECT_EQ(align.Current(), (O{AOM_NONE, AOA_NONE, ADS_UNSET}));
    EXPECT_FALSE(align.Start(A::Action::kAutoDetect));
}

} // namespace
