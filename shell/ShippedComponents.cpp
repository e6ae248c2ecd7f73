/*
 * Keeps the program's shipped component libraries registered in the per-user component registry,
 * pointing at the copies in the lib folder next to the executable's folder, and turns the outcome
 * into log entries and one message for the operator. Ensure passes the list and the folder to
 * fw::ComponentSetup::Ensure. It logs each registered, repaired and failed item when a log exists,
 * then chooses what to return: a store that could not be read or written comes before any repairs.
 */
#include "shell/ShippedComponents.h"

#include "framework/core/AppContext.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/EventLog.h"
#include "framework/core/Paths.h"

const std::vector<fw::ComponentSetup::Shipped>& CShippedComponents::List() {
    // A function-local static, built once on the first call, so every caller gets the same vector
    // by reference.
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
    // Resolved from the executable's folder, not the working directory, so a build tree and an
    // install each find the lib folder that sits beside their own bin.
    return fw::Paths::Join(fw::Paths::ExecutableFolder(), "../lib");
}

std::string CShippedComponents::Ensure() {
    const auto outcome = fw::ComponentSetup::Ensure(fw::ComponentRegistry::PerUser(), Folder(), List());
    // The log can be absent; logging is then skipped, but the returned text is still worked out.
    fw::EventLog* log = fw::Context().eventLog;
    if (log) {
        for (const std::string& library : outcome.registered)
            log->Write("Registered the component " + library, fw::kEventInformation, 0);
        for (const std::string& repair : outcome.repaired)
            log->Write("Repaired the component store: " + repair, fw::kEventWarning, 0);
        for (const std::string& failure : outcome.failed)
            log->Write("Could not set up the components: " + failure, fw::kEventWarning, 0);
        // Loops over pointers to the two cause strings so that both share one write step; an empty
        // cause is skipped.
        for (const std::string* cause : {&outcome.unreadable, &outcome.unwritable})
            if (!cause->empty())
                log->Write(*cause, fw::kEventWarning, 0);
    }
    // Told at every start until the cause is mended; nothing of the store was repaired.
    if (!outcome.unreadable.empty())
        return outcome.unreadable;
    // Reached only when the store was readable, so if both causes are set, only the unreadable one
    // is returned, although both were logged.
    if (!outcome.unwritable.empty())
        return outcome.unwritable;
    // Each repair is told once: the next start finds nothing to repair.
    std::string text;
    for (const std::string& repair : outcome.repaired)
        text += "\n\n" + repair;
    // Example: repairs "A" and "B" give the heading followed by "\n\nA\n\nB"; with no repairs the
    // empty string is returned.
    return text.empty() ? text : "Orvane repaired its component store:" + text;
}
