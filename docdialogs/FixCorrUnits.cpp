/*
 * Unit labels and the serial-number check for the fixture correction dialogs.
 */
#include "docdialogs/FixCorrUnits.h"

// Rows 0..2 take the per-metre label; every later row takes the plain one.
std::string CFixCorrUnits::UnitLabel(int row, bool microradians) {
    if (row < 3)
        return microradians ? "[\xB5rad/m]" : "[arcsec/m]";
    return microradians ? "[\xB5rad]" : "[arcsec]";
}

std::string CFixCorrUnits::CheckSerial(const std::string& serial) {
    if (serial.empty())
        return kSerialMissing;
    // E.g. "0123" passes, while "123" or "12a4" return the invalid message.
    if (serial.size() != 4)
        return kSerialInvalid;
    for (char c : serial)
        if (c < '0' || c > '9')
            return kSerialInvalid;
    return {};
}
