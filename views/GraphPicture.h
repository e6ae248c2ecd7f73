#pragma once

#include "views/GraphLayout.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QPainter;

// A picture of a graph as it was drawn last: a graph repaints far more often than it changes, so
// on a screen it is drawn once for a key and copied onto the later paints, which gives the very
// same pixels. A printer, or a paint that a copy would not match pixel for pixel, gets it drawn.
class CGraphPicture {
public:
    // Everything the picture is drawn from.
    struct Key {
        CGraphLayout layout;
        QRect drawing;
        int dpiX = 0;
        int dpiY = 0;
        QRgb background = 0;
        QRgb shadow = 0;
        QRgb frame = 0;
        int hints = 0;
        // What a plot draws over its axes, in its own exact numbers; nothing for the axes alone.
        std::array<uint64_t, 2> content{};
        bool operator==(const Key&) const = default;
    };

    // When a key's picture is kept: at its first paint, or at its second, for a picture that at
    // times changes with every paint (a plot during a run), which a copy would only make slower.
    enum class Keep { kFirstPaint, kSecondPaint };
    explicit CGraphPicture(Keep keep = Keep::kFirstPaint) : m_keep(keep) {}

    // Copies the picture of the key onto the painter, drawing it with draw first when it has not
    // been; false, and nothing done, when the copy would not be what draw gives on the painter or
    // the picture is not kept yet.
    bool Copy(QPainter& painter, const Key& key, const std::function<void(QPainter&)>& draw);

private:
    // A raster image or window at its own resolution, moved by whole pixels at most, whose drawing
    // rectangle is the whole device: what lies outside the rectangle shows nowhere.
    static bool Copyable(const QPainter& painter, const QRect& drawing);

    Keep m_keep;
    // The key of the last paint that could take a copy, and the format it painted on; the image
    // is that key's picture, or null while it is not kept.
    std::optional<Key> m_key;
    QImage::Format m_format = QImage::Format_Invalid;
    QImage m_image;
};
