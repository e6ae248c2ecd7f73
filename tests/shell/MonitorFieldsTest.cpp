// The laser monitors and their alignment wizards in the main window at its smallest size: every
// value field and gauge shows its whole text, however narrow the percentages make it.

#include "app/CommandIds.h"
#include "runs/Alignment6d.h"
#include "runs/ui/AlignWiz1d.h"
#include "runs/ui/AlignWiz6d.h"
#include "shell/Laser1DViewSetup.h"
#include "shell/Laser6DViewSetup.h"
#include "tests/shell/FrameFixture.h"
#include "views/OrvaneViewLaser1D.h"
#include "views/OrvaneViewLaser6D.h"
#include "widgets/ColorStatic.h"
#include "widgets/FitText.h"
#include "widgets/SensorCtrl.h"

#include <QFontMetrics>
#include <QLabel>

#include <string>
#include <vector>

using namespace shell_test;

namespace {

// The widest texts the fields meet in service.
const std::vector<std::string> kEnvironment = {"35.00 \xB0"
                                               "C",
                                               "799.9 mmHg",
                                               "    100 %",
                                               "35.00 \xB0"
                                               "C",
                                               "11.50 ppm/\xB0"
                                               "C",
                                               "999.99 mm"};

// Measures the label's current text in the label's own font and requires the advance width to fit
// within TextRoom(label); the failure message names the place, the text and the label's pixel
// width.
void ExpectWhole(const QLabel* label, const std::string& where) {
    const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
    EXPECT_LE(width, TextRoom(label))
        << where << ": \"" << label->text().toStdString() << "\" in " << label->width() << " px";
}

// Builds the gauge's layout, takes the reading text from its model and the box that reading is
// drawn in, then measures the reading in the font the gauge reports for showing that text in that
// box, so the check follows the font the gauge would actually use.
void ExpectWhole(const CSensorCtrl* gauge, const std::string& where) {
    const CSensorGeometry::Layout l = gauge->Layout();
    const QString reading = QString::fromStdString(gauge->Model().ReadingText());
    const QRect box = gauge->ReadingBox(l);
    EXPECT_LE(QFontMetrics(gauge->ShownReadingFont(reading, box)).horizontalAdvance(reading), box.width())
        << where << " reading " << reading.toStdString();
}

// The wizard's title (a coloured static) and its status panes, given the texts.
void FillWizard(QWidget* wizard, const std::string& title, const std::vector<std::string>& panes) {
    // Counts pane texts used so far. CColorStatic children receive the title; other labels take
    // pane texts in child order, and any labels beyond the list keep their existing text.
    size_t pane = 0;
    for (QLabel* label : wizard->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<CColorStatic*>(label))
            label->setText(QString::fromStdString(title));
        else if (pane < panes.size())
            label->setText(QString::fromStdString(panes[pane++]));
    }
}

// Checks every direct-child label, including the title, so panes left unfilled are measured as
// well.
void ExpectWizardWhole(QWidget* wizard, const std::string& name) {
    for (const QLabel* label : wizard->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        ExpectWhole(label, name);
}

class MonitorFields : public FrameFixture {
protected:
    // Both laser views are registered on the frame before it is shown at 1200 x 900, so either can
    // be chosen by command id.
    MonitorFields() {
        RegisterLaser6DView(Frame(), equipment);
        RegisterLaser1DView(Frame(), equipment);
        Frame().resize(1200, 900);
        Frame().show();
    }

    // Selects the view through the frame's command handler and returns the current view cast to
    // the requested type.
    template <class View> View& Show(unsigned id) {
        Frame().OnChooseView(id);
        auto* view = dynamic_cast<View*>(Frame().CurrentView());
        EXPECT_NE(view, nullptr);
        return *view;
    }

    void Shrink() {
        Frame().resize(Frame().minimumSize());
        // Waits until the frame reports its minimum size, then handles pending events so layouts
        // have settled before any text is measured.
        PumpUntil([&] { return Frame().size() == Frame().minimumSize(); });
        QApplication::processEvents();
    }
};

TEST_F(MonitorFields, SixDMonitorAndItsWizardShowWholeTextsAtTheSmallestWindow) {
    auto& view = Show<COrvaneViewLaser6D>(cmd::kViewLaser6D);
    // The alignment info area brings up the wizard; its visibility is asserted before the wizard
    // labels are checked.
    view.Presenter().SetInfoArea(CLaser6DPresenter::kInfoAlignment);
    CAlignment6d::Orientation widest;
    widest.aom = AOM_Z;
    widest.aoa = AOA_Y;
    widest.sense = ADS_NEGATIVE;
    FillWizard(
        view.Wizard(), "Step 4 of 4",
        {CAlignment6d::AxisIndicator(widest), "NOT ALIGNED", "Correcting translational misalignment..."});
    Shrink();

    // kEnvironment holds six texts, which fill all six slots of this array.
    std::array<std::string, 6> texts;
    std::copy(kEnvironment.begin(), kEnvironment.end(), texts.begin());
    view.SetEnvironment(texts);
    for (int g = 0; g < CLaser6DPresenter::kGaugeCount; ++g) {
        const double range = CLaser6DPresenter::Gauge(g).range;
        // Each gauge is driven to the negative of its range, so the reading carries both a minus
        // sign and its largest magnitude.
        view.SetReading(g, -range, true);
    }
    for (int f = 0; f < view.EnvironmentFieldCount(); ++f)
        ExpectWhole(view.EnvironmentField(f), "6-D environment " + std::to_string(f));
    for (int g = 0; g < CLaser6DPresenter::kGaugeCount; ++g)
        ExpectWhole(view.GaugeCtrl(g), "6-D gauge " + std::to_string(g));
    ASSERT_TRUE(view.Wizard()->isVisible());
    ExpectWizardWhole(view.Wizard(), "6-D alignment wizard");
}

TEST_F(MonitorFields, OneDMonitorAndItsWizardShowWholeTextsAtTheSmallestWindow) {
    auto& view = Show<COrvaneViewLaser1D>(cmd::kViewLaser1D);
    view.Presenter().SetInfoArea(CLaser1DPresenter::kInfoLaserAlign);
    // The first two panes are set empty; only the third carries text.
    FillWizard(view.Wizard(), "Step 12", {"", "", "Waiting for CMM..."});
    Shrink();

    std::array<std::string, 5> texts;
    // The 1-D view takes five environment texts, so only the first five of the six are copied.
    std::copy(kEnvironment.begin(), kEnvironment.begin() + 5, texts.begin());
    view.SetEnvironment(texts);
    view.SetupGauge({"Linear", "[mm]", 4, 0, 12500});
    // The reading is the negative of the last value passed to SetupGauge, with a minus sign added
    // to the longest number.
    view.SetReading(-12500.0, true);
    for (int f = 0; f < view.EnvironmentFieldCount(); ++f)
        ExpectWhole(view.EnvironmentField(f), "1-D environment " + std::to_string(f));
    ExpectWhole(view.Gauge(), "1-D gauge");
    ASSERT_TRUE(view.Wizard()->isVisible());
    ExpectWizardWhole(view.Wizard(), "1-D alignment wizard");
}

} // namespace
