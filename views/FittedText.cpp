/*
 * Measures the text in the painter's font and, only when it is wider than the box, draws it in a
 * proportionally smaller font, then restores the painter's font.
 */
#include "views/FittedText.h"

#include <QFontMetricsF>
#include <QPainter>

void DrawFittedText(QPainter& painter, const QRect& box, int alignment, const QString& text) {
    const QFont font = painter.font();
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    const int flags = alignment | Qt::TextSingleLine | Qt::TextDontClip;
    if (width <= box.width() || width <= 0.0) {
        painter.drawText(box, flags, text);
        return;
    }
    QFont smaller = font;
    const double ratio = box.width() / width;
    // Example: a 50-wide box for a 100-wide text halves a 16-pixel font to 8; no size goes below
    // 1.
    if (font.pixelSize() > 0)
        smaller.setPixelSize(std::max(1, int(font.pixelSize() * ratio)));
    else
        smaller.setPointSizeF(std::max(1.0, font.pointSizeF() * ratio));
    painter.setFont(smaller);
    painter.drawText(box, flags, text);
    painter.setFont(font);
}
