/*
 * Builds the program's private folder chain under a base the user chose, holding one folder
 * descriptor at a time. Make creates base with its parents, opens it and refuses it when every
 * user can write to it without the sticky bit. It then walks the names through OpenOwn, opening
 * each one relative to the previous descriptor so that no link along the chain is followed. Each
 * folder it reaches must belong to the effective user and is set to mode 0700. Every refusal
 * returns empty, with the text in error when error is given.
 */
#include "framework/core/OwnFolder.h"

#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

// O_DIRECTORY makes opening something that is no folder fail, and O_CLOEXEC keeps these
// descriptors out of the programs started later.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string Refuse(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return {};
}

std::string SystemRefusal(std::string* error, const char* what, const std::string& path, int err) {
    return Refuse(
        error, Format("The folder %s could not be %s: %s", path.c_str(), what, SystemErrorText(err).c_str()));
}

// Opens the folder name inside parent without following a link, making it when missing; -1 with the
// refusal in error.
int OpenOwn(int parent, const std::string& name, const std::string& path, std::string* error) {
    int fd = openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW);
    // Only a missing name is made; EEXIST from mkdirat means the name appeared meanwhile, and the
    // second openat still checks whatever is there.
    if (fd < 0 && errno == ENOENT) {
        if (mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) {
            SystemRefusal(error, "made", path, errno);
            return -1;
        }
        fd = openat(parent, name.c_str(), kFolderFlags | O_NOFOLLOW);
    }
    if (fd >= 0)
        return fd;
    // Kept before fstatat, which may overwrite errno.
    const int err = errno;
    struct stat st;
    // The errno from opening a link with O_NOFOLLOW does not say "link", so the entry itself is
    // looked at, without following it, to tell the operator that it is one.
    if (fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        Refuse(error, Format(OwnFolder::kLinkFormat, path.c_str()));
    else if (err == ENOTDIR)
        Refuse(error, Format(OwnFolder::kNotAFolderFormat, path.c_str()));
    else
        SystemRefusal(error, "opened", path, err);
    return -1;
}

} // namespace

std::string OwnFolder::Make(const std::string& base, const std::vector<std::string>& names,
                            std::string* error) {
    int err = 0;
    if (!Paths::MakeFolders(base, 0700, &err))
        return SystemRefusal(error, "made", base, err);
    // Opened following links, since base itself may be a link.
    int fd = open(base.c_str(), kFolderFlags);
    if (fd < 0)
        return SystemRefusal(error, "opened", base, errno);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        err = errno;
        close(fd);
        return SystemRefusal(error, "opened", base, err);
    }
    // Anyone could move a folder of ours out of such a folder and put another in its place.
    if ((st.st_mode & S_IWOTH) && !(st.st_mode & S_ISVTX)) {
        close(fd);
        return Refuse(error, Format(kOpenToAllFormat, base.c_str()));
    }
    std::string path = base;
    for (const std::string& name : names) {
        path = Paths::Join(path, name);
        const int next = OpenOwn(fd, name, path, error);
        // The parent's descriptor is needed only to open the next name, so at most two descriptors
        // are open at once.
        close(fd);
        if (next < 0)
            return {};
        fd = next;
        if (fstat(fd, &st) != 0) {
            err = errno;
            close(fd);
            return SystemRefusal(error, "opened", path, err);
        }
        if (st.st_uid != geteuid()) {
            close(fd);
            return Refuse(error, Format(kOtherOwnerFormat, path.c_str()));
        }
        // Through the descriptor: the folder that was checked is the one that is changed.
        if ((st.st_mode & 07777) != 0700 && fchmod(fd, 0700) != 0) {
            err = errno;
            close(fd);
            return SystemRefusal(error, "made private", path, err);
        }
    }
    close(fd);
    return path;
}

} // namespace fw
