#pragma once

#include <string>

namespace cmm_test {

// What a driver's error list holds for a reply that did not come in time on a line still connected.
inline std::string NoAnswer(const std::string& cause = "Timeout") {
    return "The CMM controller did not answer in time (" + cause +
           "). The line to it is still connected: the next command tries again.\n";
}

// What it holds for a line that kept sending for so many lines.
inline std::string KeptSending(int lines) {
    return "The CMM controller kept sending: " + std::to_string(lines) +
           " lines came without the end of its answer or a pause. Check that the controller's line and "
           "the port are set to the same speed.\n";
}

} // namespace cmm_test
