/*
 * Non-modal homing wait window that shows itself on construction. Abort only sets a flag that the
 * caller polls through Aborted(), and disables the button so it can be pressed once.
 */
#include "runs/ui/DlgHomingWait.h"

#include "framework/qt/QtText.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgHomingWait::CDlgHomingWait(const std::string& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Homing");
    setModal(false);
    m_label = new QLabel(fw::qt::ToQString(text));
    m_abort = new QPushButton("&Abort");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_abort, 0, Qt::AlignHCenter);
    connect(m_abort, &QPushButton::clicked, this, [this] {
        m_aborted = true;
        m_abort->setEnabled(false);
    });
    show();
}

void CDlgHomingWait::SetText(const std::string& text) {
    m_label->setText(fw::qt::ToQString(text));
}
