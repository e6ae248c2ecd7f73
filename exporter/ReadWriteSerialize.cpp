/*
 * Loads the hand-over image bytes, deserialises them into the caller's document and writes the
 * compensation file; a read failure and a decoding failure share one operator message and the
 * result 0.
 */
#include "exporter/ReadWriteSerialize.h"

#include "document/DocumentClasses.h"
#include "document/OrvaneDoc.h"
#include "errormap/ErrorMapCommands.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <exception>
#include <vector>

namespace {

// Shows why the image could not be read and returns 0, the result callers treat as a failed
// export.
int CannotRead(const std::string& path, const std::string& cause) {
    fw::MessageBox(fw::Format("The calibration document %s handed over for the export could not be read.\n\n"
                              "Cause: %s",
                              path.c_str(), cause.c_str()),
                   fw::MB_ICONHAND);
    return 0;
}

} // namespace

int ReadWriteSerialize(COrvaneDoc& doc, const std::string& outPath, const std::string& archivePath,
                       const CErrorMapCommands& commands) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!fw::ReadFileBytes(archivePath, bytes, &error))
        return CannotRead(archivePath, error);
    try {
        fw::ArchiveReader ar(bytes, DocumentClasses());
        doc.Serialize(ar);
    } catch (const std::exception& e) {
        return CannotRead(archivePath, e.what());
    }
    // Reached only after a complete deserialisation; the commands' result is passed through
    // unchanged.
    return commands.CreateCompFile2(doc, outPath);
}
