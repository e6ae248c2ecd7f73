#pragma once

#include "framework/core/ComponentSetup.h"

#include <string>
#include <vector>

// The component servers that come with Orvane (the bridge, the laser component and the stand-ins
// of the makers' components), kept registered to the copies beside the program wherever it is
// installed or built.
class CShippedComponents {
public:
    static const std::vector<fw::ComponentSetup::Shipped>& List();
    // The folder of the program's own servers: "lib" beside its "bin".
    static std::string Folder();
    // Registers what is missing and repairs the program's own entries and a damaged store; the
    // text for the operator names each repair, or why the store could not be read, empty when
    // there is nothing to tell.
    static std::string Ensure();
};
