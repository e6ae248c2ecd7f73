#pragma once

#include "widgets/Rgb.h"

#include <QLabel>

#include <optional>

// A static text in colours of its own: the status and warning fields of the dialogs.
class CColorStatic : public QLabel {
    Q_OBJECT
public:
    // Without a background colour the control keeps the button face of the style.
    explicit CColorStatic(const QString& text = {}, QWidget* parent = nullptr,
                          std::optional<Rgb> background = std::nullopt, Rgb textColour = {0, 0, 0});

    void SetTextColor(Rgb colour);
    void SetBkColor(Rgb colour);
    void SetAllColors(Rgb background, Rgb text);

    Rgb TextColor() const { return m_text; }
    Rgb BkColor() const;

private:
    void ApplyColors();

    Rgb m_text;
    std::optional<Rgb> m_background;
};
