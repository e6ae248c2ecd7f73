#pragma once

#include "framework/core/ArchiveException.h"
#include "framework/core/ClassRegistry.h"
#include "framework/core/Serializable.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fw {

// Reads what ArchiveWriter writes. Every length and count is checked against the bytes left,
// and only registered classes are ever created; any fault raises ArchiveException.
class ArchiveReader {
public:
    static constexpr uint64_t kMaxExpansion = 16;
    static constexpr uint64_t kMinExpansionLimit = 1u << 20;

    ArchiveReader(std::span<const uint8_t> data, const ClassRegistry& registry);

    // The primitives are inline: a document reads millions of them.
    uint8_t ReadByte() {
        Need(1);
        return m_data[m_pos++];
    }
    int16_t ReadInt16() { return int16_t(ReadUInt16()); }
    uint16_t ReadUInt16() { return uint16_t(ReadLittle(2)); }
    int32_t ReadInt32() { return int32_t(ReadUInt32()); }
    uint32_t ReadUInt32() { return uint32_t(ReadLittle(4)); }
    uint64_t ReadUInt64() { return ReadLittle(8); }
    float ReadFloat();
    double ReadDouble() {
        const uint64_t bits = ReadUInt64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // n doubles in a row, as the records store their value tables.
    void ReadDoubles(double* out, size_t n);
    std::string ReadString();
    // Element count of an object list; fails when the archive cannot hold that many objects.
    uint32_t ReadCount();
    void ReadRaw(void* data, size_t size);

    // A tagged object; nullptr for the null tag. A back-reference yields the shared earlier object.
    // The records copy what they read, so each back-reference counts the bytes its object stands
    // for (nested references included); past kMaxExpansion times the archive's size (or
    // kMinExpansionLimit for a small one) the archive is damaged, not a document to expand.
    std::shared_ptr<Serializable> ReadObject();
    // The same, but the object must be a T (else BadClass).
    template <class T> std::shared_ptr<T> ReadObjectAs() {
        std::shared_ptr<Serializable> object = ReadObject();
        if (!object)
            return nullptr;
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(object);
        if (!typed)
            throw ArchiveException(ArchiveException::BadClass, object->ClassName());
        return typed;
    }

    // A tagged T read straight into target, without a record of its own, as ReadObjectAs reads
    // it; false (target untouched) for the null object. A later back-reference copies the target,
    // so it must stay where it is (a list node, or inside a record the reader holds) until the
    // reader is gone.
    template <class T> bool ReadObjectInto(T& target) {
        if (PeekIsNull()) {
            m_pos += 2;
            return false;
        }
        // A record read in place starts as a new one would.
        target = T();
        bool inPlace = false;
        const Serializable* read = ReadObjectIn(target, inPlace);
        if (!read)
            return false;
        if (!inPlace) {
            const T* typed = dynamic_cast<const T*>(read);
            if (!typed)
                throw ArchiveException(ArchiveException::BadClass, read->ClassName());
            target = *typed;
        }
        return true;
    }

    // Fails unless count elements of at least minBytesEach bytes can still follow.
    void CheckCount(uint64_t count, size_t minBytesEach) const;

    size_t Remaining() const { return m_data.size() - m_pos; }
    size_t Position() const { return m_pos; }
    bool AtEnd() const { return m_pos == m_data.size(); }

private:
    struct LoadEntry {
        const ClassRegistry::Entry* cls = nullptr; // set for a class entry
        uint32_t schema = 0;
        // Bytes the object stands for, its own and those of its back-references; beside the schema
        // an entry stays as small as it was, and it saturates far beyond any expansion limit.
        uint32_t size = 0;
        std::shared_ptr<Serializable> object; // set for an object entry the reader holds
        Serializable* inPlace = nullptr;      // or for one read into its holder's storage
        const Serializable* Object() const { return object ? object.get() : inPlace; }
    };
    // What a tag announces: a back-reference (index, 0 for the null object) or a new object of
    // a class.
    struct Tag {
        size_t start = 0;
        uint32_t reference = 0;
        const ClassRegistry::Entry* cls = nullptr;
        unsigned schema = 0;
    };

    Tag ReadTag();
    void ReadBody(const Tag& tag, LoadEntry entry, Serializable& object);
    std::shared_ptr<Serializable> Referenced(uint32_t index) const;
    // The object read: target itself (inPlace set), an earlier object, or one of another class.
    const Serializable* ReadObjectIn(Serializable& target, bool& inPlace);
    bool PeekIsNull() const { return Remaining() >= 2 && m_data[m_pos] == 0 && m_data[m_pos + 1] == 0; }

    void Need(size_t n) const {
        if (n > Remaining())
            ThrowEndOfFile();
    }
    [[noreturn]] static void ThrowEndOfFile();
    // n bytes (at most 8) as a little-endian number.
    uint64_t ReadLittle(size_t n) {
        Need(n);
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= uint64_t(m_data[m_pos + i]) << (8 * i);
        m_pos += n;
        return v;
    }
    uint32_t AddEntry(LoadEntry entry);

    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
    const ClassRegistry& m_registry;
    std::vector<LoadEntry> m_load; // index 0 is the null object
    int m_depth = 0;
    uint64_t m_expanded = 0; // bytes added by back-references so far
    uint64_t m_expansionLimit;
};

} // namespace fw
