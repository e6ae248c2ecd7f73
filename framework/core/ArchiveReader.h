#pragma once

#include "framework/core/ArchiveException.h"
#include "framework/core/ClassRegistry.h"
#include "framework/core/LargeBlocks.h"
#include "framework/core/Serializable.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fw {

// Reads what ArchiveWriter writes, from bytes in memory or straight from an open file. Every
// length and count is checked against the bytes left, and only registered classes are ever
// created; any fault raises ArchiveException (a file that cannot be read, std::runtime_error).
class ArchiveReader {
public:
    static constexpr uint64_t kMaxExpansion = 16;
    static constexpr uint64_t kMinExpansionLimit = 1u << 20;
    static constexpr size_t kFileWindow = 128 << 10;

    ArchiveReader(std::span<const uint8_t> data, const ClassRegistry& registry);
    // The size bytes of the file open at fd from where it stands, read through a window of the
    // given size (at least 16 bytes): a large document is parsed while its bytes are still in
    // the cache, and never held whole. The caller keeps fd open while the reader reads.
    ArchiveReader(int fd, uint64_t size, const ClassRegistry& registry, size_t window = kFileWindow);
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // The primitives are inline: a document reads millions of them.
    uint8_t ReadByte() {
        Need(1);
        return m_window[m_pos++];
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
    void ReadDoubles(double* out, size_t n) {
        if (n > Remaining() / 8)
            ThrowEndOfFile();
        if (std::endian::native == std::endian::little && n * 8 <= m_windowLen - m_pos) {
            std::memcpy(out, m_window + m_pos, n * 8);
            m_pos += n * 8;
        } else {
            ReadDoublesSlow(out, n);
        }
    }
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
    // reader is gone. A target that is new already (targetIsNew) is not made new again.
    template <class T> bool ReadObjectInto(T& target, bool targetIsNew = false) {
        // A record read in place starts as a new one would; copied from one kept for it, which is
        // cheaper than a temporary built on the stack each time.
        const auto fresh = [](Serializable& record) {
            static const T kFresh{};
            static_cast<T&>(record) = kFresh;
        };
        bool inPlace = false;
        const Serializable* read = ReadObjectIn(target, targetIsNew ? nullptr : +fresh, inPlace);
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

    size_t Remaining() const { return size_t(m_size - (m_base + m_pos)); }
    size_t Position() const { return size_t(m_base + m_pos); }
    bool AtEnd() const { return m_base + m_pos == m_size; }

private:
    // One per class and object read, in the writer's numbering. Plain and small: a document adds
    // two for each of its steps.
    struct LoadEntry {
        static constexpr uint32_t kClass = UINT32_MAX;
        // The class (kind kClass) or the object.
        const void* what = nullptr;
        // The schema of a class; for an object the bytes it stands for, its own and those of its
        // back-references (it saturates far beyond any expansion limit).
        uint32_t value = 0;
        // kClass; 1 + its place in m_owned for an object the reader holds; 0 for one read into its
        // holder's storage, or the null object.
        uint32_t kind = 0;
        bool IsClass() const { return kind == kClass; }
        const ClassRegistry::Entry* Class() const {
            return IsClass() ? static_cast<const ClassRegistry::Entry*>(what) : nullptr;
        }
        Serializable* Object() const {
            return IsClass() ? nullptr : static_cast<Serializable*>(const_cast<void*>(what));
        }
    };
    static_assert(sizeof(LoadEntry) == 16);

    // What a tag announces: a back-reference (index, 0 for the null object) or a new object of
    // a class.
    struct Tag {
        size_t start = 0; // where the tag begins in the archive
        uint16_t raw = 0; // its first 16 bits
        uint32_t reference = 0;
        const ClassRegistry::Entry* cls = nullptr;
        unsigned schema = 0;
    };

    Tag ReadTag();
    // Enters the object (of the entry kind given) and reads its contents.
    void ReadBody(const Tag& tag, uint32_t kind, Serializable& object);
    std::shared_ptr<Serializable> Referenced(uint32_t index) const;
    // The object read: target itself (inPlace set), an earlier object, or one of another class;
    // nullptr for the null object. fresh, when given, makes target new just before it is read in
    // place, so it is untouched whenever something else is read.
    const Serializable* ReadObjectIn(Serializable& target, void (*fresh)(Serializable&), bool& inPlace);

    // Makes n bytes (at most 16) available in the window; fails at the end of the archive.
    void Need(size_t n) {
        if (n > m_windowLen - m_pos)
            Fill(n);
    }
    void Fill(size_t n);
    // size bytes to out, across as many windows as they take.
    void CopyOut(void* out, size_t size);
    [[noreturn]] static void ThrowEndOfFile();
    // n bytes (at most 8) as a little-endian number.
    uint64_t ReadLittle(size_t n) {
        Need(n);
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= uint64_t(m_window[m_pos + i]) << (8 * i);
        m_pos += n;
        return v;
    }
    void ReadDoublesSlow(double* out, size_t n);
    // Takes the fields one by one: an entry built on the stack and copied whole stalls the copy.
    uint32_t AddEntry(const void* what, uint32_t value, uint32_t kind) {
        if (m_load.size() >= 0x3FFFFFFE)
            throw ArchiveException(ArchiveException::BadIndex, "too many objects");
        LoadEntry& entry = m_load.emplace_back();
        // The table grows by two entries a step: the part ahead is asked for early.
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(&entry) + 256), 1);
        entry.what = what;
        entry.value = value;
        entry.kind = kind;
        return uint32_t(m_load.size() - 1);
    }
    // Holds an object the reader creates; the kind of its entry.
    uint32_t Owned(std::shared_ptr<Serializable> object);

    // The bytes at hand: the whole archive in memory, or a window on the file from m_base on.
    const uint8_t* m_window = nullptr;
    size_t m_windowLen = 0;
    size_t m_pos = 0;    // in the window
    uint64_t m_base = 0; // the window's place in the archive
    uint64_t m_size = 0; // of the whole archive
    int m_fd = -1;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_capacity = 0;
    const ClassRegistry& m_registry;
    std::vector<LoadEntry, BlockAllocator<LoadEntry>> m_load; // index 0 is the null object
    std::vector<std::shared_ptr<Serializable>> m_owned;
    // Classes lately found to be the ones of targets read in place, by the tag that refers to
    // each and its name's address: the steps of a document and their environments follow each
    // other under two such tags.
    struct InPlaceClass {
        uint16_t tag = 0; // 0: unused
        const char* name = nullptr;
        const ClassRegistry::Entry* cls = nullptr;
        unsigned schema = 0;
    };
    InPlaceClass m_inPlace[4];
    unsigned m_inPlaceNext = 0;
    // Remembers the class of an object just read in place under the tag at start.
    void NoteInPlaceClass(const Tag& tag, const char* name);
    int m_depth = 0;
    uint64_t m_expanded = 0; // bytes added by back-references so far
    uint64_t m_expansionLimit;
};

} // namespace fw
