#pragma once

#include <string>

// What a numeric edit field lets the operator type. Every edit is judged by the text it would
// leave: texts that are a number in range are complete, texts that can still become one by
// typing more ("-", "-0.", an empty field, "2" on the way to 25) are partial, everything else is
// refused. A partial text is refused only when the field is left or read.
class CNumEditRule {
public:
    enum class Verdict { Refused, Partial, Complete };

    CNumEditRule() = default;
    explicit CNumEditRule(int charLimit) : m_charLimit(charLimit) {}
    CNumEditRule(double minimum, double maximum) { SetRange(minimum, maximum); }

    // Turns the range check on; a fractional bound allows a decimal point, a negative minimum a sign.
    void SetRange(double minimum, double maximum);
    // 0 means no limit; answers the old limit.
    int SetCharLimit(int limit);
    void EnableFloatingPoint(bool on) { m_floatingPoint = on; }
    void EnableNegative(bool on) { m_negative = on; }

    Verdict Check(const std::string& text) const;
    // The number of a complete text; false for a partial or refused one.
    bool Value(const std::string& text, double& value) const;

    double Minimum() const { return m_minimum; }
    double Maximum() const { return m_maximum; }
    bool RangeCheck() const { return m_rangeCheck; }
    bool FloatingPoint() const { return m_floatingPoint; }
    bool Negative() const { return m_negative; }

private:
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    int m_charLimit = 0;
    bool m_floatingPoint = false;
    bool m_negative = false;
    bool m_rangeCheck = false;
};
