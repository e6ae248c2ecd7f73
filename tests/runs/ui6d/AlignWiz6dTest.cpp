// The 6-D alignment wizard's windows: the target monitor's picture and the monitor's menu.
#include "runs/ui/AlignWiz6d.h"
#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "framework/core/MessageSink.h"
#include "runs/ui/PosMonitor2D.h"
#include "tests/common/Laser6DFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Needs an exact QColor match at some pixel, so an anti-aliased shade close to the colour does not
// count. It stops at the first match and otherwise scans all width × height pixels.
bool HasColour(const QImage& image, QColor colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// The outside outline colour is pinned by value first, so the pixel search looks for the right
// shade. It must appear with the target at (90, -80) and be gone at (5, 5), on a ±120 range drawn
// in 240 pixels.
TEST(PosMonitor2D, TheTargetOutlineTellsTheZone) {
    CPosMonitor2D monitor;
    monitor.resize(240, 240);
    CPosMonitorModel& m = monitor.Model();
    ASSERT_TRUE(m.SetRange(-120, 120, -120, 120));
    ASSERT_TRUE(m.SetSensitivityZonesPercent(10, 10, 50, 50));
    const QColor outside(225, 255, 0);
    EXPECT_EQ(CPosMonitor2D::OutlineColor(CPosMonitorModel::Zone::kOutside), outside);
    EXPECT_EQ(CPosMonitor2D::OutlineColor(CPosMonitorModel::Zone::kInner), QColor(0, 255, 255));
    EXPECT_EQ(CPosMonitor2D::OutlineColor(CPosMonitorModel::Zone::kOuter), QColor(225, 255, 255));
    m.SetTargetPos(90, -80);
    EXPECT_TRUE(HasColour(monitor.grab().toImage(), outside));
    m.SetTargetPos(5, 5);
    EXPECT_FALSE(HasColour(monitor.grab().toImage(), outside));
}

class AlignWizWindow : public laser6d_test::Laser6DFixture {
protected:
    // The wizard is declared after document and sink, so both are constructed before it receives
    // them.
    AlignWizWindow() : wizard(equipment.get(), document, sink) { wizard.resize(900, 400); }

    // The menu's entries by command id.
    std::map<unsigned, QAction*> Entries(QMenu* menu) {
        // The keys are positions, not ids: each leaf action gets found.size() at insertion,
        // numbering entries 0, 1, 2, … in depth-first order. Separators and submenu headers get no
        // key.
        std::map<unsigned, QAction*> found;
        // This is held in a std::function because the lambda calls itself for nested menus.
        const std::function<void(QMenu*)> walk = [&](QMenu* m) {
            for (QAction* a : m->actions()) {
                if (a->menu())
                    walk(a->menu());
                else if (!a->isSeparator())
                    found[unsigned(found.size())] = a;
            }
        };
        walk(menu);
        return found;
    }

    COrvaneDoc document;
    fw::NullMessageSink sink;
    CAlignWiz6d wizard;
};

TEST_F(AlignWizWindow, TheMenuFollowsTheAlignmentAndChecksOneZoom) {
    std::unique_ptr<QMenu> menu(wizard.CreateMenu(nullptr));
    int enabled = 0, checked = 0;
    for (const auto& [i, a] : Entries(menu.get())) {
        enabled += a->isEnabled();
        checked += a->isChecked();
    }
    // This counts every leaf entry: 7 enabled and exactly one checked before any axis is aligned.
    EXPECT_EQ(enabled, 7) << "only the zoom entries before an alignment";
    EXPECT_EQ(checked, 1);

    // Offset 2 from the 100 % zoom entry must give a zoom of 300, and the update pass must then
    // report that entry as checked.
    ASSERT_TRUE(wizard.OnCommand(cmd::kMonitorZoom100 + 2));
    EXPECT_EQ(wizard.GetStrMonitor()->Model().Zoom(), 300);
    fw::qt::CommandUi ui(cmd::kMonitorZoom100 + 2);
    ASSERT_TRUE(wizard.OnUpdateCommand(ui));
    EXPECT_TRUE(ui.Checked());

    CCmmCalibrationTemplate plan;
    plan.SetAlignTolerance(5, 50);
    CAxisData axis;
    // The direction is left unset, so the operator must choose it. Auto-detect and the Y-negative
    // entry (offset 3) are enabled, X-positive is not, and translations stay disabled until a
    // direction is chosen.
    axis.SetAOM(AOM_Y);
    axis.SetADS(ADS_UNSET);
    wizard.AlignAxis(plan, axis);
    const auto state = [&](unsigned id) {
        fw::qt::CommandUi u(id);
        EXPECT_TRUE(wizard.OnUpdateCommand(u)) << id;
        return std::pair{u.Enabled(), u.Checked()};
    };
    EXPECT_TRUE(state(cmd::kAlignAutoDetect).first);
    EXPECT_FALSE(state(cmd::kAlignChooseXPositive).first);
    EXPECT_TRUE(state(cmd::kAlignChooseXPositive + 3).first) << "Y negative";
    EXPECT_FALSE(state(cmd::kAlignCorrectTranslations).first);
    ASSERT_TRUE(wizard.OnCommand(cmd::kAlignChooseXPositive + 3));
    EXPECT_TRUE(state(cmd::kAlignChooseXPositive + 3).second);
    EXPECT_TRUE(state(cmd::kAlignCorrectTranslations).first);
    EXPECT_EQ(wizard.StatusText(0).toStdString(), "ALIGNMENT AXIS: Y - Axis, Negative");
    EXPECT_EQ(wizard.StatusText(1).toStdString(), "NOT ALIGNED");
}

TEST_F(AlignWizWindow, StopEndsAWaitForTheCmm) {
    CAxisData axis;
    axis.SetAOM(AOM_X);
    wizard.AlignAxis(CCmmCalibrationTemplate(), axis);
    // The CMM never becomes ready, so auto-detect stays busy until Stop. Stop must end the wait,
    // re-enable Next, and leave the wizard's test timer running.
    cmm->neverReady = true;
    ASSERT_TRUE(wizard.OnCommand(cmd::kAlignAutoDetect));
    EXPECT_TRUE(wizard.Steps().Busy());
    EXPECT_FALSE(wizard.NextButton()->isEnabled());
    ASSERT_FALSE(wizard.StopButton()->isHidden());
    wizard.StopButton()->click();
    EXPECT_FALSE(wizard.Steps().Busy());
    EXPECT_TRUE(wizard.NextButton()->isEnabled());
    EXPECT_TRUE(wizard.TestTimerRunning());
}

// At 420 pixels wide, each visible label with text must either fit its contents width or have had
// its font cut to 7 pixels or less. At least two labels must be checked.
TEST_F(AlignWizWindow, AWizardShownNarrowFitsItsTitleAndStatusToTheirPanes) {
    wizard.resize(420, 300);
    wizard.show();
    QCoreApplication::processEvents();
    int checked = 0;
    for (QLabel* label : wizard.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->isHidden())
            continue;
        const int room = label->contentsRect().width();
        EXPECT_TRUE(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= room ||
                    QFontInfo(label->font()).pixelSize() <= 7)
            << label->text().toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 2) << "the title and the status panes";
}

} // namespace
