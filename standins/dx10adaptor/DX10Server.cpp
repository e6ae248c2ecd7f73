// The DX10SDKAdaptor in-process server: the adaptor class of the DX10 USB box.

#include "framework/core/ComponentServer.h"
#include "framework/core/StandinMark.h"
#include "standins/dx10adaptor/DX10Adaptor.h"

namespace {

// The function-local static builds the server once, at its first use.
const fw::ComponentServer& Server() {
    static const fw::ComponentServer server({
        {"{5C1D7A3E-8F42-4B96-A0D1-3E7F2B9C6D18}", "DX10SDKAdaptor DX10Adaptor", DX10Adaptor::kProgId, "",
         "Apartment", true,
         [](fw::ComponentHost& host, fw::DispatchPtr& object) {
             // The script is read afresh from the host's store at each creation.
             StandinScript script(host.StorePath());
             // When the script lists this ProgId as failing, creation fails and no object is made.
             if (script.Fails(DX10Adaptor::kProgId))
                 return fw::ComResult::Fail;
             object = std::make_shared<DX10Adaptor>(host, script);
             return fw::ComResult::Ok;
         }},
    });
    return server;
}

} // namespace

FW_COMPONENT_SERVER_ENTRY_POINTS(Server)
FW_STANDIN_LIBRARY("simulated DX10 adaptor")
