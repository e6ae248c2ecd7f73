#pragma once

#include "widgets/PixelRect.h"

#include <vector>

// Where the controls of the program's message box go, in pixels, from the sizes of their texts
// and the dialog's base units: 8-unit margins, the icon at the top left, the message beside it,
// the check box below the message and one row of equal buttons below everything.
class CMessageBoxLayout {
public:
    struct Size {
        int w = 0;
        int h = 0;
    };

    // base: the pixel size of 1000 x 1000 dialog units of the dialog's font.
    explicit CMessageBoxLayout(Size base) : m_base(base) {}

    int DluX(int units) const { return units * m_base.w / 1000; }
    int DluY(int units) const { return units * m_base.h / 1000; }

    // The widest a message may be: half the screen plus 100 pixels, less the icon's column.
    int MaxMessageWidth(int screenWidth, int iconWidth) const;
    // The one size of every button: at least 40 x 14 units and as large as the largest text,
    // plus 4 units either side and 1 above and below.
    Size ButtonSize(const std::vector<Size>& textSizes) const;
    // The check box: its text and 14 units for the box itself.
    Size CheckBoxSize(Size text) const;

    void Arrange(Size icon, Size message, Size checkBox, Size button, int buttonCount, bool rightAlign);

    PixelRect icon;
    PixelRect message;
    PixelRect checkBox;
    std::vector<PixelRect> buttons;
    Size client;

private:
    Size m_base;
};
