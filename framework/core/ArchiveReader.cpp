#include "framework/core/ArchiveReader.h"

#include "framework/core/ArchiveTags.h"
#include "framework/core/FileIO.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace fw {

namespace {
constexpr size_t kMaxClassName = 64;  // longer names are not class names of this program
constexpr size_t kMinObjectBytes = 2; // every tagged object starts with a 16-bit tag
constexpr int kMaxDepth = 64;         // records nest a few levels; deeper is a damaged file
} // namespace

ArchiveReader::ArchiveReader(std::span<const uint8_t> data, const ClassRegistry& registry)
    : m_window(data.data()), m_windowLen(data.size()), m_size(data.size()), m_registry(registry),
      m_expansionLimit(std::max<uint64_t>(kMaxExpansion * data.size(), kMinExpansionLimit)) {
    m_load.emplace_back(); // number 0: the null object
    m_next = 1;
}

ArchiveReader::ArchiveReader(int fd, uint64_t size, const ClassRegistry& registry, size_t window)
    : m_size(size), m_fd(fd), m_capacity(std::max<size_t>(size_t(std::min<uint64_t>(window, size)), 16)),
      m_registry(registry), m_expansionLimit(std::max<uint64_t>(kMaxExpansion * size, kMinExpansionLimit)) {
    m_buffer.reset(new uint8_t[m_capacity]);
    m_window = m_buffer.get();
    m_load.emplace_back(); // number 0: the null object
    m_next = 1;
}

void ArchiveReader::ThrowEndOfFile() {
    throw ArchiveException(ArchiveException::EndOfFile);
}

void ArchiveReader::Fill(size_t n) {
    if (n > Remaining())
        ThrowEndOfFile();
    if (m_fd < 0 || n > m_capacity)
        throw std::logic_error("archive window too small for the read");
    // The bytes not read yet move to the front, and the window fills up behind them.
    const size_t kept = m_windowLen - m_pos;
    std::memmove(m_buffer.get(), m_buffer.get() + m_pos, kept);
    m_base += m_pos;
    m_pos = 0;
    m_windowLen = kept;
    const size_t wanted = std::min(m_capacity, Remaining());
    while (m_windowLen < wanted) {
        const ssize_t got = read(m_fd, m_buffer.get() + m_windowLen, wanted - m_windowLen);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error(SystemErrorText(errno));
        }
        if (got == 0) // shorter than it was when opened
            throw ArchiveException(ArchiveException::EndOfFile, "the file ended while it was read");
        m_windowLen += size_t(got);
    }
}

void ArchiveReader::CopyOut(void* out, size_t size) {
    if (size > Remaining())
        ThrowEndOfFile();
    auto* to = static_cast<uint8_t*>(out);
    while (size) {
        if (m_pos == m_windowLen)
            Fill(1);
        const size_t n = std::min(size, m_windowLen - m_pos);
        std::memcpy(to, m_window + m_pos, n);
        m_pos += n;
        to += n;
        size -= n;
    }
}

void ArchiveReader::CheckCount(uint64_t count, size_t minBytesEach) const {
    if (minBytesEach == 0)
        minBytesEach = 1;
    if (count > Remaining() / minBytesEach)
        throw ArchiveException(ArchiveException::EndOfFile, "count beyond the end of the file");
}

void ArchiveReader::ReadRaw(void* data, size_t size) {
    CopyOut(data, size);
}

float ArchiveReader::ReadFloat() {
    uint32_t bits = ReadUInt32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void ArchiveReader::ReadDoublesSlow(double* out, size_t n) {
    CopyOut(out, n * 8);
    if constexpr (std::endian::native != std::endian::little) {
        auto* p = reinterpret_cast<uint8_t*>(out);
        for (size_t i = 0; i < n; ++i) {
            uint64_t bits = 0;
            for (int b = 0; b < 8; ++b)
                bits |= uint64_t(p[8 * i + b]) << (8 * b);
            std::memcpy(&out[i], &bits, 8);
        }
    }
}

std::string ArchiveReader::ReadString() {
    uint32_t n = ReadByte();
    if (n == 0xFF) {
        n = ReadUInt16();
        if (n == 0xFFFE) // the marker of a wide-character string, which no file of this program holds
            throw ArchiveException(ArchiveException::BadFormat, "wide-character string");
        if (n == 0xFFFF)
            n = ReadUInt32();
    }
    if (n > Remaining())
        ThrowEndOfFile();
    std::string s(n, '\0');
    CopyOut(s.data(), n);
    return s;
}

uint32_t ArchiveReader::ReadCount() {
    uint32_t n = ReadUInt16();
    if (n == 0xFFFF)
        n = ReadUInt32();
    CheckCount(n, kMinObjectBytes);
    return n;
}

uint32_t ArchiveReader::Owned(std::shared_ptr<Serializable> object) {
    m_owned.push_back(std::move(object));
    return uint32_t(m_owned.size());
}

ArchiveReader::LoadEntry ArchiveReader::Lookup(uint32_t index) const {
    // The last run that begins at or before the number.
    auto run = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                [](uint32_t i, const ShortRun& r) { return i < r.first; });
    if (run == m_runs.begin())
        return m_load[index];
    --run;
    const uint32_t i = index - run->first;
    if (i < run->count) {
        const uint8_t* object = run->base + ptrdiff_t(i / 2) * run->stride;
        LoadEntry entry;
        entry.what = i % 2 ? object + run->innerOffset : object;
        entry.value = i % 2 ? run->innerBytes : run->objectBytes;
        return entry;
    }
    // Numbered one by one since the run: after the entries before it.
    return m_load[run->entries + (i - run->count)];
}

bool ArchiveReader::ShortFormTags(const ShortForm& form, uint16_t& tag, uint16_t& innerTag) const {
    // An object and its embedded one are two levels deeper than their holder.
    if (m_depth + 2 > kMaxDepth)
        return false;
    bool found = false;
    bool innerFound = false;
    for (const InPlaceClass& c : m_inPlace) {
        if (c.tag == 0)
            continue;
        if (c.schema == form.schema && c.cls->name == form.name) {
            tag = c.tag;
            found = true;
        }
        if (c.schema == form.innerSchema && c.cls->name == form.innerName) {
            innerTag = c.tag;
            innerFound = true;
        }
    }
    return found && innerFound;
}

void ArchiveReader::StartOrGrowRun(Placed placed, uint32_t objectBytes, uint32_t innerBytes) {
    if (m_next + 1 >= kMaxNumber)
        throw ArchiveException(ArchiveException::BadIndex, "too many objects");
    const auto* object = reinterpret_cast<const uint8_t*>(placed.object);
    const ptrdiff_t innerOffset = reinterpret_cast<const uint8_t*>(placed.inner) - object;
    if (m_runOpen) {
        // The second object of a run sets how far apart its objects lie.
        ShortRun& run = m_runs.back();
        if (run.count == 2 && object != run.base && run.innerOffset == innerOffset &&
            run.objectBytes == objectBytes && run.innerBytes == innerBytes) {
            run.stride = object - run.base;
            run.next = object + run.stride;
            run.count += 2;
            m_next += 2;
            return;
        }
    }
    ShortRun run;
    run.first = m_next;
    run.count = 2;
    run.entries = uint32_t(m_load.size());
    run.base = object;
    run.innerOffset = innerOffset;
    run.objectBytes = objectBytes;
    run.innerBytes = innerBytes;
    m_runs.push_back(run);
    m_next += 2;
    m_runOpen = true;
}

void ArchiveReader::PlaceShortForms(PlacedForms placed, uint32_t n, uint32_t objectBytes,
                                    uint32_t innerBytes) {
    const auto* first = reinterpret_cast<const uint8_t*>(placed.first.object);
    const ptrdiff_t innerOffset = reinterpret_cast<const uint8_t*>(placed.first.inner) - first;
    const auto at = [&](uint32_t i) {
        const uint8_t* object = first + ptrdiff_t(i) * placed.stride;
        return Placed{reinterpret_cast<const Serializable*>(object),
                      reinterpret_cast<const Serializable*>(object + innerOffset)};
    };
    // The first two one by one: they start a run or carry one on, and set how far apart its
    // objects lie.
    uint32_t i = 0;
    for (; i < n && i < 2; ++i)
        PlaceShortForm(at(i), objectBytes, innerBytes);
    if (i == n)
        return;
    // The rest carry the run on at once where each would carry it on in turn.
    const uint32_t rest = n - i;
    if (m_runOpen) {
        ShortRun& run = m_runs.back();
        if (run.stride == placed.stride && run.next == first + ptrdiff_t(i) * placed.stride &&
            run.innerOffset == innerOffset && run.objectBytes == objectBytes &&
            run.innerBytes == innerBytes && uint64_t(m_next) + 2 * uint64_t(rest - 1) + 1 < kMaxNumber) {
            run.count += 2 * rest;
            run.next += ptrdiff_t(rest) * placed.stride;
            m_next += 2 * rest;
            return;
        }
    }
    for (; i < n; ++i)
        PlaceShortForm(at(i), objectBytes, innerBytes);
}

void ArchiveReader::NoteInPlaceClass(const Tag& tag, const char* name) {
    // The tag a later object of the class carries: the class's own index, which the first object
    // of the class gave it when it brought the class (its entry is the last one so far).
    const uint16_t raw = tag.raw;
    uint32_t index;
    if (raw == kNewClassTag)
        index = m_next - 1;
    else if (raw & kClassTag)
        index = raw & ~kClassTag;
    else
        return;
    if (index == 0 || index >= kBigObjectTag)
        return;
    m_inPlace[m_inPlaceNext] = {uint16_t(kClassTag | index), name, tag.cls, tag.schema};
    m_inPlaceNext = (m_inPlaceNext + 1) % std::size(m_inPlace);
}

ArchiveReader::Tag ArchiveReader::ReadTag() {
    Tag t;
    t.start = Position();
    const uint16_t tag = ReadUInt16();
    t.raw = tag;
    uint32_t obTag;
    if (tag == kBigObjectTag)
        obTag = ReadUInt32();
    else
        obTag = (uint32_t(tag & kClassTag) << 16) | (tag & ~kClassTag);

    if (!(obTag & kBigClassTag)) {
        // A reference to an object read before (index 0 is the null object).
        const LoadEntry entry = obTag < m_next ? Lookup(obTag) : LoadEntry();
        if (obTag >= m_next || (obTag != 0 && !entry.Object()))
            throw ArchiveException(ArchiveException::BadIndex, "reference to index " + std::to_string(obTag));
        m_expanded += entry.value;
        if (m_expanded > m_expansionLimit)
            throw ArchiveException(ArchiveException::BadFormat,
                                   "objects referred to again would expand far beyond the size of the file");
        t.reference = obTag;
        return t;
    }

    if (tag == kNewClassTag) {
        const unsigned schema = ReadUInt16();
        const uint16_t len = ReadUInt16();
        if (len >= kMaxClassName)
            throw ArchiveException(ArchiveException::BadClass, "class name too long");
        std::string name(len, '\0');
        ReadRaw(name.data(), len);
        const ClassRegistry::Entry* cls = m_registry.Find(name);
        if (!cls)
            throw ArchiveException(ArchiveException::BadClass, name);
        if (!m_registry.Accepts(*cls, schema))
            throw ArchiveException(ArchiveException::BadSchema, name + " schema " + std::to_string(schema));
        AddEntry(cls, schema, LoadEntry::kClass);
        t.cls = cls;
        t.schema = schema;
    } else {
        const uint32_t classIndex = obTag & ~kBigClassTag;
        const LoadEntry entry = classIndex < m_next ? Lookup(classIndex) : LoadEntry();
        if (classIndex == 0 || classIndex >= m_next || !entry.IsClass())
            throw ArchiveException(ArchiveException::BadIndex, "class index " + std::to_string(classIndex));
        t.cls = entry.Class();
        t.schema = entry.value;
    }
    return t;
}

void ArchiveReader::ReadBody(const Tag& tag, uint32_t kind, Serializable& object) {
    // The object owns its index before its data are read, so objects inside it follow it.
    const uint32_t index = AddEntry(&object, 0, kind);
    const uint64_t expandedBefore = m_expanded;
    if (++m_depth > kMaxDepth) {
        m_depth = 0;
        throw ArchiveException(ArchiveException::BadFormat, "objects nested too deeply");
    }
    try {
        object.Read(*this, tag.schema);
    } catch (...) {
        --m_depth;
        throw;
    }
    --m_depth;
    // Entries may have moved while the object's contents were read.
    const uint64_t size = (Position() - tag.start) + (m_expanded - expandedBefore);
    m_load[index].value = uint32_t(std::min<uint64_t>(size, UINT32_MAX));
}

std::shared_ptr<Serializable> ArchiveReader::Referenced(uint32_t index) const {
    const LoadEntry entry = Lookup(index);
    if (entry.kind)
        return m_owned[entry.kind - 1];
    // An object read in place belongs to its holder: the caller copies it at once.
    return std::shared_ptr<Serializable>(std::shared_ptr<Serializable>(), entry.Object());
}

std::shared_ptr<Serializable> ArchiveReader::ReadObject() {
    const Tag tag = ReadTag();
    if (!tag.cls)
        return tag.reference ? Referenced(tag.reference) : nullptr;
    std::shared_ptr<Serializable> object(tag.cls->factory());
    const uint32_t kind = Owned(object);
    ReadBody(tag, kind, *object);
    return object;
}

const Serializable* ArchiveReader::ReadObjectIn(Serializable& target, void (*fresh)(Serializable&),
                                                bool& inPlace) {
    inPlace = false;
    const char* name = target.ClassName();
    Tag tag;
    const InPlaceClass* known = nullptr;
    // The common case: another object of a class lately read in place, under the same tag.
    if (Remaining() >= 2) {
        Need(2);
        const uint16_t raw = uint16_t(m_window[m_pos] | (m_window[m_pos + 1] << 8));
        for (const InPlaceClass& c : m_inPlace)
            if (c.tag == raw && c.tag != 0 && c.name == name)
                known = &c;
    }
    if (known) {
        tag.start = Position();
        tag.raw = known->tag;
        tag.cls = known->cls;
        tag.schema = known->schema;
        m_pos += 2;
    } else {
        tag = ReadTag();
        if (!tag.cls) {
            if (!tag.reference)
                return nullptr;
            return Lookup(tag.reference).Object();
        }
        if (tag.cls->name != name) {
            // Another class (one derived from the target's, or a wrong one): read as a record of
            // its own, for the caller to copy or refuse.
            std::shared_ptr<Serializable> object(tag.cls->factory());
            const uint32_t kind = Owned(object);
            ReadBody(tag, kind, *object);
            return object.get();
        }
    }
    if (!known)
        NoteInPlaceClass(tag, name);
    if (fresh)
        fresh(target);
    ReadBody(tag, 0, target);
    inPlace = true;
    return &target;
}

} // namespace fw
