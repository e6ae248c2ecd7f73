// The BrenmoorVolcomp in-process server: the map converter and the thermal-value table.

#include "framework/core/ComponentServer.h"
#include "framework/core/StandinMark.h"
#include "standins/brenmoorvolcomp/BrenmoorMap.h"
#include "standins/brenmoorvolcomp/BrenmoorTempValues.h"

namespace {

// Built once, on the first call. It lists both creatable classes with their class ids, names,
// threading model and factories.
const fw::ComponentServer& Server() {
    static const fw::ComponentServer server({
        {"{C23E234B-43EF-4D6B-B8E7-BF2CB830BDD9}", "BrenmoorVolcomp BrenmoorMap", BrenmoorMap::kProgId, "",
         "Apartment", true, StandinObject::Factory<BrenmoorMap>(BrenmoorMap::kProgId)},
        {"{FABD4460-E09E-4989-B7A4-4E701A15B346}", "BrenmoorVolcomp TempValues", BrenmoorTempValues::kProgId,
         "", "Apartment", true, StandinObject::Factory<BrenmoorTempValues>(BrenmoorTempValues::kProgId)},
    });
    return server;
}

} // namespace

// The component server's exported entry points are generated from Server.
FW_COMPONENT_SERVER_ENTRY_POINTS(Server)
FW_STANDIN_LIBRARY("simulated Brenmoor map converter")
