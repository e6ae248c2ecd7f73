/*
 * Turns a port text such as "COM3" into its port number, or into a message for the operator; the
 * port is 0 whenever there is a message. Each message ends with the same hint.
 */
#include "equipment/ui/EquipmentPortText.h"

#include <cctype>
#include <charconv>

namespace {

constexpr const char* kHint = "\nPlease re-select from the list, i.e. COM1\n"
                              "All RS232 resources are used if no string appears in the list.";

} // namespace

CEquipmentPortText::Result CEquipmentPortText::Parse(const std::string& text) {
    // "COM" alone, with no number, fails here.
    if (text.size() < 4)
        return {0, std::string("Invalid RS232 communication string specified.") + kHint};
    if (text.compare(0, 3, "COM") != 0)
        return {0, std::string("First three characters of the PORT name must be a number.") + kHint};
    size_t start = 0;
    // Every leading C, O or M is skipped, not just the first three, so "COMM3" gives port 3.
    while (start < text.size() && (text[start] == 'C' || text[start] == 'O' || text[start] == 'M'))
        ++start;
    // The number must be the whole rest of the text: "COM3x" names no port.
    unsigned port = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, port);
    // This rejects "COM0", "COM3x" and "COM-1", as well as a number too large for unsigned.
    if (ec != std::errc() || end != last || first == last || port == 0)
        return {0,
                std::string("The characters after COM must be an integer number larger than zero.") + kHint};
    return {port, {}};
}
