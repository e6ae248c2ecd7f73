#pragma once

#include "framework/core/ComponentRegistry.h"

#include <string>
#include <vector>

namespace fw {

// Keeps the component servers that ship with the program usable wherever it runs from, and
// repairs what it made of the registration store: a store whose content is damaged is set aside and
// made anew, one that cannot be read for another cause, or cannot be written, is left as it is while
// the shipped servers serve from memory until the program ends, and an entry of a shipped server whose
// library is missing, no loadable component server or another server is registered again from the program's
// own folder. An entry is the program's when it is what the program's own copy registers (its class id, or
// the values that name it); entries of anyone else (a maker's component) are never removed or pointed
// elsewhere, not even while their library is missing.
class ComponentSetup {
public:
    struct Outcome {
        std::vector<std::string> registered; // libraries registered from the program's folder
        // What was repaired, one text each for the operator.
        std::vector<std::string> repaired;
        std::vector<std::string> failed; // "library: reason", or what could not be repaired and why
        // For the operator, when the store could not be read for a cause other than damage.
        std::string unreadable;
        // For the operator, when a registration or repair the program's components need could not be
        // written into the store: they serve from memory meanwhile.
        std::string unwritable;
    };

    // %s is the store's path and the cause.
    static constexpr const char* kUnreadableFormat =
        "The component store could not be read (%s). It was left as it is; until Orvane ends it uses "
        "only its own components and does not write the store.";

    // %s is the store's path and the cause.
    static constexpr const char* kUnwritableFormat =
        "The component store could not be written (%s). It was left as it is; until Orvane ends it uses "
        "its own components from memory and does not write the store.";

    // A server the program ships, and the entry that shows it registered: a ProgID's class
    // ("TKVolcomp.Volcomp\\CLSID" and "") or a value that holds the library's path.
    struct Shipped {
        std::string file; // "TKVolcomp.so"
        std::string key;
        std::string name;
    };

    // folder holds the shipped servers.
    static Outcome Ensure(ComponentRegistry& registry, const std::string& folder,
                          const std::vector<Shipped>& shipped);
};

} // namespace fw
