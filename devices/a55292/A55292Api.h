#pragma once

#include "devices/a55292/Pmc55292Functions.h"
#include "framework/core/SharedLibrary.h"

#include <cstdint>
#include <string>

// The 55292A USB box library while a laser is connected through it: every entry point is taken
// when the library is loaded, so no call can go through a missing one, and none is left once it is
// unloaded. Shared by the laser driver and the laser component, which drive the box alike.
class CA55292Api {
public:
    static constexpr const char* kLibraryName = "pmc55292api";
    static constexpr uint16_t kNoSlot = 0xFFFF;

    // Where the boards of a laser sit: each board is addressed through the box that holds it.
    struct Boards {
        uint32_t pcalBox = 0;
        uint16_t pcal = kNoSlot;
        uint32_t compBox = 0;
        uint16_t comp = kNoSlot;
    };

    // Loads the library and takes all its entry points; false with the reason ("Failed to get
    // process address A55292PcalOpen") in cause, the library unloaded again.
    bool Load(const std::string& library, std::string& cause);
    void Unload();
    bool IsLoaded() const { return m_library.IsOpen(); }
    // Whether the loaded library is the program's stand-in of the maker's.
    bool IsStandin() const { return m_library.IsStandin(); }

    // Searches up to 3 boxes for the first that holds a PCAL board; a compensation board is taken
    // from that box or, when it has none, from the last box before it that has one. Gives the
    // failure text ("A55292Find failed, no USB Box found.", "No USB Box found.", "Invalid Slot
    // Value") or an empty text on success.
    std::string FindBoards(Boards& boards);

    // The entry points; valid only while loaded.
    decltype(&A55292Find) Find = nullptr;
    decltype(&A55292PcalOpen) PcalOpen = nullptr;
    decltype(&A55292PcalClose) PcalClose = nullptr;
    decltype(&A55292PcalInit) PcalInit = nullptr;
    decltype(&A55292PcalSetTimeout) PcalSetTimeout = nullptr;
    decltype(&A55292PcalSetSampleMode) PcalSetSampleMode = nullptr;
    decltype(&A55292PcalSetUnits) PcalSetUnits = nullptr;
    decltype(&A55292PcalSetOptics) PcalSetOptics = nullptr;
    decltype(&A55292PcalSetLambda) PcalSetLambda = nullptr;
    decltype(&A55292PcalResetLaser) PcalResetLaser = nullptr;
    decltype(&A55292PcalSetTCN) PcalSetTCN = nullptr;
    decltype(&A55292PcalGetCurState) PcalGetCurState = nullptr;
    decltype(&A55292CompSelfCal) CompSelfCal = nullptr;
    decltype(&A55292CompTCN) CompTCN = nullptr;
    decltype(&A55292CompAirHumid_r) CompAirHumid = nullptr;
    decltype(&A55292CompAirTempC_r) CompAirTempC = nullptr;
    decltype(&A55292CompAirPresMM_r) CompAirPresMM = nullptr;
    decltype(&A55292CompMatTempC_r) CompMatTempC = nullptr;

private:
    void ClearEntryPoints();

    fw::SharedLibrary m_library;
};
