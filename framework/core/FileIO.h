#pragma once

#include <cstdint>
#include <cstdio>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace fw {

// The largest file the program reads whole: far above any document or record file, far below what
// would exhaust the memory of the machine.
constexpr uint64_t kMaxReadBytes = uint64_t(256) << 20;

// What tells one version of a file from another without reading it: its device and inode (a file
// written whole through a temporary file is a new inode), size and modification time.
struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;

    // The file at the path, following a link at its name; a missing file gives exists false.
    static FileStamp Of(const std::string& path);
    static FileStamp Of(int fd);
};

// Reads a whole regular file of at most maxBytes; false with a text for the operator in error when
// it cannot. A FIFO or a device is refused without waiting on it, a larger file before its first byte
// is read. Every file the program takes in whole (documents, records, imports) is read through it.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string* error = nullptr,
                   uint64_t maxBytes = kMaxReadBytes);
// Opens a regular file of at most maxBytes for reading, refused as ReadFileBytes refuses it: the
// descriptor (blocking, as reads expect) and the file as it was opened (its size among it), or -1
// with the text in error.
int OpenRegularFile(const std::string& path, FileStamp& opened, std::string* error = nullptr,
                    uint64_t maxBytes = kMaxReadBytes);

// Opens a log file for appending without following a link at its name; the file is created when
// missing and taken only when it is a regular file of this user. Null with errno set otherwise.
std::FILE* OpenForAppend(const std::string& path);

// Opens a file to be written from its start without following a link at its name or waiting on a
// FIFO without a reader. Null with errno set when it cannot.
std::FILE* OpenForRewrite(const std::string& path);

// Creates a new regular file under the first name nameFor(n) gives, n = 1, 2, ..., that is not taken
// (by a file, a folder or a link, dangling or not: nothing is followed). The descriptor, open for
// writing, or -1 with the system's text in error; path receives the name.
int CreateNewFile(const std::function<std::string(int n)>& nameFor, std::string& path,
                  std::string* error = nullptr, mode_t mode = 0666);

// Writes the whole content into a file CreateNewFile made (its descriptor and path), makes it durable
// and closes the descriptor; a file that cannot be written whole is removed, and false comes back with
// the system's text in error.
bool FinishCreatedFile(int fd, const std::string& path, const void* data, size_t size,
                       std::string* error = nullptr);

// Writes a whole file through a temporary file ".save.XXXXXX" in the same folder that is renamed
// over the target only when complete, so a failed write never leaves a damaged file; the short fixed
// name keeps within the file-name limit whatever the target's name. The target's
// permission bits are kept when it exists; a new file gets what the process's umask leaves of 0666.
// written, when given, receives the stamp of the file the target now is.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr,
                     FileStamp* written = nullptr);
inline bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                            std::string* error = nullptr, FileStamp* written = nullptr) {
    return WriteFileAtomic(path, bytes.data(), bytes.size(), error, written);
}
inline bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error = nullptr) {
    return WriteFileAtomic(path, text.data(), text.size(), error);
}

// Writes text into a new file "<folder>/<stem>-<n><extension>" of the user alone (mode 0600),
// with the first n from 1 whose name is free: created with O_EXCL and O_NOFOLLOW, so a name that
// is taken (also by a link) is passed over, never followed or replaced. path holds the name. A
// failed write leaves no file.
bool WriteNewFile(const std::string& folder, const std::string& stem, const std::string& extension,
                  const std::string& text, std::string& path, std::string* error = nullptr);

// Writes a file that must not exist yet: the content goes to a temporary file ".copy.XXXXXX" that
// is then linked under the name, so the name never shows a part of it; where the file system has no
// hard links (vfat, exFAT, SMB) the name is created exclusively and written instead. False, with the
// system's text in error, when the name is taken or the file cannot be written; nothing is left then.
bool WriteFileOnce(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode,
                   std::string* error = nullptr);

// The prefixes of the temporary files that WriteFileAtomic and WriteFileOnce make in a folder.
constexpr const char* kSaveTemporaryPrefix = ".save.";
constexpr const char* kCopyTemporaryPrefix = ".copy.";

// Removes what writes killed half-way left in the folder: files named by one of the prefixes and
// six characters of a temporary file's name, regular files of this user that no write holds (a
// write locks its temporary file until it is renamed) and that nothing has changed for a minute.
// The number of files removed.
int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& prefixes);

// The system's text for an error number.
std::string SystemErrorText(int error);

} // namespace fw
