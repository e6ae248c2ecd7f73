/*
 * Saves and loads files that hold one serialised record each. Writing builds the record's archive
 * bytes in memory and passes them to an atomic file write. Reading loads the whole file, then
 * decodes one object using the document's class table. The file also holds the count check that
 * record readers share and the operator message for a failed save.
 */
#include "document/RecordFile.h"

#include "document/DocumentClasses.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"

namespace doc {

bool WriteRecordFile(const std::string& path, const fw::Serializable& record, std::string* error) {
    fw::ArchiveWriter ar;
    ar.WriteObject(&record);
    return fw::WriteFileAtomic(path, ar.Bytes(), error);
}

bool ReadRecordFile(const std::string& path, std::shared_ptr<fw::Serializable>& record, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(path, bytes, error))
        return false;
    // The reader rebuilds the stored object from its class name using this class list; a damaged
    // file raises an exception rather than returning false.
    fw::ArchiveReader ar(bytes, DocumentClasses());
    record = ar.ReadObject();
    return true;
}

uint32_t ReadCount32(fw::ArchiveReader& ar, size_t minBytesEach) {
    const int32_t count = ar.ReadInt32();
    // Checked before the unsigned cast, which would turn -1 into 4294967295.
    if (count < 0)
        throw fw::ArchiveException(fw::ArchiveException::BadFormat, "negative count");
    ar.CheckCount(uint32_t(count), minBytesEach);
    return uint32_t(count);
}

void ReportWriteError(const std::string& path, const std::string& cause) {
    fw::MessageBox(fw::Format("An error occurred while writing the file\n%s\n\nCause: %s",
                              fw::Paths::ToLatin1(path).c_str(), cause.c_str()),
                   fw::MB_ICONEXCLAMATION);
}

} // namespace doc
