#pragma once

#include <QStringList>

#include <thread>

namespace fw::qt {

// Does beside the user-interface thread, while it builds the first window, the slow first times
// that window would otherwise wait for: reading the system's font list (the first text measured
// waits for it; once the application's reading of the font configuration is done, when it is a
// GuardedApplication) and starting Qt's painting threads (the first picture's long translucent
// lines are filled on them), which it keeps to two. It also looks up the given font families,
// whose stand-ins on a system without them the font list keeps for every thread. The application
// must exist; the threads are joined when this goes.
class StartupWarmUp {
public:
    explicit StartupWarmUp(const QStringList& families = {});
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

private:
    std::thread m_fonts;
    std::thread m_painting;
};

} // namespace fw::qt
