#pragma once

#include "widgets/TextMeasure.h"

#include "framework/qt/QtText.h"

#include <QFont>
#include <QFontMetrics>

// Text sizes of one screen font, read from its metrics.
class FontMeasure : public TextMeasure {
public:
    explicit FontMeasure(const QFont& font) : m_metrics(font) {}
    int Width(const std::string& text) const override {
        return m_metrics.horizontalAdvance(fw::qt::ToQString(text));
    }
    int Height() const override { return m_metrics.height(); }

private:
    QFontMetrics m_metrics;
};
