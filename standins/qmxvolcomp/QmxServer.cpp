// The QMXVolcomp in-process server: the QMX map converter.

#include "framework/core/ComponentServer.h"
#include "framework/core/StandinMark.h"
#include "standins/qmxvolcomp/QmxVolcomp.h"

namespace {

// A function-local static, so the component table is built once on first use and the same server
// object serves every entry point afterwards.
const fw::ComponentServer& Server() {
    static const fw::ComponentServer server({
        {"{7A7BFD61-52A8-4AE0-BA0A-671E10534D3A}", "QMXVolcomp Volcomp", QmxVolcomp::kProgId, "", "Apartment",
         true, StandinObject::Factory<QmxVolcomp>(QmxVolcomp::kProgId)},
    });
    return server;
}

} // namespace

FW_COMPONENT_SERVER_ENTRY_POINTS(Server)
FW_STANDIN_LIBRARY("simulated QMX map converter")
