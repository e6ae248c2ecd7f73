/*
 * Maps an error-map tree image index to an icon. The machine picture is drawn here, and the X, Y
 * and Z nodes and their components reuse the axis tree's pictures. The deflection line, the rotary
 * axis and their components are coloured badges.
 */
#include "views/ErrorMapTreeImages.h"

#include "views/TreeImages.h"

#include <QPainter>
#include <QPixmap>

namespace {

const QColor kLineColour(130, 60, 170);   // the deflection line and the extra lines
const QColor kRotaryColour(200, 120, 20); // the rotary axis

QPixmap Machine() {
    QPixmap pixmap(CTreeImages::kSize, CTreeImages::kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A bridge on its table.
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.setBrush(QColor(180, 180, 190));
    p.drawRect(QRectF(2, 15, 16, 3));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(5, 15), QPointF(5, 4));
    p.drawLine(QPointF(15, 15), QPointF(15, 4));
    p.drawLine(QPointF(4, 4), QPointF(16, 4));
    p.setPen(QPen(QColor(200, 40, 40), 2));
    p.drawLine(QPointF(10, 4), QPointF(10, 11));
    return pixmap;
}

} // namespace

QIcon CErrorMapTreeImages::Image(int index) {
    static const char* const kTypes[] = {"L", "HS", "VS", "R", "P", "Yw"};
    if (index == 0)
        return QIcon(Machine());
    // The X, Y and Z pictures are the axis tree's.
    if (index >= 2 && index <= 4)
        return CTreeImages::Image(index - 1);
    if (index == 5)
        return QIcon(CTreeImages::Badge(kLineColour, "D", true));
    if (index == 6)
        return QIcon(CTreeImages::Badge(kRotaryColour, "W", true));
    if (index >= 7 && index <= 24)
        return CTreeImages::Image(index - 3);
    if (index >= 25 && index <= 29)
        return QIcon(CTreeImages::Badge(kLineColour, kTypes[index - 25], false));
    if (index >= 30 && index <= 34) {
        // The horizontal arm's line has no roll component, so its five badges skip type 3: L, HS,
        // VS, P, Yw.
        static const int kArmTypes[] = {0, 1, 2, 4, 5};
        return QIcon(CTreeImages::Badge(kLineColour, kTypes[kArmTypes[index - 30]], false));
    }
    if (index == 35)
        return QIcon(CTreeImages::Badge(kRotaryColour, "L", false));
    // Index 1 and any index outside 0..35 end up here.
    return QIcon();
}
