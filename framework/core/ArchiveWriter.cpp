/*
 * Appends everything to one byte vector: numbers go lowest byte first, floating-point values as
 * their bit patterns, strings and counts behind a prefix that widens with their size. An object is
 * preceded by a tag that either introduces its class by name and schema or refers back to the
 * class's index. Classes and objects take indices from one counter starting at 1, so a reader must
 * count in the same order.
 */
#include "framework/core/ArchiveWriter.h"

#include "framework/core/ArchiveTags.h"

#include <cstring>

namespace fw {

void ArchiveWriter::WriteRaw(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

void ArchiveWriter::WriteByte(uint8_t v) {
    m_bytes.push_back(v);
}

void ArchiveWriter::WriteUInt16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    m_bytes.insert(m_bytes.end(), b, b + 2);
}

void ArchiveWriter::WriteInt16(int16_t v) {
    WriteUInt16(uint16_t(v));
}

void ArchiveWriter::WriteUInt32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    m_bytes.insert(m_bytes.end(), b, b + 4);
}

void ArchiveWriter::WriteInt32(int32_t v) {
    WriteUInt32(uint32_t(v));
}

void ArchiveWriter::WriteFloat(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteUInt32(bits);
}

void ArchiveWriter::WriteDouble(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = uint8_t(bits >> (8 * i));
    m_bytes.insert(m_bytes.end(), b, b + 8);
}

void ArchiveWriter::WriteString(std::string_view s) {
    const size_t n = s.size();
    // Below 255 the length is one byte; 300 becomes 0xFF then 300 in 16 bits; from 0xFFFE on, 0xFF
    // and 0xFFFF precede a 32-bit length.
    if (n < 255) {
        WriteByte(uint8_t(n));
    } else if (n < 0xFFFE) {
        WriteByte(0xFF);
        WriteUInt16(uint16_t(n));
    } else {
        WriteByte(0xFF);
        WriteUInt16(0xFFFF);
        WriteUInt32(uint32_t(n));
    }
    WriteRaw(s.data(), n);
}

void ArchiveWriter::WriteCount(uint32_t count) {
    if (count < 0xFFFF) {
        WriteUInt16(uint16_t(count));
    } else {
        WriteUInt16(0xFFFF);
        WriteUInt32(count);
    }
}

void ArchiveWriter::WriteClassTag(const Serializable& object) {
    // Looked up without building a string: every object of a document passes here.
    const std::string_view name = object.ClassName();
    auto it = m_classIndex.find(name);
    if (it != m_classIndex.end()) {
        // An index below kBigObjectTag fits beside the high bit in one word; a larger one escapes
        // with kBigObjectTag and a 32-bit word with its top bit set.
        if (it->second < kBigObjectTag) {
            WriteUInt16(uint16_t(kClassTag | it->second));
        } else {
            WriteUInt16(kBigObjectTag);
            WriteUInt32(kBigClassTag | it->second);
        }
        return;
    }
    WriteUInt16(kNewClassTag);
    WriteUInt16(uint16_t(object.Schema()));
    WriteUInt16(uint16_t(name.size()));
    WriteRaw(name.data(), name.size());
    // The class takes the next index and WriteObject gives the object the one after: a first
    // object of a new class puts the class at 1 and the object at 2, and later objects of that
    // class are tagged 0x8001.
    m_classIndex.emplace(std::string(name), m_mapCount++);
}

void ArchiveWriter::WriteObject(const Serializable* object) {
    if (!object) {
        WriteUInt16(kNullTag);
        return;
    }
    WriteClassTag(*object);
    ++m_mapCount;
    object->Write(*this);
}

} // namespace fw
