#pragma once

#include "framework/core/ComResult.h"
#include "framework/core/Variant.h"

#include <string>

namespace fw {

class Clock;

// What the program offers the component servers it loads: creating further objects by ProgID (a
// converter creating a map of another component), the place of the registration store, beside
// which servers keep files of their own, and the program's clock, through which a server's fixed
// waits go. The host outlives every object it created.
class ComponentHost {
public:
    virtual ~ComponentHost() = default;

    virtual ComResult CreateObject(const std::string& progId, DispatchPtr& object,
                                   std::string* error = nullptr) = 0;
    virtual std::string StorePath() const = 0;
    virtual Clock& HostClock() = 0;
};

} // namespace fw
