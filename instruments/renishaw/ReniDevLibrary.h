#pragma once

#include "instruments/renishaw/ReniDev.h"

#include <string>

// The Renishaw device library, loaded by its name (from the program's library folder, else the
// system's) when the PCM laser connects, with the functions
// the driver calls. It stays loaded until the object goes.
class CReniDevLibrary {
public:
    static constexpr const char* kName = "libReniDev.so";

    CReniDevLibrary() = default;
    ~CReniDevLibrary();
    CReniDevLibrary(const CReniDevLibrary&) = delete;
    CReniDevLibrary& operator=(const CReniDevLibrary&) = delete;

    // Loads the library and finds every function; false with the loader's reason.
    bool Load(std::string& error);
    bool IsLoaded() const { return m_handle != nullptr; }
    // Whether the loaded library is the program's stand-in of the maker's.
    bool IsStandin() const;

    decltype(&rdvLoadDevice) LoadDevice = nullptr;
    decltype(&rdvInitialise) Initialise = nullptr;
    decltype(&rdvSetEc10Off) SetEc10Off = nullptr;
    decltype(&rdvSetEc10On) SetEc10On = nullptr;
    decltype(&rdvGetExpansionCoefficient) GetExpansionCoefficient = nullptr;
    decltype(&rdvSetExpansionCoefficient) SetExpansionCoefficient = nullptr;
    decltype(&rdvSetCounterValues) SetCounterValues = nullptr;
    decltype(&rdvSetDatum) SetDatum = nullptr;
    decltype(&rdvResetBoard) ResetBoard = nullptr;
    decltype(&rdvGetBeam) GetBeam = nullptr;
    decltype(&rdvGetDeviceStatus) GetDeviceStatus = nullptr;
    decltype(&rdvToggleDirectionSense) ToggleDirectionSense = nullptr;
    decltype(&rdvSetLongTermAveraging) SetLongTermAveraging = nullptr;
    decltype(&rdvSetShortTermAveraging) SetShortTermAveraging = nullptr;
    decltype(&rdvSetLinearMode) SetLinearMode = nullptr;
    decltype(&rdvSetVelocityMode) SetVelocityMode = nullptr;
    decltype(&rdvSetAngleMode) SetAngleMode = nullptr;
    decltype(&rdvSetStraightMode) SetStraightMode = nullptr;
    decltype(&rdvGetHumidity) GetHumidity = nullptr;
    decltype(&rdvGetAirTemp) GetAirTemp = nullptr;
    decltype(&rdvGetMaterialTemp) GetMaterialTemp = nullptr;
    decltype(&rdvGetAirPressure) GetAirPressure = nullptr;
    decltype(&rdvGetReading) GetReading = nullptr;

private:
    void Unload();

    void* m_handle = nullptr;
};
