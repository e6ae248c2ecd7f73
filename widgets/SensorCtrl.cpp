/*
 * Draws a gauge from the values kept in a CSensorModel: a title, a range bar with a marker, a
 * stability bar with a target, an intensity bar and a large reading. Each setter hands its change
 * to the model and repaints only the parts the model reports changed. Every paint recomputes the
 * layout through CSensorGeometry from the contents rect and the current fonts. Left-button clicks
 * are passed on through Notify with the control id.
 */
#include "widgets/SensorCtrl.h"

#include "widgets/FontMeasure.h"
#include "widgets/QtColor.h"
#include "widgets/QtRect.h"

#include "framework/qt/PngPicture.h"
#include "framework/qt/QtText.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The gauges ask for the face the program was drawn with; fontconfig substitutes when it is missing.
constexpr const char* kGaugeFace = "Calibri";

} // namespace

// The style goes to the model before any layout is made. The parts it reports are not redrawn,
// because the widget paints in full when first shown.
CSensorCtrl::CSensorCtrl(QWidget* parent, int controlId, unsigned sensorStyle)
    : QFrame(parent), m_controlId(controlId), m_marker(fw::qt::PngPicture(":/controls/RangeMarker.png")),
      m_target(fw::qt::PngPicture(":/controls/StabilityTarget.png")) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    m_model.SetSensorStyle(sensorStyle);
}

// Both Layout and the drawing use this font, so the measured rows match what is drawn. It is one
// point larger than the small font.
QFont CSensorCtrl::TitleFont() const {
    QFont f(kGaugeFace);
    f.setPointSize(m_model.FontSize() + 1);
    f.setWeight(QFont::DemiBold);
    f.setStyleStrategy(QFont::PreferQuality);
    return f;
}

QFont CSensorCtrl::SmallFont() const {
    QFont f(kGaugeFace);
    f.setPointSize(m_model.FontSize());
    f.setWeight(QFont::Light);
    f.setStyleStrategy(QFont::PreferQuality);
    return f;
}

QFont CSensorCtrl::ReadingFont(int height) const {
    QFont f(kGaugeFace);
    f.setWeight(QFont::DemiBold);
    f.setStyleStrategy(QFont::PreferQuality);
    // The digits fill the reading area: the font's line height, not its em, is made to fit.
    height = std::max(height, 1);
    f.setPixelSize(height);
    // With a height of 20 and a line height of 23, the size becomes 20*20/23 = 17 pixels.
    const int lineHeight = QFontMetrics(f).height();
    if (lineHeight > height)
        f.setPixelSize(std::max(1, height * height / lineHeight));
    return f;
}

// Not cached: a resize, a font size or a new range text takes effect at the next call.
CSensorGeometry::Layout CSensorCtrl::Layout() const {
    const QRect client = contentsRect();
    return CSensorGeometry::Compute(client.width(), client.height(), m_model.Style(),
                                    FontMeasure(TitleFont()), FontMeasure(SmallFont()),
                                    m_model.RangeMinText(), m_model.RangeMaxText());
}

// Gives room for three "-0000.00" widths across, and for four title lines and three small lines
// down, plus the frame on both sides.
QSize CSensorCtrl::sizeHint() const {
    const QFontMetrics title(TitleFont());
    const QFontMetrics small(SmallFont());
    const int frame = 2 * frameWidth();
    return QSize(small.horizontalAdvance("-0000.00") * 3 + frame,
                 title.height() * 4 + small.height() * 3 + frame);
}

// Layout rects are relative to the contents rect, so each one is shifted by its top-left corner
// before update.
void CSensorCtrl::Redraw(unsigned parts) {
    if (parts == CSensorModel::kNothing)
        return;
    if (parts == CSensorModel::kEverything) {
        update();
        return;
    }
    const CSensorGeometry::Layout l = Layout();
    const QPoint origin = contentsRect().topLeft();
    const int width = contentsRect().width();
    // A row runs the full contents width from the rect's top, for the rect's height.
    auto row = [&](const PixelRect& r) { update(QRect(0, r.top, width, r.Height()).translated(origin)); };
    if (parts & CSensorModel::kTitlePart)
        row(l.title);
    // The range texts stand beside the bar, so its whole row is drawn again.
    if (parts & CSensorModel::kRangePart)
        row(l.range);
    if (parts & (CSensorModel::kStabilityPart | CSensorModel::kStabilityInnerPart))
        update(ToQRect(l.stability).translated(origin));
    if (parts & CSensorModel::kIntensityPart)
        update(ToQRect(l.intensity).translated(origin));
    if (parts & CSensorModel::kReadingPart)
        update(ToQRect(l.reading).translated(origin));
}

// Each setter repaints only the part bits the model answers for its change.
void CSensorCtrl::SetSensorStyle(unsigned bits) {
    Redraw(m_model.SetSensorStyle(bits));
}
void CSensorCtrl::SetTitle(const std::string& title, const std::string& unit) {
    Redraw(m_model.SetTitle(title, unit));
}
void CSensorCtrl::SetRange(double minimum, double maximum, bool rangeCheck) {
    Redraw(m_model.SetRange(minimum, maximum, rangeCheck));
}
void CSensorCtrl::SetStabilityBar(double minimum, double maximum) {
    Redraw(m_model.SetStabilityBar(minimum, maximum));
}
void CSensorCtrl::SetIntensityBar(unsigned first, unsigned second, unsigned third) {
    Redraw(m_model.SetIntensityBar(first, second, third));
}
void CSensorCtrl::SetIntensityColor(Rgb first, Rgb second, Rgb third) {
    Redraw(m_model.SetIntensityColor(first, second, third));
}
void CSensorCtrl::SetAccuracy(unsigned readingDecimals, unsigned rangeDecimals) {
    Redraw(m_model.SetAccuracy(readingDecimals, rangeDecimals));
}
void CSensorCtrl::SetReading(double value, bool valid) {
    Redraw(m_model.SetReading(value, valid));
}
void CSensorCtrl::SetStability(double value) {
    Redraw(m_model.SetStability(value));
}
void CSensorCtrl::SetIntensity(int percent) {
    Redraw(m_model.SetIntensity(percent));
}
void CSensorCtrl::SetErrorText(const std::string& text) {
    Redraw(m_model.SetErrorText(text));
}
void CSensorCtrl::HideStabilityTarget() {
    Redraw(m_model.HideStabilityTarget());
}
void CSensorCtrl::SetDataHiding(bool on, double value) {
    Redraw(m_model.SetDataHiding(on, value));
}
void CSensorCtrl::SetBkColor(Rgb colour) {
    Redraw(m_model.SetBkColor(colour));
}
void CSensorCtrl::SetControlsColor(Rgb colour) {
    Redraw(m_model.SetControlsColor(colour));
}
void CSensorCtrl::SetRangeColor(Rgb inside, Rgb outside) {
    Redraw(m_model.SetRangeColor(inside, outside));
}
void CSensorCtrl::SetStabilityWndColor(Rgb colour) {
    Redraw(m_model.SetStabilityWndColor(colour));
}

void CSensorCtrl::paintEvent(QPaintEvent* event) {
    // The frame is drawn first, then drawing is clipped to the contents so the gauge never covers
    // the frame. The translation lets layout coordinates be used directly.
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect client = contentsRect();
    p.setClipRect(client);
    p.fillRect(client, ToQColor(m_model.BkColor()));
    p.translate(client.topLeft());

    const CSensorGeometry::Layout l = Layout();
    DrawTitle(p, l);
    const unsigned style = m_model.Style();
    if (style & CSensorModel::kRangeBar)
        DrawRangeBar(p, l);
    if (style & CSensorModel::kStabilityBar)
        DrawStabilityBar(p, l);
    if (style & CSensorModel::kIntensityBar)
        DrawIntensityBar(p, l);
    // What the reading area last showed decides whether an equal reading is drawn again.
    if (event->rect().intersects(ToQRect(l.reading).translated(client.topLeft())))
        DrawReading(p, l);
}

// With no title, the unit is not drawn either.
void CSensorCtrl::DrawTitle(QPainter& p, const CSensorGeometry::Layout& l) {
    if (m_model.Title().empty())
        return;
    p.setFont(TitleFont());
    p.setPen(ToQColor(m_model.ControlsColor()));
    p.drawText(ToQRect(l.title), Qt::AlignLeft | Qt::AlignVCenter, fw::qt::ToQString(m_model.Title()));
    p.drawText(ToQRect(l.unit), Qt::AlignRight | Qt::AlignVCenter, fw::qt::ToQString(m_model.Unit()));
}

void CSensorCtrl::DrawRangeBar(QPainter& p, const CSensorGeometry::Layout& l) {
    const QColor controls = ToQColor(m_model.ControlsColor());
    const QRect bar = ToQRect(l.range);
    // Texts stop 2 pixels short of the right edge. max(0, …) keeps a narrow gauge from giving a
    // text box a negative width.
    const int right = contentsRect().width() - 2;
    p.setFont(SmallFont());
    p.setPen(controls);
    p.drawText(QRect(1, bar.top(), std::max(0, bar.left() - 1), bar.height()),
               Qt::AlignLeft | Qt::AlignVCenter, fw::qt::ToQString(m_model.RangeMinText()));
    p.drawText(QRect(bar.right() + 1, bar.top(), std::max(0, right - bar.right() - 1), bar.height()),
               Qt::AlignRight | Qt::AlignVCenter, fw::qt::ToQString(m_model.RangeMaxText()));
    p.setBrush(ToQColor(m_model.BkColor()));
    // With a pen, drawRect covers one pixel more than the rect. Shrinking by one keeps the outline
    // inside the bar.
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    // The marker is drawn only inside the outline, so it needs a bar taller than 2 pixels and a
    // loaded picture.
    if (m_model.MarkerShown() && bar.height() > 2 && !m_marker.isNull()) {
        const int x = CSensorGeometry::MarkerX(l.range, m_marker.width(), m_model.Reading(),
                                               m_model.RangeMin(), m_model.RangeMax());
        p.drawPixmap(QRect(x, bar.top() + 1, m_marker.width(), bar.height() - 2), m_marker);
    }
}

void CSensorCtrl::DrawStabilityBar(QPainter& p, const CSensorGeometry::Layout& l) {
    const QRect bar = ToQRect(l.stability);
    p.setPen(ToQColor(m_model.ControlsColor()));
    p.setBrush(ToQColor(m_model.BkColor()));
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    // The fill stays inside the outline drawn just above it.
    p.fillRect(bar.adjusted(1, 1, -1, -1), ToQColor(m_model.StabilityColor()));
    if (m_model.TargetShown() && bar.height() > 2 && !m_target.isNull()) {
        const int x = CSensorGeometry::TargetX(l.stability, m_target.width(), m_model.Stability(),
                                               m_model.StabilityMin(), m_model.StabilityMax());
        p.drawPixmap(QRect(x, bar.top() + 1, m_target.width(), bar.height() - 2), m_target);
    }
}

void CSensorCtrl::DrawIntensityBar(QPainter& p, const CSensorGeometry::Layout& l) {
    const QColor controls = ToQColor(m_model.ControlsColor());
    const QColor background = ToQColor(m_model.BkColor());
    const QRect bar = ToQRect(l.intensity);
    // A 120-pixel bar at 45 percent fills 120*45/100 = 54 pixels. The rest is painted with the
    // background.
    const int filled = bar.width() * m_model.Intensity() / 100;
    p.fillRect(QRect(bar.left(), bar.top(), filled, bar.height()), controls);
    p.fillRect(QRect(bar.left() + filled, bar.top(), bar.width() - filled, bar.height()), background);
    p.setPen(controls);
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    // The figure stands on a patch of background so that it reads over the filled part too.
    const QRect text = ToQRect(l.intensityText).adjusted(0, 1, 0, -1);
    p.fillRect(text, background);
    p.setFont(SmallFont());
    p.drawText(text, Qt::AlignCenter, QString("%1%").arg(m_model.Intensity()));
}

void CSensorCtrl::DrawReading(QPainter& p, const CSensorGeometry::Layout& l) {
    const std::string text = m_model.ReadingText();
    // The shown text is reported before the early return, so the model also learns when the
    // reading area was left blank.
    m_model.NoteReadingShown(text);
    if (text.empty() || l.reading.Height() <= 0)
        return;
    const QRect box = ReadingBox(l);
    const QString shown = fw::qt::ToQString(text);
    p.setFont(ShownReadingFont(shown, box));
    p.setPen(ToQColor(m_model.ReadingColor()));
    p.drawText(box, Qt::AlignRight | Qt::AlignBottom, shown);
}

// The box runs to the same 2-pixel right margin as the range maximum text, so the right-aligned
// reading lines up with it.
QRect CSensorCtrl::ReadingBox(const CSensorGeometry::Layout& l) const {
    const QRect area = ToQRect(l.reading);
    const int right = contentsRect().width() - 2;
    return QRect(area.left(), area.top(), right - area.left(), area.height());
}

QFont CSensorCtrl::ShownReadingFont(const QString& text, const QRect& box) const {
    QFont font = ReadingFont(box.height());
    // A text wider than the gauge is made smaller rather than cut off at the left.
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (width > box.width() && box.width() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() * box.width() / width));
    return font;
}

// Qt also sends releases around a double click, so a double click also yields a kClicked. The base
// handler always runs after the signal.
void CSensorCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit Notify(m_controlId, kClicked, this);
    QFrame::mouseReleaseEvent(event);
}

void CSensorCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit Notify(m_controlId, kDoubleClicked, this);
    QFrame::mouseDoubleClickEvent(event);
}
