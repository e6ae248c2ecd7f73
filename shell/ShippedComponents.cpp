#include "shell/ShippedComponents.h"

#include "framework/core/AppContext.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/EventLog.h"
#include "framework/core/Paths.h"

const std::vector<fw::ComponentSetup::Shipped>& CShippedComponents::List() {
    static const std::vector<fw::ComponentSetup::Shipped> list = {
        {"VentrixToOrvane.so", "VentrixToOrvane.Driver\\CLSID", ""},
        {"Kestrelink.so", "Kestrelink.Laser\\CLSID", ""},
        {"TKVolcomp.so", "TKVolcomp.Volcomp\\CLSID", ""},
        {"QMXVolcomp.so", "QMXVolcomp.Volcomp\\CLSID", ""},
        {"BrenmoorVolcomp.so", "BrenmoorVolcomp.BrenmoorMap\\CLSID", ""},
        {"DX10SDKAdaptor.so", "DX10SDKAdaptor.DX10Adaptor\\CLSID", ""},
        {"vtxapp.so", "VTXAPP.Application\\CLSID", ""},
        {"WinnerLMS.so", "Software\\WinnerLMS", "Library"},
    };
    return list;
}

std::string CShippedComponents::Folder() {
    return fw::Paths::Join(fw::Paths::ExecutableFolder(), "../lib");
}

std::string CShippedComponents::Ensure() {
    const auto outcome = fw::ComponentSetup::Ensure(fw::ComponentRegistry::PerUser(), Folder(), List());
    fw::EventLog* log = fw::Context().eventLog;
    for (const std::string& library : outcome.registered)
        if (log)
            log->Write("Registered the component " + library, fw::kEventInformation, 0);
    std::string text;
    for (const std::string& entry : outcome.dropped)
        text += "\n    " + entry;
    for (const std::string& failure : outcome.failed)
        if (log)
            log->Write("Could not set up the components: " + failure, fw::kEventWarning, 0);
    if (text.empty())
        return {};
    if (log)
        log->Write("Removed component entries whose library is gone:" + text, fw::kEventWarning, 0);
    return "These component entries named a library that no longer exists and were removed:" + text;
}
