#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace testing_support {

// Runs the calling thread's event loop until done() holds or ms milliseconds passed; false when the
// time ran out first.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace testing_support
