/*
 * Holds the gauge's settings and readings, checks each setter's input, and answers a mask of Part
 * bits naming what the window must repaint. Rejected input leaves the old value in place. Whether
 * the reading area changed is judged from the previous reading, the previous error text and the
 * text the window last reported drawing through NoteReadingShown.
 */
#include "widgets/SensorModel.h"

#include "framework/core/Format.h"

#include <algorithm>

namespace {
constexpr unsigned kStyleBits = CSensorModel::kReadingOnly | CSensorModel::kIntensityBar |
                                CSensorModel::kStabilityBar | CSensorModel::kRangeBar;
constexpr unsigned kMaxDecimals = 6;
} // namespace

unsigned CSensorModel::SetSensorStyle(unsigned bits) {
    // A mask with none of the four style bits is refused; otherwise the bits are kept whole, so 18
    // (16 | kIntensityBar) is stored while 16 alone is ignored.
    if ((bits & kStyleBits) == 0)
        return kNothing;
    m_style = bits;
    return kEverything;
}

unsigned CSensorModel::SetTitle(const std::string& title, const std::string& unit) {
    m_title = title;
    m_unit = unit;
    return kTitlePart;
}

unsigned CSensorModel::SetRange(double minimum, double maximum, bool rangeCheck) {
    // The negated less-than refuses equal bounds, reversed bounds and NaN alike.
    if (!(minimum < maximum))
        return kNothing;
    m_rangeMin = minimum;
    m_rangeMax = maximum;
    m_rangeCheck = rangeCheck;
    return kNothing;
}

unsigned CSensorModel::SetStabilityBar(double minimum, double maximum) {
    // Equal bounds are accepted here; TargetShown then keeps the target hidden.
    if (minimum > maximum)
        return kNothing;
    m_stabilityMin = minimum;
    m_stabilityMax = maximum;
    return kNothing;
}

unsigned CSensorModel::SetIntensityBar(unsigned first, unsigned second, unsigned third) {
    // The thresholds must rise strictly; 40, 40, 80 is ignored entirely.
    if (first < second && second < third) {
        m_intensityThresholds[0] = first;
        m_intensityThresholds[1] = second;
        m_intensityThresholds[2] = third;
    }
    return kNothing;
}

unsigned CSensorModel::SetIntensityColor(Rgb first, Rgb second, Rgb third) {
    m_intensityColors[0] = first;
    m_intensityColors[1] = second;
    m_intensityColors[2] = third;
    return kNothing;
}

unsigned CSensorModel::SetAccuracy(unsigned readingDecimals, unsigned rangeDecimals) {
    // Each count above six is ignored on its own, so (8, 3) keeps the old reading decimals and
    // takes 3 for the range.
    if (readingDecimals <= kMaxDecimals)
        m_readingDecimals = readingDecimals;
    if (rangeDecimals <= kMaxDecimals)
        m_rangeDecimals = rangeDecimals;
    return kNothing;
}

bool CSensorModel::ShownTextIsNonZero() const {
    return fw::ToDouble(m_shownText) != 0.0;
}

bool CSensorModel::ReadingChanged() const {
    if (m_error.empty())
        return !(m_reading == m_previousReading && ShownTextIsNonZero());
    return m_error != m_previousError;
}

unsigned CSensorModel::SetReading(double value, bool valid) {
    // A repeated value is skipped only while the last drawn text reads as non-zero; otherwise it
    // is taken again, which also clears any error text.
    if (value == m_reading && ShownTextIsNonZero())
        return kNothing;
    m_previousReading = m_reading;
    m_reading = value;
    m_error.clear();
    m_valid = valid;
    // The range and stability bars are always asked for, since the marker position and the marker
    // and target visibility depend on the reading.
    return (ReadingChanged() ? kReadingPart : kNothing) | kRangePart | kStabilityPart;
}

unsigned CSensorModel::SetStability(double value) {
    // Any call shows the target again, even one that repeats the value and asks for no repaint.
    m_targetHidden = false;
    if (value == m_stability)
        return kNothing;
    m_previousStability = m_stability;
    m_stability = value;
    return (m_style & kStabilityBar) ? kStabilityInnerPart : kNothing;
}

unsigned CSensorModel::SetIntensity(int percent) {
    m_previousIntensity = m_intensity;
    // Clamped to 0..100, e.g. 130 becomes 100; the bar is asked for even when the value repeats.
    m_intensity = std::clamp(percent, 0, 100);
    return (m_style & kIntensityBar) ? kIntensityPart : kNothing;
}

unsigned CSensorModel::SetErrorText(const std::string& text) {
    m_previousError = m_error;
    m_error = text;
    return ReadingChanged() ? kReadingPart : kNothing;
}

unsigned CSensorModel::HideStabilityTarget() {
    m_targetHidden = true;
    return kStabilityInnerPart;
}

unsigned CSensorModel::SetDataHiding(bool on, double value) {
    m_dataHiding = on;
    m_hidingValue = value;
    return kNothing;
}

unsigned CSensorModel::SetBkColor(Rgb colour) {
    m_bkColor = colour;
    return kNothing;
}

unsigned CSensorModel::SetControlsColor(Rgb colour) {
    m_controlsColor = colour;
    return kNothing;
}

unsigned CSensorModel::SetRangeColor(Rgb inside, Rgb outside) {
    m_insideColor = inside;
    m_outsideColor = outside;
    return kNothing;
}

unsigned CSensorModel::SetStabilityWndColor(Rgb colour) {
    m_stabilityColor = colour;
    return kNothing;
}

std::string CSensorModel::ReadingText() const {
    // An error text wins over data hiding; a hidden reading yields empty text.
    if (!m_error.empty())
        return m_error;
    if (ReadingHidden())
        return {};
    return fw::FormatShown("%.*f", int(m_readingDecimals), m_reading);
}

Rgb CSensorModel::ReadingColor() const {
    if (!m_error.empty())
        return kErrorTextColor;
    // With the range check on, the bounds are inclusive (1.0 in -1..1 is inside); without it the
    // valid flag from SetReading alone picks the colour.
    const bool inside = m_rangeCheck ? (m_reading >= m_rangeMin && m_reading <= m_rangeMax) : m_valid;
    return inside ? m_insideColor : m_outsideColor;
}

bool CSensorModel::TargetShown() const {
    return m_stability >= m_stabilityMin && m_stability <= m_stabilityMax && !m_targetHidden &&
           m_stabilityMin != m_stabilityMax && !ReadingHidden();
}

std::string CSensorModel::RangeMinText() const {
    return fw::FormatShown("%.*f", int(m_rangeDecimals), m_rangeMin);
}

std::string CSensorModel::RangeMaxText() const {
    return fw::FormatShown("%.*f", int(m_rangeDecimals), m_rangeMax);
}
