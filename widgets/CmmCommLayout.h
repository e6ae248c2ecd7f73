#pragma once

#include "widgets/Rgb.h"

#include <string>
#include <vector>

// What the communication-log window shows of a driver's log: its copy of the lines, each line's
// colour and font by its marker, the line height, the content size and the scroll positions.
class CCmmCommLayout {
public:
    // The four fonts, all bold: sent and received lines upright, the two arrow kinds italic.
    enum Font { kSentFont = 0, kReceivedFont = 1, kLeftArrowFont = 2, kRightArrowFont = 3 };
    struct LineStyle {
        Rgb colour;
        int font = kSentFont;
    };

    static constexpr Rgb kBackground{0, 0, 0};
    static constexpr Rgb kSentColour{166, 202, 240};
    static constexpr Rgb kReceivedColour{255, 0, 255};
    static constexpr Rgb kPlainColour{255, 255, 255};
    static constexpr Rgb kErrorColour{255, 0, 0};

    static LineStyle StyleOf(const std::string& line);
    static int LineHeightFor(int dpiY) { return dpiY * 10 / 72 + 2; }

    explicit CCmmCommLayout(int dpiY = 96) : m_lineHeight(LineHeightFor(dpiY)) {}

    int LineHeight() const { return m_lineHeight; }
    // Replaces the copy; answers whether the content height changed.
    bool SetLines(std::vector<std::string> lines);
    const std::vector<std::string>& Lines() const { return m_lines; }
    // Two empty lines' room stays below the last line.
    int ContentHeight() const { return (int(m_lines.size()) + 2) * m_lineHeight; }
    int ContentWidth() const { return m_contentWidth; }
    // A line drawn wider than the content widens it; answers whether it grew.
    bool NoteLineWidth(int width);

    // The lines that meet the rows top .. top + height of the content (inclusive first, exclusive last).
    void VisibleLines(int top, int height, int& first, int& last) const;
    // A scroll position kept within 0 .. content - page.
    static int ClampScroll(int position, int content, int page);
    // Where auto-scroll puts the view: at the end when the content is higher than the window.
    int AutoScrollPosition(int clientHeight) const;

private:
    int m_lineHeight;
    int m_contentWidth = 0;
    std::vector<std::string> m_lines;
};
