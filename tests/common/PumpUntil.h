#pragma once

#include "framework/core/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace testing_support {

// Runs the calling thread's event loop until done() holds or ms milliseconds passed; false when the
// time ran out first. The default bound only ends a test that hangs: a loaded machine may take long
// for what an idle one does at once.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 120000) {
    QElapsedTimer waited;
    waited.start();
    // The loop sleeps until the next event rather than spinning, so the threads and processes being
    // waited on get the cores; the tick wakes it for what changes without an event.
    QTimer tick;
    tick.start(2);
    while (!done()) {
        if (waited.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// As PumpUntil, for windows on a fake clock: each round moves it on by 100 ms, so that the
// program's timed waits end; at most a minute of real time.
inline bool PumpOnFakeClock(fw::FakeClock& clock, const std::function<bool()>& done, int ms = 60000) {
    return PumpUntil(
        [&] {
            if (done())
                return true;
            clock.Advance(100);
            return false;
        },
        ms);
}

} // namespace testing_support
