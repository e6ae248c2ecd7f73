#pragma once

#include "framework/core/ArchiveException.h"
#include "framework/core/ClassRegistry.h"
#include "framework/core/Serializable.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fw {

class BlockArena;

// Reads what ArchiveWriter writes, from bytes in memory or straight from an open file. Every
// length and count is checked against the bytes left, and only registered classes are ever
// created; any fault raises ArchiveException (a file that cannot be read, std::runtime_error).
class ArchiveReader {
public:
    static constexpr uint64_t kMaxExpansion = 16;
    static constexpr uint64_t kMinExpansionLimit = 1u << 20;
    // Each read from the system costs as much as copying tens of kilobytes, so the window
    // is large: a document of a few megabytes is read in one piece, a larger one in few.
    static constexpr size_t kFileWindow = 4 << 20;

    ArchiveReader(std::span<const uint8_t> data, const ClassRegistry& registry);
    // The size bytes of the file open at fd from where it stands, read through a window of the
    // given size (at least 16 bytes, at most the file's): a large document is parsed while its
    // bytes are still in the cache, and never held whole. The caller keeps fd open while the
    // reader reads.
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

    // How the writer puts down a later object of a class already in the archive when nothing in it
    // is written again, as each step of a run is: the class's tag, a fixed part of its own data,
    // then one embedded object of a second class in the same form.
    struct ShortForm {
        const char* name = nullptr; // the registered class names
        unsigned schema = 0;        // the schema the object's data are in
        size_t headBytes = 0;       // its own data before the embedded object
        const char* innerName = nullptr;
        unsigned innerSchema = 0;
        size_t innerBytes = 0; // the embedded object's data
    };
    // Where an object made of its short form lies, and its embedded one.
    struct Placed {
        const Serializable* object = nullptr;
        const Serializable* inner = nullptr;
    };
    // Objects in the short form one after another in the archive, as written (little-endian):
    // object i's data at head + i * stride, its embedded object's data at inner + i * stride.
    struct ShortForms {
        const uint8_t* head = nullptr;
        const uint8_t* inner = nullptr;
        size_t stride = 0;
        uint32_t count = 0;
    };
    // Where the objects made of them lie: the first one as Placed, each next one stride bytes on.
    struct PlacedForms {
        Placed first;
        ptrdiff_t stride = 0;
    };
    // Reads at most max objects that follow one another in the short form, once both classes have
    // been read in place before (ReadObjectInto): make(ShortForms) builds the objects of the data
    // it is given, where they stay until the reader is gone (as ReadObjectInto's targets), and
    // says where (PlacedForms). It is called for as many as lie whole in the window at a time, so
    // a long run costs a few checks per object. Each object and its embedded one take their
    // numbers as if read one by one, so later back-references find them. Returns how many were
    // read: 0 when the next object is in another form, which the caller then reads the usual way.
    template <class Make> uint32_t ReadShortForms(const ShortForm& form, uint32_t max, Make make) {
        uint16_t tag = 0;
        uint16_t innerTag = 0;
        if (max == 0 || !ShortFormTags(form, tag, innerTag))
            return 0;
        const size_t innerAt = 2 + form.headBytes;
        const size_t bytes = innerAt + 2 + form.innerBytes;
        uint32_t read = 0;
        while (read < max) {
            if (bytes > m_windowLen - m_pos) {
                // Too close to the end for the form: the usual reading says what is wrong.
                if (m_fd < 0 || bytes > m_capacity || bytes > Remaining())
                    break;
                Fill(bytes);
            }
            const uint8_t* at = m_window + m_pos;
            const size_t whole = std::min<size_t>(max - read, (m_windowLen - m_pos) / bytes);
            uint32_t n = 0;
            while (n < whole && Uint16At(at + n * bytes) == tag &&
                   Uint16At(at + n * bytes + innerAt) == innerTag)
                ++n;
            if (n == 0)
                break;
            PlaceShortForms(make(ShortForms{at + 2, at + innerAt + 2, bytes, n}), n, uint32_t(bytes),
                            uint32_t(2 + form.innerBytes));
            m_pos += n * bytes;
            read += n;
            if (n < whole)
                break; // the next object is in another form
        }
        return read;
    }
    // Little-endian numbers in bytes as the writer puts them down.
    static uint16_t Uint16At(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
    static int32_t Int32At(const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        if constexpr (std::endian::native != std::endian::little)
            v = __builtin_bswap32(v);
        return int32_t(v);
    }
    static double DoubleAt(const uint8_t* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        if constexpr (std::endian::native != std::endian::little)
            v = __builtin_bswap64(v);
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }

    // The memory the records read should take their long lists from (null: the usual memory); its
    // owner keeps it for as long as it keeps what is read.
    void SetArena(BlockArena* arena) { m_arena = arena; }
    BlockArena* Arena() const { return m_arena; }

    // Fails unless count elements of at least minBytesEach bytes can still follow.
    void CheckCount(uint64_t count, size_t minBytesEach) const;

    size_t Remaining() const { return size_t(m_size - (m_base + m_pos)); }
    size_t Position() const { return size_t(m_base + m_pos); }
    bool AtEnd() const { return m_base + m_pos == m_size; }

private:
    // One per class and object read one by one, and one per run of objects read in their short
    // form, in the writer's numbering. Plain and small.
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

    // Objects read one after another in their short form, each followed in the numbering by its
    // embedded object: object i of the run lies at base + i * stride, its embedded one innerOffset
    // further on.
    struct ShortRun {
        uint32_t first = 0;   // the number of the run's first object
        uint32_t count = 0;   // numbers it takes, two for each object
        uint32_t entries = 0; // entries in m_load before the run
        const uint8_t* base = nullptr;
        const uint8_t* next = nullptr; // where the next object of the run would lie
        ptrdiff_t stride = 0;
        ptrdiff_t innerOffset = 0;
        uint32_t objectBytes = 0; // what each object stands for, its embedded one included
        uint32_t innerBytes = 0;
    };

    // The entry of a number, as read one by one or from a run.
    LoadEntry Lookup(uint32_t index) const;
    // The tags of both classes of the form as they stand in this archive; false when they are not
    // known yet, or the objects would nest deeper than any record does.
    bool ShortFormTags(const ShortForm& form, uint16_t& tag, uint16_t& innerTag) const;
    // Gives an object read in its short form and its embedded one their numbers: as a run's next
    // object, where the run goes on right behind the one before.
    void PlaceShortForm(Placed placed, uint32_t objectBytes, uint32_t innerBytes) {
        const auto* object = reinterpret_cast<const uint8_t*>(placed.object);
        if (m_runOpen && m_next + 1 < kMaxNumber) {
            ShortRun& run = m_runs.back();
            if (object == run.next && run.stride != 0 &&
                reinterpret_cast<const uint8_t*>(placed.inner) - object == run.innerOffset &&
                run.objectBytes == objectBytes && run.innerBytes == innerBytes) {
                run.count += 2;
                run.next += run.stride;
                m_next += 2;
                return;
            }
        }
        StartOrGrowRun(placed, objectBytes, innerBytes);
    }
    void StartOrGrowRun(Placed placed, uint32_t objectBytes, uint32_t innerBytes);
    // Gives n objects read in their short form their numbers, as PlaceShortForm would one by one.
    void PlaceShortForms(PlacedForms placed, uint32_t n, uint32_t objectBytes, uint32_t innerBytes);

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
    // The entry of the next number; returns its place in m_load. Takes the fields one by one: an
    // entry built on the stack and copied whole stalls the copy.
    static constexpr uint32_t kMaxNumber = 0x3FFFFFFE;
    uint32_t AddEntry(const void* what, uint32_t value, uint32_t kind) {
        if (m_next >= kMaxNumber)
            throw ArchiveException(ArchiveException::BadIndex, "too many objects");
        LoadEntry& entry = m_load.emplace_back();
        entry.what = what;
        entry.value = value;
        entry.kind = kind;
        ++m_next;
        m_runOpen = false;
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
    std::vector<LoadEntry> m_load; // the null object first
    std::vector<ShortRun> m_runs;  // in the order of their numbers
    uint32_t m_next = 0;           // the number the next class or object takes
    bool m_runOpen = false;        // the last run may grow: nothing was numbered since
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
    BlockArena* m_arena = nullptr;
    int m_depth = 0;
    uint64_t m_expanded = 0; // bytes added by back-references so far
    uint64_t m_expansionLimit;
};

} // namespace fw
