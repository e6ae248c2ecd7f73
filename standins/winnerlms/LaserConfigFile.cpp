/*
 * Reads a ".cnf" file line by line into the struct's two text fields. It reports whether the file
 * opened, whether it matched the header-then-"Key=Value" layout, and whether it named a serial
 * number.
 */
#include "standins/winnerlms/LaserConfigFile.h"

#include <fstream>

namespace {
const char kHeader[] = "[WinnerLMS configuration]";
}

LaserConfigFile::Result LaserConfigFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Unreadable;
    bool header = false;
    bool serial = false;
    std::string line;
    while (std::getline(in, line)) {
        // Strips one trailing CR so that files with CR LF endings still match the header exactly
        // and split cleanly at '='.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        // The first meaningful line must equal the header exactly. Anything else rejects the file
        // before any key is read.
        if (!header) {
            if (line != kHeader)
                return NotAConfiguration;
            header = true;
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            return NotAConfiguration;
        // Keys and values are not trimmed, so "SerialNumber = X" matches no key. When a key
        // repeats, the last value wins.
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "SerialNumber") {
            serialNumber = value;
            serial = true;
        } else if (key == "CalibrationDate") {
            calibrationDate = value;
        }
    }
    // Only a stream error counts as unreadable. A header with no SerialNumber, or a file of
    // nothing but comments, yields NotAConfiguration, even though the fields may already hold
    // values.
    if (in.bad())
        return Unreadable;
    return header && serial ? Loaded : NotAConfiguration;
}
