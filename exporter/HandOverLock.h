#pragma once

#include <string>

// Keeps two exports from using the hand-over files at the same time: an advisory lock on the
// lock file beside them, held from writing the files until the export program has ended and
// released when the object goes (or the process ends).
class CHandOverLock {
public:
    CHandOverLock() = default;
    ~CHandOverLock();
    CHandOverLock(const CHandOverLock&) = delete;
    CHandOverLock& operator=(const CHandOverLock&) = delete;

    // True when this object now holds the lock; false when another export holds it or the lock
    // file cannot be opened.
    bool TryAcquire();
    bool IsHeld() const { return m_fd >= 0; }

    static std::string LockPath();

private:
    int m_fd = -1;
};
