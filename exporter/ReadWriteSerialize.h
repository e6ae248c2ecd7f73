#pragma once

#include <string>

class CErrorMapCommands;
class COrvaneDoc;

// The export deliverables' conversion of a hand-over image: the document is read from the image at
// archivePath (which builds the map object of its template's model) and its compensation file
// written to outPath. The result of the export, 0 (after a message) when the image cannot be read.
int ReadWriteSerialize(COrvaneDoc& doc, const std::string& outPath, const std::string& archivePath,
                       const CErrorMapCommands& commands);
