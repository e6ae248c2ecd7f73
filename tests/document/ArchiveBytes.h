#pragma once

#include "framework/core/ArchiveException.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/FileIO.h"
#include "framework/core/Serializable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace archive_bytes {

using Bytes = std::vector<uint8_t>;

// Builds archive bytes by hand, field by field, so a test states the stored layout independently
// of the writer under test.
class Builder {
public:
    Builder& U8(uint8_t v) {
        m_bytes.push_back(v);
        return *this;
    }
    Builder& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    Builder& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    Builder& I32(int32_t v) { return U32(uint32_t(v)); }
    Builder& F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return U32(uint32_t(bits)).U32(uint32_t(bits >> 32));
    }
    Builder& F64s(std::initializer_list<double> values) {
        for (double v : values)
            F64(v);
        return *this;
    }
    Builder& Zeros(size_t doubles) {
        for (size_t i = 0; i < doubles; ++i)
            F64(0.0);
        return *this;
    }
    // A short string with its one-byte length prefix.
    Builder& Str(const std::string& s) {
        U8(uint8_t(s.size()));
        return Raw(s);
    }
    Builder& Raw(const std::string& s) {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The tag of the first object of a class.
    Builder& NewClass(const std::string& name, uint16_t schema) {
        U16(0xFFFF).U16(schema).U16(uint16_t(name.size()));
        return Raw(name);
    }
    // The tag of a later object of the class with that index.
    Builder& ClassRef(uint16_t index) { return U16(uint16_t(0x8000 | index)); }
    Builder& Null() { return U16(0); }
    Builder& Append(const Bytes& more) {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }

    const Bytes& bytes() const { return m_bytes; }
    operator const Bytes&() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// The cause of the archive error that reading raises, or -1 when it reads without one.
inline int ReadFailure(const std::function<void()>& read) {
    try {
        read();
    } catch (const fw::ArchiveException& e) {
        return e.GetCause();
    }
    return -1;
}

// The archive image of one record as the writer stores it.
inline Bytes ArchiveOf(const fw::Serializable& record) {
    fw::ArchiveWriter ar;
    ar.WriteObject(&record);
    return ar.TakeBytes();
}

// A file's bytes; a file that cannot be read fails the test.
inline Bytes FileBytes(const std::string& path) {
    Bytes bytes;
    EXPECT_TRUE(fw::ReadFileBytes(path, bytes)) << path;
    return bytes;
}

} // namespace archive_bytes
