/*
 * Keeps a plot's range, spacings, decimals, titles and font sizes, and derives from them the
 * margins, the plot rectangle, the data-to-pixel mapping and the tick and grid values. RecalcRects
 * must run after any of those change and before any mapping, since every mapping reads the plot
 * rectangle it sets. Ticks and grid lines both come from Steps, which starts at the first multiple
 * of the spacing at or above the minimum.
 */
#include "views/GraphLayout.h"

#include "framework/core/Format.h"

#include <algorithm>
#include <cmath>

int CGraphLayout::SetRange(double xMin, double yMin, double xMax, double yMax) {
    // Written so that a NaN bound fails too.
    if (!(xMin < xMax) || !(yMin < yMax))
        return 0;
    m_xMin = xMin;
    m_yMin = yMin;
    m_xMax = xMax;
    m_yMax = yMax;
    return 1;
}

void CGraphLayout::GetRange(double& xMin, double& yMin, double& xMax, double& yMax) const {
    xMin = m_xMin;
    yMin = m_yMin;
    xMax = m_xMax;
    yMax = m_yMax;
}

void CGraphLayout::SetFont(const std::string& face, int title, int axisTitle, int tickLabel, int legend) {
    m_face = face.substr(0, 31);
    m_titlePoints = title;
    m_axisTitlePoints = axisTitle;
    m_tickPoints = tickLabel;
    m_legendPoints = legend;
}

int CGraphLayout::FontPoints(GraphFont font) const {
    switch (font) {
    case GraphFont::kTitle:
        return m_titlePoints;
    case GraphFont::kAxisTitle:
        return m_axisTitlePoints;
    case GraphFont::kTickLabel:
        return m_tickPoints;
    case GraphFont::kLegend:
        return m_legendPoints;
    }
    return m_tickPoints;
}

std::string CGraphLayout::FormatString(int decimals, double value) {
    static const char* const kFormats[] = {"%.f", "%.1f", "%.2f", "%.3f", "%.4f", "%.5f"};
    // Decimals below 0 or above 5 both use six places.
    const char* format = decimals >= 0 && decimals <= 5 ? kFormats[decimals] : "%.6f";
    return fw::FormatShown(format, value);
}

void CGraphLayout::RecalcRects(const PixelRect& drawing, const Measure& measure) {
    auto size = [&](GraphFont font, const std::string& text) {
        // An empty text takes no room; every text is measured bold, weight 700, whatever weight it
        // is later drawn in.
        return text.empty() ? GraphSize{} : measure(font, 700, text);
    };
    auto wider = [](GraphSize a, GraphSize b) { return a.cx >= b.cx ? a : b; };
    GraphSize xLabel;
    GraphSize yLabel;
    // Only the labels at the range's two ends are measured, the wider of each pair counting; with
    // ticks off the labels take no room.
    if (m_ticks) {
        xLabel = wider(size(GraphFont::kTickLabel, FormatString(m_xDecimals, m_xMin)),
                       size(GraphFont::kTickLabel, FormatString(m_xDecimals, m_xMax)));
        yLabel = wider(size(GraphFont::kTickLabel, FormatString(m_yDecimals, m_yMin)),
                       size(GraphFont::kTickLabel, FormatString(m_yDecimals, m_yMax)));
    }
    const GraphSize title = size(GraphFont::kTitle, m_title);
    const GraphSize xTitle = size(GraphFont::kAxisTitle, m_xTitle);
    const GraphSize yTitle = size(GraphFont::kAxisTitle, m_yTitle);
    const int s = m_spacing;
    const int t = m_tickLength;

    const int top = 2 * s + title.cy;
    // Example with spacing 3, tick length 6 and X labels 10 high: no X title gives a bottom margin
    // of 6 + 6 + 10 = 22.
    const int bottom = m_xTitle.empty() ? 2 * s + t + xLabel.cy : 3 * s + t + xLabel.cy + xTitle.cy;
    // The Y title is drawn turned by 90 degrees, so its height takes horizontal room.
    const int left = 2 * s + t + yLabel.cx + (m_yTitle.empty() ? 0 : yTitle.cy);
    const int right = m_legend ? 5 * s + 3 * t : 2 * s + xLabel.cx;

    m_drawing = drawing;
    m_plot = {drawing.left + left, drawing.top + top, drawing.right - right, drawing.bottom - bottom};
}

int CGraphLayout::PixelOf(double v) {
    // NaN maps to 0; any other value is held within plus or minus kMaxPixel and then truncated
    // toward zero.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -kMaxPixel, kMaxPixel));
}

int CGraphLayout::DataToPixelX(double x) const {
    // Example: a range of -100 to 100 and a plot from 50 with width 400 put x = 0 at 50 + 0.5 ×
    // 400 = 250.
    return PixelOf(m_plot.left + (x - m_xMin) / (m_xMax - m_xMin) * m_plot.Width());
}

int CGraphLayout::DataToPixelY(double y) const {
    return PixelOf(m_plot.bottom - (y - m_yMin) / (m_yMax - m_yMin) * m_plot.Height());
}

GraphPoint CGraphLayout::DataToPixel(double x, double y) const {
    return {DataToPixelX(x), DataToPixelY(y)};
}

std::vector<double> CGraphLayout::Steps(double min, double max, double step, bool inclusive, bool needOne) {
    std::vector<double> values;
    constexpr double kCap = 200.0;
    // Example: min -100, max 100, step 30 give first = -90 and count = ceil(190 / 30) = 7, so the
    // values -90, -60, ..., 90.
    const double first = std::ceil(min / step) * step;
    const double count = std::ceil((max - first) / step);
    // A zero step makes first non-finite and a NaN count fails the cap test, so both return
    // nothing.
    if (!std::isfinite(first) || !(count < kCap) || (needOne && count < 1.0))
        return values;
    // Each value from the first, so a fine spacing does not drift from its grid; the end of an
    // inclusive run may miss max by a rounding error only.
    const double end = inclusive ? max + std::fabs(step) * 1e-9 : max;
    for (int i = 0; i <= int(kCap); ++i) {
        const double v = first + i * step;
        if (inclusive ? v > end : v >= end)
            break;
        values.push_back(v);
    }
    return values;
}

bool CGraphLayout::GridOn() const {
    if (!m_grid || (m_xGrid < 1.0 && m_yGrid < 1.0) || !(m_xGrid > 0.0) || !(m_yGrid > 0.0))
        return false;
    // No grid at all when either direction has no line.
    return !Steps(m_xMin, m_xMax, m_xGrid, false, true).empty() &&
           !Steps(m_yMin, m_yMax, m_yGrid, false, true).empty();
}

std::vector<double> CGraphLayout::GridLinesX() const {
    if (!GridOn() || !(m_xGrid < m_xMax - m_xMin))
        return {};
    return Steps(m_xMin, m_xMax, m_xGrid, false, true);
}

std::vector<double> CGraphLayout::GridLinesY() const {
    if (!GridOn() || !(m_yGrid < m_yMax - m_yMin))
        return {};
    return Steps(m_yMin, m_yMax, m_yGrid, false, true);
}

std::vector<CGraphLayout::Tick> CGraphLayout::TicksX() const {
    std::vector<Tick> ticks;
    if (!m_ticks || !(m_xTick > 0.0) || m_xTick > m_xMax - m_xMin)
        return ticks;
    // X ticks keep a lone value lying exactly on max: min -5, max 0, step 10 give count 0, yet the
    // inclusive run yields a tick at 0, which Y ticks reject through needOne.
    for (double v : Steps(m_xMin, m_xMax, m_xTick, true, false))
        ticks.push_back({v, FormatString(m_xDecimals, v)});
    return ticks;
}

std::vector<CGraphLayout::Tick> CGraphLayout::TicksY() const {
    std::vector<Tick> ticks;
    if (!m_ticks || !(m_yTick > 0.0) || m_yTick > m_yMax - m_yMin)
        return ticks;
    for (double v : Steps(m_yMin, m_yMax, m_yTick, true, true))
        ticks.push_back({v, FormatString(m_yDecimals, v)});
    return ticks;
}

GraphPoint CGraphLayout::StringOrigin(int x, int y, double angle, int hAlign, int vAlign, GraphSize extent) {
    const bool known = (hAlign == GA_LEFT || hAlign == GA_CENTRE || hAlign == GA_RIGHT) &&
                       (vAlign == GA_TOP || vAlign == GA_MIDDLE || vAlign == GA_BOTTOM);
    if (!known) {
        hAlign = GA_LEFT;
        vAlign = GA_BOTTOM;
    }
    const int dx = hAlign == GA_CENTRE ? extent.cx / 2 : hAlign == GA_RIGHT ? extent.cx : 0;
    const int dy = vAlign == GA_MIDDLE ? extent.cy / 2 : vAlign == GA_BOTTOM ? extent.cy : 0;
    // Example: angle 90, centre and top alignment and extent 100 × 20 give dx 50, dy 0, cos 0, sin
    // 1, so the origin is (x, y + 50) and the upward-turned text ends centred on y.
    const double rad = angle * M_PI / 180.0;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    return {PixelOf(x - dx * c - dy * s), PixelOf(y + dx * s - dy * c)};
}

PixelRect CGraphLayout::MarkerBox(GraphPoint at, int dpiX, int dpiY) {
    // At 96 dpi the box is 9 × 9 pixels, from x - 4 to x + 5.
    const int w = dpiX / 10;
    const int h = dpiY / 10;
    return {at.x - w / 2, at.y - h / 2, at.x - w / 2 + w, at.y - h / 2 + h};
}

int CGraphLayout::FontPixels(int points, int dpi) {
    // The integer multiply-divide rounds to nearest.
    const long long product = static_cast<long long>(points) * dpi;
    // Example: 8 points at 96 dpi give (768 + 36) / 72 = 11; the 64-bit product cannot overflow
    // for int inputs.
    return static_cast<int>((product + 36) / 72);
}
