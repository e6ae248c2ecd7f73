#pragma once

#include <string>
#include <vector>

// What the calibration properties dialog refuses, and how it keeps its list of calibration
// personnel: the name last used first.
struct CPropertiesCheck {
    static constexpr const char* kIntro =
        "Please complete the following field(s)\nin the properties dialog box:\n\n";
    static constexpr const char* kSerialFormat =
        "-> The format of the serial number is incorrect.\n   It must "
        "consist of eight numbers,\n   and can't include letters or "
        "symbols.";
    static constexpr const char* kSerialMissing = "-> Machine Serial Number\n";
    static constexpr const char* kCalibratorMissing = "-> Name of the calibration personnel\n";

    // Empty when the fields may be accepted; else the whole message (its first line is the caption).
    static std::string Message(const std::string& serialNo, const std::string& calibrator);
    // The serial becomes a folder and file name, so only digits are taken.
    static bool SerialIsDigits(const std::string& serialNo);
    static void PutFirst(std::vector<std::string>& list, const std::string& name);
};
