#pragma once

#include <QEventLoop>
#include <QTimer>

namespace bench {

// Lets the event loop run for that long, so what the windows put off has been done.
inline void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace bench
