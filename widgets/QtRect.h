#pragma once

#include "widgets/PixelRect.h"

#include <QRect>

// The controls lay out their areas as plain rectangles; widgets and painting take them as Qt's.
inline QRect ToQRect(const PixelRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

inline PixelRect ToPixelRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
