#pragma once

#include <functional>

class QWidget;

namespace fw::qt {

// Runs the work on the turn of the event loop after the shown window was first exposed (and so
// painted), for start-up work that need not hold up the first picture. A window server that never
// exposes the window delays the work by waitMs at most; a window deleted first cancels it.
void AfterFirstPaint(QWidget& window, std::function<void()> work, int waitMs = 300);

} // namespace fw::qt
