#pragma once

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

// Ends the process the moment the window is on the screen: what the benchmark times is the start.
inline int ExitWhenShown(QWidget& window) {
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    std::_Exit(0);
}
