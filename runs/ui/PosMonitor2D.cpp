/*
 * Paints the model's cross axes, the outer and inner zone rectangles, and the target as a red
 * disc. Model coordinates are mapped into a square the size of the widget's smaller side. The
 * model asks for repaints through the callback set in the constructor, so any change to it redraws
 * the widget.
 */
#include "runs/ui/PosMonitor2D.h"

#include <QContextMenuEvent>
#include <QPainter>

#include <algorithm>

CPosMonitor2D::CPosMonitor2D(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
    m_model.SetRepaint([this] { update(); });
}

QColor CPosMonitor2D::OutlineColor(CPosMonitorModel::Zone zone) {
    switch (zone) {
    case CPosMonitorModel::Zone::kInner:
        return QColor(0, 255, 255);
    case CPosMonitorModel::Zone::kOuter:
        return QColor(225, 255, 255);
    default:
        return QColor(225, 255, 0);
    }
}

void CPosMonitor2D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_background);
    const CPosMonitorModel& m = m_model;
    const int side = std::min(width(), height());
    const double rangeW = m.RangeXMax() - m.RangeXMin();
    const double rangeH = m.RangeYMax() - m.RangeYMin();
    // An empty widget or a zero or inverted range leaves only the background.
    if (side <= 0 || rangeW <= 0 || rangeH <= 0)
        return;
    // Isotropic: the larger range fills the square; the zoom magnifies about the centre, y upwards.
    const double scale = side / std::max(rangeW, rangeH) * m.Zoom() / 100.0;
    // For example, a 200-pixel side, ranges of 100 by 50 and a zoom of 100 give 2 pixels per unit;
    // a zoom of 200 doubles that.
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(height() / 2.0, height() / 2.0);
    p.scale(scale, -scale);
    const double cx = (m.RangeXMin() + m.RangeXMax()) / 2.0, cy = (m.RangeYMin() + m.RangeYMax()) / 2.0;
    p.translate(-cx, -cy);

    QPen pen(QColor(192, 192, 192));
    // A cosmetic pen keeps its pixel width despite the scale, so lines do not thicken with zoom.
    pen.setCosmetic(true);
    p.setPen(pen);
    const double halfX = rangeW / 2.0 * 100.0 / m.Zoom(), halfY = rangeH / 2.0 * 100.0 / m.Zoom();
    p.drawLine(QPointF(cx - halfX, 0.0), QPointF(cx + halfX, 0.0));
    p.drawLine(QPointF(0.0, cy - halfY), QPointF(0.0, cy + halfY));

    p.setBrush(Qt::NoBrush);
    pen.setColor(Qt::white);
    p.setPen(pen);
    // Both zone rectangles are centred on the model origin, not on the range centre.
    p.drawRect(QRectF(-m.OuterWidth() / 2.0, -m.OuterHeight() / 2.0, m.OuterWidth(), m.OuterHeight()));
    pen.setColor(QColor(0, 255, 255));
    p.setPen(pen);
    p.drawRect(QRectF(-m.InnerWidth() / 2.0, -m.InnerHeight() / 2.0, m.InnerWidth(), m.InnerHeight()));

    // The radius is one eightieth of the x range, for example 2 units for a range of 160.
    const double radius = rangeW / 80.0;
    pen.setColor(OutlineColor(m.TargetZone()));
    pen.setWidthF(2.0);
    p.setPen(pen);
    p.setBrush(Qt::red);
    p.drawEllipse(QPointF(m.TargetX(), m.TargetY()), radius, radius);
}

void CPosMonitor2D::contextMenuEvent(QContextMenuEvent* event) {
    // Only a click inside the top-left square of the smaller side reaches the menu handler, and
    // only if a handler is set.
    const int side = std::min(width(), height());
    if (m_menu && event->pos().x() < side && event->pos().y() < side)
        m_menu(event->globalPos());
}
