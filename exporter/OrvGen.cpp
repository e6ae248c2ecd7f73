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
    return ReadWriteSerialize(doc, outPath, archivePath, CErrorMapCommands(ExportDeliverableOptions()));
}
