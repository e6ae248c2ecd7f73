#pragma once

#include <QStringList>

#include <thread>

namespace fw::qt {

// Does beside the user-interface thread, while it builds the first window, the two slow first
// times that window would otherwise wait for: reading the system's font list (the first text
// measured waits for it) and loading Qt's image readers (the first picture read loads them all).
// It also looks up the given font families, whose stand-ins on a system without them the font
// list keeps for every thread. The application must exist; the threads are joined when this goes.
class StartupWarmUp {
public:
    explicit StartupWarmUp(const QStringList& families = {});
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

private:
    std::thread m_fonts;
    std::thread m_images;
};

} // namespace fw::qt
