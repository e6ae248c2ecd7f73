#pragma once

#include <string>

#define ORVGEN_API __attribute__((visibility("default")))

// The compensation-file conversion that both export deliverables offer by name: a hand-over image
// of a calibration document in, its VolComp file out.
class ORVGEN_API OrvGen {
public:
    // The results of CreateCompFileDeserialize. Only kWritten means that there is a file.
    static constexpr int kWritten = 1;
    // The image could not be read, the map was refused or the file could not be written.
    static constexpr int kExportFailed = 0;
    // outPath names no file the deliverables make (a ".dat" map, another extension): nothing is
    // written.
    static constexpr int kTargetRefused = -1;

    OrvGen();
    ~OrvGen();

    // Reads the document image at archivePath into a document of its own and writes the
    // compensation file of its template's model to outPath; one of the results above, after the
    // operator was told what failed.
    int CreateCompFileDeserialize(std::string outPath, std::string archivePath);
};
