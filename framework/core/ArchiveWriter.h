#pragma once

#include "framework/core/Serializable.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// Writes the little-endian record archive: primitives, length-prefixed 8-bit strings,
// tagged objects with one shared index sequence for classes and objects.
class ArchiveWriter {
public:
    void WriteByte(uint8_t v);
    void WriteInt16(int16_t v);
    void WriteUInt16(uint16_t v);
    void WriteInt32(int32_t v);
    void WriteUInt32(uint32_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteString(std::string_view s);
    // Element count of an object list: 16 bits, or 0xFFFF and 32 bits from 0xFFFF on.
    void WriteCount(uint32_t count);
    // Writes a tagged object (a null pointer is the null tag). Every call writes a new object:
    // records are written from copies, so nothing is shared by address.
    void WriteObject(const Serializable* object);
    void WriteRaw(const void* data, size_t size);

    // Room for that many bytes, so a large image is not copied each time it outgrows its buffer.
    void Reserve(size_t bytes) { m_bytes.reserve(bytes); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_bytes); }

private:
    void WriteClassTag(const Serializable& object);

    std::vector<uint8_t> m_bytes;
    std::map<std::string, uint32_t, std::less<>> m_classIndex;
    uint32_t m_mapCount = 1; // index 0 is the null object
};

} // namespace fw
