/*
 * Converts dialog units into pixels by scaling with the base size of 1000 units. The callers first
 * size the message, the buttons and the check box, and then call Arrange. Arrange overwrites every
 * public rectangle and the client size.
 */
#include "widgets/MessageBoxLayout.h"

#include <algorithm>

int CMessageBoxLayout::MaxMessageWidth(int screenWidth, int iconWidth) const {
    // On a 1920-pixel screen this gives 1060. With a 32-pixel icon and DluX(8) = 12, that becomes
    // 1060 - 32 - 24 = 1004. It never goes below 40 units.
    int width = screenWidth / 2 + 100;
    if (iconWidth > 0)
        width -= iconWidth + 2 * DluX(8);
    return std::max(width, DluX(40));
}

CMessageBoxLayout::Size CMessageBoxLayout::ButtonSize(const std::vector<Size>& textSizes) const {
    Size s{DluX(40), DluY(14)};
    for (const Size& t : textSizes) {
        s.w = std::max(s.w, t.w);
        s.h = std::max(s.h, t.h);
    }
    return {s.w + 2 * DluX(4), s.h + 2 * DluY(1)};
}

CMessageBoxLayout::Size CMessageBoxLayout::CheckBoxSize(Size text) const {
    return {text.w + DluX(14), std::max(text.h, DluY(10))};
}

void CMessageBoxLayout::Arrange(Size iconSize, Size messageSize, Size checkSize, Size button, int buttonCount,
                                bool rightAlign) {
    const int mx = DluX(8);
    const int my = DluY(8);
    icon = {mx, my, mx + iconSize.w, my + iconSize.h};
    // The message column starts one margin after the icon, or at the margin when there is no icon.
    const int textX = iconSize.w > 0 ? mx + iconSize.w + mx : mx;
    message = {textX, my, textX + messageSize.w, my + messageSize.h};

    // The check box sits below the message; the buttons follow a margin below whatever is lowest.
    int bottom = my + std::max(messageSize.h + DluY(4), iconSize.h);
    if (checkSize.w > 0) {
        const int checkY = my + messageSize.h + DluY(4);
        checkBox = {textX, checkY, textX + checkSize.w, checkY + checkSize.h};
        bottom = std::max(bottom, checkBox.bottom);
    } else {
        checkBox = {};
    }

    const int gap = DluX(4);
    // Three 90-pixel buttons with a 6-pixel gap make a row of 282 pixels; with no buttons the row
    // is 0.
    const int rowWidth = buttonCount > 0 ? buttonCount * button.w + (buttonCount - 1) * gap : 0;
    client.w = std::max({textX + messageSize.w + mx, textX + checkSize.w + mx, rowWidth + 2 * mx});
    const int rowY = bottom + my;
    client.h = rowY + button.h + my;

    // A right-aligned row ends one margin from the right edge; otherwise it is centred.
    const int rowX = rightAlign ? client.w - mx - rowWidth : (client.w - rowWidth) / 2;
    buttons.clear();
    for (int i = 0; i < buttonCount; ++i) {
        const int x = rowX + i * (button.w + gap);
        buttons.push_back({x, rowY, x + button.w, rowY + button.h});
    }
}
