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
    // file cannot be used.
    bool TryAcquire();
    bool IsHeld() const { return m_fd >= 0; }
    // After a refusal: why the lock file itself cannot serve, for the operator; empty when another
    // export holds the lock.
    const std::string& Problem() const { return m_problem; }

    // Empty, with the refusal in error, when the private folder cannot be made safe.
    static std::string LockPath(std::string* error = nullptr);

private:
    int m_fd = -1;
    std::string m_problem;
};
