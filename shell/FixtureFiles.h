#pragma once

#include <string>

class CFixCorrData;

// The fixture-correction files of the laser folder, one per serial number: "<serial>.fcd".
class CFixtureFiles {
public:
    static constexpr const char* kBadSerial =
        "The serial number \"%s\" cannot be used as a file name.\nPlease enter a different serial number.";

    static constexpr const char* kNoFolder =
        "No folder is set for the laser files.\nPlease choose the laser configuration file in the Options.";

    // The file of a serial number in the folder; empty when the serial is not one plain file-name
    // part (a serial typed as "../x" must not reach another folder).
    static std::string PathFor(const std::string& folder, const std::string& serial);
    // Writes the record to the file of its serial number; a serial that cannot be a file name and
    // a file that cannot be written are reported. The path written, or empty.
    static std::string Create(const CFixCorrData& data, const std::string& folder);
};
