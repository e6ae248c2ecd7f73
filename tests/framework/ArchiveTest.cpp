/*
 * Tests the framework archive reader and writer. It covers little-endian primitives,
 * length-prefixed strings, counts, and object tags: null, new class, class reference and
 * back-reference, in short and long forms. CTestRec and CTestList are registered in one static
 * ClassRegistry used by every reader, which rebuilds objects by class name and checks each written
 * schema against the registered list. The writer builds byte vectors, sometimes tag by tag by
 * hand; readers take those bytes from memory or from a file descriptor through a read window. Bad
 * input must raise an ArchiveException with a given cause, which ReadFails returns.
 */
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"

#include <gtest/gtest.h>
#include <list>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using fw::ArchiveException;
using fw::ArchiveReader;
using fw::ArchiveWriter;
using Bytes = std::vector<uint8_t>;

namespace {

// A record of schema 3 that reads schemas 2 and 3 and an untagged form.
class CTestRec : public fw::Serializable {
public:
    // readSchema records the schema Read was given, so tests can tell which form was read.
    int32_t value = 0;
    std::string text;
    unsigned readSchema = 0;

    const char* ClassName() const override { return "CTestRec"; }
    // Records are written as schema 3; the registry also accepts 2 and the untagged form on read.
    unsigned Schema() const override { return 3; }
    void Write(ArchiveWriter& ar) const override {
        ar.WriteInt32(value);
        ar.WriteString(text);
    }
    void Read(ArchiveReader& ar, unsigned schema) override {
        readSchema = schema;
        value = ar.ReadInt32();
        // Schema 2 has no text: a schema 2 record holding {5,0,0,0} reads value 5 and leaves text
        // empty. Schema 3 and the untagged form both read the text.
        if (schema != 2)
            text = ar.ReadString();
    }
};

// A record holding a list of other records.
class CTestList : public fw::Serializable {
public:
    std::vector<std::shared_ptr<fw::Serializable>> items;

    const char* ClassName() const override { return "CTestList"; }
    unsigned Schema() const override { return 1; }
    void Write(ArchiveWriter& ar) const override {
        // The count comes first, then each item through WriteObject, so null items and repeated
        // objects are tagged like any other object.
        ar.WriteCount(uint32_t(items.size()));
        for (const auto& i : items)
            ar.WriteObject(i.get());
    }
    void Read(ArchiveReader& ar, unsigned) override {
        // Read appends to items, so it expects a list that starts empty.
        uint32_t n = ar.ReadCount();
        for (uint32_t i = 0; i < n; ++i)
            items.push_back(ar.ReadObject());
    }
};

const fw::ClassRegistry& Registry() {
    // Built once, on first use, and shared by every reader; the list given to each Register call
    // holds the schemas a reader accepts for that class.
    static fw::ClassRegistry r = [] {
        fw::ClassRegistry reg;
        reg.Register<CTestRec>({2, 3, fw::kUntaggedSchema});
        reg.Register<CTestList>({1});
        return reg;
    }();
    return r;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Str(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// There is no return after the loop: ReadFails relies on the reader throwing at some point, so
// every input passed to it must end in an exception.
ArchiveException::Cause ReadFails(const Bytes& bytes) {
    ArchiveReader ar(bytes, Registry());
    try {
        for (;;)
            ar.ReadObject();
    } catch (const ArchiveException& e) {
        return e.GetCause();
    }
}

} // namespace

// One value of each primitive type, with the expected bytes listed in write order, lowest byte of
// each value first.
TEST(Archive, PrimitivesAreLittleEndianAndRoundTrip) {
    ArchiveWriter w;
    w.WriteByte(0xAB);
    w.WriteInt16(-2);
    w.WriteUInt16(0x1234);
    w.WriteInt32(-3);
    w.WriteUInt32(0xDEADBEEF);
    w.WriteFloat(1.0f);
    w.WriteDouble(1.0);
    const Bytes expected = {0xAB, 0xFE, 0xFF, 0x34, 0x12, 0xFD, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE,
                            0x00, 0x00, 0x80, 0x3F, 0,    0,    0,    0,    0,    0,    0xF0, 0x3F};
    EXPECT_EQ(w.Bytes(), expected);

    ArchiveReader r(w.Bytes(), Registry());
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_EQ(r.ReadUInt16(), 0x1234);
    EXPECT_EQ(r.ReadInt32(), -3);
    EXPECT_EQ(r.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_EQ(r.ReadDouble(), 1.0);
    // AtEnd shows the reader used up exactly the bytes that were written.
    EXPECT_TRUE(r.AtEnd());
}

TEST(Archive, StringLengthPrefixesAtEachBoundary) {
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // Lengths sit on each side of the points where the prefix grows, from 1 byte to 3 bytes to 7
    // bytes.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        // A final 'z' makes a reader that drops or misplaces the last byte fail the comparison.
        std::string s(c.length, 'a');
        if (!s.empty())
            s.back() = 'z';
        ArchiveWriter w;
        w.WriteString(s);
        // Total size equals prefix plus characters, so no terminator is written.
        ASSERT_EQ(w.Bytes().size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(w.Bytes().begin(), w.Bytes().begin() + long(c.prefix.size())), c.prefix) << c.length;
        ArchiveReader r(w.Bytes(), Registry());
        EXPECT_EQ(r.ReadString(), s) << c.length;
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(Archive, WideStringMarkerIsRefused) {
    // A prefix in the wide-string form must be refused as BadFormat, not read as text.
    const Bytes bytes = {0xFF, 0xFE, 0xFF, 0x01, 'a', 0};
    ArchiveReader r(bytes, Registry());
    try {
        r.ReadString();
        FAIL();
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), ArchiveException::BadFormat);
    }
}

TEST(Archive, NullObjectNewClassAndClassReference) {
    CTestRec a, b;
    a.value = 7;
    a.text = "x";
    b.value = 8;
    ArchiveWriter w;
    w.WriteObject(nullptr);
    w.WriteObject(&a);
    w.WriteObject(&b);
    // b is tagged by a reference to the class already written for a, so the class name appears
    // only once in the bytes.
    const Bytes expected = Concat({{0x00, 0x00},
                                   {0xFF, 0xFF, 0x03, 0x00, 0x08, 0x00},
                                   Str("CTestRec"),
                                   {0x07, 0, 0, 0, 0x01, 'x'},
                                   {0x01, 0x80}, // class index 1; a is index 2
                                   {0x08, 0, 0, 0, 0x00}});
    EXPECT_EQ(w.Bytes(), expected);

    ArchiveReader r(w.Bytes(), Registry());
    EXPECT_EQ(r.ReadObject(), nullptr);
    auto ra = r.ReadObjectAs<CTestRec>();
    auto rb = r.ReadObjectAs<CTestRec>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->value, 7);
    EXPECT_EQ(ra->text, "x");
    EXPECT_EQ(ra->readSchema, 3u);
    EXPECT_EQ(rb->value, 8);
    EXPECT_EQ(rb->readSchema, 3u);
    // Two distinct objects come back, not one shared object.
    EXPECT_NE(ra, rb);
}

TEST(Archive, BackReferenceYieldsTheSharedObject) {
    // class CTestRec (index 1), object (index 2) of schema 2, then a reference to index 2.
    const Bytes bytes =
        Concat({{0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00}, Str("CTestRec"), {5, 0, 0, 0}, {0x02, 0x00}});
    ArchiveReader r(bytes, Registry());
    auto first = r.ReadObjectAs<CTestRec>();
    auto second = r.ReadObjectAs<CTestRec>();
    EXPECT_EQ(first->readSchema, 2u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.use_count(), 3); // the reader's table and the two results: no second owner
}

TEST(Archive, ReferenceFaultsRaiseBadIndex) {
    const Bytes classHeader = Concat({{0xFF, 0xFF, 0x03, 0x00, 0x08, 0x00}, Str("CTestRec")});
    // Each case is a tag that refers to an index the reader has not assigned, or to the wrong kind
    // of entry, and each must raise BadIndex.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"object not yet seen", {0x05, 0x00}},
        {"class index not yet seen", {0x03, 0x80}},
        {"class index 0", {0x00, 0x80}},
        {"object reference to a class", Concat({classHeader, {1, 0, 0, 0, 0}, {0x01, 0x00}})},
        {"big reference beyond the table", {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadFails(c.bytes), ArchiveException::BadIndex) << c.what;
}

TEST(Archive, UnknownClassAndUnknownSchema) {
    EXPECT_EQ(ReadFails(Concat({{0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00}, Str("CNobody")})),
              ArchiveException::BadClass);
    // Schema 4 is not among the registered 2, 3 and untagged, so it is BadSchema; a 64-letter name
    // matches no registered class, so it is BadClass.
    EXPECT_EQ(ReadFails(Concat({{0xFF, 0xFF, 0x04, 0x00, 0x08, 0x00}, Str("CTestRec"), {0, 0, 0, 0, 0}})),
              ArchiveException::BadSchema);
    EXPECT_EQ(ReadFails(Concat({{0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00}, Bytes(64, 'C')})),
              ArchiveException::BadClass);
}

TEST(Archive, ReadAsOtherClassIsBadClass) {
    CTestList list;
    ArchiveWriter w;
    w.WriteObject(&list);
    ArchiveReader r(w.Bytes(), Registry());
    try {
        // Asking for the wrong class throws BadClass; it does not return null.
        r.ReadObjectAs<CTestRec>();
        FAIL();
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), ArchiveException::BadClass);
    }
}

TEST(Archive, UntaggedRecordReadsInline) {
    CTestRec rec;
    rec.value = 42;
    rec.text = "inline";
    ArchiveWriter w;
    // Calling Write directly writes no tag, schema or class: 4 bytes of int, 1 length byte and 6
    // characters, 11 in all.
    rec.Write(w);
    EXPECT_EQ(w.Bytes().size(), 4u + 1 + 6);
    ArchiveReader r(w.Bytes(), Registry());
    CTestRec back;
    // With no schema in the bytes, the caller passes kUntaggedSchema.
    back.Read(r, fw::kUntaggedSchema);
    EXPECT_EQ(back.value, 42);
    EXPECT_EQ(back.text, "inline");
    EXPECT_EQ(back.readSchema, fw::kUntaggedSchema);
}

TEST(Archive, ListCountsAt65534And65535) {
    for (uint32_t n : {65534u, 65535u}) {
        CTestList list;
        // resize fills the list with null shared_ptrs, and each is written as a null object.
        list.items.resize(n); // null objects
        ArchiveWriter w;
        w.WriteObject(&list);
        // Three 16-bit words and the nine letters of CTestList come before the count, as the
        // hand-built headers below write them.
        const size_t header = 2 + 2 + 2 + 9;
        const Bytes& b = w.Bytes();
        // 65534 still fits the 2-byte count; 65535 takes the 6-byte form.
        if (n == 65534) {
            EXPECT_EQ(Bytes(b.begin() + long(header), b.begin() + long(header) + 2), (Bytes{0xFE, 0xFF}));
        } else {
            EXPECT_EQ(Bytes(b.begin() + long(header), b.begin() + long(header) + 6),
                      (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
        }
        ArchiveReader r(b, Registry());
        auto back = r.ReadObjectAs<CTestList>();
        EXPECT_EQ(back->items.size(), n);
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(Archive, CountBeyondTheBytesLeftFailsBeforeAllocating) {
    // The count promises far more items than bytes remain, and the reader must report EndOfFile
    // rather than first reserving room for them.
    const Bytes bytes = Concat(
        {{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Str("CTestList"), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}});
    EXPECT_EQ(ReadFails(bytes), ArchiveException::EndOfFile);
}

TEST(Archive, BigTagsFromIndex32767) {
    // 40000 records: their class takes index 1, the objects 2..40001. A second class first seen
    // after that gets index 40002, and its next object a big class reference with bit 31 set.
    const int n = 40000;
    ArchiveWriter w;
    for (int i = 0; i < n; ++i) {
        CTestRec rec;
        rec.value = i;
        w.WriteObject(&rec);
    }
    CTestList list;
    w.WriteObject(&list);
    w.WriteObject(&list);
    const Bytes& b = w.Bytes();
    const Bytes tail = {0xFF, 0x7F, 0x42, 0x9C, 0x00, 0x80, 0x00, 0x00};
    EXPECT_EQ(Bytes(b.end() - 8, b.end()), tail);

    ArchiveReader r(b, Registry());
    std::shared_ptr<CTestRec> last;
    // Records are read in order, because each reference depends on the tables built by the reads
    // before it.
    for (int i = 0; i < n; ++i)
        last = r.ReadObjectAs<CTestRec>();
    EXPECT_EQ(last->value, n - 1);
    auto l1 = r.ReadObjectAs<CTestList>();
    auto l2 = r.ReadObjectAs<CTestList>();
    // The two writes of the one list come back as two distinct objects.
    EXPECT_TRUE(l1 && l2 && l1 != l2);
    EXPECT_TRUE(r.AtEnd());
}

TEST(Archive, BigClassTagAndBigObjectReference) {
    // Written by hand: a list of 32800 empty lists, then a record of a new class first seen
    // after index 32767, a big class reference to it, and a big back-reference to that record.
    ArchiveWriter w;
    w.WriteUInt16(0xFFFF);
    w.WriteUInt16(1);
    w.WriteUInt16(9);
    w.WriteRaw("CTestList", 9); // class 1, object 2
    const uint32_t n = 32800;
    // The count covers the n empty lists, the two records and the final back-reference.
    w.WriteCount(n + 3);
    for (uint32_t i = 0; i < n; ++i) { // empty lists: objects 3..32802, class reference 0x8001
        w.WriteUInt16(0x8001);
        w.WriteCount(0);
    }
    // New class CTestRec at index 32803, its object 32804.
    w.WriteUInt16(0xFFFF);
    w.WriteUInt16(3);
    w.WriteUInt16(8);
    w.WriteRaw("CTestRec", 8);
    w.WriteInt32(11);
    w.WriteString("a");
    // A second CTestRec by big class reference: object 32805.
    w.WriteUInt16(0x7FFF);
    w.WriteUInt32(0x80000000u | 32803);
    w.WriteInt32(12);
    w.WriteString("b");
    // A big back-reference to object 32804.
    w.WriteUInt16(0x7FFF);
    w.WriteUInt32(32804);

    ArchiveReader r(w.Bytes(), Registry());
    auto list = r.ReadObjectAs<CTestList>();
    ASSERT_EQ(list->items.size(), n + 3);
    auto a = std::dynamic_pointer_cast<CTestRec>(list->items[n]);
    auto b = std::dynamic_pointer_cast<CTestRec>(list->items[n + 1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->value, 11);
    EXPECT_EQ(b->value, 12);
    // The big back-reference yields the very object read first, not a copy.
    EXPECT_EQ(list->items[n + 2], a);
}

TEST(Archive, InputCutAtEveryOffsetRaisesArchiveError) {
    auto a = std::make_shared<CTestRec>();
    a->value = 1;
    a->text = std::string(300, 'q');
    auto b = std::make_shared<CTestRec>();
    CTestList list;
    list.items = {a, nullptr, b};
    ArchiveWriter w;
    w.WriteObject(&list);
    w.WriteDouble(2.5);
    const Bytes& full = w.Bytes();
    // Every length from 0 to one byte short of the whole is tried; the trailing double means even
    // the last cuts fall inside data read after the object.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        Bytes part(full.begin(), full.begin() + long(cut));
        ArchiveReader r(part, Registry());
        EXPECT_THROW(
            {
                r.ReadObject();
                r.ReadDouble();
            },
            ArchiveException)
            << "cut at " << cut;
    }
}

TEST(Archive, DeepNestingIsABadFormat) {
    ArchiveWriter w;
    w.WriteUInt16(0xFFFF);
    w.WriteUInt16(1);
    w.WriteUInt16(9);
    w.WriteRaw("CTestList", 9);
    // 200 lists nest one inside the next. The innermost has no count after it, so a reader without
    // a depth limit would hit EndOfFile; BadFormat shows the depth check fires first.
    for (int i = 0; i < 200; ++i) {
        w.WriteCount(1);
        w.WriteUInt16(0x8001);
    }
    EXPECT_EQ(ReadFails(w.Bytes()), ArchiveException::BadFormat);
}

TEST(Archive, BackReferencesExpandingFarBeyondTheFileAreABadFormat) {
    // A record of 2000 bytes, a list referring to it `inner` times, then a list referring `outer`
    // times to that list: each outer reference stands for the inner list with all it refers to.
    auto rec = std::make_shared<CTestRec>();
    rec->text = std::string(2000, 'x');
    // The inner list holds `inner` references to the record (object 2); the outer list holds
    // `outer` references to the inner list (object 4).
    auto build = [&](int inner, int outer) {
        ArchiveWriter w;
        w.WriteObject(rec.get()); // class 1, object 2
        w.WriteUInt16(0xFFFF);    // class CTestList: index 3
        w.WriteUInt16(1);
        w.WriteUInt16(9);
        w.WriteRaw("CTestList", 9);
        w.WriteCount(uint32_t(inner)); // the inner list: object 4
        for (int i = 0; i < inner; ++i)
            w.WriteUInt16(2);
        w.WriteUInt16(0x8003); // the outer list
        w.WriteCount(uint32_t(outer));
        for (int i = 0; i < outer; ++i)
            w.WriteUInt16(4);
        return w.TakeBytes();
    };
    const struct {
        int inner, outer;
        bool damaged;
    } cases[] = {{100, 0, false}, {100, 4, false}, {100, 6, true}, {600, 0, true}};
    for (const auto& c : cases) {
        const Bytes bytes = build(c.inner, c.outer);
        ArchiveReader r(bytes, Registry());
        // -1 marks a read that threw nothing.
        int cause = -1;
        try {
            // Three objects follow one another: the record, the inner list and the outer list.
            r.ReadObject();
            r.ReadObject();
            r.ReadObject();
            EXPECT_TRUE(r.AtEnd());
        } catch (const ArchiveException& e) {
            cause = e.GetCause();
        }
        EXPECT_EQ(cause, c.damaged ? int(ArchiveException::BadFormat) : -1) << c.inner << " " << c.outer;
    }
}

TEST(Archive, ARecordReadInPlaceServesLaterBackReferences) {
    CTestRec a;
    a.value = 7;
    a.text = "seven";
    CTestList other;
    ArchiveWriter w;
    w.WriteObject(&a);
    w.WriteObject(nullptr);
    w.WriteUInt16(0x7FFF); // the null object in the long form of a tag
    w.WriteUInt32(0);
    w.WriteObject(&a); // a back-reference to the first
    w.WriteObject(&a);
    w.WriteObject(&other);
    ArchiveReader r(w.Bytes(), Registry());
    // std::list keeps both target records at fixed addresses for the whole test.
    std::list<CTestRec> list(2);
    ASSERT_TRUE(r.ReadObjectInto(list.front()));
    EXPECT_EQ(list.front().value, 7);
    EXPECT_EQ(list.front().readSchema, 3u);
    for (const char* form : {"short", "long"}) {
        CTestRec untouched;
        untouched.value = -1;
        // Both the short and the long null tag make ReadObjectInto return false without touching
        // the target.
        EXPECT_FALSE(r.ReadObjectInto(untouched)) << form;
        EXPECT_EQ(untouched.value, -1) << "the null object leaves the target as it was: " << form;
    }
    // A back-reference to the record read in place fills the second target with the same value and
    // text.
    ASSERT_TRUE(r.ReadObjectInto(list.back()));
    EXPECT_EQ(list.back().value, 7);
    EXPECT_EQ(list.back().text, "seven");
    const std::shared_ptr<CTestRec> shared = r.ReadObjectAs<CTestRec>();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->text, "seven");
    CTestRec wrong;
    try {
        // Reading a CTestList into a CTestRec throws BadClass.
        r.ReadObjectInto(wrong);
        ADD_FAILURE() << "a list is no CTestRec";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), ArchiveException::BadClass);
    }
}

namespace {

// The bytes in a temporary file, its descriptor at the start; the file goes with the FILE.
std::unique_ptr<FILE, int (*)(FILE*)> FileWith(const Bytes& bytes) {
    // tmpfile's file is removed on fclose, which the unique_ptr calls. fwrite is skipped for empty
    // input; the reader uses the raw descriptor, so the stdio buffer is flushed and the offset
    // reset to 0.
    std::unique_ptr<FILE, int (*)(FILE*)> f(tmpfile(), fclose);
    EXPECT_TRUE(f && (bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size()));
    fflush(f.get());
    lseek(fileno(f.get()), 0, SEEK_SET);
    return f;
}

// Everything a reader gives for an archive of records, lists, back-references, a record read in
// place and strings longer than a small window.
std::vector<std::string> ReadAll(ArchiveReader& r) {
    std::vector<std::string> seen;
    // Each round reads a record or null, a list or null, then a double. The position after the
    // double shows the file reader keeps the same offsets as the memory reader.
    while (!r.AtEnd()) {
        CTestRec rec;
        if (r.ReadObjectInto(rec))
            seen.push_back(std::to_string(rec.value) + ":" + rec.text);
        else
            seen.push_back("null");
        if (auto list = r.ReadObjectAs<CTestList>())
            seen.push_back("list of " + std::to_string(list->items.size()));
        seen.push_back(std::to_string(r.ReadDouble()) + "@" + std::to_string(r.Position()));
    }
    return seen;
}

} // namespace

TEST(Archive, AFileReadThroughAWindowGivesWhatItsBytesGive) {
    ArchiveWriter w;
    std::vector<std::shared_ptr<CTestRec>> recs;
    for (int i = 0; i < 50; ++i) {
        auto rec = std::make_shared<CTestRec>();
        rec->value = i;
        // Text lengths i*7%61 range from 0 to 60, so strings straddle the edges of the 16 and 17
        // byte windows.
        rec->text = std::string(size_t(i * 7 % 61), char('a' + i % 26));
        recs.push_back(rec);
    }
    for (int i = 0; i < 50; ++i) {
        // Records with i%9 == 4 are null, and lists come only for i%3 != 0. At i = 4 the record is
        // null, so recs[4] first appears inside the list, after a back-reference to recs[2].
        w.WriteObject(i % 9 == 4 ? nullptr : recs[size_t(i)].get());
        CTestList list;
        list.items = {recs[size_t(i / 2)], recs[size_t(i)]}; // back-references to earlier records
        w.WriteObject(i % 3 ? &list : nullptr);
        w.WriteDouble(i + 0.25);
    }
    const Bytes& bytes = w.Bytes();
    ArchiveReader inMemory(bytes, Registry());
    const std::vector<std::string> expected = ReadAll(inMemory);
    for (size_t window : {size_t(16), size_t(17), size_t(100), size_t(4096)}) {
        auto f = FileWith(bytes);
        // The reader takes a descriptor, the size the file is said to have, the registry and a
        // window size; small windows force primitives and strings across refills.
        ArchiveReader fromFile(fileno(f.get()), bytes.size(), Registry(), window);
        EXPECT_EQ(ReadAll(fromFile), expected) << "window " << window;
    }

    // A file that is shorter than it was said to be, or cut anywhere, is an archive fault.
    for (size_t cut = 0; cut < bytes.size(); cut += 37) {
        // Each cut file is shorter than the size given to the reader, so reading must hit a
        // missing byte and throw.
        auto f = FileWith(Bytes(bytes.begin(), bytes.begin() + long(cut)));
        ArchiveReader r(fileno(f.get()), bytes.size(), Registry(), 16);
        EXPECT_THROW(ReadAll(r), ArchiveException) << "cut at " << cut;
    }
}
