#include "framework/core/FileIO.h"

#include "framework/core/Format.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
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

// The open checks are made without blocking; what the caller reads or writes afterwards blocks as
// it expects, so a short read or write is never taken for the end. The descriptor's status flags
// are those it was opened with (the setting ignores the access mode and the creation flags), so
// they are not asked of the system first.
bool ClearNonBlocking(int fd, int openedWith) {
    return fcntl(fd, F_SETFL, openedWith & ~O_NONBLOCK) == 0;
}

FileStamp StampOf(int result, const struct stat& st) {
    FileStamp stamp;
    if (result != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = uint64_t(st.st_dev);
    stamp.inode = uint64_t(st.st_ino);
    stamp.size = uint64_t(st.st_size);
    stamp.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec);
    return stamp;
}
} // namespace

FileStamp FileStamp::Of(const std::string& path) {
    struct stat st;
    const int result = stat(path.c_str(), &st);
    return StampOf(result, st);
}

FileStamp FileStamp::Of(int fd) {
    struct stat st;
    const int result = fstat(fd, &st);
    return StampOf(result, st);
}

int OpenRegularFile(const std::string& path, FileStamp& opened, std::string* error, uint64_t maxBytes) {
    // Opened without blocking, so a FIFO without writer or a device does not hang the open.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    const int fd = open(path.c_str(), flags);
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
    if (!ClearNonBlocking(fd, flags)) {
        const int err = errno;
        close(fd);
        Fail(error, err);
        return -1;
    }
    opened = StampOf(0, st);
    return fd;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string* error,
                   uint64_t maxBytes) {
    bytes.clear();
    FileStamp opened;
    const int fd = OpenRegularFile(path, opened, error, maxBytes);
    if (fd < 0)
        return false;
    const uint64_t size = opened.size;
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
    const int openFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags;
    const int fd = open(path.c_str(), openFlags, 0666);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (ownRegularFile && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())) {
        close(fd);
        errno = EPERM;
        return nullptr;
    }
    if (!ClearNonBlocking(fd, openFlags)) {
        const int err = errno;
        close(fd);
        errno = err;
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

constexpr size_t kTemporarySuffixChars = 6;
constexpr const char kTemporaryChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr time_t kStaleSeconds = 60;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The n-th try's suffix: random, and, should the kernel give no random bytes, n in base 62, which
// differs from the tries before.
std::string RandomSuffix(int n) {
    constexpr unsigned kChars = sizeof kTemporaryChars - 1;
    unsigned char bytes[kTemporarySuffixChars] = {};
    (void)getrandom(bytes, sizeof bytes, GRND_NONBLOCK);
    std::string suffix;
    unsigned rest = unsigned(n);
    for (unsigned char b : bytes) {
        suffix += kTemporaryChars[(b + rest) % kChars];
        rest /= kChars;
    }
    return suffix;
}

// A new temporary file "<folder>/<prefix>XXXXXX", created with the mode (less the umask, applied by
// the kernel) and locked, so that RemoveStaleTemporaries leaves it alone while it is written.
int CreateTemporary(const std::string& folder, const std::string& prefix, mode_t mode, std::string& path,
                    std::string* error) {
    const std::string base = (folder == "/" ? "" : folder) + "/" + prefix;
    const int fd = CreateNewFile([&](int n) { return base + RandomSuffix(n); }, path, error, mode);
    if (fd < 0)
        return -1;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int err = errno;
            close(fd);
            unlink(path.c_str());
            Fail(error, err);
            return -1;
        }
    }
    return fd;
}

// Writes the whole content into the new file at path, makes it durable and closes it; a file that
// fails is closed and removed, and false comes back with the reason. written, when given, receives
// the file's stamp, taken from the descriptor: the name may be another program's file a moment
// after a rename.
bool FinishNewFile(int fd, const std::string& path, const void* data, size_t size, std::string* error,
                   FileStamp* written = nullptr) {
    int err = 0;
    if (!WriteAll(fd, data, size) || fsync(fd) != 0)
        err = errno;
    else if (written)
        *written = FileStamp::Of(fd);
    // The lock of a temporary file ends here; it has only just been written, so no clean-up takes it
    // meanwhile.
    if (close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0)
        return true;
    unlink(path.c_str());
    return Fail(error, err);
}

bool HasTemporarySuffix(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kTemporarySuffixChars || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return name.find_first_not_of(kTemporaryChars, prefix.size()) == std::string::npos;
}

// A link refused for the file system's sake rather than for the name's.
bool LinkNotSupported(int err) {
    return err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == EXDEV || err == ENOSYS ||
           err == EMLINK;
}

} // namespace

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error,
                     FileStamp* written) {
    struct stat st;
    // lstat: a link at the target is replaced by the new file, so its target's bits are no concern.
    const bool replacing = lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // A new file is created with 0666 and the kernel takes the umask off; the process's umask is
    // never changed, which would give a file another thread makes meanwhile the wrong mode.
    std::string tmp;
    const int fd = CreateTemporary(FolderOf(path), kSaveTemporaryPrefix, replacing ? 0600 : 0666, tmp, error);
    if (fd < 0)
        return false;
    // Best effort: a file system of fixed modes (vfat) refuses the change and keeps its own.
    if (replacing)
        (void)fchmod(fd, st.st_mode & 07777);
    // The rename keeps the inode, the size and the modification time of the stamp.
    if (!FinishNewFile(fd, tmp, data, size, error, written))
        return false;
    if (rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        unlink(tmp.c_str());
        return Fail(error, err);
    }
    return true;
}

bool WriteFileOnce(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode,
                   std::string* error) {
    std::string tmp;
    int fd = CreateTemporary(FolderOf(path), kCopyTemporaryPrefix, 0600, tmp, error);
    if (fd < 0)
        return false;
    // The mode is the copy's wish, not its condition: a file system of fixed modes refuses it.
    (void)fchmod(fd, mode);
    if (!FinishNewFile(fd, tmp, bytes.data(), bytes.size(), error))
        return false;
    const int linkError = link(tmp.c_str(), path.c_str()) == 0 ? 0 : errno;
    unlink(tmp.c_str());
    if (linkError == 0)
        return true;
    if (!LinkNotSupported(linkError))
        return Fail(error, linkError);
    // No hard links here: the name itself is created, and only when it is free.
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return Fail(error, errno);
    (void)fchmod(fd, mode);
    return FinishNewFile(fd, path, bytes.data(), bytes.size(), error);
}

int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& prefixes) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    const int dirFd = dirfd(dir);
    const time_t now = time(nullptr);
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        bool ours = false;
        for (const std::string& prefix : prefixes)
            ours = ours || HasTemporarySuffix(name, prefix);
        if (!ours)
            continue;
        const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // A file written at this moment is either locked or has only just been made.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            now - st.st_mtime >= kStaleSeconds && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            unlinkat(dirFd, name.c_str(), 0) == 0)
            ++removed;
        close(fd);
    }
    closedir(dir);
    return removed;
}

bool FinishCreatedFile(int fd, const std::string& path, const void* data, size_t size, std::string* error) {
    return FinishNewFile(fd, path, data, size, error);
}

bool WriteNewFile(const std::string& folder, const std::string& stem, const std::string& extension,
                  const std::string& text, std::string& path, std::string* error) {
    const int fd = CreateNewFile(
        [&](int n) { return folder + "/" + stem + "-" + std::to_string(n) + extension; }, path, error, 0600);
    return fd >= 0 && FinishNewFile(fd, path, text.data(), text.size(), error);
}

} // namespace fw
