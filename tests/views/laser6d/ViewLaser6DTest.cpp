// The 6-D laser monitor window on the offscreen platform: the alignment messages, the jog-box key,
// the commands and the information area.
#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "framework/core/Messages.h"
#include "framework/core/StringRC.h"
#include "runs/Align6dRequest.h"
#include "runs/ui/AlignWiz6d.h"
#include "tests/common/Laser6DFixture.h"
#include "tests/common/PumpUntil.h"
#include "views/OrvaneViewLaser6D.h"
#include "widgets/ColorStatic.h"
#include "widgets/SensorCtrl.h"
#include "widgets/WndCmmComm.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using laser6d_test::At;
using P = CLaser6DPresenter;

namespace {

class RecordingSink : public fw::MessageSink {
public:
    std::vector<fw::Message> messages;

protected:
    intptr_t DoSend(fw::Message message) override {
        messages.push_back(std::move(message));
        return 0;
    }
    void DoPost(fw::Message message) override { messages.push_back(std::move(message)); }
};

class ViewLaser6D : public laser6d_test::Laser6DFixture {
protected:
    ViewLaser6D() : view(document, equipment.get(), &frame) {
        view.resize(1100, 700);
        view.show();
    }

    fw::qt::CommandUi Ui(unsigned id) {
        fw::qt::CommandUi ui(id);
        EXPECT_TRUE(view.OnUpdateCommand(ui)) << id;
        return ui;
    }

    void StartAlignment() {
        CAlign6dRequest request;
        request.axis.SetAOM(AOM_X);
        request.axis.SetADS(ADS_POSITIVE);
        request.axis.SetRollMethod(RM_FROM_STRAIGHTNESS);
        request.axis.SetNominalLimits(150.1, -250.1, 1.0);
        request.axis.SetLimits(150.1, -250.1);
        request.calTemplate.SetAlignTolerance(5, 50);
        view.OnFrameMessage(fw::Message{fw::msg::kAlign6dStart, 0, 0, request});
    }

    // What the frame was told for its CMM pane, in order.
    std::vector<std::string> CmmPaneTexts() const {
        std::vector<std::string> texts;
        for (const fw::Message& m : frame.messages)
            if (m.id == fw::msg::kRunStatusText && m.wParam == 1)
                if (const CStringRC* text = fw::msg::Get<fw::msg::kRunStatusText>(m))
                    texts.push_back(text->m_str);
        return texts;
    }

    COrvaneDoc document;
    RecordingSink frame;
    COrvaneViewLaser6D view;
};

TEST_F(ViewLaser6D, TheGaugesAndTimersOfTheMonitor) {
    EXPECT_EQ(view.TimerInterval(1), 500);
    EXPECT_EQ(view.TimerInterval(2), 3000);
    EXPECT_EQ(view.GaugeCtrl(P::kLinear)->Model().Title(), "Linear");
    EXPECT_EQ(view.GaugeCtrl(P::kRefAngle)->ControlId(), 122);
    EXPECT_FALSE(view.GaugeCtrl(P::kMeasAngle)->isVisible()) << "the level gauges belong to mode 2";
    EXPECT_EQ(view.InfoLabel(), "System Info:");
    standin->SetReadings({At(10.0, 0.0, 0.0)});
    view.Presenter().OnTimer(P::kTimerCapture);
    EXPECT_EQ(view.EnvironmentField(4)->text().toStdString(), "10.00 ppm/\xC2\xB0"
                                                              "C");

    // A click on the Angle C gauge toggles the level sensors.
    QTest::mouseClick(view.GaugeCtrl(P::kAngleC), Qt::LeftButton);
    EXPECT_EQ(view.Presenter().Mode(), P::kInfoLevelSensors);
    EXPECT_EQ(view.InfoLabel(), "Level Alignment:");
    EXPECT_TRUE(view.GaugeCtrl(P::kMeasAngle)->isVisible());
    EXPECT_TRUE(view.GaugeCtrl(P::kRefAngle)->isVisible());
    // Shown again (restored, or its window activated), the level area keeps its label.
    view.hide();
    view.show();
    EXPECT_EQ(view.InfoLabel(), "Level Alignment:");
}

TEST_F(ViewLaser6D, TheLevelGaugesFillTheLevelAreaUnderItsLabel) {
    view.Presenter().OnShowLevelSensors();
    const CColorStatic* label = nullptr;
    for (const CColorStatic* s : view.findChildren<CColorStatic*>())
        if (s->isVisible() && s->text() == "Level Alignment:")
            label = s;
    ASSERT_NE(label, nullptr);
    const CColorStatic* panel = nullptr;
    for (const CColorStatic* s : view.findChildren<CColorStatic*>())
        if (s != label && s->isVisible() && s->geometry().contains(label->geometry()))
            panel = s;
    ASSERT_NE(panel, nullptr);
    const QRect area = panel->geometry();
    for (int g : {P::kMeasAngle, P::kRefAngle}) {
        const QRect r = view.GaugeCtrl(g)->geometry();
        SCOPED_TRACE(view.GaugeCtrl(g)->Model().Title());
        EXPECT_TRUE(area.adjusted(1, 1, -1, -1).contains(r)) << "inside the panel, clear of its edges";
        EXPECT_GT(r.top(), label->geometry().bottom()) << "below the label";
        EXPECT_LE(r.top() - label->geometry().bottom(), label->height()) << "an empty band above the gauge";
        EXPECT_LE(area.bottom() - r.bottom(), label->height()) << "an empty band below the gauge";
    }
}

// What the operator sees of the gauges: per gauge its title, place and whether it shows.
std::vector<std::string> GaugePictures(COrvaneViewLaser6D& view) {
    std::vector<std::string> gauges;
    for (int g = 0; g < P::kGaugeCount; ++g) {
        CSensorCtrl* gauge = view.GaugeCtrl(g);
        const QRect r = gauge->geometry();
        gauges.push_back(gauge->Model().Title() + (gauge->isVisible() ? " shown at " : " hidden at ") +
                         std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                         std::to_string(r.width()) + "x" + std::to_string(r.height()));
    }
    return gauges;
}

// Shown in a window that is still to be painted, as at the program's start, the monitor leaves its
// gauges (and their fonts) out of the first picture and has them right after it; shown in a window on
// the screen, it comes with them. Either way they end as the gauges of the monitor made above.
TEST_F(ViewLaser6D, AMonitorInAWindowNotYetPaintedMakesItsGaugesAfterTheFirstPicture) {
    const std::vector<std::string> expected = GaugePictures(view);
    for (bool windowPainted : {false, true}) {
        SCOPED_TRACE(windowPainted ? "window on the screen" : "window still to be painted");
        QWidget window;
        window.resize(view.size());
        if (windowPainted) {
            window.show();
            ASSERT_TRUE(testing_support::PumpUntil([&] { return window.windowHandle()->isExposed(); }));
        }
        auto* monitor = new COrvaneViewLaser6D(document, equipment.get(), &frame, &window);
        monitor->resize(view.size());
        monitor->show();
        window.show();
        const bool madeWithTheView = !window.findChildren<CSensorCtrl*>().isEmpty();
        EXPECT_EQ(madeWithTheView, windowPainted);
        ASSERT_TRUE(
            testing_support::PumpUntil([&] { return window.findChildren<CSensorCtrl*>().size() == 8; }));
        EXPECT_TRUE(window.windowHandle()->isExposed());
        EXPECT_EQ(GaugePictures(*monitor), expected);
    }
}

TEST_F(ViewLaser6D, DriftCommandsFollowTheLaser) {
    EXPECT_TRUE(Ui(cmd::kShowDriftInfo).Enabled());
    EXPECT_FALSE(Ui(cmd::kShowDriftInfo).Checked());
    EXPECT_FALSE(Ui(cmd::kResetDriftInfo).Enabled());
    ASSERT_TRUE(view.OnCommand(cmd::kShowDriftInfo));
    EXPECT_TRUE(Ui(cmd::kShowDriftInfo).Checked());
    EXPECT_TRUE(Ui(cmd::kResetDriftInfo).Enabled());
    standin->SetAlive(0);
    EXPECT_FALSE(Ui(cmd::kShowDriftInfo).Enabled());
    EXPECT_FALSE(Ui(cmd::kShowDriftInfo).Checked());
    EXPECT_TRUE(Ui(cmd::kToggleCommLog).Enabled());
    ASSERT_TRUE(view.OnCommand(cmd::kToggleCommLog));
    EXPECT_TRUE(view.CommWindow()->isVisible());
}

TEST_F(ViewLaser6D, TheDeletePointKeyZeroesTheLaser) {
    const fw::Message key{fw::msg::kJogKeyDeletePoint, 0, 0, {}};
    ASSERT_TRUE(fw::qt::Takes(view.FrameMessages(), key)) << "the frame passes the key to the shown view";
    const size_t before = standin.Calls("reset").size();
    view.OnFrameMessage(key);
    EXPECT_EQ(standin.Calls("reset").size(), before + 1);
}

TEST_F(ViewLaser6D, TheAlignmentRunsInTheInformationAreaAndItsEndGoesToTheFrame) {
    // The wizard is made for the first alignment: the view's own commands do not make it.
    EXPECT_TRUE(Ui(cmd::kSystemInfo).Checked());
    const QObjectList& made = view.children();
    EXPECT_TRUE(
        std::none_of(made.begin(), made.end(), [](QObject* c) { return dynamic_cast<CAlignWiz6d*>(c); }));
    StartAlignment();
    EXPECT_TRUE(view.Presenter().Aligning());
    EXPECT_TRUE(view.Wizard()->isVisible());
    EXPECT_EQ(view.Wizard()->TitleText(), "Step 0 of 4");
    // In the information area, as the communication log would be, and under the gauges.
    EXPECT_EQ(view.Wizard()->geometry(), view.CommWindow()->geometry());
    const QObjectList& order = view.children();
    EXPECT_LT(order.indexOf(view.Wizard()), order.indexOf(view.GaugeCtrl(0)));
    // The wizard's commands come first.
    EXPECT_TRUE(Ui(cmd::kAlignAbort).Enabled());

    view.OnFrameMessage(fw::Message{fw::msg::kJogKeyDone, 0, 0, {}});
    EXPECT_EQ(view.Wizard()->TitleText(), "Step 1 of 4");

    // While an action moves the machine the view says so (the frame's closing waits for it), and
    // only then; the frame's CMM pane hears of the move, then of the CMM as it is after it.
    EXPECT_FALSE(view.MovesTheMachine());
    ASSERT_TRUE(view.OnCommand(cmd::kAlignAutoDetect));
    EXPECT_EQ(view.MovesTheMachine(), view.Wizard()->Steps().Running() != CAlignment6d::Action::kNone);
    EXPECT_TRUE(view.MovesTheMachine());
    // The test's CMM is there at once: the settling follows.
    EXPECT_EQ(CmmPaneTexts(), (std::vector<std::string>{"Moving...", "Stabilizing..."}));
    view.Wizard()->Steps().AbortAction();
    EXPECT_FALSE(view.MovesTheMachine());
    EXPECT_EQ(CmmPaneTexts(), (std::vector<std::string>{"Moving...", "Stabilizing...", "Ready"}));
    frame.messages.clear();

    ASSERT_TRUE(view.OnCommand(cmd::kAlignAbort));
    QApplication::processEvents();
    ASSERT_EQ(frame.messages.size(), 1u);
    EXPECT_EQ(frame.messages[0].id, fw::msg::kAlign6dAborted);
    EXPECT_FALSE(view.Presenter().Aligning());
    EXPECT_EQ(view.Presenter().Mode(), P::kInfoSystem);
    EXPECT_FALSE(view.Wizard()->isVisible());

    // The key goes nowhere once the alignment has ended.
    view.OnFrameMessage(fw::Message{fw::msg::kJogKeyDone, 0, 0, {}});
    EXPECT_EQ(view.Wizard()->Steps().Step(), 0u);
}

} // namespace
