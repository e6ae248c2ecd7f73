/*
 * Checks the text the operator typed for an axis's run parameters. Each check parses the whole
 * text as a finite number and tests its range; on failure it returns the rule's text and leaves
 * value untouched.
 */
#include "runs/AxisParameterRules.h"

#include "framework/core/Format.h"

#include <cmath>

namespace {

// The whole text must be the number; a blank or a trailing letter is no value.
bool Parse(const std::string& text, double& value) {
    bool whole = false;
    value = fw::ToDouble(text, &whole);
    return whole && std::isfinite(value);
}

} // namespace

std::string CAxisParameterRules::Percent(const std::string& text, const char* rule, int& value) {
    double number = 0.0;
    // Whole numbers from 1 to 100: 50.5 and 0 fail, 100 passes.
    if (!Parse(text, number) || number != std::floor(number) || number < 1.0 || number > 100.0)
        return rule;
    value = int(number);
    return {};
}

std::string CAxisParameterRules::Stability(const std::string& text, const char* rule, double& value) {
    double number = 0.0;
    // Both ends are exclusive: 0.1 and 10 fail.
    if (!Parse(text, number) || !(number > 0.1 && number < 10.0))
        return rule;
    value = number;
    return {};
}

std::string CAxisParameterRules::Increment(const std::string& text, double& value) {
    double number = 0.0;
    // -100 and 100 pass; 0 fails.
    if (!Parse(text, number) || number == 0.0 || number < -100.0 || number > 100.0)
        return kIncrement;
    value = number;
    return {};
}
