#pragma once

#include "framework/core/ArchiveReader.h"
#include "framework/core/Serializable.h"

#include <memory>
#include <string>

// Record files hold one tagged record each: ".cct" a template, ".fcd" a fixture correction, ".ofs"
// optical offsets, ".sdf" standard deflections.
namespace doc {

// Writes the file whole or not at all (through a temporary file in the same folder).
// False with the system's text in error when it cannot be written.
bool WriteRecordFile(const std::string& path, const fw::Serializable& record, std::string* error = nullptr);

// Reads the file's one record (null when the file holds the null object). False with the system's
// text in error when the file cannot be read; a damaged file raises fw::ArchiveException.
bool ReadRecordFile(const std::string& path, std::shared_ptr<fw::Serializable>& record,
                    std::string* error = nullptr);

// The same for a file that must hold a T (another class raises fw::ArchiveException).
template <class T>
bool ReadRecordFile(const std::string& path, std::shared_ptr<T>& record, std::string* error = nullptr) {
    std::shared_ptr<fw::Serializable> any;
    if (!ReadRecordFile(path, any, error))
        return false;
    record = std::dynamic_pointer_cast<T>(any);
    if (any && !record)
        throw fw::ArchiveException(fw::ArchiveException::BadClass, any->ClassName());
    return true;
}

// A 32-bit count of a record's list, refused (archive error) when negative or larger than the bytes
// left could hold at minBytesEach per element.
uint32_t ReadCount32(fw::ArchiveReader& ar, size_t minBytesEach);

// Tells the operator that a record file could not be written (the path shown as a text).
void ReportWriteError(const std::string& path, const std::string& cause);

} // namespace doc
