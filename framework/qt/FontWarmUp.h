#pragma once

#include <thread>

namespace fw::qt {

// Reads the system's font list on a thread of its own while the user-interface thread builds the
// first window: the first text measured waits for that list, and reading it is most of the cost
// of the first font. The application must exist; the thread is joined when this goes.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread m_thread;
};

} // namespace fw::qt
