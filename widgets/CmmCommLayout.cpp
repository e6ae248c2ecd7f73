#include "widgets/CmmCommLayout.h"

#include <algorithm>

namespace {

struct Marker {
    const char* text;
    Rgb colour;
    int font;
};

// Looked for in this order: a received line that echoes "<<" still counts as sent.
const Marker kMarkers[] = {
    {"<<", CCmmCommLayout::kSentColour, CCmmCommLayout::kSentFont},
    {">>", CCmmCommLayout::kReceivedColour, CCmmCommLayout::kReceivedFont},
    {"<-", CCmmCommLayout::kSentColour, CCmmCommLayout::kLeftArrowFont},
    {"->", CCmmCommLayout::kReceivedColour, CCmmCommLayout::kRightArrowFont},
};

} // namespace

CCmmCommLayout::LineStyle CCmmCommLayout::StyleOf(const std::string& line) {
    LineStyle style{kPlainColour, kSentFont};
    for (const Marker& m : kMarkers)
        if (line.find(m.text) != std::string::npos) {
            style = {m.colour, m.font};
            break;
        }
    if (line.find("ERROR") != std::string::npos || line.find("Error") != std::string::npos)
        style.colour = kErrorColour;
    return style;
}

bool CCmmCommLayout::SetLines(std::vector<std::string> lines) {
    const bool changed = lines.size() != m_lines.size();
    m_lines = std::move(lines);
    return changed;
}

bool CCmmCommLayout::NoteLineWidth(int width) {
    if (width <= m_contentWidth)
        return false;
    m_contentWidth = width;
    return true;
}

void CCmmCommLayout::VisibleLines(int top, int height, int& first, int& last) const {
    const int count = int(m_lines.size());
    first = std::clamp(top / m_lineHeight, 0, count);
    last = std::clamp((top + height + m_lineHeight - 1) / m_lineHeight, first, count);
}

int CCmmCommLayout::ClampScroll(int position, int content, int page) {
    return std::clamp(position, 0, std::max(0, content - page));
}

int CCmmCommLayout::AutoScrollPosition(int clientHeight) const {
    return ClampScroll(ContentHeight(), ContentHeight(), clientHeight);
}
