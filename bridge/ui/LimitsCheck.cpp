/*
 * Checks the parameter form's nine texts in a fixed order and returns the first failing message,
 * or an empty string when all of them pass.
 */
#include "bridge/ui/LimitsCheck.h"

#include "bridge/BridgeSettings.h"

namespace {
const char* const kAxes[3] = {"X", "Y", "Z"};
}

std::string LimitsCheck::Message(const Texts& t) {
    const std::string* boxes[9] = {&t.limits[0], &t.limits[1], &t.limits[2], &t.limits[3], &t.limits[4],
                                   &t.limits[5], &t.accel,     &t.time,      &t.speed};
    // Emptiness is checked for all nine boxes before any parsing.
    for (const std::string* box : boxes)
        if (box->empty())
            return "Empty values are not permitted!";
    // The boxes admit only digits, "-" and ".", which still allows texts such as "-" or "1.2.3".
    double v[9];
    for (size_t i = 0; i < 9; ++i)
        if (!BridgeSettings::ParseNumber(*boxes[i], v[i]))
            return "\"" + *boxes[i] + "\" is not a number. Please enter a valid number!";
    // Only the six limits are checked for zero.
    for (size_t i = 0; i < 6; ++i)
        if (v[i] == 0)
            return "Zero is not a valid limit value. The limits must cross zero!";
    // Index 2a is an axis's plus value and 2a + 1 its minus value: X plus "-5" with X minus "10"
    // fails here.
    for (size_t a = 0; a < 3; ++a)
        if (v[2 * a + 1] >= v[2 * a])
            return std::string("The ") + kAxes[a] + " plus value must be larger than the " + kAxes[a] +
                   " minus value!";
    // Exactly 100 fails; 100.5 passes.
    if (v[6] <= 100)
        return "The Accel value must be larger than 100!";
    // A value of 1 passes despite the message's wording.
    if (v[7] < 1)
        return "The Setting time value must be larger than 1 second!";
    if (v[8] < 1)
        return "The Movespeed value must be larger than 1 mm/second!";
    // Once zero is excluded and plus exceeds minus, this fails only when both limits have the same
    // sign, for example plus 500 and minus 10.
    for (size_t a = 0; a < 3; ++a)
        if ((v[2 * a] > 0) == (v[2 * a + 1] > 0))
            return std::string("The limits for ") + kAxes[a] + " must cross zero!";
    return {};
}
