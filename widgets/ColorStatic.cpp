#include "widgets/ColorStatic.h"

#include "widgets/QtColor.h"

CColorStatic::CColorStatic(const QString& text, QWidget* parent, std::optional<Rgb> background,
                           Rgb textColour)
    : QLabel(text, parent), m_text(textColour), m_background(background) {
    setAutoFillBackground(true);
    ApplyColors();
}

void CColorStatic::SetTextColor(Rgb colour) {
    m_text = colour;
    ApplyColors();
}

void CColorStatic::SetBkColor(Rgb colour) {
    m_background = colour;
    ApplyColors();
}

void CColorStatic::SetAllColors(Rgb background, Rgb text) {
    m_background = background;
    m_text = text;
    ApplyColors();
}

Rgb CColorStatic::BkColor() const {
    if (m_background)
        return *m_background;
    const QColor face = palette().color(QPalette::Button);
    return {face.red(), face.green(), face.blue()};
}

void CColorStatic::ApplyColors() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(m_text));
    p.setColor(QPalette::Window, m_background ? ToQColor(*m_background) : QPalette().color(QPalette::Button));
    setPalette(p);
}
