#pragma once

#include <QRect>
#include <QSize>

// The monitors and alignment wizards place their controls in whole percent of the client area,
// each value truncated as the program always computed it.
struct PercentBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

inline int PercentOf(int total, int percent) {
    return total * percent / 100;
}

inline QRect PlaceInPercent(const QSize& size, PercentBox b) {
    return QRect(PercentOf(size.width(), b.x), PercentOf(size.height(), b.y), PercentOf(size.width(), b.w),
                 PercentOf(size.height(), b.h));
}
