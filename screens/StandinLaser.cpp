#include "screens/StandinLaser.h"

#include "app/AppData.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"
#include "instruments/Laser6D.h"
#include "standins/winnerlms/WinnerStandin.h"

#include <chrono>
#include <cstdio>
#include <dlfcn.h>

namespace {

// The readings of the laser at rest.
CWinnerStandin::Reading Plausible() {
    CWinnerStandin::Reading r = WinnerDefaultReading();
    r[1] = 412.3571; // distance, mm
    r[2] = 0.0123;   // A, mrad
    r[3] = -0.0087;  // B
    r[4] = 0.0042;   // C
    r[5] = 0.0031;   // XX, mm
    r[6] = -0.0018;  // YY
    r[7] = 0.82;     // beam intensity
    r[10] = 20.41;   // air temperature
    r[11] = 758.2;   // air pressure
    r[12] = 47.0;    // humidity
    r[13] = 20.18;   // material temperature
    r[20] = 0.0151;  // measuring level, mrad
    r[21] = -0.0046; // reference level
    return r;
}

} // namespace

StandinLaser::StandinLaser() {
#ifdef WINNERLMS_FILE
    fw::AppContext& c = fw::Context();
    if (!c.equipment || !c.appData)
        return;
    // The program finds its components in the user's store unless a store of its own is set.
    fw::ComponentRegistry& registry = c.components ? *c.components : fw::ComponentRegistry::PerUser();
    const std::string library =
        fw::Paths::Canonical(fw::Paths::Join(fw::Paths::ExecutableFolder(), "../lib/" WINNERLMS_FILE));
    std::string error;
    if (registry.RegisterServer(library, &error) != fw::ComResult::Ok)
        std::fprintf(stderr, "the 6-D laser stand-in was not registered: %s\n", error.c_str());
    m_handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = m_handle ? reinterpret_cast<WinnerStandinFn>(dlsym(m_handle, kWinnerStandinEntry)) : nullptr;
    CWinnerStandin* standin = entry ? entry() : nullptr;
    CLaser6D* laser = c.equipment->GetLaser6D();
    if (!standin || !laser)
        return;
    // A reset of the stand-in also ends its link; a laser already on it only gets the readings.
    if (!laser->IsInitialized())
        standin->Reset();
    standin->SetReadings({Plausible()});
    if (laser->IsInitialized())
        return;
    // A configuration calibrated last month keeps the calibration-age warning away.
    const auto month = std::chrono::year_month_day(
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now() - std::chrono::days(30)));
    const std::string folder = c.appData->GetDefLaserFilesPath();
    fw::Paths::MakeFolders(folder);
    const std::string file = fw::Paths::Join(folder, "Screens");
    fw::WriteFileAtomic(file + ".cnf",
                        fw::Format("[WinnerLMS configuration]\r\nSerialNumber=SIM6D-0001\r\n"
                                   "CalibrationDate=%02u/%02u/%04d\r\n",
                                   unsigned(month.month()), unsigned(month.day()), int(month.year())));
    c.appData->SetCnfFilePathName(file);
    if (c.equipment->InitializeEquipment(EQUIP_API6D_RS232, 3) != 1)
        std::fprintf(stderr, "the 6-D laser stand-in did not start: %s\n",
                     c.equipment->GetLatestErrors().c_str());
    if (!c.equipment->GetCMMCtrl())
        c.equipment->InitializeEquipment(EQUIP_OFFLINE_CMM, 1);
#endif
}

StandinLaser::~StandinLaser() {
    if (m_handle)
        dlclose(m_handle);
}
