#include "framework/qt/BusyStatus.h"

#include <QLabel>

namespace fw::qt {

BusyStatus::BusyStatus(QLabel* label, const QString& text) : m_label(label), m_text(text) {
    if (!m_label)
        return;
    m_before = m_label->text();
    m_label->setText(text);
    // The event loop does not come round before the work ends.
    m_label->repaint();
}

BusyStatus::~BusyStatus() {
    if (m_label && m_label->text() == m_text)
        m_label->setText(m_before);
}

} // namespace fw::qt
