#pragma once

#include "document/AxisSlot.h"
#include "errormap/VolCompFile.h"

#include <string>
#include <vector>

// The VolComp compensation file (".cmp") that the CMM controller and the map converters read: 15
// header lines (machine type, map points, start positions, increments, serial number, the start of
// the extra lines of a column with X/Y flex), then every value of the X, Y, Z, D and W arrays, one
// map point a line, each line ended by CR LF.
class CVolCompTNK : public CVolCompFile {
public:
    // What Load read back: the header and the arrays by slot (X1, X2, Y1, Y2 from the three-value
    // lines of machine type 272).
    struct Contents {
        int machineType = 0;
        int noOfIncrementsLinear = 0;
        int noOfIncrementsRotary = 0;
        double startPosition[4] = {};
        double increment[4] = {};
        std::string serialNo;
        double extraLineStart[2][2] = {}; // [X1/X2 y, Y1/Y2 x][first, second]
        std::vector<double> arrays[9];
    };

    using CVolCompFile::CVolCompFile;

    // 1 when the file was written whole; 0 when the path check refused, no map is attached, the
    // map cannot be written line for line (a value that is not finite, a serial number with a
    // line break) or the file could not be written; the operator has then been told why.
    int Write(const std::string& path) override;
    // Reads a file of this layout into the buffers; 0 with a message when it is missing or damaged.
    int Load(const std::string& path) override;
    const Contents& GetLoaded() const { return m_loaded; }

    // The file text of a map; 0 with a message when the map cannot be written.
    static int Compose(CErrorMap& map, std::string& text);

private:
    Contents m_loaded;
};
