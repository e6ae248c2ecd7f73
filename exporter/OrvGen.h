#pragma once

#include <string>

#define ORVGEN_API __attribute__((visibility("default")))

// The compensation-file conversion that both export deliverables offer by name: a hand-over image
// of a calibration document in, its VolComp file out.
class ORVGEN_API OrvGen {
public:
    OrvGen();
    ~OrvGen();

    // Reads the document image at archivePath into a document of its own and writes the
    // compensation file of its template's model to outPath; 1 on success.
    int CreateCompFileDeserialize(std::string outPath, std::string archivePath);
};
