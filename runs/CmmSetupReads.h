#pragma once

#include "devices/CMMTypes.h"

#include <functional>
#include <string>
#include <vector>

class CCMMCtrl;

// The reads a set-up makes of the connected CMM before a run (its compensation, probe pin, limits
// and maxima): a read the CMM fails is asked once more, and what it still does not give is named
// to the operator, never taken as the CMM's value.
class CCmmSetupReads {
public:
    // True when the read answers CMM_READY, at the first or the second time: after a failed read
    // the driver brings the line back in step before its next command, so a late answer to an
    // earlier one no longer stands in the way.
    static bool ReadTwice(const std::function<enCMMStatus()>& read);
    // The names as a sentence's list: "a", "a and b", "a, b and c".
    static std::string Listed(const std::vector<std::string>& names);
    // The text, then the CMM's own words for what went wrong (its new errors) on a line of their own.
    static std::string WithCmmText(const std::string& text, CCMMCtrl* cmm);
};
