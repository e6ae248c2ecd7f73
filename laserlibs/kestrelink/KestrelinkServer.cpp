// The Kestrelink in-process server: the laser class with its type library and application keys.

#include "framework/core/ComponentServer.h"
#include "laserlibs/kestrelink/ILaser.h"
#include "laserlibs/kestrelink/Laser.h"

namespace {

// The server is a function-local static, built on the first call and returned as the same instance
// on every later call.
const fw::ComponentServer& Server() {
    using namespace kestrelink;
    static const fw::ComponentServer server(
        {
            {kClassId, "Laser Object", kProgId, kVersionIndependentProgId, "Apartment", true,
             [](fw::ComponentHost& host, fw::DispatchPtr& object) {
                 // Each instance the host asks for is a new Laser bound to that host, which
                 // supplies its clock.
                 object = std::make_shared<Laser>(host);
                 return fw::ComResult::Ok;
             }},
        },
        fw::ComponentServer::TypeLibrary{
            kLibId, "1.0", "Kestrelink 1.0 Type Library", {{kInterfaceId, "ILaser"}}},
        {
            {std::string("AppID\\") + kLibId, "", "Kestrelink"},
            {"AppID\\Kestrelink.DLL", "AppID", kLibId},
        });
    return server;
}

} // namespace

// The exported entry points of the module all go through Server(), so registration and object
// creation share one description.
FW_COMPONENT_SERVER_ENTRY_POINTS(Server)
