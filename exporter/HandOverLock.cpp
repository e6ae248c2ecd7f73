/*
 * Takes an exclusive, non-blocking flock on Export.lock in the private folder and holds it through
 * the open descriptor until the object is destroyed. TryAcquire returns true at once while the
 * lock is held. Otherwise it clears m_problem and fails with a reason there (folder refused, open
 * failed, not a regular file of this user), or with m_problem empty when flock refuses, as when
 * another holder has the lock.
 */
#include "exporter/HandOverLock.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* const kNotOwnFile = "The lock file of the export\n%s\nis not a regular file of this user.";
} // namespace

std::string CHandOverLock::LockPath(std::string* error) {
    const std::string folder = fw::Paths::PrivateFolder(error);
    return folder.empty() ? std::string() : fw::Paths::Join(folder, "Export.lock");
}

CHandOverLock::~CHandOverLock() {
    if (m_fd >= 0)
        close(m_fd);
}

bool CHandOverLock::TryAcquire() {
    if (m_fd >= 0)
        return true;
    m_problem.clear();
    const std::string path = LockPath(&m_problem);
    if (path.empty())
        return false;
    // A link planted under the lock file's name is never followed, and only a plain file of this
    // user serves as the lock.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_problem = errno == ELOOP ? fw::Format(kNotOwnFile, path.c_str())
                                   : fw::Format("The lock file of the export\n%s\ncould not be opened: %s",
                                                path.c_str(), fw::SystemErrorText(errno).c_str());
        return false;
    }
    struct stat st;
    // The check runs on the open descriptor, so the file judged is the very one that will be
    // locked.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        m_problem = fw::Format(kNotOwnFile, path.c_str());
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    // Only a locked descriptor is kept; each failure path closes its own.
    m_fd = fd;
    return true;
}
