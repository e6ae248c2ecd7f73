#pragma once

#include "views/GraphLayout.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <functional>

class QPainter;

// The axes of a graph (background, grid, ticks, labels, titles, frame and zero lines) as they were
// drawn last: a graph repaints them unchanged far more often than they change, so on a screen
// they are drawn once for a layout and copied onto the later paints, which gives the very same
// pixels. A printer, or a paint that a copy would not match pixel for pixel, gets them drawn.
class CGraphPicture {
public:
    // Everything the axes are drawn from.
    struct Key {
        CGraphLayout layout;
        QRect drawing;
        int dpiX = 0;
        int dpiY = 0;
        QRgb background = 0;
        QRgb shadow = 0;
        QRgb frame = 0;
        int hints = 0;
        bool operator==(const Key&) const = default;
    };

    // Copies the picture of the key onto the painter, drawing it with draw first when it has not
    // been; false, and nothing done, when the copy would not be what draw gives on the painter.
    bool Copy(QPainter& painter, const Key& key, const std::function<void(QPainter&)>& draw);

private:
    // A raster image or window at its own resolution, moved by whole pixels at most, whose drawing
    // rectangle is the whole device: what lies outside the rectangle shows nowhere.
    static bool Copyable(const QPainter& painter, const QRect& drawing);

    Key m_key;
    QImage m_image;
};
