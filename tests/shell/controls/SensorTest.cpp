/*
 * Tests the sensor gauge in three layers. CSensorGeometry stacks the title, range, reading,
 * stability and intensity rectangles and places the bar markers. CSensorModel holds the reading,
 * range, style, accuracy and texts, formats the reading and its colour, and returns from each
 * setter a mask of the parts to redraw. CSensorCtrl is the widget that paints the model and emits
 * Notify on clicks. Geometry runs on a fixed text measure, so every pixel position can be worked
 * out by hand.
 */
#include "tests/shell/controls/Pixels.h"
#include "widgets/SensorCtrl.h"
#include "widgets/SensorGeometry.h"
#include "widgets/SensorModel.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every character 6 pixels wide, lines of a fixed height.
class FixedMeasure : public TextMeasure {
public:
    // With 6 pixels per character, "-1.00" measures 30 and "1.00" measures 24.
    explicit FixedMeasure(int height) : m_height(height) {}
    int Width(const std::string& text) const override { return 6 * int(text.size()); }
    int Height() const override { return m_height; }

private:
    int m_height;
};

// The reading together with all three bars, for the full layout and for the tests where every
// setter's part is drawn.
constexpr unsigned kAllBars = CSensorModel::kReadingOnly | CSensorModel::kIntensityBar |
                              CSensorModel::kStabilityBar | CSensorModel::kRangeBar;

// What the window does after painting the reading area.
void Shown(CSensorModel& m) {
    // Whether a setter asks for a redraw depends on what was last shown, so after each reading the
    // test reports the text as painting would.
    m.NoteReadingShown(m.ReadingText());
}

} // namespace

TEST(SensorGeometry, StacksTitleRangeReadingStabilityAndIntensity) {
    const FixedMeasure title(14), small(12);
    // For 200×120, each part starts one row under the previous part's bottom edge: title 0–14,
    // range 15–27 (the small font's 12), reading 28–92, stability 93–105, intensity 106–119. The
    // range is inset by its end labels: 1 + 30 + 1 = 32 on the left and 199 − 24 − 1 = 174 on the
    // right. The intensity text, 36 wide, is centred at (82 + 118) / 2 = 100.
    const auto l = CSensorGeometry::Compute(200, 120, kAllBars, title, small, "-1.00", "1.00");
    EXPECT_EQ(l.title, (PixelRect{1, 0, 199, 14}));
    EXPECT_EQ(l.range, (PixelRect{32, 15, 174, 27}));
    EXPECT_EQ(l.reading, (PixelRect{1, 28, 199, 92}));
    EXPECT_EQ(l.stability, (PixelRect{1, 93, 199, 105}));
    EXPECT_EQ(l.intensity, (PixelRect{1, 106, 199, 119}));
    EXPECT_EQ(l.intensityText, (PixelRect{82, 106, 118, 119}));

    // Without bars the reading takes their room.
    const auto r =
        CSensorGeometry::Compute(200, 120, CSensorModel::kReadingOnly, title, small, "-1.00", "1.00");
    EXPECT_TRUE(r.range.IsEmpty());
    EXPECT_TRUE(r.stability.IsEmpty());
    EXPECT_TRUE(r.intensity.IsEmpty());
    // Without bars, the reading runs from just under the title, 15, down to 118.
    EXPECT_EQ(r.reading, (PixelRect{1, 15, 199, 118}));
}

TEST(SensorGeometry, MarkerFollowsTheReadingAndStopsAtTheEnds) {
    const PixelRect bar{10, 20, 110, 34};
    const struct {
        double reading;
        int x;
    } cases[] = {{-2.0, 11}, {-1.0, 11}, {0.0, 56}, {0.5, 78}, {1.0, 101}, {2.0, 101}};
    // In bar 10..110 with 8 passed, positions run from 11 to 110 − 8 − 1 = 101. The value 0 is
    // halfway at 11 + 45 = 56, and 0.5 is at 11 + 67.5, truncated to 78. Readings past -1 or 1
    // stop at the ends.
    for (const auto& c : cases)
        EXPECT_EQ(CSensorGeometry::MarkerX(bar, 8, c.reading, -1.0, 1.0), c.x) << c.reading;

    // The stability target: the bar's maximum at the right end, its midpoint in the middle.
    EXPECT_EQ(CSensorGeometry::TargetX(bar, 8, 1.0, -1.0, 1.0), 101);
    EXPECT_EQ(CSensorGeometry::TargetX(bar, 8, 0.0, -1.0, 1.0), 56);
}

TEST(SensorModel, ReadingColourByRangeOrValidity) {
    CSensorModel m;
    m.SetReading(2.0, true);
    // The default range is -1..1 with the check on, so 2.0 is outside and yellow, while 0.5 is
    // inside and green, shown with four decimals.
    EXPECT_EQ(m.ReadingColor(), (Rgb{255, 255, 0}));
    m.SetReading(0.5, true);
    EXPECT_EQ(m.ReadingColor(), (Rgb{0, 255, 0}));
    EXPECT_EQ(m.ReadingText(), "0.5000");

    // Without the range check the valid flag decides.
    m.SetRange(-1.0, 1.0, false);
    m.SetReading(2.0, true);
    EXPECT_EQ(m.ReadingColor(), (Rgb{0, 255, 0}));
    m.SetReading(0.5, false);
    EXPECT_EQ(m.ReadingColor(), (Rgb{255, 255, 0}));

    m.SetErrorText("No beam");
    EXPECT_EQ(m.ReadingText(), "No beam");
    // Error text replaces the number and is painted grey.
    EXPECT_EQ(m.ReadingColor(), (Rgb{192, 192, 192}));
}

TEST(SensorModel, AReadingThatRoundsToZeroHasNoMinusSign) {
    CSensorModel m;
    // At four decimals, -0.00001 rounds to 0.0000 and loses its sign, while -0.0001 keeps it.
    m.SetReading(-0.00001, true);
    EXPECT_EQ(m.ReadingText(), "0.0000");
    m.SetReading(-0.0001, true);
    EXPECT_EQ(m.ReadingText(), "-0.0001");
}

TEST(SensorModel, SettersRefuseBadRangesAndDecimals) {
    CSensorModel m;
    // A range with min equal to max is refused, and the default -1..1 stays.
    m.SetRange(5.0, 5.0, true);
    EXPECT_EQ(m.RangeMin(), -1.0);
    EXPECT_EQ(m.RangeMax(), 1.0);

    // A zero-width stability bar is stored, but the target stays hidden until the bar has width.
    m.SetStabilityBar(5.0, 5.0);
    EXPECT_EQ(m.StabilityMin(), 5.0);
    m.SetStability(5.0);
    EXPECT_FALSE(m.TargetShown());
    m.SetStabilityBar(0.0, 10.0);
    EXPECT_TRUE(m.TargetShown());
    m.HideStabilityTarget();
    EXPECT_FALSE(m.TargetShown());
    m.SetStability(5.0); // a new stability value shows the target again
    EXPECT_TRUE(m.TargetShown());

    // With SetAccuracy(7, 2) the reading still shows four decimals. With (0, 9) it shows none,
    // while the range text keeps two.
    m.SetAccuracy(7, 2);
    m.SetReading(1.23456, true);
    EXPECT_EQ(m.ReadingText(), "1.2346");
    m.SetAccuracy(0, 9);
    EXPECT_EQ(m.ReadingText(), "1");
    EXPECT_EQ(m.RangeMinText(), "-1.00");

    // Style 0x10 is refused: the setter returns kNothing and the style stays kReadingOnly.
    EXPECT_EQ(m.SetSensorStyle(0x10), CSensorModel::kNothing);
    EXPECT_EQ(m.Style(), unsigned(CSensorModel::kReadingOnly));
}

TEST(SensorModel, RedrawRulesOfTheSetters) {
    CSensorModel m;
    // Each change among 1, 2 and 1 flags the reading part; after Shown, the text matches the new
    // value.
    for (double reading : {1.0, 2.0, 1.0}) {
        EXPECT_TRUE(m.SetReading(reading, true) & CSensorModel::kReadingPart) << reading;
        Shown(m);
        EXPECT_EQ(m.ReadingText(), reading == 1.0 ? "1.0000" : "2.0000");
    }
    // An equal reading that shows as a non-zero number is not drawn again; a shown zero is.
    EXPECT_EQ(m.SetReading(1.0, true), CSensorModel::kNothing);
    m.SetReading(0.0, true);
    Shown(m);
    EXPECT_NE(m.SetReading(0.0, true), CSensorModel::kNothing);

    EXPECT_EQ(m.SetErrorText("No beam"), unsigned(CSensorModel::kReadingPart));
    EXPECT_EQ(m.SetErrorText("No beam"), CSensorModel::kNothing);

    // Bars that the style lacks are not drawn; colours wait for the next repaint.
    EXPECT_EQ(m.SetStability(0.3), CSensorModel::kNothing);
    // Intensity is clamped to 0..100 even while its bar isn't drawn: 150 stores 100, and later -5
    // stores 0.
    EXPECT_EQ(m.SetIntensity(150), CSensorModel::kNothing);
    EXPECT_EQ(m.Intensity(), 100);
    m.SetSensorStyle(kAllBars);
    // Once the style has the bars, SetStability flags only the inner part of the stability bar.
    EXPECT_EQ(m.SetStability(0.4), unsigned(CSensorModel::kStabilityInnerPart));
    EXPECT_EQ(m.SetIntensity(-5), unsigned(CSensorModel::kIntensityPart));
    EXPECT_EQ(m.Intensity(), 0);
    EXPECT_EQ(m.SetBkColor({1, 2, 3}), CSensorModel::kNothing);
    EXPECT_EQ(m.SetTitle("X", "um"), unsigned(CSensorModel::kTitlePart));

    // Data hiding leaves out the reading and the marker.
    m.SetDataHiding(true, 7.0);
    m.SetReading(7.0, true);
    EXPECT_EQ(m.ReadingText(), "");
    EXPECT_FALSE(m.MarkerShown());
    EXPECT_FALSE(m.TargetShown());
}

TEST(SensorCtrl, PaintsAnOutOfRangeReadingInTheOutsideColour) {
    // Built with id 7 and all bars: 2.0 lies outside the default -1..1 and paints yellow with no
    // green, and 0.5 does the reverse.
    CSensorCtrl gauge(nullptr, 7, kAllBars);
    gauge.resize(220, 140);
    gauge.SetTitle("X linear", "um");
    gauge.SetReading(2.0);
    QImage image = gauge.grab().toImage();
    EXPECT_GT(CountPixels(image, QColor(255, 255, 0)), 50);
    EXPECT_EQ(CountPixels(image, QColor(0, 255, 0)), 0);

    gauge.SetReading(0.5);
    image = gauge.grab().toImage();
    EXPECT_GT(CountPixels(image, QColor(0, 255, 0)), 50);
    EXPECT_EQ(CountPixels(image, QColor(255, 255, 0)), 0);
}

TEST(SensorCtrl, ClicksNotifyTheParent) {
    CSensorCtrl gauge(nullptr, 7);
    gauge.resize(120, 60);
    QSignalSpy spy(&gauge, &CSensorCtrl::Notify);
    // A left click emits Notify with the control's id, the click kind and the control itself.
    QTest::mouseClick(&gauge, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 7);
    EXPECT_EQ(spy[0][1].toInt(), CSensorCtrl::kClicked);
    EXPECT_EQ(spy[0][2].value<CSensorCtrl*>(), &gauge);

    spy.clear();
    QTest::mouseDClick(&gauge, Qt::LeftButton);
    // A double-click also brings its first press, so the loop looks for kDoubleClicked among all
    // the notifications rather than at one index.
    bool doubleClicked = false;
    for (const QList<QVariant>& n : spy)
        doubleClicked |= n[1].toInt() == CSensorCtrl::kDoubleClicked;
    EXPECT_TRUE(doubleClicked);

    spy.clear();
    QTest::mouseClick(&gauge, Qt::RightButton);
    // A right click emits nothing.
    EXPECT_EQ(spy.count(), 0);
}
