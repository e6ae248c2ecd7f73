#pragma once

#include <array>
#include <string>

// The checks of the parameter form's OK button on the texts of its nine number boxes, in the order
// the operator gets their messages; an empty message means the values may be stored.
class LimitsCheck {
public:
    struct Texts {
        // X plus, X minus, Y plus, Y minus, Z plus, Z minus.
        std::array<std::string, 6> limits;
        std::string accel, time, speed;
    };

    static std::string Message(const Texts& texts);
};
