#pragma once

#include "widgets/PixelRect.h"

// Where a row of the icon list box puts its icon and its text.
struct IconRow {
    static constexpr int kHeight = 36;
    static constexpr int kIconSize = 32;

    static PixelRect IconRect(const PixelRect& row) {
        return {row.left + 4, row.top + 2, row.left + 4 + kIconSize, row.top + 2 + kIconSize};
    }
    static int TextX(const PixelRect& row, bool hasIcon) { return row.left + (hasIcon ? 40 : 4); }
    // The width a row needs for its text, which the list's horizontal extent grows to.
    static int Width(int textWidth, bool hasIcon) { return TextX({}, hasIcon) + textWidth + 4; }
};
