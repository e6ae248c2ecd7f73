/*
 * Drives one hidden QProgressBar in the status bar through nested Begin, Step and End calls. Only
 * the outermost Begin sets the bar up and shows it, and only the End that matches it hides and
 * resets the bar. While work is going on, an application-wide event filter hides the bar whenever
 * any QFileDialog is shown and shows the bar again when the dialog hides.
 */
#include "shell/StatusProgress.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QProgressBar>
#include <QStatusBar>

namespace {

// Hides the bar while a file dialog is shown and brings it back when the dialog goes.
class FileDialogWatch : public QObject {
public:
    explicit FileDialogWatch(QProgressBar* bar) : m_bar(bar) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
            qobject_cast<QFileDialog*>(watched))
            m_bar->setVisible(event->type() == QEvent::Hide);
        // Nothing is filtered out; the dialog's events still reach it.
        return QObject::eventFilter(watched, event);
    }

private:
    QProgressBar* m_bar;
};

} // namespace

// The bar is parented to the status bar, so Qt deletes it; m_bar is only a pointer to it.
CStatusProgress::CStatusProgress(QStatusBar& bar) : m_bar(new QProgressBar(&bar)) {
    m_bar->setObjectName("StatusProgress");
    m_bar->setMaximumWidth(160);
    m_bar->setTextVisible(false);
    m_bar->hide();
    bar.addPermanentWidget(m_bar);
}

CStatusProgress::~CStatusProgress() = default;

void CStatusProgress::Begin(int total) {
    // A nested Begin only counts its depth; its total is ignored, and the outermost work's range
    // stays.
    if (m_depth++ > 0)
        return;
    // A total of 0 or less gives the range 0 to 0, which Qt shows as a busy bar; Step then does
    // nothing until SetTotal gives a length.
    m_bar->setRange(0, total > 0 ? total : 0);
    m_bar->setValue(0);
    m_bar->show();
    // The filter lives only while work is going on: resetting it in End destroys it and so removes
    // it from the application.
    m_dialogWatch = std::make_unique<FileDialogWatch>(m_bar);
    // Work on the user-interface thread paints nothing until it ends: the bar shows now.
    m_bar->repaint();
}

void CStatusProgress::Step(int done) {
    // Ignored outside any work and while the length is still unknown (a maximum of 0).
    if (m_depth == 0 || m_bar->maximum() == 0)
        return;
    m_bar->setValue(done);
}

void CStatusProgress::SetTotal(int total) {
    if (m_depth == 0 || total <= 0 || m_bar->maximum() == total)
        return;
    m_bar->setRange(0, total);
}

void CStatusProgress::End() {
    // An End without a Begin is ignored, so the depth never goes below zero.
    if (m_depth == 0 || --m_depth > 0)
        return;
    m_dialogWatch.reset();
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
