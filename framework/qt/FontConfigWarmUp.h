#pragma once

#include <future>

namespace fw::qt {

// Reads the system's font configuration on a thread of its own from the moment it is made, so that
// the seven or so milliseconds it takes pass while Qt starts rather than when the font list is
// first read. Made before the Qt application (as its first base); fontconfig keeps what it read
// for the whole process. Whoever reads the font list early waits for it first, or the list would
// read the configuration a second time beside it.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Ready once the configuration has been read.
    std::shared_future<void> FontConfigRead() const { return m_read; }

private:
    std::shared_future<void> m_read;
};

} // namespace fw::qt
