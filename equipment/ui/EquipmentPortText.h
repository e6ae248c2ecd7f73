#pragma once

#include <string>

// The port an operator picked or typed in the Equipment Manager's port box ("COM3"): the port
// number, or the message that tells the operator what is wrong with the text.
class CEquipmentPortText {
public:
    struct Result {
        unsigned port = 0;   // 1.. when the text names a port
        std::string message; // empty when it does
    };
    static Result Parse(const std::string& text);
};
