#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The 20 x 20 pictures of the axis trees, drawn for this program: 0 the environment, 1..3 the X,
// Y and Z axis nodes, then linear, straightness (horizontal, vertical), roll, pitch and yaw for
// X (4..9), Y (10..15) and Z (16..21).
class CTreeImages {
public:
    static constexpr int kCount = 22;
    static constexpr int kSize = 20;
    // An empty icon for an index outside 0..21.
    static QIcon Image(int index);
    // A rounded square in the colour with one or two letters: filled for a node, white for a child.
    static QPixmap Badge(QColor colour, const QString& text, bool filled);
};
