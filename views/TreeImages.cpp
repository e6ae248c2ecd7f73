/*
 * Draws the axis-tree pictures at run time with QPainter on transparent pixmaps of kSize pixels
 * square. Index 0 is a hand-drawn thermometer. Indices 1..3 are filled badges for the axes.
 * Indices 4..kCount-1 are outlined badges whose colour and letters are worked out from the index.
 * Image maps an index to an icon and returns an empty icon outside that range.
 */
#include "views/TreeImages.h"

#include <QPainter>
#include <QPixmap>

namespace {

// One colour per CMM axis, as the axis nodes and their children share it.
const QColor kAxisColours[3] = {QColor(200, 40, 40), QColor(30, 130, 40), QColor(40, 70, 200)};

// Every picture starts fully transparent, so only the drawn shapes show over the tree's
// background.
QPixmap Blank() {
    QPixmap pixmap(CTreeImages::kSize, CTreeImages::kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap Environment() {
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A thermometer: stem and bulb.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 2, 4, 12), 2, 2);
    p.setBrush(QColor(210, 30, 30));
    p.drawEllipse(QRectF(6, 12, 8, 7));
    p.setPen(Qt::NoPen);
    // With no pen, this draws a red bar inside the white stem, from the bulb up to the middle. It
    // comes after the stem's outline so it covers the stem's interior.
    p.drawRect(QRectF(9, 7, 2, 7));
    return pixmap;
}

} // namespace

QPixmap CTreeImages::Badge(QColor colour, const QString& text, bool filled) {
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(filled ? colour : QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 4, 4);
    QFont font;
    // Two letters get the smaller size so that labels like "HS" or "Yw" fit inside the 17-pixel
    // square.
    font.setPixelSize(text.size() > 1 ? 9 : 12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(filled ? QColor(Qt::white) : colour);
    p.drawText(QRect(0, 0, CTreeImages::kSize, CTreeImages::kSize), Qt::AlignCenter, text);
    return pixmap;
}

QIcon CTreeImages::Image(int index) {
    static const char* const kAxes[] = {"X", "Y", "Z"};
    static const char* const kTypes[] = {"L", "HS", "VS", "R", "P", "Yw"};
    if (index == 0)
        return QIcon(Environment());
    if (index >= 1 && index <= 3)
        return QIcon(Badge(kAxisColours[index - 1], kAxes[index - 1], true));
    if (index >= 4 && index < kCount) {
        // There are six children per axis. For example, index 13 gives axis (13-4)/6 = 1, which is
        // Y in green, and type (13-4)%6 = 3, which is "R".
        const int axis = (index - 4) / 6;
        return QIcon(Badge(kAxisColours[axis], kTypes[(index - 4) % 6], false));
    }
    return QIcon();
}
