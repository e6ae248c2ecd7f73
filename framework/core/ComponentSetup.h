#pragma once

#include "framework/core/ComponentRegistry.h"

#include <string>
#include <vector>

namespace fw {

// Keeps the component servers that ship with the program usable wherever it runs from. An entry
// whose library is gone (a build tree cleaned since it registered) is pointed at the program's own
// copy when there is one and dropped otherwise; a shipped server that is not registered at all is
// registered from the program's own folder.
class ComponentSetup {
public:
    struct Outcome {
        std::vector<std::string> registered; // libraries registered from the program's folder
        std::vector<std::string> dropped;    // "ProgID (library)" of entries whose library is gone
        // "library: reason", or "entries whose library is gone are kept: reason" when the store
        // cannot be changed
        std::vector<std::string> failed;
    };

    // A server the program ships, and the entry that shows it registered: a ProgID's class
    // ("TKVolcomp.Volcomp\\CLSID" and "") or a value that holds the library's path.
    struct Shipped {
        std::string file; // "TKVolcomp.so"
        std::string key;
        std::string name;
    };

    // folder holds the shipped servers. A server counts as registered while its entry leads to a
    // library that exists, whoever's it is, so an installed maker's component is never replaced.
    static Outcome Ensure(ComponentRegistry& registry, const std::string& folder,
                          const std::vector<Shipped>& shipped);
};

} // namespace fw
