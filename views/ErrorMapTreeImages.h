#pragma once

#include <QIcon>

// The 20 x 20 pictures of the error-map tree, drawn for this program: 0 the machine, 2..4 the X, Y
// and Z nodes, 5 the deflection line and the extra lines, 6 the rotary axis, then the components
// of X (7..12), Y (13..18) and Z (19..24), of the bridge's deflection line (25..29), of the
// horizontal arm's (30..34) and the rotary axis's linear error (35).
class CErrorMapTreeImages {
public:
    static constexpr int kCount = 36;
    // An empty icon for an index without a picture.
    static QIcon Image(int index);
};
