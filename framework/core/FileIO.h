#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// Reads a whole file; false with the system's text in error when it cannot.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string* error = nullptr);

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
