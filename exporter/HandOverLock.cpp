#include "exporter/HandOverLock.h"

#include "framework/core/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string CHandOverLock::LockPath() {
    const std::string folder = fw::Paths::PrivateFolder();
    return folder.empty() ? std::string() : fw::Paths::Join(folder, "Export.lock");
}

CHandOverLock::~CHandOverLock() {
    if (m_fd >= 0)
        close(m_fd);
}

bool CHandOverLock::TryAcquire() {
    if (m_fd >= 0)
        return true;
    const std::string path = LockPath();
    if (path.empty())
        return false;
    // A link planted under the lock file's name is never followed, and only a plain file of this
    // user serves as the lock.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
        flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}
