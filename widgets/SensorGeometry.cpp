/*
 * Lays out the gauge by stacking parts inward from both edges: title on top, range bar under it,
 * intensity and stability bars up from the bottom, and the reading in whatever height is left. A
 * part the style switches off still gets a zero-height rectangle at its edge, so the parts beside
 * it fall back onto that edge.
 */
#include "widgets/SensorGeometry.h"

#include "widgets/SensorModel.h"

CSensorGeometry::Layout CSensorGeometry::Compute(int width, int height, unsigned style,
                                                 const TextMeasure& titleFont, const TextMeasure& smallFont,
                                                 const std::string& minText, const std::string& maxText) {
    Layout l;
    const int titleHeight = titleFont.Height();
    l.title = {1, 0, width - 1, titleHeight};
    l.unit = l.title;

    const int textHeight = smallFont.Height();
    // The range bar is inset by the width of each range text, leaving room for the minimum and
    // maximum figures on either side of it.
    if (style & CSensorModel::kRangeBar)
        l.range = {smallFont.Width(minText) + 2, l.title.bottom + 1, width - 1 - smallFont.Width(maxText) - 1,
                   l.title.bottom + 1 + textHeight};
    else
        l.range = {1, l.title.bottom, width - 1, l.title.bottom};

    if (style & CSensorModel::kIntensityBar) {
        l.intensity = {1, height - 2 - textHeight, width - 1, height - 1};
        const int textWidth = smallFont.Width(kIntensityTextSample);
        const int left = (width - textWidth) / 2;
        l.intensityText = {left, l.intensity.top, left + textWidth, l.intensity.bottom};
    } else {
        l.intensity = {1, height - 1, width - 1, height - 1};
        l.intensityText = {width / 2, height - 1, width / 2, height - 1};
    }

    if (style & CSensorModel::kStabilityBar)
        l.stability = {1, l.intensity.top - 1 - textHeight, width - 1, l.intensity.top - 1};
    else
        l.stability = {1, l.intensity.top, width - 1, l.intensity.top};

    // E.g. height 80, title 14, small text 10, all bars on: range bottom 25, intensity top 68,
    // stability top 57, so the reading spans 26 to 56.
    l.reading = {1, l.range.bottom + 1, width - 1, l.stability.top - 1};
    return l;
}

int CSensorGeometry::MarkerX(const PixelRect& bar, int markerWidth, double value, double minimum,
                             double maximum) {
    if (value <= minimum)
        return bar.left + 1;
    if (value >= maximum)
        return bar.right - 1 - markerWidth;
    // E.g. bar Width 110 and marker 8 leave 100 pixels; value 0.5 in -1..1 lands at left + 1 + 75.
    return bar.left + 1 + int((bar.Width() - markerWidth - 2) * (value - minimum) / (maximum - minimum));
}

int CSensorGeometry::TargetX(const PixelRect& bar, int targetWidth, double value, double minimum,
                             double maximum) {
    // There is no clamping or zero check here: value must lie inside minimum..maximum with the
    // bounds unequal, the conditions CSensorModel::TargetShown checks.
    return bar.left + 1 + int((bar.Width() - targetWidth - 2) * (value - minimum) / (maximum - minimum));
}
