// Feeds arbitrary bytes to the record archive reader, with the document's record classes and two
// small test classes registered: it may only ever raise ArchiveException.
#include "document/DocumentClasses.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"

#include <cstddef>
#include <cstdint>

namespace {

// Reads one value of each primitive kind and discards them; the empty Write is never exercised,
// because the target only reads.
class CFuzzRec : public fw::Serializable {
public:
    const char* ClassName() const override { return "CFuzzRec"; }
    unsigned Schema() const override { return 1; }
    void Write(fw::ArchiveWriter&) const override {}
    void Read(fw::ArchiveReader& ar, unsigned) override {
        ar.ReadInt32();
        ar.ReadDouble();
        ar.ReadString();
        ar.ReadFloat();
    }
};

class CFuzzList : public fw::Serializable {
public:
    const char* ClassName() const override { return "CFuzzList"; }
    unsigned Schema() const override { return 2; }
    void Write(fw::ArchiveWriter&) const override {}
    // The count comes from the input; schema 2 also reads one embedded CFuzzRec.
    void Read(fw::ArchiveReader& ar, unsigned schema) override {
        uint32_t n = ar.ReadCount();
        for (uint32_t i = 0; i < n; ++i)
            ar.ReadObject();
        if (schema == 2)
            ar.ReadObjectAs<CFuzzRec>();
    }
};

// Built on the first call and reused for every later input.
const fw::ClassRegistry& Registry() {
    static fw::ClassRegistry r = [] {
        fw::ClassRegistry reg;
        reg.Register<CFuzzRec>({1});
        // CFuzzList is registered with both 1 and 2, so both paths of its Read can be reached.
        reg.Register<CFuzzList>({1, 2});
        reg.Merge(DocumentClasses());
        return reg;
    }();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::ArchiveReader ar({data, size}, Registry());
    // Objects are read until the input ends; an ArchiveException ends the input, and any other
    // exception escapes for the fuzzer to report.
    try {
        while (!ar.AtEnd())
            ar.ReadObject();
    } catch (const fw::ArchiveException&) {
    }
    return 0;
}
