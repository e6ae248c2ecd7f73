/*
 * Tests the CMM move dialog against an offline machine that records the moves and speed set-ups it
 * is sent and answers its status from a field the test sets. The dialog is built on that machine
 * when the fixture is, and it has already read the position when a test starts. Tests fill the
 * dialog's named fields and then call its OnMoveTo, OnMoveBy and OnRead slots. A move's wait is
 * stepped by hand: the fixture's fake clock advances 100 ms, then the wait timer's timeout fires.
 * What the operator is told is read back through the fixture's Messages().
 */
#include "cmm/ui/DlgCmmMove.h"

#include "tests/shell/tools/ToolsFixture.h"

#include "cmm/offline/ProtocolOffline.h"
#include "widgets/NumEdit.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// A machine with X limits -500..500 standing at X 400; it records the moves and speed set-ups and
// answers its status from a script.
class MoveCmm : public CProtocolOffline {
public:
    using CProtocolOffline::GetPosition;
    using CProtocolOffline::MoveTo;

    enCMMStatus status = CMM_READY; // what GetStatus answers
    // Any value but CMM_READY makes MoveTo refuse the move: the call is still recorded, the
    // driver's error text is added and this status is returned, and the position stays where it
    // was.
    enCMMStatus moveResult = CMM_READY;
    // Returned by every SetupPerMaxVel, so a test can have the dialog's speed set-up refused.
    enCMMStatus speedResult = CMM_READY;
    int statusPolls = 0;
    // Each recorded call with its value cut to an int, so MoveTo(10.0f, ...) is logged as "MoveTo
    // 10".
    std::vector<std::string> calls;

    // Calls the base MoveTo directly, so this starting move is not recorded in calls. X 400 within
    // -500..500 gives the travel bar (400 + 500) / 1000 = 90 %.
    MoveCmm() { CProtocolOffline::MoveTo(400.0f, 0.0f, 0.0f, 0.0f, 0); }

    enCMMStatus GetLimits(tagCMMLIMITS& l, enLimitsType) override {
        l = tagCMMLIMITS{};
        l.xMinus = l.yMinus = l.zMinus = -500.0f;
        l.xPlus = l.yPlus = l.zPlus = 500.0f;
        return CMM_READY;
    }
    enCMMStatus GetMaxVel(float& x, float& y, float& z, float& w, float& a5, float& a6) override {
        x = y = z = 2.0f;
        w = a5 = a6 = 0.0f;
        return CMM_READY;
    }
    // Against the maximum of 2 from GetMaxVel, these give speed sliders of 0.5 / 2 = 25 % for X
    // and 2 / 2 = 100 % for Z.
    enCMMStatus GetMoveParam(tagMOVEPARAM& p) override {
        p = tagMOVEPARAM{};
        p.x = 0.5f;
        p.y = 1.0f;
        p.z = 2.0f;
        return CMM_READY;
    }
    enCMMStatus GetMaxAccel(float& x, float& y, float& z, float& w, float& a5, float& a6) override {
        x = y = z = 0.0f; // a controller that gives no maximum
        w = a5 = a6 = 0.0f;
        return CMM_READY;
    }
    enCMMStatus GetStatus(int) override {
        ++statusPolls;
        return status;
    }
    enCMMStatus MoveTo(float x, float y, float z, float w, int queue) override {
        calls.push_back("MoveTo " + std::to_string(int(x)));
        if (moveResult != CMM_READY) {
            AddError("Axis X is in its limit switch");
            return moveResult;
        }
        // Passes the move on to the offline base, so a later read shows the new position.
        return CProtocolOffline::MoveTo(x, y, z, w, queue);
    }
    enCMMStatus MoveBy(float dx, float dy, float dz, float dw, int queue) override {
        calls.push_back("MoveBy " + std::to_string(int(dx)));
        return CProtocolOffline::MoveBy(dx, dy, dz, dw, queue);
    }
    enCMMStatus SetupPerMaxVel(const tagCMMAXES& p) override {
        // Records only x and w, cut to ints, from the per-axis set-up.
        calls.push_back("SetupPerMaxVel " + std::to_string(int(p.x)) + " w " + std::to_string(int(p.w)));
        return speedResult;
    }
};

class CmmMoveDialog : public tools_test::ToolsFixture {
protected:
    // Looks a child up by its object name; a missing one fails the test with that name.
    template <class T> T* Child(const char* name) {
        T* child = dialog.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // setText makes Qt emit textChanged, so the dialog checks the value as it would a typed one.
    void Type(const char* field, const char* text) { Child<QLineEdit>(field)->setText(text); }
    bool Enabled(const char* button) { return Child<QPushButton>(button)->isEnabled(); }
    bool IconShown(const char* icon) { return !Child<QLabel>(icon)->isHidden(); }
    // Lets the 100 ms poll of the move wait come once, after that time on the fake clock.
    void NextPoll() {
        // The clock moves first, so when timeout is invoked the dialog finds 100 ms have passed;
        // the timer itself never has to run.
        clock.Advance(100);
        QMetaObject::invokeMethod(Child<QTimer>("cmmWaitTimer"), "timeout");
    }

    // Declared before the dialog, so the machine exists when the dialog is built on it and
    // outlives it.
    MoveCmm cmm;
    CDlgCmmMove dialog{cmm};
};

TEST_F(CmmMoveDialog, TargetsAreCheckedAgainstTheLimitsIncludingThem) {
    EXPECT_EQ(Child<QLineEdit>("positionX")->text(), "400.000") << "the position is read at once";
    // (400 - (-500)) / (500 - (-500)) = 90 %.
    EXPECT_EQ(Child<QProgressBar>("travelX")->value(), 90);
    struct Case {
        const char* field;
        const char* text;
        const char* button;
        const char* icon;
        bool ok;
    } cases[] = {
        {"moveToX", "500", "moveTo", "moveToIconX", true},
        {"moveToX", "500.001", "moveTo", "moveToIconX", false},
        {"moveToX", "-500.001", "moveTo", "moveToIconX", false},
        {"moveByX", "100", "moveBy", "moveByIconX", true}, // 400 + 100 is the limit
        {"moveByX", "100.001", "moveBy", "moveByIconX", false},
        {"moveByX", "-900", "moveBy", "moveByIconX", true},
        {"moveByZ", "-500.5", "moveBy", "moveByIconZ", false},
    };
    // Each case is followed by "0", so the next case starts from a valid target; the limits count
    // as inside, so 500 passes and 500.001 fails. Move By is measured from X 400, so 100 reaches
    // 500 and -900 reaches -500. Z stands at 0, so -500.5 lies beyond its limit.
    for (const Case& c : cases) {
        Type(c.field, c.text);
        EXPECT_EQ(Enabled(c.button), c.ok) << c.field << " " << c.text;
        EXPECT_EQ(IconShown(c.icon), !c.ok) << c.field << " " << c.text;
        Type(c.field, "0");
    }
}

TEST_F(CmmMoveDialog, LimitsPositionsAndTargetsShowMillimetresWithTheSameDecimals) {
    // With copy checked, a read also writes the position into the Move To fields, so -250.5 shows
    // in moveToX.
    Child<QCheckBox>("copy")->setChecked(true);
    cmm.MoveTo(-250.5f, 12.25f, 0.0f, 0.0f, 0);
    dialog.OnRead();
    const std::pair<QString, const char*> shown[] = {
        {Child<QLabel>("minimumX")->text(), "-500.000"},
        {Child<QLabel>("maximumX")->text(), "500.000"},
        {Child<QLineEdit>("positionX")->text(), "-250.500"},
        {Child<QLineEdit>("moveToX")->text(), "-250.500"},
        {Child<QLineEdit>("positionY")->text(), "12.250"},
        {Child<QLineEdit>("moveByY")->text(), "0.000"},
    };
    for (const auto& [text, expected] : shown)
        EXPECT_EQ(text.toStdString(), expected);
    QStringList headers;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().endsWith("[mm]"))
            headers << label->text();
    // Sorted so the comparison does not rest on the order of findChildren.
    headers.sort();
    EXPECT_EQ(headers.join(", ").toStdString(),
              "Current [mm], Maximum [mm], Minimum [mm], Move By [mm], Move To [mm]");
}

TEST_F(CmmMoveDialog, SpeedsShowAsPercentsAndAreSentOnlyWhenChanged) {
    // The move parameter of 0.5 against a maximum of 2 gives 25. The labels are padded to the
    // width of "100%".
    EXPECT_EQ(Child<QSlider>("velocityX")->value(), 25);
    EXPECT_EQ(Child<QLabel>("velocityTextX")->text(), " 25%");
    EXPECT_EQ(Child<QLabel>("velocityTextZ")->text(), "100%");
    EXPECT_EQ(Child<QLabel>("accelerationTextX")->text(), "  0%") << "no maximum shows 0";
    Type("moveToX", "10");
    dialog.OnMoveTo();
    EXPECT_THAT(cmm.calls, ElementsAre("MoveTo 10")) << "unchanged speeds are not sent";

    cmm.calls.clear();
    // The first move after the change sends a set-up that is refused. The next move sends it again
    // and it succeeds. The third move finds the speed unchanged and sends only MoveTo.
    cmm.speedResult = CMM_ERROR;
    Child<QSlider>("velocityX")->setValue(60);
    EXPECT_EQ(Child<QLabel>("velocityTextX")->text(), " 60%");
    dialog.OnMoveTo();
    cmm.speedResult = CMM_READY;
    dialog.OnMoveTo();
    dialog.OnMoveTo();
    EXPECT_THAT(cmm.calls, ElementsAre("SetupPerMaxVel 60 w 1", "MoveTo 10", "SetupPerMaxVel 60 w 1",
                                       "MoveTo 10", "MoveTo 10"))
        << "a refused set-up is sent again with the next move";
}

TEST_F(CmmMoveDialog, ReadCopiesThePositionAndAutoUpdateRunsEvery400Ms) {
    Child<QCheckBox>("copy")->setChecked(true);
    cmm.MoveTo(-250.0f, 0.0f, 0.0f, 0.0f, 0);
    dialog.OnRead();
    EXPECT_EQ(Child<QLineEdit>("moveToX")->text(), "-250.000");
    // -250 on -500..500 gives the travel bar 25 %.
    EXPECT_EQ(Child<QProgressBar>("travelX")->value(), 25);
    QTimer* timer = Child<QTimer>("autoUpdateTimer");
    EXPECT_FALSE(timer->isActive());
    Child<QCheckBox>("autoUpdate")->setChecked(true);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 400);
    Type("moveByX", "5");
    // Busy at the move, so the dialog waits: the position shows "...", and the auto-update timer
    // stops until the wait ends.
    cmm.status = CMM_BUSY;
    dialog.OnMoveBy();
    EXPECT_EQ(Child<QLineEdit>("positionX")->text(), "...") << "no position is shown while it moves";
    EXPECT_FALSE(timer->isActive());
    cmm.status = CMM_READY;
    NextPoll();
    // -250 moved by 5 gives -245, read once the machine reports ready.
    EXPECT_EQ(Child<QLineEdit>("positionX")->text(), "-245.000") << "read when the move ended";
    EXPECT_TRUE(timer->isActive());
    Child<QCheckBox>("autoUpdate")->setChecked(false);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(CmmMoveDialog, TheTAndBKeysPressTheMoveButtonsOnlyWhileEnabled) {
    Type("moveToX", "20");
    Type("moveByX", "600"); // 20 + 600: beyond the limit
    QTest::keyClick(Child<QLineEdit>("moveToY"), Qt::Key_T);
    QTest::keyClick(Child<QLineEdit>("moveToY"), Qt::Key_B, Qt::ShiftModifier);
    Type("moveByX", "1");
    // With the first Move By target beyond the limit the B key did nothing. Once the target is 1
    // the button is enabled, so B on the dialog presses Move By.
    QTest::keyClick(&dialog, Qt::Key_B);
    EXPECT_THAT(cmm.calls, ElementsAre("MoveTo 20", "MoveBy 1"));
    EXPECT_EQ(Child<QLineEdit>("moveToY")->text(), "0.000") << "the letters are not typed";
}

TEST_F(CmmMoveDialog, AMachineStillBusyAfter30SecondsIsReported) {
    cmm.status = CMM_BUSY;
    Type("moveToX", "100");
    dialog.OnMoveTo();
    EXPECT_TRUE(dialog.IsWaiting());
    EXPECT_FALSE(Enabled("moveTo")) << "no second move while one is waited for";
    EXPECT_FALSE(Enabled("read"));
    int polls = 0;
    // The cap of 400 polls ends the loop even if the wait never stopped; 300 polls of 100 ms reach
    // the 30 s timeout.
    while (dialog.IsWaiting() && polls < 400) {
        NextPoll();
        ++polls;
    }
    EXPECT_EQ(polls, 300);
    EXPECT_EQ(clock.TickMs(), 30000u);
    EXPECT_THAT(Messages(), ElementsAre(CDlgCmmMove::kTimedOut));
    EXPECT_TRUE(Enabled("moveTo"));
}

TEST_F(CmmMoveDialog, AMoveThatEndsIsNotReportedAndOneThatFailsIs) {
    cmm.status = CMM_BUSY;
    Type("moveToX", "100");
    dialog.OnMoveTo();
    NextPoll();
    cmm.status = CMM_READY;
    NextPoll();
    EXPECT_FALSE(dialog.IsWaiting());
    EXPECT_TRUE(Messages().empty());

    // An error status at the start of a move ends the wait at once and is reported.
    cmm.status = CMM_ERROR;
    dialog.OnMoveTo();
    EXPECT_FALSE(dialog.IsWaiting());
    cmm.status = CMM_READY;
    // The machine refuses the move itself, and the driver's added text is shown after the dialog's
    // sentence, on a new line.
    cmm.moveResult = CMM_COMM_ERROR;
    dialog.OnMoveTo();
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_THAT(Messages()[0], ::testing::StartsWith("The CMM reported an error during the move."));
    EXPECT_EQ(Messages()[1], "The CMM did not start the move.\nAxis X is in its limit switch");
}

} // namespace
