#pragma once

#include <QLabel>

namespace fw::qt {

// A caption whose Alt key (the letter after "&") moves the focus to its control.
inline QLabel* BuddyLabel(const QString& text, QWidget* control, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(control);
    return label;
}

} // namespace fw::qt
