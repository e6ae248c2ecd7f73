/*
 * Tests how the fixture correction, optical offset, standard deflection and calibration info
 * records are stored and how they behave in memory. Most tests write a record to a temporary file
 * or an archive, check its size, class tag and selected bytes, then read it back through the
 * document's class registry and compare it with the original. Tests based on the prompt fixture
 * install a scripted prompt, so the error messages a failed load or write shows can be checked by
 * text and style. Older or unknown schemas are made by patching the schema byte, offset 2 of the
 * first class tag, or by trimming fields off the end.
 */
#include "document/CalInfo.h"
#include "document/DocumentClasses.h"
#include "document/FixCorrData.h"
#include "document/OpticalOffsetData.h"
#include "document/RecordFile.h"
#include "document/StdDeflection.h"

#include "framework/core/AppContext.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/Clock.h"
#include "framework/core/FileIO.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/ScriptedPrompt.h"
#include "tests/common/TestHome.h"
#include "tests/document/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using archive_bytes::FileBytes;

// The tag of the first object of a class: new-class marker, schema, name length, name.
std::vector<uint8_t> ClassTag(unsigned schema, const std::string& name) {
    // The schema and the name length are each written as two bytes, low byte first, with the high
    // byte zero, so only values below 256 are built here. For example, "CFixCorrData" has 12
    // characters, which gives an 18-byte tag.
    std::vector<uint8_t> b = {0xFF, 0xFF, uint8_t(schema), 0, uint8_t(name.size()), 0};
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

bool StartsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& prefix) {
    // The size is compared first, so std::equal never reads past the end of a shorter vector.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

double DoubleAt(const std::vector<uint8_t>& bytes, size_t offset) {
    // memcpy avoids an unaligned or type-punned read. The eight bytes are taken in the host's
    // representation, and the caller must keep offset + 8 within the vector.
    double v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

using archive_bytes::ArchiveOf;

template <class T> std::shared_ptr<T> ReadBack(const std::vector<uint8_t>& bytes) {
    fw::ArchiveReader ar(bytes, DocumentClasses());
    auto record = ar.ReadObjectAs<T>();
    // Leftover bytes after the one object are reported as a test failure, but the record is still
    // returned to the caller.
    EXPECT_TRUE(ar.AtEnd());
    return record;
}

// A prompt that records the questions, installed for one test.
struct PromptFixture : ::testing::Test {
    fw::ScriptedPrompt prompt;
    // The lambda lets the context point at the prompt during member initialization. Member order
    // matters: the prompt must exist before the context refers to it, and the context must exist
    // before the scope is built from it.
    fw::AppContext context = [this] {
        fw::AppContext c;
        c.prompt = &prompt;
        return c;
    }();
    fw::ScopedContext scope{context};
};

using FixCorrFile = PromptFixture;

TEST_F(FixCorrFile, WritesSeventyBytesAndLoadsThemBack) {
    // The file is expected to be 70 bytes: the 18-byte tag, six doubles (48 bytes) and the serial
    // written as a length byte plus "SN1" (4 bytes).
    const std::string path = testing_support::MakeTempFolder("fcd") + "/fixture.fcd";
    CFixCorrData fix(1, 2, 3, 4, 5, 6);
    fix.SetSerialNo("SN1");
    ASSERT_TRUE(fix.WriteFile(path));

    const std::vector<uint8_t> bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 70u);
    const std::vector<uint8_t> tag = ClassTag(1, "CFixCorrData");
    EXPECT_TRUE(StartsWith(bytes, tag));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(DoubleAt(bytes, tag.size() + 8 * i), i + 1.0);
    // The serial comes last and is written as a one-byte length followed by its characters, with
    // no terminator.
    EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "\x03SN1");

    CFixCorrData loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded, fix);
    // A successful write and load must not show any prompt.
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_F(FixCorrFile, OpenAndWriteFailuresAreShownAndChangeNothing) {
    // A path inside a folder that does not exist makes both opening and writing fail, and the
    // record must keep its values each time.
    const std::string missing = testing_support::MakeTempFolder("fcd") + "/no such folder/fixture.fcd";
    CFixCorrData fix(1, 1, 1, 1, 1, 1);
    EXPECT_FALSE(fix.Load(missing));
    EXPECT_EQ(fix, CFixCorrData(1, 1, 1, 1, 1, 1));
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.Calls()[0].text,
              "An error occured trying to open the following\nfixture correction data "
              "file:\n\n" +
                  missing + "\n\nCause: No such file or directory");
    // Only the icon bits of the style are compared, so the button flags may be anything.
    EXPECT_EQ(prompt.Calls()[0].style & fw::MB_ICONMASK, unsigned(fw::MB_ICONEXCLAMATION));

    EXPECT_FALSE(fix.WriteFile(missing));
    ASSERT_EQ(prompt.Calls().size(), 2u);
    EXPECT_NE(prompt.Calls()[1].text.find(missing), std::string::npos);
}

// Two foreign files: an optical offset record saved under a .fcd name, which has the wrong class,
// and a fixture correction whose schema byte is raised to 2, an unknown schema. Each must fail,
// leave the record unchanged and show exactly one prompt.
TEST_F(FixCorrFile, AFileOfAnotherRecordOrSchemaIsReportedByNameAndChangesNothing) {
    const std::string dir = testing_support::MakeTempFolder("fcd");
    COpticalOffsetData offsets;
    ASSERT_TRUE(doc::WriteRecordFile(dir + "/offsets.fcd", offsets));
    // A fixture correction of an unknown schema.
    std::vector<uint8_t> bytes = ArchiveOf(CFixCorrData(1, 2, 3, 4, 5, 6));
    // Byte 2 is the low byte of the schema in the leading class tag. The byte before it is the
    // second half of the new-class marker.
    bytes[2] = 2;
    ASSERT_TRUE(fw::WriteFileAtomic(dir + "/newer.fcd", bytes));
    struct Case {
        std::string path;
        const char* cause;
    } cases[] = {
        {dir + "/offsets.fcd", "Unexpected class name or class type in the file"},
        {dir + "/newer.fcd", "The file holds a record of an unsupported version"},
    };
    for (const Case& c : cases) {
        // The prompt log is cleared so that each case counts only its own message.
        prompt.Clear();
        CFixCorrData fix(7, 7, 7, 7, 7, 7);
        EXPECT_FALSE(fix.Load(c.path));
        EXPECT_EQ(fix, CFixCorrData(7, 7, 7, 7, 7, 7));
        ASSERT_EQ(prompt.Calls().size(), 1u) << c.path;
        const std::string text = prompt.Calls()[0].text;
        // rfind with position 0 only checks whether the text starts with the heading, path and
        // cause, so further text may follow.
        EXPECT_EQ(
            text.rfind("The file is not a fixture correction data file:\n" + c.path + "\n\n" + c.cause, 0),
            0u)
            << text;
    }
}

// The arithmetic works field by field. For example, SkewX is 1 + 0.5 = 1.5 and the sixth value,
// SquareXZ, is 6 + 1 = 7. For b - a, SkewZ is 0.5 - 3 = -2.5 and SquareYZ is 1 - 5 = -4. The left
// operand's serial is always kept, and Reset goes back to the default record.
TEST(FixCorrData, ArithmeticKeepsTheLeftSerial) {
    CFixCorrData a(1, 2, 3, 4, 5, 6);
    a.SetSerialNo("A");
    CFixCorrData b(0.5, 0.5, 0.5, 1, 1, 1);
    b.SetSerialNo("B");
    const CFixCorrData sum = a + b;
    EXPECT_EQ(sum.GetSkewX(), 1.5);
    EXPECT_EQ(sum.GetSquareXZ(), 7.0);
    EXPECT_EQ(sum.GetSerialNo(), "A");
    const CFixCorrData diff = b - a;
    EXPECT_EQ(diff.GetSkewZ(), -2.5);
    EXPECT_EQ(diff.GetSquareYZ(), -4.0);
    EXPECT_EQ(diff.GetSerialNo(), "B");
    a -= a;
    EXPECT_EQ(a.GetSquareYX(), 0.0);
    EXPECT_EQ(a.GetSerialNo(), "A");
    a.Reset();
    EXPECT_EQ(a, CFixCorrData());
}

TEST(OpticalOffsetData, OfsFileOfZerosIs602Bytes) {
    const std::string path = testing_support::MakeTempFolder("ofs") + "/adapter.ofs";
    COpticalOffsetData offsets;
    offsets.SetAdapterDescription("A");
    ASSERT_TRUE(doc::WriteRecordFile(path, offsets));
    const std::vector<uint8_t> bytes = FileBytes(path);
    // 602 bytes is the 24-byte tag, 576 bytes (72 doubles) and 2 bytes for the description "A".
    // The 72 doubles mean only indices 0 to 71 can be stored, so index 72 and index -1 are ignored
    // below.
    ASSERT_EQ(bytes.size(), 602u);
    EXPECT_TRUE(StartsWith(bytes, ClassTag(1, "COpticalOffsetData")));
    // The literal is split so that the hex escape \x01 does not absorb the following "A", which is
    // a hex digit.
    EXPECT_EQ(std::string(bytes.end() - 2, bytes.end()), "\x01"
                                                         "A");

    offsets.SetOffsetData(12.5, 39); // roll, Y axis, in X: the roll bar length
    offsets.SetOffsetData(1.0, 72);
    offsets.SetOffsetData(1.0, -1);
    EXPECT_EQ(offsets.GetOffsetData(39), 12.5);
    EXPECT_EQ(offsets.GetOffsetData(72), 0.0);
    std::shared_ptr<COpticalOffsetData> back = ReadBack<COpticalOffsetData>(ArchiveOf(offsets));
    EXPECT_EQ(*back, offsets);
    offsets.Empty();
    EXPECT_EQ(offsets, COpticalOffsetData());
}

TEST(StdDeflection, EmptySdfFileIs44Bytes) {
    const std::string path = testing_support::MakeTempFolder("sdf") + "/family.sdf";
    // 44 bytes is the 20-byte tag followed by 24 zero bytes, which the count test further down
    // treats as 32-bit counts starting at offset 20.
    ASSERT_TRUE(doc::WriteRecordFile(path, CStdDeflection()));
    const std::vector<uint8_t> bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_TRUE(StartsWith(bytes, ClassTag(1, "CStdDeflection")));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 20, bytes.end()), std::vector<uint8_t>(24, 0));
}

TEST(StdDeflection, ListsGrowWithZerosAndRoundTrip) {
    CStdDeflection d;
    // SetParameter pads the kind's list with zeros up to the given order, and GetMaxOrder is the
    // last index. SetMaxOrder(k, n) resizes the list to n entries: for example, 4 entries give a
    // maximum order of 3, and cutting to 2 entries gives 1. A valid kind with no entries reports
    // -1, while an invalid kind reports 0.
    d.SetParameter(0, 0, 1.5);
    EXPECT_EQ(d.GetMaxOrder(0), 0);
    d.SetParameter(0, 3, 2.0);
    EXPECT_EQ(d.GetMaxOrder(0), 3);
    EXPECT_EQ(d.GetParameter(0, 0), 1.5);
    EXPECT_EQ(d.GetParameter(0, 1), 0.0);
    EXPECT_EQ(d.GetParameter(0, 3), 2.0);
    EXPECT_EQ(d.GetParameter(0, 4), 0.0);
    d.SetMaxOrder(2, 4);
    EXPECT_EQ(d.GetMaxOrder(2), 3);
    d.SetMaxOrder(0, 2); // cut from the end
    EXPECT_EQ(d.GetMaxOrder(0), 1);
    EXPECT_EQ(d.GetParameter(0, 3), 0.0);
    EXPECT_EQ(d.GetMaxOrder(5), -1);
    // Invalid kinds: nothing stored, neutral reads.
    d.SetParameter(6, 0, 9.0);
    d.SetMaxOrder(-1, 3);
    EXPECT_EQ(d.GetParameter(6, 0), 0.0);
    EXPECT_EQ(d.GetMaxOrder(6), 0);

    std::shared_ptr<CStdDeflection> back = ReadBack<CStdDeflection>(ArchiveOf(d));
    EXPECT_EQ(*back, d);
    EXPECT_EQ(back->GetParameter(0, 0), 1.5);

    // An untagged deflection record does not exist in any file.
    fw::ArchiveWriter w;
    // The record is written without a class tag. Reading it back as untagged must throw, because
    // that form is rejected.
    d.Write(w);
    fw::ArchiveReader r(w.Bytes(), DocumentClasses());
    CStdDeflection untagged;
    EXPECT_THROW(untagged.Read(r, fw::kUntaggedSchema), fw::ArchiveException);
}

TEST(StdDeflection, AssignmentKeepsKindsTheSourceLeavesEmpty) {
    // Assigning a source whose kind 1 is empty leaves the target's kind 1 at 7.0. Kind 2 is
    // replaced by the source's list, which is zero-padded to [0, 3].
    CStdDeflection target;
    target.SetParameter(1, 0, 7.0);
    target.SetParameter(2, 0, 8.0);
    CStdDeflection source;
    source.SetParameter(2, 1, 3.0);
    target = source;
    EXPECT_EQ(target.GetParameter(1, 0), 7.0);
    EXPECT_EQ(target.GetMaxOrder(2), 1);
    EXPECT_EQ(target.GetParameter(2, 0), 0.0);
    EXPECT_EQ(target.GetParameter(2, 1), 3.0);
    const CStdDeflection copy(target);
    EXPECT_EQ(copy, target);
    target.Empty();
    EXPECT_EQ(target, CStdDeflection());
}

TEST(StdDeflection, DamagedCountsRaiseTheArchiveError) {
    for (int32_t count : {-1, 1000}) {
        std::vector<uint8_t> bytes = ArchiveOf(CStdDeflection());
        // The int32 just after the 20-byte tag is overwritten with a negative count and then with
        // a count far beyond the remaining bytes. Both must raise the archive error.
        std::memcpy(bytes.data() + 20, &count, sizeof count);
        fw::ArchiveReader r(bytes, DocumentClasses());
        EXPECT_THROW(r.ReadObject(), fw::ArchiveException) << count;
    }
}

TEST(CalInfo, NewRecordIsDatedNowWithItsDefaults) {
    // The fake clock stands at 1700000000 seconds, so a new record's date is exactly that value.
    // Empty resets every field checked below except the date.
    fw::FakeClock clock(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
    fw::AppContext context;
    context.clock = &clock;
    fw::ScopedContext scope(context);
    CCalInfo info;
    EXPECT_EQ(info.GetCalDate(), 1700000000);
    EXPECT_EQ(info.GetHumidity(), 50);
    EXPECT_EQ(info.GetSpare(), -1);
    EXPECT_EQ(info.GetKind(), CCalInfo::kKindNone);
    EXPECT_EQ(info.GetCmmSerialNo(), "");

    info.SetCmmSerialNo("SN1");
    info.SetHumidity(40);
    info.SetKind(CCalInfo::kKindCalibrationWizard);
    info.SetCalDate(5);
    info.Empty();
    EXPECT_EQ(info.GetCmmSerialNo(), "");
    EXPECT_EQ(info.GetHumidity(), 50);
    EXPECT_EQ(info.GetKind(), CCalInfo::kKindNone);
    EXPECT_EQ(info.GetCalDate(), 5); // the date stays
}

// The record is written as schema 2. Dropping its trailing 8 bytes (the base name as a length byte
// plus "SN1", and the 4-byte kind) and setting the schema byte to 1 gives a valid schema 1 record.
TEST(CalInfo, WritesSchema2AndReadsSchema1WithoutBaseNameAndKind) {
    CCalInfo info;
    info.SetCmmSerialNo("SN1");
    info.SetCalPersonel("Ann");
    info.SetMachineTemplate("T.cct");
    info.SetCalDevice("laser");
    info.SetComments("ok");
    info.SetCalDate(0x123456789LL);
    info.SetHumidity(45);
    info.SetSpare(5);
    info.SetFileBaseName("SN1");
    info.SetKind(CCalInfo::kKindMetrologyTest);

    const std::vector<uint8_t> bytes = ArchiveOf(info);
    const std::vector<uint8_t> tag = ClassTag(2, "CCalInfo");
    ASSERT_TRUE(StartsWith(bytes, tag));
    // Serial first, then personnel, as the file has it.
    EXPECT_EQ(std::string(bytes.begin() + tag.size(), bytes.begin() + tag.size() + 8), "\x03SN1\x03"
                                                                                       "Ann");
    EXPECT_EQ(*ReadBack<CCalInfo>(bytes), info);

    // The same record as schema 1: it ends after the spare value.
    std::vector<uint8_t> old = bytes;
    old[2] = 1;
    old.resize(old.size() - 4 - 4); // kind and the base name "SN1"
    fw::ArchiveReader r(old, DocumentClasses());
    // Read into a record that already has a base name and a kind.
    auto fresh = std::dynamic_pointer_cast<CCalInfo>(r.ReadObject());
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(fresh->GetCalDate(), 0x123456789LL);
    EXPECT_EQ(fresh->GetSpare(), 5);
    EXPECT_EQ(fresh->GetFileBaseName(), "");
    EXPECT_EQ(fresh->GetKind(), CCalInfo::kKindNone);

    CCalInfo kept;
    kept.SetFileBaseName("keep");
    kept.SetKind(CCalInfo::kKindCalibrationWizard);
    // Skipping the tag and reading untagged into an existing record fills the schema 1 fields. The
    // base name and kind keep the values the record already had.
    fw::ArchiveReader untagged(std::span<const uint8_t>(old).subspan(tag.size()), DocumentClasses());
    kept.Read(untagged, fw::kUntaggedSchema);
    EXPECT_EQ(kept.GetCmmSerialNo(), "SN1");
    EXPECT_EQ(kept.GetFileBaseName(), "keep");
    EXPECT_EQ(kept.GetKind(), CCalInfo::kKindCalibrationWizard);

    std::vector<uint8_t> newer = bytes;
    // Schema 3 is newer than the schema the record writes, so reading it must throw.
    newer[2] = 3;
    fw::ArchiveReader bad(newer, DocumentClasses());
    EXPECT_THROW(bad.ReadObject(), fw::ArchiveException);
}

} // namespace
