#include "widgets/FitText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

int TextRoom(const QLabel* label) {
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? QFontMetrics(label->font()).horizontalAdvance(QChar('x')) / 2 : 0;
    return label->contentsRect().width() - 2 * label->margin() - indent - 4;
}

void FitTextToWidth(QLabel* label, const QFont& wanted) {
    label->setFont(wanted);
    const int room = TextRoom(label);
    QFont font = wanted;
    for (int px = QFontInfo(font).pixelSize();
         px > 6 && QFontMetrics(font).horizontalAdvance(label->text()) > room;)
        font.setPixelSize(--px);
    label->setFont(font);
}
