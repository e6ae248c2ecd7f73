/*
 * Checks the properties dialog's fields, builds the refusal text and reorders the personnel list.
 */
#include "docdialogs/PropertiesCheck.h"

#include <algorithm>

bool CPropertiesCheck::SerialIsDigits(const std::string& serialNo) {
    return std::all_of(serialNo.begin(), serialNo.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string CPropertiesCheck::Message(const std::string& serialNo, const std::string& calibrator) {
    std::string lines;
    // An empty serial passes the digit test because all_of is true on an empty range, so it draws
    // only the missing-serial line.
    if (!SerialIsDigits(serialNo))
        lines += kSerialFormat;
    if (serialNo.empty())
        lines += kSerialMissing;
    if (calibrator.empty())
        lines += kCalibratorMissing;
    return lines.empty() ? std::string() : kIntro + lines;
}

void CPropertiesCheck::PutFirst(std::vector<std::string>& list, const std::string& name) {
    list.erase(std::remove(list.begin(), list.end(), name), list.end());
    list.insert(list.begin(), name);
}
