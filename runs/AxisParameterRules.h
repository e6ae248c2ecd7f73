#pragma once

#include <string>

// The limits of the run parameters the operator may change for one axis before its runs, and
// the texts that name them.
class CAxisParameterRules {
public:
    static constexpr const char* kAcceleration =
        "Acceleration must be greater than 0 and \r\n less than, or equal to, 100%";
    static constexpr const char* kSpeed =
        "Move Speed must be greater than 0 and \r\n less than, or equal to, 100%";
    static constexpr const char* kLinearStability =
        "Linear Stability must be greater than 0.1 and \r\n less than 10";
    static constexpr const char* kAngleStability =
        "Angle Stability must be greater than 0.1 and \r\n less than 10";
    static constexpr const char* kIncrement = "Increment must be between -100 and 100 \r\n and not be 0";

    // Each gives the rule's text when the typed value breaks it, else an empty text and the value.
    static std::string Percent(const std::string& text, const char* rule, int& value);
    static std::string Stability(const std::string& text, const char* rule, double& value);
    static std::string Increment(const std::string& text, double& value);
};
