#pragma once

#include <string>

// The stand-in's ".cnf" laser configuration: a text file whose first line (after empty lines and
// comments starting with ';' or '#') is "[WinnerLMS configuration]", followed by "Key=Value" lines:
// "SerialNumber" (required: the laser the file belongs to) and "CalibrationDate" ("mm/dd/yyyy").
// Lines may end with CR LF; unknown keys are ignored.
struct LaserConfigFile {
    std::string serialNumber;
    std::string calibrationDate;

    enum Result { Loaded, Unreadable, NotAConfiguration };
    Result Read(const std::string& path);
};
