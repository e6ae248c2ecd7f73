#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one reader of the numbers in a controller's reply (positions, temperatures, speeds,
// accelerations) for every CMM driver: a field counts only when the whole field, blanks around it
// aside, is one finite number that stays finite as the 32-bit float the controller interface passes
// it on as ("VMAX 1e39" would go out again as "MOVPAR inf"). A reply that fails leaves the caller's
// last good values alone and says why, so a garbled line ("POS 11.0,2x.0,33.0", "READTP nan") never
// becomes a reading.
class CControllerReading {
public:
    // what names the reading for the cause ("position", "temperature of channel 3").
    CControllerReading(std::string what, std::string reply);

    // The field as a number; false, with the cause noted, when it is no finite number.
    bool Number(std::string_view field, double& value);
    // The same for every field in turn; values is only changed when all of them are numbers.
    bool Numbers(const std::vector<std::string>& fields, std::vector<double>& values);
    // A field that must hold a number above zero, also as a float (a maximum speed or acceleration).
    bool Positive(std::string_view field, double& value);

    bool Failed() const { return !m_cause.empty(); }
    // "The CMM controller sent a position that cannot be read: ..." with the reply and the field.
    const std::string& Cause() const { return m_cause; }

private:
    void Fail(std::string_view field, const char* why);

    std::string m_what;
    std::string m_reply;
    std::string m_cause;
};
