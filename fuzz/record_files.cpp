// Feeds arbitrary bytes, as a file on disk, to the readers of the record files that the dialogs open:
// ".fcd" (fixture correction), ".cct" (template), ".sdf" (standard deflections) and ".ofs" (optical
// offsets). The first byte picks the kind. A reader may refuse the file or raise ArchiveException,
// and the fixture-correction load may only refuse it, never raise anything.
#include "document/CmmCalibrationTemplate.h"
#include "document/FixCorrData.h"
#include "document/OpticalOffsetData.h"
#include "document/RecordFile.h"
#include "document/StdDeflection.h"
#include "framework/core/ArchiveException.h"
#include "framework/core/FileIO.h"
#include "fuzz/FuzzContext.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/orvane-fuzz-records-XXXXXX";
        const char* made = mkdtemp(name);
        if (!made)
            abort();
        return std::string(made);
    }();
    return folder;
}

template <class T> void Read(const std::string& path) {
    std::shared_ptr<T> record;
    try {
        doc::ReadRecordFile(path, record);
    } catch (const fw::ArchiveException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    FuzzContext context; // fresh each input, so the prompts it records do not pile up
    const char* const kExtensions[] = {".fcd", ".cct", ".sdf", ".ofs"};
    const unsigned kind = data[0] % 4;
    const std::string path = Folder() + "/record" + kExtensions[kind];
    if (!fw::WriteFileAtomic(path, data + 1, size - 1))
        abort();
    switch (kind) {
    case 0: {
        CFixCorrData fixCorr;
        if (fixCorr.Load(path) && !fixCorr.IsFinite())
            abort();
        break;
    }
    case 1:
        Read<CCmmCalibrationTemplate>(path);
        break;
    case 2:
        Read<CStdDeflection>(path);
        break;
    default:
        Read<COpticalOffsetData>(path);
        break;
    }
    return 0;
}
