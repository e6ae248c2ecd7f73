#include "framework/core/FileIO.h"

#include "framework/core/Format.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

std::string SystemErrorText(int error) {
    char buf[256];
    // GNU strerror_r returns the text, which may or may not be in buf.
    return strerror_r(error, buf, sizeof buf);
}

namespace {
bool Fail(std::string* error, int err) {
    if (error)
        *error = SystemErrorText(err);
    return false;
}

std::string TooLargeText(uint64_t maxBytes) {
    return Format("The file is larger than %llu MB.", (unsigned long long)(maxBytes >> 20));
}
} // namespace

int OpenRegularFile(const std::string& path, uint64_t& size, std::string* error, uint64_t maxBytes) {
    // Opened without blocking, so a FIFO without writer or a device does not hang the open.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        Fail(error, errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        close(fd);
        Fail(error, err);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        if (error)
            *error = "It is not a regular file.";
        return -1;
    }
    if (uint64_t(st.st_size) > maxBytes) {
        close(fd);
        if (error)
            *error = TooLargeText(maxBytes);
        return -1;
    }
    size = uint64_t(st.st_size);
    return fd;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string* error,
                   uint64_t maxBytes) {
    bytes.clear();
    uint64_t size = 0;
    const int fd = OpenRegularFile(path, size, error, maxBytes);
    if (fd < 0)
        return false;
    const auto tooLarge = [&] {
        close(fd);
        if (error)
            *error = TooLargeText(maxBytes);
        bytes.clear();
        return false;
    };
    bytes.reserve(size_t(size));
    uint8_t buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            close(fd);
            return Fail(error, err);
        }
        if (n == 0)
            break;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + size_t(n) > maxBytes)
            return tooLarge();
        bytes.insert(bytes.end(), buf, buf + n);
    }
    close(fd);
    return true;
}

namespace {

// Opened without blocking, so a FIFO without a reader fails at once rather than hanging the open,
// and without following a link at the name. ownRegularFile takes only a regular file of this user.
std::FILE* OpenToWrite(const std::string& path, int flags, const char* mode, bool ownRegularFile) {
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, 0666);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (ownRegularFile && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())) {
        close(fd);
        errno = EPERM;
        return nullptr;
    }
    std::FILE* file = fdopen(fd, mode);
    if (!file) {
        const int err = errno;
        close(fd);
        errno = err;
    }
    return file;
}

} // namespace

std::FILE* OpenForAppend(const std::string& path) {
    return OpenToWrite(path, O_APPEND, "a", true);
}

std::FILE* OpenForRewrite(const std::string& path) {
    return OpenToWrite(path, O_TRUNC, "w", false);
}

int CreateNewFile(const std::function<std::string(int n)>& nameFor, std::string& path, std::string* error,
                  mode_t mode) {
    // Bounded, so a folder full of taken names ends in an error rather than a hang.
    for (int n = 1; n <= 10000; ++n) {
        path = nameFor(n);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            Fail(error, errno);
            return -1;
        }
    }
    Fail(error, EEXIST);
    return -1;
}

namespace {

// errno tells why when it fails.
bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

} // namespace

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
    std::string dir = ".";
    std::string name = path;
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
    std::string tmpl = (dir == "/" ? "" : dir) + "/." + name + ".XXXXXX";
    int fd = mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail(error, errno);
    mode_t mode = 0666;
    struct stat st;
    // lstat: a link at the target is replaced by the new file, so its target's bits are no concern.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    if (!WriteAll(fd, data, size) || fchmod(fd, mode) != 0 || fsync(fd) != 0) {
        int err = errno;
        close(fd);
        unlink(tmpl.c_str());
        return Fail(error, err);
    }
    if (close(fd) != 0) {
        int err = errno;
        unlink(tmpl.c_str());
        return Fail(error, err);
    }
    if (rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        unlink(tmpl.c_str());
        return Fail(error, err);
    }
    return true;
}

bool WriteNewFile(const std::string& folder, const std::string& stem, const std::string& extension,
                  const std::string& text, std::string& path, std::string* error) {
    const int fd = CreateNewFile(
        [&](int n) { return folder + "/" + stem + "-" + std::to_string(n) + extension; }, path, error, 0600);
    if (fd < 0)
        return false;
    if (!WriteAll(fd, text.data(), text.size()) || fsync(fd) != 0) {
        const int err = errno;
        close(fd);
        unlink(path.c_str());
        return Fail(error, err);
    }
    if (close(fd) != 0) {
        const int err = errno;
        unlink(path.c_str());
        return Fail(error, err);
    }
    return true;
}

} // namespace fw
