/*
 * Opens the device library with dlopen, trying the copy in the lib folder beside the executable's
 * folder before the system search path, and fills the public function pointers with dlsym. Load
 * must succeed before any pointer is called. Unload closes the handle; the destructor and a failed
 * Load both run it.
 */
#include "instruments/renishaw/ReniDevLibrary.h"

#include "framework/core/Paths.h"
#include "framework/core/StandinMark.h"

#include <dlfcn.h>

#include <type_traits>

bool CReniDevLibrary::IsStandin() const {
    return fw::IsStandinLibrary(m_handle);
}

CReniDevLibrary::~CReniDevLibrary() {
    Unload();
}

// Clearing the handle after dlclose lets Unload run twice and lets a later Load open the library
// again.
void CReniDevLibrary::Unload() {
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

bool CReniDevLibrary::Load(std::string& error) {
    // A second Load on an open handle keeps that handle and looks up no function again.
    if (m_handle)
        return true;
    // The program's own library folder first (bin/ and lib/ lie side by side, installed and in the
    // build tree), then the system's search path.
    const std::string beside = fw::Paths::Join(fw::Paths::ExecutableFolder(), std::string("../lib/") + kName);
    if (fw::Paths::Exists(beside))
        m_handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Reached when the side-by-side copy does not exist and when dlopen refuses it. RTLD_NOW makes
    // unresolved symbols fail here, not at the first call.
    if (!m_handle)
        m_handle = dlopen(kName, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* reason = dlerror();
        // dlerror can return null; the library's name is the cause then.
        error = reason ? reason : kName;
        return false;
    }
    bool complete = true;
    // Each lookup still runs after a miss, but only the first missing name goes into error.
    auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(m_handle, name));
        if (!function && complete) {
            complete = false;
            error = std::string(kName) + " has no function " + name;
        }
    };
    find(LoadDevice, "rdvLoadDevice");
    find(Initialise, "rdvInitialise");
    find(SetEc10Off, "rdvSetEc10Off");
    find(SetEc10On, "rdvSetEc10On");
    find(GetExpansionCoefficient, "rdvGetExpansionCoefficient");
    find(SetExpansionCoefficient, "rdvSetExpansionCoefficient");
    find(SetCounterValues, "rdvSetCounterValues");
    find(SetDatum, "rdvSetDatum");
    find(ResetBoard, "rdvResetBoard");
    find(GetBeam, "rdvGetBeam");
    find(GetDeviceStatus, "rdvGetDeviceStatus");
    find(ToggleDirectionSense, "rdvToggleDirectionSense");
    find(SetLongTermAveraging, "rdvSetLongTermAveraging");
    find(SetShortTermAveraging, "rdvSetShortTermAveraging");
    find(SetLinearMode, "rdvSetLinearMode");
    find(SetVelocityMode, "rdvSetVelocityMode");
    find(SetAngleMode, "rdvSetAngleMode");
    find(SetStraightMode, "rdvSetStraightMode");
    find(GetHumidity, "rdvGetHumidity");
    find(GetAirTemp, "rdvGetAirTemp");
    find(GetMaterialTemp, "rdvGetMaterialTemp");
    find(GetAirPressure, "rdvGetAirPressure");
    find(GetReading, "rdvGetReading");
    // A library that lacks any function is closed, so IsLoaded is false after a failed Load.
    if (!complete)
        Unload();
    return complete;
}
