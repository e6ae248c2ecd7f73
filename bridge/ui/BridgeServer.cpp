// The VentrixToOrvane in-process server: the bridge class Driver with its Qt forms.

#include "bridge/Driver.h"
#include "bridge/ui/QtBridgeForms.h"
#include "cmm/ventrix/BridgeInterface.h"
#include "framework/core/ComponentServer.h"

namespace {

// Identifiers of the class, type library and interface that the server registers.
const char kClassId[] = "{3F0B6A52-9C1E-4D7A-8E25-6B4F1C0D9A17}";
const char kLibId[] = "{3F0B6A52-9C1E-4D7A-8E25-6B4F1C0D9A18}";
const char kInterfaceId[] = "{3F0B6A52-9C1E-4D7A-8E25-6B4F1C0D9A19}";

const fw::ComponentServer& Server() {
    // The description is built once, on first use, as a function-local static, and every entry
    // point shares it; the class is registered for the apartment model.
    static const fw::ComponentServer server(
        {
            {kClassId, "VentrixToOrvane Driver", bridge::kProgId, "", "Apartment", true,
             [](fw::ComponentHost& host, fw::DispatchPtr& object) {
                 // Each creation makes a new Driver with its own Qt forms and hands it back in
                 // object.
                 object = std::make_shared<Driver>(host, std::make_unique<QtBridgeForms>());
                 return fw::ComResult::Ok;
             }},
        },
        fw::ComponentServer::TypeLibrary{kLibId, "1.0", "VentrixToOrvane", {{kInterfaceId, "_Driver"}}});
    return server;
}

} // namespace

FW_COMPONENT_SERVER_ENTRY_POINTS(Server)
