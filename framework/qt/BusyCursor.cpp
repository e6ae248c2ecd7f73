/*
 * Drives Qt's application-wide stack of override cursors: each constructor pushes a cursor and
 * each destructor pops one, so scopes must end in reverse order. Pause pushes an arrow only over a
 * wait cursor and remembers whether it did, so that its pop matches.
 */
#include "framework/qt/BusyCursor.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>

namespace fw::qt {

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

BusyCursor::Pause::Pause() {
    if (Shown()) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        m_paused = true;
    }
}

BusyCursor::Pause::~Pause() {
    if (m_paused)
        QApplication::restoreOverrideCursor();
}

void BusyCursor::UntilIdle() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The pop comes from a zero timer, which fires only after the events already queued have been
    // handled.
    QTimer::singleShot(0, QApplication::instance(), [] { QApplication::restoreOverrideCursor(); });
}

bool BusyCursor::Shown() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

} // namespace fw::qt
