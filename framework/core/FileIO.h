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

// Reads a whole regular file of at most maxBytes; false with a text for the operator in error when
// it cannot. A FIFO or a device is refused without waiting on it, a larger file before its first byte
// is read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string* error = nullptr,
                   uint64_t maxBytes = kMaxReadBytes);
// Opens a regular file of at most maxBytes for reading, refused as ReadFileBytes refuses it: the
// descriptor and the file's size, or -1 with the text in error.
int OpenRegularFile(const std::string& path, uint64_t& size, std::string* error = nullptr,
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

// Writes a whole file through a temporary file in the same folder that is renamed over the target
// only when complete, so a failed write never leaves a damaged file. The target's permission bits
// are kept when it exists.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
inline bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                            std::string* error = nullptr) {
    return WriteFileAtomic(path, bytes.data(), bytes.size(), error);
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

// The system's text for an error number.
std::string SystemErrorText(int error);

} // namespace fw
