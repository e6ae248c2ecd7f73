// The VTXAPP stand-in server: the application and point classes that the bridge creates by ProgID.

#include "framework/core/ComponentServer.h"
#include "framework/core/StandinMark.h"
#include "standins/vtxapp/VtxObject.h"

namespace {

// Each created object gets its own VtxMachine on the host's store path; because the machine's
// state lives in files, separate objects still share it. A ProgID on the failure list makes
// creation fail.
fw::ComponentServer::Factory Factory(const char* progId, bool application) {
    return [progId, application](fw::ComponentHost& host, fw::DispatchPtr& object) {
        auto machine = std::make_shared<VtxMachine>(host.StorePath());
        if (machine->FailsCreation(progId))
            return fw::ComResult::Fail;
        object = application ? MakeVtxApplication(machine) : MakeVtxPoint(machine);
        return fw::ComResult::Ok;
    };
}

const fw::ComponentServer& Server() {
    // Built once on first use and kept for the process; it lists the two creatable classes by
    // class id, name and ProgID.
    static const fw::ComponentServer server({
        {"{6E2A0C51-3B7D-4F21-9A4C-1D5E8B0F7A01}", "Ventrix Application (stand-in)", "VTXAPP.Application", "",
         "Apartment", false, Factory("VTXAPP.Application", true)},
        {"{6E2A0C51-3B7D-4F21-9A4C-1D5E8B0F7A02}", "Ventrix Point (stand-in)", "VTXAPP.PointData", "",
         "Apartment", false, Factory("VTXAPP.PointData", false)},
    });
    return server;
}

} // namespace

FW_COMPONENT_SERVER_ENTRY_POINTS(Server)
FW_STANDIN_LIBRARY("simulated Ventrix automation")
