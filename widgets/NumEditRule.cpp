/*
 * Judges the text a numeric field would hold after an edit and turns a complete text into its
 * number. SetRange and the Enable setters change the fields that Check reads, and Value accepts
 * only what Check finds complete. Check tests, in this order, the character limit, the sign, the
 * characters and the range. For a number outside the range, it then works out whether more typing
 * could still bring the number into range.
 */
#include "widgets/NumEditRule.h"

#include "framework/core/Format.h"

#include <cmath>

void CNumEditRule::SetRange(double minimum, double maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_rangeCheck = true;
    // The flags follow the bounds, so any earlier EnableFloatingPoint or EnableNegative is
    // overwritten. SetRange(0, 2.5) allows a point, and SetRange(-5, 10) allows a sign.
    m_floatingPoint = std::floor(minimum) != minimum || std::floor(maximum) != maximum;
    m_negative = minimum < 0.0;
}

int CNumEditRule::SetCharLimit(int limit) {
    const int old = m_charLimit;
    m_charLimit = limit;
    return old;
}

CNumEditRule::Verdict CNumEditRule::Check(const std::string& text) const {
    if (m_charLimit > 0 && int(text.size()) > m_charLimit)
        return Verdict::Refused;

    size_t pos = 0;
    const bool minus = !text.empty() && text[0] == '-';
    if (minus) {
        if (!m_negative)
            return Verdict::Refused;
        pos = 1;
    }
    bool digits = false;
    size_t point = std::string::npos;
    for (size_t i = pos; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && m_floatingPoint && point == std::string::npos) {
            point = i;
        } else {
            return Verdict::Refused;
        }
    }
    // An empty field, "-", "." and "-." are partial whatever the range is.
    if (!digits)
        return Verdict::Partial;
    if (!m_rangeCheck)
        return Verdict::Complete;

    const double value = fw::ToDouble(text);
    if (value >= m_minimum && value <= m_maximum)
        return Verdict::Complete;

    // The smallest size the number can still reach by typing: digits added to the whole part
    // only make it larger, while a decimal point still to come can make it as small as wanted.
    double smallest = std::fabs(value);
    // Range 1..2 with a point allowed, text "0.5": the whole part "0" gives 0, and 2 >= 0, so the
    // text is partial.
    if (point != std::string::npos)
        smallest = std::fabs(fw::ToDouble(text.substr(0, point)));
    else if (m_floatingPoint)
        smallest = 0.0;
    // Range -10..-5, text "3": 3 is above -5, but a sign is allowed and -10 <= -3, so the text is
    // partial.
    const bool canBePositive = !minus && m_maximum >= smallest;
    const bool canBeNegative = (minus || m_negative) && m_minimum <= -smallest;
    return canBePositive || canBeNegative ? Verdict::Partial : Verdict::Refused;
}

// On false, value is left as it was.
bool CNumEditRule::Value(const std::string& text, double& value) const {
    if (Check(text) != Verdict::Complete)
        return false;
    value = fw::ToDouble(text);
    return true;
}
