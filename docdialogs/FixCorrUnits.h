#pragma once

#include <string>

// The units of the fixture squareness correction: values travel in microradians and may be shown
// in arcseconds; the skews per metre of travel.
struct CFixCorrUnits {
    static constexpr double kMicroradPerArcsec = 4.8481368111;
    static constexpr const char* kSerialMissing = "Please enter a serial number.";
    static constexpr const char* kSerialInvalid =
        "The serial number is invalid.\nPlease enter a 4-digit number.";

    // Rows 0..2 are the skews X, Y, Z, rows 3..5 the squareness values.
    static std::string UnitLabel(int row, bool microradians);
    // Empty when the fixture serial number is exactly four digits, else the message.
    static std::string CheckSerial(const std::string& serial);
};
