#include "widgets/DlgAbortableWait.h"

#include "framework/qt/QtText.h"
#include "widgets/MessageBoxRules.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CDlgAbortableWait::CDlgAbortableWait(const std::string& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(CMessageBoxRules::kAppName);
    // Nothing else may talk to the machine, or take the driver away, while the wait watches it.
    setWindowModality(Qt::ApplicationModal);
    m_label = new QLabel(fw::qt::ToQString(text));
    m_label->setTextFormat(Qt::PlainText);
    m_abort = new QPushButton("&Abort");
    m_abort->setObjectName("abortButton");
    m_abort->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    // As big as its text and button, like the message boxes: nothing to resize or maximise.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_label);
    layout->addWidget(m_abort, 0, Qt::AlignHCenter);
    connect(m_abort, &QPushButton::clicked, this, [this] {
        m_aborted = true;
        m_abort->setEnabled(false);
    });
    show();
}

void CDlgAbortableWait::SetText(const std::string& text) {
    m_label->setText(fw::qt::ToQString(text));
}

bool CDlgAbortableWait::Pause(unsigned ms) {
    if (m_aborted)
        return true;
    QEventLoop loop;
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    connect(m_abort, &QPushButton::clicked, &loop, &QEventLoop::quit);
    loop.exec();
    return m_aborted;
}

void CDlgAbortableWait::reject() {
    // Escape ends the wait as Abort does; the window stays until its owner closes it.
    if (!m_aborted)
        m_abort->click();
}

void CDlgAbortableWait::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}
