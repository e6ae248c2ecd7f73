#pragma once

#include <string>

// How wide and high a text is in one font; the windows answer from the font's metrics, tests
// from fixed numbers.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int Width(const std::string& text) const = 0;
    virtual int Height() const = 0;
};
