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

// The system's text for an error number.
std::string SystemErrorText(int error);

} // namespace fw
