#pragma once

#include "devices/CMMTypes.h"

#include <string>

// What the operator is told when the CMM failed to give its position or to take a command: the
// driver's own words, and, when the line to the controller was lost, that it was and how to
// connect the CMM again.
class CCmmFailureText {
public:
    // The status a driver reports when the line to its controller is gone.
    static bool LinkLost(enCMMStatus status) { return status == CMM_COMM_ERROR; }
    // That the connection was lost, the driver's cause (when it gave one) and how to connect again.
    static std::string LinkLostText(const std::string& cause);
    // A position read that failed with the status: the program's position-error text with the
    // driver's cause, or the lost connection.
    static std::string PositionRead(enCMMStatus status, const std::string& cause);
};
