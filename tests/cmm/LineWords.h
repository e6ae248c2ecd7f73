#pragma once

#include <string>

namespace cmm_test {

// The requests a driver's texts name.
inline const std::string kStatusRequest = "the status request";
inline std::string CommandRequest(const std::string& command) {
    return "the command \"" + command + "\"";
}

// What a driver's error list holds for a reply to the request that did not come in time on a line
// still connected.
inline std::string NoAnswer(const std::string& request, const std::string& cause = "Timeout") {
    return "The CMM controller did not answer " + request + " in time (" + cause +
           "). The line to it is still connected: the next command tries again.\n";
}

// What it holds for a status request answered by no status.
inline std::string DamagedStatus(const std::string& answer) {
    return "The CMM controller sent a damaged answer to the status request: \"" + answer +
           "\" is not a status. The line to it is still connected: the next command tries again.\n";
}

// What the operator reads of a line that was lost, with the cause (in the error list, a line).
inline std::string LineLost(const std::string& cause) {
    return "The connection to the CMM controller was lost (" + cause +
           ").\n\nCheck that the controller is switched on and its cable is plugged in, then connect the "
           "CMM again: Tools > Equipment Manager (F10), the CMM, Connect.";
}

// What it holds for a line that kept sending for so many lines.
inline std::string KeptSending(int lines) {
    return "The CMM controller kept sending: " + std::to_string(lines) +
           " lines came without the end of its answer or a pause. Check that the controller's line and "
           "the port are set to the same speed.\n";
}

} // namespace cmm_test
