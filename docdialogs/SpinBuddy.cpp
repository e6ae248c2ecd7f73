/*
 * Stacks an up and a down arrow button beside a CNumEdit and rewrites the field's text on each
 * press.
 */
#include "docdialogs/SpinBuddy.h"

#include "framework/core/Format.h"
#include "framework/qt/QtText.h"
#include "widgets/NumEdit.h"

#include <QToolButton>
#include <QVBoxLayout>

CSpinBuddy::CSpinBuddy(CNumEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_buddy(buddy), m_minimum(minimum), m_maximum(maximum) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const std::pair<Qt::ArrowType, int> arrows[] = {{Qt::UpArrow, 1}, {Qt::DownArrow, -1}};
    for (const auto& [arrow, delta] : arrows) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFixedSize(16, 11);
        button->setFocusPolicy(Qt::NoFocus);
        // delta is copied into the capture because a structured binding cannot be captured
        // directly in C++17.
        connect(button, &QToolButton::clicked, this, [this, delta = delta] { Step(delta); });
        layout->addWidget(button);
    }
    setEnabled(buddy->isEnabled());
}

void CSpinBuddy::Step(int delta) {
    int value = fw::ToInt(fw::qt::FromQString(m_buddy->text())) + delta;
    // Wraps instead of clamping: with the range 1..12, stepping up from 12 gives 1 and stepping
    // down from 1 gives 12.
    if (value > m_maximum)
        value = m_minimum;
    else if (value < m_minimum)
        value = m_maximum;
    m_buddy->setText(QString::number(value));
}
