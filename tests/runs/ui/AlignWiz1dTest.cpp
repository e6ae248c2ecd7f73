/*
 * Tests the one-dimensional alignment wizard in two parts: its static page naming and help-page
 * path choice, then the live wizard driven against a fake laser and a waiting CMM. The page tests
 * also read the installed help folder, so every generated page must exist and show its set-up
 * drawings. The fixture sets up an X axis and an alignment plan, and builds the wizard only on
 * first use so each test can add its equipment first. Press clicks an action button and pumps the
 * event loop until the wizard is no longer busy. The tests check the alignment limits, the action
 * order per laser mode, the bounded CMM wait and its abort, the hand-back on finish, and the level
 * prompt for roll.
 */
#include "runs/ui/AlignWiz1d.h"

#include "document/OrvaneDoc.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/Paths.h"
#include "tests/common/Laser1DFixture.h"
#include "tests/common/PumpUntil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>
#include <vector>

using namespace laser1d_test;
using A = CAlignment1d;

namespace {

// Runs the event loop until done() holds (or the common bound against a hang passed).
bool PumpUntil(const std::function<bool()>& done) {
    return testing_support::PumpUntil(done);
}

TEST(AlignPages, NamesFollowAxisKindModelAndLaser) {
    EXPECT_EQ(A::PageName(1, DT_ROLL, 2, RM_DIRECT, AT_RIGID), "Y_Roll_DeflectionCmm");
    // On model 7, roll by straightness gives the arm page for X, while Z on the same model gives
    // plain Roll on the next line.
    EXPECT_EQ(A::PageName(0, DT_ROLL, 7, RM_FROM_STRAIGHTNESS, AT_RIGID), "X_RollArm");
    EXPECT_EQ(A::PageName(2, DT_ROLL, 7, RM_FROM_STRAIGHTNESS, AT_RIGID), "Z_Roll");
    EXPECT_EQ(A::PageName(1, DT_PITCH, 1, RM_DIRECT, AT_RIGID), "Y_Pitch_DeflectionCmm");
    EXPECT_EQ(A::PageName(3, DT_LINEAR, 0, RM_DIRECT, AT_DEFLECTION_LINE), "Linear_Deflection");
    EXPECT_EQ(A::PageName(2, DT_VER_STRAIGHTNESS, 0, RM_DIRECT, AT_DEFLECTION), "Z_StrVer");

    // Help pages live under the given program folder, here "/p", in Maintix/Orvane/Wiz Help.
    const std::string help = "/p/Maintix/Orvane/Wiz Help/";
    // The page index counts from 0 while file names count from 1, so index 0 gives "1" and index 2
    // below gives "3".
    const A::Pages arm = A::PagePaths("/p", "X_RollArm", 0, 7, EQUIP_RENISHAW_PC10);
    EXPECT_EQ(arm.special, help + "Ren_MT_X_RollArm1.htm");
    const A::Pages ren = A::PagePaths("/p", "X_Linear", 0, 0, EQUIP_RENISHAW_PC10);
    EXPECT_EQ(ren.special, help + "Ren_X_Linear1.htm");
    EXPECT_EQ(ren.general, help + "X_Linear1.htm");
    // The offline laser picks the HP_ special page, the Renishaw equipment picks Ren_, and model 7
    // with Renishaw adds MT_.
    EXPECT_EQ(A::PagePaths("/p", "Y_Yaw", 2, 0, EQUIP_OFFLINE_LASER).special, help + "HP_Y_Yaw3.htm");
    // Model 3 puts the general page in the Horizontal subfolder and model 8 puts it in
    // FLEX_XY_MEAS; other models use the help folder itself.
    EXPECT_EQ(A::PagePaths("/p", "Y_Yaw", 2, 3, 0).general, help + "Horizontal/Y_Yaw3.htm");
    EXPECT_EQ(A::PagePaths("/p", "Y_Yaw", 2, 8, 0).general, help + "FLEX_XY_MEAS/Y_Yaw3.htm");
}

TEST(AlignPages, EveryGenericPageIsInstalled) {
    const std::string folder = fw::Paths::ProgramFiles();
    // Covers every axis, every kind from DT_LINEAR to DT_YAW, each listed model, both roll methods
    // and both axis types, checking that the generated first page is installed.
    for (int axis = 0; axis < 3; ++axis)
        for (int kind = DT_LINEAR; kind <= DT_YAW; ++kind)
            for (int model : {0, 1, 2, 3, 7, 8})
                for (int method : {RM_DIRECT, RM_FROM_STRAIGHTNESS})
                    for (int type : {AT_RIGID, AT_DEFLECTION_LINE}) {
                        const std::string name = A::PageName(axis, kind, model, method, type);
                        // Page index 0 with no equipment, so only the general path is checked.
                        const std::string page = A::PagePaths(folder, name, 0, model, 0).general;
                        EXPECT_TRUE(fw::Paths::Exists(page)) << page;
                    }
}

// The first page of every kind shows the drawings of its set-up, and each drawing loads as the
// browser loads it.
TEST(AlignPages, EverySetUpPageShowsItsDrawings) {
    const std::string folder = fw::Paths::ProgramFiles();
    const struct {
        int kind;
        std::vector<std::string> drawings;
    } cases[] = {
        {DT_LINEAR, {"LinearSetup.svg"}},
        {DT_HOR_STRAIGHTNESS, {"StraightnessSetup.svg"}},
        {DT_VER_STRAIGHTNESS, {"StraightnessSetup.svg"}},
        {DT_ROLL, {"LevelSetup.svg", "RollSetup.svg"}},
        {DT_PITCH, {"AngleSetup.svg"}},
        {DT_YAW, {"AngleSetup.svg"}},
    };
    // Captures the src of each img tag in document order, since the collected names are compared
    // as an ordered list.
    const QRegularExpression img("<img src=\"([^\"]+)\"");
    for (const auto& c : cases)
        for (int axis = 0; axis < 3; ++axis)
            for (int model : {0, 2, 3, 7, 8})
                for (int method : {RM_DIRECT, RM_FROM_STRAIGHTNESS}) {
                    const std::string name = A::PageName(axis, c.kind, model, method, AT_RIGID);
                    const QString page =
                        QString::fromStdString(A::PagePaths(folder, name, 0, model, 0).general);
                    QFile file(page);
                    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
                    const QString html = QString::fromUtf8(file.readAll());
                    std::vector<std::string> shown;
                    for (const QRegularExpressionMatch& m : img.globalMatch(html)) {
                        // A relative src is resolved against the folder of the page, as a browser
                        // would resolve it.
                        const QString drawing = QFileInfo(page).dir().filePath(m.captured(1));
                        shown.push_back(QFileInfo(drawing).fileName().toStdString());
                        // A null image means the drawing is missing or could not be decoded.
                        EXPECT_FALSE(QImage(drawing).isNull()) << drawing.toStdString();
                    }
                    // Only file names are compared, so a missing, extra or reordered drawing fails
                    // but a different relative folder does not.
                    EXPECT_EQ(shown, c.drawings) << page.toStdString();
                }
}

class AlignWiz1dTest : public EquipmentFixture {
protected:
    AlignWiz1dTest() {
        // An X axis with a positive direction sense and a laser aligned positive; the limit test
        // below changes the sense.
        axis.SetAOM(AOM_X);
        axis.SetADS(ADS_POSITIVE);
        axis.SetLaserAlignedPositive(1);
        axis.SetNominalLimits(150.1, -250.1, 1.0);
        axis.SetLimits(150.0 + 0.1f, -250.0 - 0.1f);
        // The start offset 10 and the stop offset 5, together with the hysteresis increment 1, set
        // how far the alignment moves stay inside the limits.
        axis.SetStartOffset(10);
        axis.SetStopOffset(5);
        axis.SetHysteresisIncrement(1);
        // These plan values reappear as Vel(20,20,20,-1) and Accel(30,30,30,-1) in the CMM call
        // log.
        plan.SetAlignPerVel(20);
        plan.SetAlignPerAccel(30);
    }

    // Built lazily so that AddLaser and AddCmm in a test run before the wizard takes the
    // equipment.
    CAlignWiz1d& Wizard() {
        if (!m_wizard) {
            m_wizard = std::make_unique<CAlignWiz1d>(equipment.get(), doc, owner);
            m_wizard->resize(900, 400);
            m_wizard->SetPollInterval(1);
        }
        return *m_wizard;
    }
    // Presses an action button and waits until the action ended.
    void Press(int action) {
        Wizard().ActionButton(action)->click();
        // A failed ASSERT here only returns from Press, so the calling test keeps running after
        // the failure.
        ASSERT_TRUE(PumpUntil([&] { return !Wizard().Busy(); }));
    }
    // Reads the CMM's current X to check where a move ended.
    float X() {
        tagCMMPOS p;
        equipment->GetCMMCtrl()->GetPosition(p);
        return p.x;
    }

    COrvaneDoc doc;
    fw::RecordingMessageSink owner;
    CAxisData axis;
    CCmmCalibrationTemplate plan;

private:
    // Declared after the members the wizard is given, so it is destroyed before doc, owner, axis
    // and plan.
    std::unique_ptr<CAlignWiz1d> m_wizard;
};

TEST_F(AlignWiz1dTest, LimitsFollowTheDirectionSense) {
    AddCmm();
    double start = 0, end = 0;
    // Before AlignAxis the wizard has no axis, so it reports no limits.
    EXPECT_FALSE(Wizard().Steps().GetAlignmentLimits(start, end)) << "no axis yet";
    Wizard().AlignAxis(&plan, &axis);
    ASSERT_TRUE(Wizard().Steps().GetAlignmentLimits(start, end));
    // For the positive sense the start lies 10 in from -250 and the end lies 6 in from 150.
    EXPECT_NEAR(start, -240.0, 1e-4);
    EXPECT_NEAR(end, 144.0, 1e-4);
    axis.SetADS(ADS_NEGATIVE);
    Wizard().AlignAxis(&plan, &axis);
    ASSERT_TRUE(Wizard().Steps().GetAlignmentLimits(start, end));
    // The negative sense swaps the ends: the start is 10 in from 150 and the end is 6 in from
    // -250.
    EXPECT_NEAR(start, 140.0, 1e-4);
    EXPECT_NEAR(end, -244.0, 1e-4);
    // With no direction sense the limits cannot be chosen at all.
    axis.SetADS(ADS_UNSET);
    Wizard().AlignAxis(&plan, &axis);
    EXPECT_FALSE(Wizard().Steps().GetAlignmentLimits(start, end));
}

TEST_F(AlignWiz1dTest, StartSetsSpeedsParametersAndShowsTheFirstPage) {
    FakeLaser& laser = AddLaser();
    WaitCmm& cmm = AddCmm();
    axis.SetScaleExpCoeff(11.7);
    plan.GetParMapAlign() = {{"Same", "1"}, {"Gain", "5"}, {"Late", "2"}, {"Never", "3"}};
    // The CMM refuses "Late", so the set-up stops there and "Never" is never sent.
    cmm.failParameter = "Late";
    Wizard().AlignAxis(&plan, &axis);
    EXPECT_DOUBLE_EQ(laser.coeff, 11.7);
    // "Same" does not appear in the expected calls, while "Gain" and the refused "Late" are sent
    // after the speed and acceleration.
    EXPECT_EQ(cmm.calls, (std::vector<std::string>{"Vel(20,20,20,-1)", "Accel(30,30,30,-1)", "Set(Gain=5)",
                                                   "Set(Late=2)"}))
        << "the first failure ends the parameter set-up";
    ASSERT_EQ(prompt.Calls().size(), 1u);
    // The single prompt names the refused parameter and its value.
    EXPECT_NE(prompt.Calls()[0].text.find("Late ,2."), std::string::npos);
    // Either the HP_ special page or the general first page is accepted as step 1.
    EXPECT_TRUE(Wizard().PageShown().endsWith("Wiz Help/HP_X_Linear1.htm") ||
                Wizard().PageShown().endsWith("Wiz Help/X_Linear1.htm"));
    EXPECT_EQ(Wizard().TitleText(), "Step 1");

    Wizard().BackButton()->click();
    EXPECT_EQ(Wizard().Step(), 0u) << "Back on step 0 does nothing";
    Wizard().NextButton()->click();
    EXPECT_TRUE(Wizard().PageShown().endsWith("X_Linear2.htm"));
    EXPECT_EQ(Wizard().TitleText(), "Step 2");
}

TEST_F(AlignWiz1dTest, ActionOrderFollowsTheLaserMode) {
    FakeLaser& laser = AddLaser();
    WaitCmm& cmm = AddCmm();
    // In straightness mode the actions run in the order move to start, move to end, reset.
    laser.mode = MEAS_MODE_STRAIGHTNESS_SHORT;
    Wizard().AlignAxis(&plan, &axis);
    EXPECT_EQ(Wizard().Steps().SelectedAction(), A::kMoveStart);
    Press(A::kMoveStart);
    EXPECT_NEAR(X(), -240.0, 1e-3);
    EXPECT_EQ(Wizard().Steps().SelectedAction(), A::kMoveEnd);
    Press(A::kMoveEnd);
    EXPECT_NEAR(X(), 144.0, 1e-3);
    EXPECT_EQ(Wizard().Steps().SelectedAction(), A::kReset);
    Press(A::kReset);
    EXPECT_EQ(Wizard().Steps().SelectedAction(), A::kMoveStart);
    // The reset action sends Reset(1) to the laser and wraps the selection back to move to start.
    EXPECT_EQ(laser.calls.back(), "Reset(1)");
    // The jog box's toggle goes backwards in the straightness modes.
    for (int expected : {A::kMoveEnd, A::kReset, A::kMoveStart}) {
        Wizard().SetCmmKeyToggle();
        EXPECT_EQ(Wizard().Steps().SelectedAction(), expected);
    }

    // In linear mode the order is move to start, reset, move to end. The jog box's done key runs
    // the selected action; only the moves need the busy wait.
    laser.mode = MEAS_MODE_LINEAR;
    cmm.calls.clear();
    Wizard().AlignAxis(&plan, &axis);
    Wizard().SetCmmKeyDone();
    ASSERT_TRUE(PumpUntil([&] { return !Wizard().Busy(); }));
    EXPECT_EQ(Wizard().Steps().SelectedAction(), A::kReset);
    Wizard().SetCmmKeyDone();
    EXPECT_EQ(Wizard().Steps().SelectedAction(), A::kMoveEnd);
    Wizard().SetCmmKeyDone();
    ASSERT_TRUE(PumpUntil([&] { return !Wizard().Busy(); }));
    EXPECT_EQ(Wizard().Steps().SelectedAction(), A::kMoveStart);
    // Each move is framed by an EStop(0,) before and after, with no calls for the reset.
    EXPECT_EQ(cmm.calls, (std::vector<std::string>{"Vel(20,20,20,-1)", "Accel(30,30,30,-1)", "EStop(0,)",
                                                   "MoveTo(-240.0,0.0,0.0,0)", "EStop(0,)", "EStop(0,)",
                                                   "MoveTo(144.0,0.0,0.0,0)", "EStop(0,)"}));
    // Unlike the straightness modes, the toggle steps forward here, from move to start to reset.
    Wizard().SetCmmKeyToggle();
    EXPECT_EQ(Wizard().Steps().SelectedAction(), A::kReset);
}

TEST_F(AlignWiz1dTest, NegativeAlignedLaserStartsAtTheFarEnd) {
    AddCmm();
    // A laser aligned negative swaps the ends, so move to start goes to the 144 end.
    axis.SetLaserAlignedPositive(0);
    Wizard().AlignAxis(&plan, &axis);
    Press(A::kMoveStart);
    EXPECT_NEAR(X(), 144.0, 1e-3);
}

TEST_F(AlignWiz1dTest, WaitKeepsTheWindowAliveAndCanBeAborted) {
    WaitCmm& cmm = AddCmm();
    // The machine stays busy for a million polls, so the move does not end on its own.
    cmm.busyPolls = 1000000;
    Wizard().AlignAxis(&plan, &axis);
    Wizard().show();
    Wizard().ActionButton(A::kMoveStart)->click();
    EXPECT_TRUE(Wizard().Busy());
    EXPECT_EQ(Wizard().StatusText(), "Waiting for CMM...");
    // Status polls growing while pumping show that the wait runs from the event loop rather than
    // blocking it.
    ASSERT_TRUE(PumpUntil([&] { return cmm.statusPolls > 5; })) << "the wait polls from the event loop";
    EXPECT_TRUE(Wizard().AbortButton()->isVisible());
    Wizard().NextButton()->click();
    EXPECT_EQ(Wizard().Step(), 0u) << "Next is ignored while the machine moves";
    const size_t commands = cmm.calls.size();
    Wizard().AbortButton()->click();
    EXPECT_FALSE(Wizard().Busy());
    EXPECT_FALSE(Wizard().AbortButton()->isVisible());
    // The call count from before the abort is kept to show that the abort sends no command.
    EXPECT_EQ(cmm.calls.size(), commands) << "giving up the wait sends the machine nothing";
    EXPECT_EQ(Wizard().Steps().SelectedAction(), A::kMoveStart);

    // Without Abort the wait gives up after 30 s of polls and then checks where the machine is.
    cmm.busyPolls = 10000;
    // With the machine stuck, the final position check fails, which raises the one prompt.
    cmm.stuck = true;
    cmm.statusPolls = 0;
    Press(A::kMoveEnd);
    // One status poll for each poll interval up to the wait limit, plus the final check.
    EXPECT_EQ(cmm.statusPolls, A::kWaitLimitMs / A::kPollMs + 1);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text.rfind("Cmm failed to respond to the move command", 0), 0u);
    EXPECT_EQ(Wizard().Steps().SelectedAction(), A::kMoveStart) << "a failed move keeps the action";
}

TEST_F(AlignWiz1dTest, FinishHandsBackOnlyToAnOpenOwner) {
    AddCmm();
    Wizard().AlignAxis(&plan, &axis);
    Wizard().FinishButton()->click();
    QApplication::processEvents();
    // With no 1-D wizard in the document nothing is posted, and the wizard stays active.
    EXPECT_EQ(owner.Count(fw::msg::kAlign1dFinished), 0u) << "no wizard or single-axis dialog is open";
    EXPECT_TRUE(Wizard().Steps().Active());

    int wizard = 0;
    // The document only has to report a non-null 1-D wizard for Finish to post to the owner.
    doc.SetWizard1d(reinterpret_cast<CPsCalWiz1d*>(&wizard));
    Wizard().FinishButton()->click();
    EXPECT_EQ(owner.Count(fw::msg::kAlign1dFinished), 1u);
    EXPECT_FALSE(Wizard().Steps().Active());

    // Past the last page the wizard finishes as well.
    Wizard().AlignAxis(&plan, &axis);
    // Four presses of Next from step 0 go past the last page of the X linear alignment.
    for (int i = 0; i < 4; ++i)
        Wizard().NextButton()->click();
    EXPECT_EQ(owner.Count(fw::msg::kAlign1dFinished), 2u);
    // Cleared so the document does not keep the address of a local after the test.
    doc.SetWizard1d(nullptr);
}

TEST_F(AlignWiz1dTest, RollOfALevelAxisResetsTheLevel) {
    AddCmm();
    // Roll shown with the direct method means the roll is measured by a level.
    doc.SetDisplayDataType(DT_ROLL);
    axis.SetRollMethod(RM_DIRECT);
    Wizard().AlignAxis(&plan, &axis);
    Press(A::kReset);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text.rfind("This measurement requires the use of a LEVEL", 0), 0u);
    // After the level prompt the selection still moves on to move to end.
    EXPECT_EQ(Wizard().Steps().SelectedAction(), A::kMoveEnd);
}

} // namespace
