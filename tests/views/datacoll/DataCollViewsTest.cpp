// The data-collection views: the run messages reach the gauges and the graph, the pane height
// setting, and a click on a 6-D gauge.
#include "views/OrvaneViewDataColl1D.h"
#include "views/OrvaneViewDataColl6D.h"
#include "views/ViewPaneDataColl1D.h"
#include "views/ViewPaneDataColl6D.h"

#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/core/Messages.h"
#include "runs/StepUpdate.h"
#include "views/GraphViewAxisData.h"
#include "views/StandaloneViewHost.h"
#include "widgets/SensorCtrl.h"

#include <QApplication>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A document view that records every update hint it receives, in order, so the tests can check
// which hints a run message sends.
class HintLog : public CDocumentView {
public:
    void OnUpdate(CDocumentView*, int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

// A rigid X axis with linear window 2.0 and angular window 4.0, the same values the gauge tests
// use.
CAxisData Axis(enRollMethod method = RM_DIRECT) {
    CAxisData axis(AT_RIGID, "X-Axis");
    axis.SetAOM(AOM_X);
    axis.SetStabilityLinear(2.0);
    axis.SetStabilityAngle(4.0);
    axis.SetRollMethod(method);
    return axis;
}

// Wraps a one-value step and an axis as a step-update message with the given id. The view takes
// both the reading and the graph's axis from this message.
fw::Message StepUpdate(uint32_t id, int type, double value, const CAxisData& axis) {
    CStepData step(AOM_X, 10, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
    step.SetData(type, value, 1);
    return fw::Message{id, 0, 0, tagSTEPUPDATE{step, axis}};
}

class DataCollViews : public ::testing::Test {
protected:
    // The hint log stays registered for the fixture's whole life and is removed before the
    // document is destroyed.
    DataCollViews() { doc.AddView(&hints); }
    ~DataCollViews() override { doc.RemoveView(&hints); }

    COrvaneDoc doc;
    CStandaloneViewHost host;
    HintLog hints;
};

TEST_F(DataCollViews, OneDimensionalRunShowsItsTypeInGaugeAndGraph) {
    COrvaneViewDataColl1D view(doc, host);
    doc.AddView(&view);
    view.resize(800, 500);
    view.show();
    CSensorCtrl* gauge = view.Pane()->Gauge();

    // A start that carries an axis returns 0. The mask's single roll bit becomes the document's
    // display type, and exactly one kRun1dStarted hint reaches the views.
    EXPECT_EQ(view.OnFrameMessage(fw::Message{fw::msg::kRun1dStart, 0, DTB_ROLL, Axis(RM_FROM_STRAIGHTNESS)}),
              0);
    EXPECT_EQ(doc.GetDisplayDataType(), DT_ROLL);
    EXPECT_EQ(hints.hints, std::vector<int>{hint::kRun1dStarted});
    EXPECT_EQ(gauge->Model().Title(), "Roll* Error");
    EXPECT_EQ(gauge->Model().Unit(), "[\xB5m]");
    EXPECT_EQ(view.Plot()->Graph().DataType(), DT_ROLL);

    CAxisData grown = Axis(RM_FROM_STRAIGHTNESS);
    grown.SetAxisName("grown");
    // The axis is renamed only in the step message, so the graph's axis name shows that a step
    // update replaces the graph's axis.
    view.OnFrameMessage(StepUpdate(fw::msg::kRun1dStepUpdate, DT_ROLL, 0.0004, grown));
    EXPECT_DOUBLE_EQ(gauge->Model().Reading(), 0.4);
    EXPECT_EQ(view.Plot()->Graph().Axis().GetAxisName(), "grown");

    // Two bits: the title names the lowest, reading and graph follow the highest.
    view.OnFrameMessage(fw::Message{fw::msg::kRun1dStart, 0, DTB_LINEAR | DTB_PITCH, Axis()});
    EXPECT_EQ(gauge->Model().Title(), "Linear Error");
    EXPECT_EQ(doc.GetDisplayDataType(), DT_PITCH);
    EXPECT_EQ(view.Plot()->Graph().DataType(), DT_PITCH);
    view.OnFrameMessage(StepUpdate(fw::msg::kRun1dStepUpdate, DT_PITCH, 0.000002, Axis()));
    // The pitch reading is scaled by 1000000, so 0.000002 gives 2.0.
    EXPECT_DOUBLE_EQ(gauge->Model().Reading(), 2.0);

    // A start message that carries no axis is refused with 1.
    EXPECT_EQ(view.OnFrameMessage(fw::Message{fw::msg::kRun1dStart, 0, DTB_LINEAR, {}}), 1) << "no axis";
    doc.RemoveView(&view);
}

TEST_F(DataCollViews, SixDimensionalStartBlanksWhatIsNotMeasuredAndAClickSwitchesTheGraph) {
    COrvaneViewDataColl6D view(doc, host);
    doc.AddView(&view);
    view.resize(1000, 600);
    view.show();
    CViewPaneDataColl6D* pane = view.Pane();

    CAxisData rollOnly = Axis(RM_FROM_STRAIGHTNESS);
    rollOnly.SetAuxRoll(1);
    // The 6-D start passes no mask in its parameter. The display type comes from the axis, here
    // roll because aux roll is set.
    view.OnFrameMessage(fw::Message{fw::msg::kRun6dStart, 0, 0, rollOnly});
    EXPECT_EQ(doc.GetDisplayDataType(), DT_ROLL);
    EXPECT_EQ(hints.hints.back(), hint::kRun6dDataType);
    EXPECT_EQ(view.Plot()->Graph().DataType(), DT_ROLL);
    EXPECT_EQ(pane->Gauge(DT_ROLL)->Model().Title(), "Roll* Error");
    EXPECT_FALSE(pane->Gauge(DT_LINEAR)->Model().MarkerShown()) << "blank: its reading is the hidden one";
    EXPECT_FALSE(pane->Gauge(DT_YAW)->Model().MarkerShown());

    // The steps of such a run store no value for the other kinds: those gauges stay empty.
    CStepData step(AOM_X, 10, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
    // Every type other than roll gets kNoValue in this step.
    for (int t = 0; t < kNoOfDataTypes; ++t)
        step.SetData(t, t == DT_ROLL ? 0.0005 : kNoValue, 1);
    view.OnFrameMessage(fw::Message{fw::msg::kRun6dStepUpdate, 0, 0, tagSTEPUPDATE{step, rollOnly}});
    EXPECT_DOUBLE_EQ(pane->Gauge(DT_ROLL)->Model().Reading(), 0.5);
    EXPECT_FALSE(pane->Gauge(DT_PITCH)->Model().MarkerShown());

    // Stability: stable kinds show their deviation, the others hide their target.
    CStepData deviations(AOM_X, 10, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
    deviations.SetData(DT_ROLL, 0.0003, 1);
    // The stability message carries the stable kinds as a mask. The deviation is stored unscaled,
    // so 0.0003 stays 0.0003.
    EXPECT_EQ(view.OnFrameMessage(fw::Message{fw::msg::kRun6dStability, 0, DTB_ROLL, deviations}), 0);
    EXPECT_DOUBLE_EQ(pane->Gauge(DT_ROLL)->Model().Stability(), 0.0003);
    EXPECT_EQ(view.OnFrameMessage(fw::Message{fw::msg::kRun6dStability, 0, 0, {}}), 1) << "no step";

    // A direct-roll axis restarts the run: the display type returns to linear and the roll gauge
    // switches to the angular unit.
    view.OnFrameMessage(fw::Message{fw::msg::kRun6dStart, 0, 0, Axis()});
    EXPECT_EQ(doc.GetDisplayDataType(), DT_LINEAR);
    EXPECT_EQ(pane->Gauge(DT_ROLL)->Model().Unit(), "[\xB5rad]");

    // A click on the yaw gauge (control 114).
    CSensorCtrl* yaw = pane->Gauge(DT_YAW);
    EXPECT_EQ(yaw->ControlId(), 114);
    // The sixth gauge sits at x = 835, the position Layout6d gives for a pane 1000 wide.
    EXPECT_EQ(yaw->geometry(), QRect(835, 5, 155, yaw->height())) << "the pane is 1000 wide";
    // The click makes yaw the document's display type and switches the graph to it.
    QTest::mouseClick(yaw, Qt::LeftButton);
    EXPECT_EQ(doc.GetDisplayDataType(), DT_YAW);
    EXPECT_EQ(view.Plot()->Graph().DataType(), DT_YAW);
    doc.RemoveView(&view);
}

TEST_F(DataCollViews, TheGaugeRowOpensAtTheStoredHeightAndKeepsIt) {
    const std::pair<unsigned, int> cases[] = {{0, 80}, {250, 80}, {50, 80}, {150, 150}};
    for (auto [stored, opened] : cases) {
        // The stored height is set before each view is built, since the view reads it when it
        // opens.
        host.AppData().SetDataCollApi6DSensorPaneHeight(stored);
        auto view = std::make_unique<COrvaneViewDataColl1D>(doc, host);
        view->resize(800, 600);
        view->show();
        EXPECT_EQ(view->PaneHeight(), opened) << stored;
        // Moving the splitter to 120 and hiding the view writes 120 back to the application data,
        // whatever height the view opened at.
        view->Splitter()->setSizes({120, 480});
        view->hide();
        EXPECT_EQ(host.AppData().GetDataCollApi6DSensorPaneHeight(), 120u) << "kept for the next run";
    }
}

} // namespace
