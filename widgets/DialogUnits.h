#pragma once

#include <QFontMetrics>
#include <QSize>

// Dialog units of a font, as the program's dialog sizes are given: a horizontal unit is a quarter
// of the font's average character width, a vertical unit an eighth of its height.
inline QSize DialogUnitBase1000(const QFontMetrics& fm) {
    const int avgChar =
        (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 +
         1) /
        2;
    return {avgChar * 1000 / 4, fm.height() * 1000 / 8};
}

inline QSize DialogUnitsToPixels(const QFontMetrics& fm, int x, int y) {
    const QSize base = DialogUnitBase1000(fm);
    return {x * base.width() / 1000, y * base.height() / 1000};
}
