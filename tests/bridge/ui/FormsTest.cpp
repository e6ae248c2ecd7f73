/*
 * Tests the bridge's forms and helpers without any connection. HandMachine answers position and
 * limit reads from fields the test sets, can be made to fail, and runs the start function of
 * ServeUntil at once on the calling thread. The limits form is loaded from an in-memory settings
 * store and driven by filling its boxes and pressing OK, and its message label tells why a value
 * was refused. The positioning form is set up for a move along X to 100 and advanced by calling
 * Tick instead of waiting for its timer. The axis choice of PositionGuide, and the way OwnerCalls
 * runs another thread's calls on the owner, are checked on their own.
 */
#include "bridge/OwnerCalls.h"
#include "bridge/ui/FrmLimits.h"
#include "bridge/ui/FrmPosition.h"
#include "bridge/ui/PositionGuide.h"

#include "cmm/ventrix/BridgeInterface.h"
#include "framework/core/MemorySettingsStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

// A machine the test moves by hand; it counts the readings the forms make.
class HandMachine : public BridgeAccess {
public:
    // Every call is counted, failed ones included; a failure returns 2 and leaves the outputs as
    // they were.
    int32_t ReadPosition(double& x, double& y, double& z) override {
        ++reads;
        if (fails)
            return 2;
        x = position[0];
        y = position[1];
        z = position[2];
        return 0;
    }
    int32_t ReadLimits(std::array<double, 6>& l) override {
        l = limits;
        return 0;
    }
    // Runs start at once and returns without looking at the flag.
    void ServeUntil(const std::function<void()>& start, const std::atomic<bool>&) override { start(); }

    std::array<double, 3> position{0, 0, 0};
    // The limits are in the order X, Y, Z plus, then X, Y, Z minus, so X travels from -250 to 150,
    // which is 400 mm.
    std::array<double, 6> limits{150, 200, 50, -250, -200, -250};
    bool fails = false;
    int reads = 0;
};

std::string Text(const QLabel* label) {
    return label->text().toStdString();
}

class LimitsForm : public ::testing::Test {
protected:
    // The store is empty, so the form shows its defaults.
    void SetUp() override { form.Load(&machine, settings); }

    // Fills the nine boxes and presses OK; the message the form shows.
    std::string Submit(const std::array<const char*, 6>& limits, const char* accel = "1000",
                       const char* time = "3", const char* speed = "200") {
        // The six boxes take the limits as X plus, X minus, Y plus, Y minus, Z plus, Z minus, the
        // order that kGood and the cases use.
        QLineEdit* boxes[6] = {form.txtX[0], form.txtX[1], form.txtY[0],
                               form.txtY[1], form.txtZ[0], form.txtZ[1]};
        for (size_t i = 0; i < 6; ++i)
            boxes[i]->setText(limits[i]);
        form.txtAccel->setText(accel);
        form.txtTime->setText(time);
        form.txtSpeed->setText(speed);
        form.butOK->click();
        // An empty message means the values were accepted.
        return Text(form.lblMessage);
    }
    std::string Setting(const char* name) const {
        return settings.FindText(bridge::kSettingsSection, name).value_or("<missing>");
    }

    // Each axis has a positive plus limit and a negative minus limit, so these pass every limit
    // check.
    static constexpr std::array<const char*, 6> kGood{"100", "-50", "200", "-200", "50", "-250"};

    HandMachine machine;
    fw::MemorySettingsStore settings;
    frmLimits form;
};

TEST_F(LimitsForm, LoadsTheStoredValuesOrTheDefaults) {
    EXPECT_EQ(form.windowTitle().toStdString(), "Cmm Parameters");
    // An unset limit shows 0 and the other boxes show their defaults; reloading after writing
    // settings shows the stored texts unchanged, such as -12.5.
    EXPECT_EQ(form.txtX[0]->text().toStdString(), "0");
    EXPECT_EQ(form.txtAccel->text().toStdString(), "1000");
    EXPECT_EQ(form.txtTime->text().toStdString(), "3");
    EXPECT_EQ(form.txtSpeed->text().toStdString(), "200");
    EXPECT_TRUE(form.optTempComp[0]->isChecked());
    settings.SetText(bridge::kSettingsSection, "YMinus", "-12.5");
    settings.SetText(bridge::kSettingsSection, "Manual", "1");
    settings.SetText(bridge::kSettingsSection, "TempComp", "2");
    form.Load(&machine, settings);
    EXPECT_EQ(form.txtY[1]->text().toStdString(), "-12.5");
    EXPECT_TRUE(form.chkManual->isChecked());
    EXPECT_TRUE(form.optTempComp[2]->isChecked());
}

TEST_F(LimitsForm, TheLimitColumnsAndTheAccelerationNameTheirUnits) {
    QStringList units;
    // The labels are sorted so the check does not depend on the order in which they were created.
    for (const QLabel* label : form.findChildren<QLabel*>())
        if (label->text().contains("mm"))
            units << label->text();
    units.sort();
    EXPECT_EQ(units.join("|").toStdString(),
              "Enter the Maximum MoveSpeed that this machine is rated at (mm/sec)|"
              "Enter the Maximum X axis Acceleration that this machine is rated at (mm/s\u00B2)|"
              "X [mm]|Y [mm]|Z [mm]");
}

TEST_F(LimitsForm, RefusesInvalidValuesWithTheirMessages) {
    struct Case {
        std::array<const char*, 6> limits;
        const char *accel, *time, *speed, *message;
    };
    // Each case breaks one rule: both X limits positive, X plus below X minus, a Z limit of zero,
    // both Y limits negative, an acceleration of 100, a settling time under 1, a speed under 1, an
    // empty box, or a text that is no number.
    const Case cases[] = {
        {{"100", "50", "200", "-200", "50", "-250"}, "1000", "3", "200", "The limits for X must cross zero!"},
        {{"50", "100", "200", "-200", "50", "-250"},
         "1000",
         "3",
         "200",
         "The X plus value must be larger than the X minus value!"},
        {{"100", "-50", "200", "-200", "0", "-250"},
         "1000",
         "3",
         "200",
         "Zero is not a valid limit value. The limits must cross zero!"},
        {{"100", "-50", "-100", "-200", "50", "-250"},
         "1000",
         "3",
         "200",
         "The limits for Y must cross zero!"},
        {kGood, "100", "3", "200", "The Accel value must be larger than 100!"},
        {kGood, "1000", "0.5", "200", "The Setting time value must be larger than 1 second!"},
        {kGood, "1000", "3", "0.9", "The Movespeed value must be larger than 1 mm/second!"},
        {kGood, "1000", "3", "", "Empty values are not permitted!"},
        {{"100", "-", "200", "-200", "50", "-250"},
         "1000",
         "3",
         "200",
         "\"-\" is not a number. Please enter a valid number!"},
        {kGood, ".", "3", "200", "\".\" is not a number. Please enter a valid number!"},
    };
    form.show();
    for (const Case& c : cases) {
        // A refused value leaves the form open and not OK, and nothing is stored.
        EXPECT_EQ(Submit(c.limits, c.accel, c.time, c.speed), c.message);
        EXPECT_FALSE(form.IsOK());
        EXPECT_TRUE(form.isVisible()) << c.message;
    }
    EXPECT_EQ(Setting("XPlus"), "<missing>");
}

TEST_F(LimitsForm, ValidValuesAreStoredAsTyped) {
    form.show();
    form.chkManual->setChecked(true);
    form.optTempComp[1]->setChecked(true);
    // A settling time and a speed of exactly 1 are accepted, and each value is stored as typed, so
    // XPlus keeps "100.0".
    EXPECT_EQ(Submit({"100.0", "-50", "200", "-200", "50", "-250"}, "1500", "1", "1"), "");
    EXPECT_TRUE(form.IsOK());
    EXPECT_FALSE(form.isVisible());
    const std::pair<const char*, const char*> stored[] = {
        {"XPlus", "100.0"}, {"XMinus", "-50"},  {"YPlus", "200"}, {"ZMinus", "-250"}, {"MaxAccel", "1500"},
        {"SetTime", "1"},   {"MoveSpeed", "1"}, {"Manual", "1"},  {"TempComp", "1"}};
    for (const auto& [name, text] : stored)
        EXPECT_EQ(Setting(name), text) << name;
}

TEST_F(LimitsForm, NumberBoxesDropOtherCharacters) {
    form.txtAccel->clear();
    // Letters, e included, are dropped, while digits, the minus sign and the point are kept
    // wherever they are typed.
    QTest::keyClicks(form.txtAccel, "1a2-b.5e");
    EXPECT_EQ(form.txtAccel->text().toStdString(), "12-.5");
}

TEST_F(LimitsForm, RecordTakesTheMachinePosition) {
    machine.position = {120.5, -3, 40};
    // The record button of index 1 fills the minus boxes with the machine position; a failed
    // reading leaves the plus boxes at 0.
    form.butRecord[1]->click();
    EXPECT_EQ(form.txtX[1]->text().toStdString(), "120.5");
    EXPECT_EQ(form.txtY[1]->text().toStdString(), "-3");
    EXPECT_EQ(form.txtZ[1]->text().toStdString(), "40");
    machine.fails = true;
    form.butRecord[0]->click();
    EXPECT_EQ(form.txtX[0]->text().toStdString(), "0");
}

TEST_F(LimitsForm, CancelAndTheCloseBoxOnlyHideTheForm) {
    form.show();
    // Cancel and the close box both hide the form without accepting it.
    form.butCancel->click();
    EXPECT_FALSE(form.isVisible());
    form.show();
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.IsOK());
}

TEST(PositionGuide, TheAxisWithTheFarthestToGoIsGuided) {
    // An axis is chosen only when its distance, in absolute value, is strictly larger than both
    // others'; any tie goes to Z, so 5 5 1 gives 2.
    const std::pair<std::array<double, 3>, int> cases[] = {{{5, 3, 1}, 0}, {{3, 5, 1}, 1},  {{3, 5, 5}, 2},
                                                           {{1, 3, 5}, 2}, {{-5, 3, 1}, 0}, {{5, 5, 1}, 2}};
    for (const auto& [d, axis] : cases)
        EXPECT_EQ(PositionGuide::ChooseAxis(d[0], d[1], d[2]), axis) << d[0] << " " << d[1] << " " << d[2];
}

class PositionForm : public ::testing::Test {
protected:
    // Sets the form up for a move along X to 100 from a machine at the given X.
    bool SetupFrom(double x, std::string* error = nullptr) {
        machine.position = {x, 20, -40};
        std::string e;
        // Setup returns true when the machine is already within 1 mm of the target, and puts any
        // problem into e.
        const bool atTarget = form.Setup(&machine, {100, 20, -40}, e);
        if (error)
            *error = e;
        return atTarget;
    }
    // Both helpers read the frame's background colour.
    static int Red(const QFrame* f) { return f->palette().color(QPalette::Window).red(); }
    static int Green(const QFrame* f) { return f->palette().color(QPalette::Window).green(); }

    HandMachine machine;
    frmPosition form;
};

TEST_F(PositionForm, NoGuidanceWithinOneMillimetre) {
    // 0.8 mm off needs no guidance; 1.2 mm off starts the 500 ms update timer and shows the target
    // with one decimal.
    EXPECT_TRUE(SetupFrom(100.8));
    EXPECT_FALSE(form.timUpdate->isActive());
    EXPECT_FALSE(SetupFrom(101.2));
    EXPECT_TRUE(form.timUpdate->isActive());
    EXPECT_EQ(form.timUpdate->interval(), 500);
    EXPECT_EQ(Text(form.lblTarget), "X=100.0");
}

TEST_F(PositionForm, LinesTurnGreenInsideTheirWindows) {
    ASSERT_FALSE(SetupFrom(130));
    struct Case {
        double x;
        bool coarseGreen, fineGreen;
    };
    // The coarse window spans 10 mm either side of 100, so 105 is inside and 115 is outside; the
    // fine window takes 100.5 and 99.5 but not 105.
    const Case cases[] = {{100.5, true, true}, {99.5, true, true}, {105, true, false}, {115, false, false}};
    for (const Case& c : cases) {
        machine.position[0] = c.x;
        // Tick runs one update by hand and reads the position as the timer would.
        form.Tick();
        // Green means 192 green with 0 red, and red means 255 red; the OK button follows the fine
        // line.
        EXPECT_EQ(Green(form.linCourse) == 192 && Red(form.linCourse) == 0, c.coarseGreen) << c.x;
        EXPECT_EQ(Red(form.linCourse) == 255, !c.coarseGreen) << c.x;
        EXPECT_EQ(Green(form.linFine) == 192, c.fineGreen) << c.x;
        EXPECT_EQ(form.butOK->isEnabled(), c.fineGreen) << c.x;
        if (!c.coarseGreen) {
            EXPECT_EQ(form.linFine->x(), -9999) << "the fine line leaves the form";
        }
    }
    EXPECT_EQ(Text(form.lblActual), "X=115.0");
    // The coarse window is 20 mm of the 400 mm travel of X around the target.
    EXPECT_EQ(form.boxCourseWindow->width(), frmPosition::kBarWidth * 20 / 400);
}

TEST_F(PositionForm, AGreenLineShowsOnTheGreenWindow) {
    ASSERT_FALSE(SetupFrom(130));
    machine.position[0] = 100.5;
    form.Tick();
    ASSERT_EQ(Green(form.linCourse), 192);
    ASSERT_TRUE(form.linCourse->geometry().intersects(form.boxCourseWindow->geometry()));
    // What the operator sees across the line: some of it stands out from the window's green.
    const QImage shot = form.grab().toImage();
    const QColor window = form.boxCourseWindow->palette().color(QPalette::Window);
    const QRect line = form.linCourse->geometry();
    int standsOut = 0;
    for (int x = line.left(); x <= line.right(); ++x)
        standsOut += shot.pixelColor(x, line.center().y()) != window ? 1 : 0;
    EXPECT_GT(standsOut, 0);
}

TEST_F(PositionForm, OkAndTheCloseBoxEndTheGuidance) {
    ASSERT_FALSE(SetupFrom(130));
    machine.position[0] = 100.2;
    // At 100.2 the fine window is reached, so OK is enabled and pressing it accepts.
    form.Tick();
    form.show();
    form.butOK->click();
    EXPECT_TRUE(form.IsOK());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.timUpdate->isActive());

    // The second setup starts guidance again, and the close box ends it without accepting.
    ASSERT_FALSE(SetupFrom(130));
    form.show();
    form.close();
    EXPECT_FALSE(form.IsOK());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.timUpdate->isActive());
}

TEST_F(PositionForm, EqualLimitsGiveAMessageInsteadOfAScale) {
    // Equal plus and minus limits give no scale, so Setup reports an error and starts no timer; a
    // failed reading gives an error too.
    machine.limits = {0, 0, 0, 0, 0, 0};
    std::string error;
    EXPECT_FALSE(SetupFrom(130, &error));
    EXPECT_EQ(error,
              "The plus and minus limits for X are equal: enter the machine's limits in the Cmm Parameters "
              "form.");
    EXPECT_FALSE(form.timUpdate->isActive());
    machine.fails = true;
    EXPECT_FALSE(SetupFrom(130, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace

namespace {

TEST(OwnerCalls, CallsFromAnotherThreadRunOnTheOwnerWhileItServes) {
    OwnerCalls calls;
    const std::thread::id owner = std::this_thread::get_id();
    bool refused = true;
    // With nobody serving, Run on another thread returns false at once instead of waiting.
    std::thread([&] { refused = !calls.Run([] {}); }).join();
    EXPECT_TRUE(refused) << "no one serves: the call fails at once";

    std::atomic<bool> done{false};
    std::thread::id ranOn;
    std::thread other;
    // ServeUntil runs start on this thread, then runs the calls that other threads hand it until
    // done is true.
    calls.ServeUntil(
        [&] {
            other = std::thread([&] {
                calls.Run([&] { ranOn = std::this_thread::get_id(); });
                // done is set only after Run has returned, so the owner keeps serving until the
                // call has run on it, and ServeUntil returns before the join.
                done = true;
            });
        },
        done);
    other.join();
    EXPECT_EQ(ranOn, owner);
}

} // namespace
