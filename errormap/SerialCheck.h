#pragma once

#include <string>

class CCMMCtrl;

// Whether what was made for one machine may go into the connected controller: the serial number
// the map or the calibration document names against the one the controller reports (as the
// controller keeps a serial number). When they differ the operator is asked, naming both, with No
// as the default, and a No is told that nothing was sent; the same serial number, or none to
// compare on either side, goes on unasked.
class CSerialCheck {
public:
    static constexpr const char* kMapQuestion =
        "The map was made for %s; the controller reports %s. Send it anyway?";
    static constexpr const char* kConstantsQuestion =
        "The document was made for %s; the controller reports %s. Send the controller constants anyway?";
    // What a No to any of the questions leads to, so the operator knows the controller is as it was.
    static constexpr const char* kNothingSent = "Nothing was sent to the controller.";
    static constexpr const char* kTemperaturesQuestion =
        "The document was made for %s; the controller reports %s. Send the temperature values anyway?";

    // question holds two "%s": the serial number named, then the controller's.
    static bool MayBeSent(CCMMCtrl& cmm, const std::string& named, const char* question);
};
