// The TKVolcomp in-process server: the map, correction-map and point classes.

#include "framework/core/ComponentServer.h"
#include "framework/core/StandinMark.h"
#include "standins/tkvolcomp/TkCompMap.h"
#include "standins/tkvolcomp/TkPoint.h"
#include "standins/tkvolcomp/TkVolcomp.h"

namespace {

const fw::ComponentServer& Server() {
    // A function-local static, so the table of the three classes is built once, on first use; the
    // factory of each entry checks the script before it creates its object.
    static const fw::ComponentServer server({
        {"{882D9FEE-2352-4A11-B93C-AAE77FFE6395}", "TKVolcomp Volcomp", TkVolcomp::kProgId, "", "Apartment",
         true, StandinObject::Factory<TkVolcomp>(TkVolcomp::kProgId)},
        {"{F694AEE8-ACDB-4B7C-A5B6-E2234D8BE162}", "TKVolcomp CompMap", TkCompMap::kProgId, "", "Apartment",
         true, StandinObject::Factory<TkCompMap>(TkCompMap::kProgId)},
        {"{EB238274-2B38-476F-8B44-8992BB09F91B}", "TKVolcomp Point", TkPoint::kProgId, "", "Apartment", true,
         StandinObject::Factory<TkPoint>(TkPoint::kProgId)},
    });
    return server;
}

} // namespace

// The exported entry points of the in-process server answer from the table that Server() returns.
FW_COMPONENT_SERVER_ENTRY_POINTS(Server)
FW_STANDIN_LIBRARY("simulated TKVolcomp map converter")
