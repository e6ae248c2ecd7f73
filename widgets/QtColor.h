#pragma once

#include "widgets/Rgb.h"

#include <QColor>

// The controls keep their colours as plain values; painting needs them as Qt colours.
inline QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}
