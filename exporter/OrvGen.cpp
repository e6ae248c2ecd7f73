/*
 * Converts a hand-over image to a compensation file in a fresh document, mapping the outcome onto
 * OrvGen's result codes.
 */
#include "exporter/OrvGen.h"

#include "document/OrvaneDoc.h"
#include "errormap/ErrorMapCommands.h"
#include "errormap/ErrorMapModels.h"
#include "exporter/DeliverableOptions.h"
#include "exporter/ReadWriteSerialize.h"

OrvGen::OrvGen() = default;

OrvGen::~OrvGen() = default;

int OrvGen::CreateCompFileDeserialize(std::string outPath, std::string archivePath) {
    COrvaneDoc doc(ErrorMapModels());
    if (ReadWriteSerialize(doc, outPath, archivePath, CErrorMapCommands(ExportDeliverableOptions())) == 1)
        return kWritten;
    // A failed ".cmp" target counts as a failed export; ".dat" and any other target count as
    // refused.
    return CErrorMapCommands::TargetOf(outPath) == CErrorMapCommands::Target::Cmp ? kExportFailed
                                                                                  : kTargetRefused;
}
