/*
 * Draws a small square sign sized from the widget's font, a tick or a cross, and repaints it
 * whenever SetPassed sets the state.
 */
#include "runs/ui/CheckMarker.h"

#include <QPainter>
#include <QPainterPath>

CCheckMarker::CCheckMarker(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
}

QSize CCheckMarker::sizeHint() const {
    // For example, a font height of 16 px gives an 18×18 widget, which the constructor then fixes.
    const int side = fontMetrics().height() + 2;
    return {side, side};
}

void CCheckMarker::SetPassed(bool passed) {
    m_passed = passed;
    setToolTip(passed ? "Passed" : "Not yet valid");
    update();
}

void CCheckMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
    QPen pen(m_passed ? QColor(0, 128, 0) : QColor(200, 0, 0));
    // The pen is a sixth of the inner width and never under 2 px: an 18 px widget has a 12 px
    // inner square and a 2 px pen.
    pen.setWidthF(qMax(2.0, r.width() / 6.0));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    if (m_passed) {
        QPainterPath tick;
        tick.moveTo(r.left(), r.center().y());
        // The tick runs from the middle of the left edge down to 40% across the bottom, then up to
        // the top-right corner.
        tick.lineTo(r.left() + r.width() * 0.4, r.bottom());
        tick.lineTo(r.right(), r.top());
        painter.drawPath(tick);
    } else {
        painter.drawLine(r.topLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomLeft());
    }
}
