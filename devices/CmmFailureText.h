#pragma once

#include "devices/CMMTypes.h"

#include <string>

// What the operator is told when the CMM failed to give its position or to take a command: the
// driver's own words, and, when the line to the controller was lost, that it was and how to
// connect the CMM again. The drivers put the words for a lost line, for a reply that did not come
// in time, for a damaged status answer and for a line that kept sending into their error lists
// from here, so that no one reads a line that is still connected as lost, nor the reverse.
class CCmmFailureText {
public:
    // The status a driver reports when the line to its controller is gone; a reply that did not
    // come in time is CMM_COMM_WARNING.
    static bool LinkLost(enCMMStatus status) { return status == CMM_COMM_ERROR; }
    // That the connection was lost, the driver's cause (when it gave one) and how to connect again.
    // A cause that already says so is kept as it is.
    static std::string LinkLostText(const std::string& cause);
    // The request whose answer a text names: a status request, or the command sent.
    static std::string StatusRequest();
    static std::string CommandRequest(const std::string& command);
    // That the controller did not answer the request in time, the line's cause (when it gave one),
    // and that the line is still connected.
    static std::string NoAnswerText(const std::string& request, const std::string& cause);
    // That the controller answered a status request with something that is no status.
    static std::string DamagedStatusText(const std::string& answer);
    // That the controller kept sending: units lines came without the end of the answer or a pause.
    static std::string KeptSendingText(int units);
    // A position read that failed with the status: the program's position-error text with the
    // driver's cause, or the lost connection.
    static std::string PositionRead(enCMMStatus status, const std::string& cause);
};
