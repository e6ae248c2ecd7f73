#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

// Ends the process the moment the program first answers: its window is on the screen and painted,
// and an event sent to it then has been handled. What the benchmark times is the start.
inline int ExitWhenAnswering(QWidget& window) {
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Stands for the operator's first key or click: it waits behind whatever the program queued first.
    class FirstEvent : public QObject {
    public:
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User)
                std::_Exit(0);
            return QObject::event(e);
        }
    } probe;
    QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
    for (;;)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
