#include "shell/StatusProgress.h"

#include <QProgressBar>
#include <QStatusBar>

CStatusProgress::CStatusProgress(QStatusBar& bar) : m_bar(new QProgressBar(&bar)) {
    m_bar->setObjectName("StatusProgress");
    m_bar->setMaximumWidth(160);
    m_bar->setTextVisible(false);
    m_bar->hide();
    bar.addPermanentWidget(m_bar);
}

void CStatusProgress::Begin(int total) {
    if (m_depth++ > 0)
        return;
    m_bar->setRange(0, total > 0 ? total : 0);
    m_bar->setValue(0);
    m_bar->show();
    // Work on the user-interface thread paints nothing until it ends: the bar shows now.
    m_bar->repaint();
}

void CStatusProgress::Step(int done) {
    if (m_depth == 0 || m_bar->maximum() == 0)
        return;
    m_bar->setValue(done);
}

void CStatusProgress::End() {
    if (m_depth == 0 || --m_depth > 0)
        return;
    m_bar->hide();
    m_bar->reset();
}

bool CStatusProgress::Shown() const {
    return !m_bar->isHidden();
}

int CStatusProgress::Value() const {
    return m_bar->value();
}

int CStatusProgress::Maximum() const {
    return m_bar->maximum();
}
