// The WinnerLMS stand-in library: the 6-D laser's programming library, simulated. It registers
// where it is in the component store, makes device managers and gives tests its script.

#include "framework/core/ComResult.h"
#include "framework/core/ComponentHost.h"
#include "framework/core/ComponentRegistration.h"
#include "framework/core/DispatchObject.h"
#include "framework/core/StandinMark.h"
#include "standins/winnerlms/SimManager.h"
#include "standins/winnerlms/SimulatedLaser.h"

namespace {

const char kKey[] = "Software\\WinnerLMS";
const char kValue[] = "Library";
// Tells this library's entry from one the maker's library would make, even while the file is gone.
const char kIdentityValue[] = "Simulation";
const char kIdentity[] = "WinnerLMS stand-in of Orvane";

// The one laser on the simulated serial line, shared by every manager of this library.
CSimulatedLaser& Laser() {
    static CSimulatedLaser laser;
    return laser;
}

} // namespace

#define WINNER_EXPORT extern "C" __attribute__((visibility("default")))

FW_STANDIN_LIBRARY("simulated 6-D laser library")

WINNER_EXPORT CSimMgrLMS* WinnerCreateManager() {
    return new CSimManager(Laser());
}

WINNER_EXPORT CWinnerStandin* WinnerStandin() {
    return &Laser();
}

WINNER_EXPORT int DllRegisterServer(fw::ComponentRegistration* r) {
    if (!r)
        return int(fw::ComResult::Fail);
    r->SetValue(kKey, kValue, r->ModulePath());
    r->SetValue(kKey, kIdentityValue, kIdentity);
    return int(fw::ComResult::Ok);
}

WINNER_EXPORT int DllUnregisterServer(fw::ComponentRegistration* r) {
    if (!r)
        return int(fw::ComResult::Fail);
    r->DeleteKey(kKey);
    return int(fw::ComResult::Ok);
}

// The library serves no component classes; it is registered only to be found.
WINNER_EXPORT int DllGetClassObject(const char*, fw::ComponentHost*, fw::DispatchPtr*) {
    return int(fw::ComResult::ClassNotRegistered);
}

WINNER_EXPORT int DllCanUnloadNow() {
    return CSimManager::Alive() == 0 ? 1 : 0;
}
