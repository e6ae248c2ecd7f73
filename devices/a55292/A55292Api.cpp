/*
 * Loads the box library, resolves each entry point by name into the public function pointers, and
 * unloads again on any failure, so either all pointers are set or none. FindBoards then asks the
 * library for up to three boxes through Find and picks the PCAL and compensation slots.
 */
#include "devices/a55292/A55292Api.h"

namespace {
constexpr int kMaxBoxes = 3;
constexpr uint16_t kCompensationBoard = 0;
constexpr uint16_t kPcalBoard = 1;
} // namespace

bool CA55292Api::Load(const std::string& library, std::string& cause) {
    // Closing any earlier library first means a second Load never leaves old entry points behind.
    Unload();
    std::string why;
    if (!m_library.Open(library, &why)) {
        cause = "Failed to load " + std::string(kLibraryName) + " (" + why + ")";
        return false;
    }
    const char* missing = nullptr;
    // After the first name that cannot be resolved, the remaining ones are skipped, so cause names
    // that first name.
    auto take = [&](const char* name, auto& fn) {
        if (!missing && !m_library.Resolve(name, fn))
            missing = name;
    };
    take("A55292Find", Find);
    take("A55292PcalOpen", PcalOpen);
    take("A55292PcalClose", PcalClose);
    take("A55292PcalInit", PcalInit);
    take("A55292PcalSetTimeout", PcalSetTimeout);
    take("A55292PcalSetSampleMode", PcalSetSampleMode);
    take("A55292PcalSetUnits", PcalSetUnits);
    take("A55292PcalSetOptics", PcalSetOptics);
    take("A55292PcalSetLambda", PcalSetLambda);
    take("A55292PcalResetLaser", PcalResetLaser);
    take("A55292PcalSetTCN", PcalSetTCN);
    take("A55292PcalGetCurState", PcalGetCurState);
    take("A55292CompSelfCal", CompSelfCal);
    take("A55292CompTCN", CompTCN);
    take("A55292CompAirHumid_r", CompAirHumid);
    take("A55292CompAirTempC_r", CompAirTempC);
    take("A55292CompAirPresMM_r", CompAirPresMM);
    take("A55292CompMatTempC_r", CompMatTempC);
    if (missing) {
        cause = "Failed to get process address " + std::string(missing);
        // Also clears the pointers that were resolved before the failure.
        Unload();
        return false;
    }
    return true;
}

void CA55292Api::Unload() {
    ClearEntryPoints();
    m_library.Close();
}

void CA55292Api::ClearEntryPoints() {
    Find = nullptr;
    PcalOpen = nullptr;
    PcalClose = nullptr;
    PcalInit = nullptr;
    PcalSetTimeout = nullptr;
    PcalSetSampleMode = nullptr;
    PcalSetUnits = nullptr;
    PcalSetOptics = nullptr;
    PcalSetLambda = nullptr;
    PcalResetLaser = nullptr;
    PcalSetTCN = nullptr;
    PcalGetCurState = nullptr;
    CompSelfCal = nullptr;
    CompTCN = nullptr;
    CompAirHumid = nullptr;
    CompAirTempC = nullptr;
    CompAirPresMM = nullptr;
    CompMatTempC = nullptr;
}

std::string CA55292Api::FindBoards(Boards& boards) {
    uint32_t handles[kMaxBoxes] = {};
    uint16_t slot0[kMaxBoxes] = {};
    uint16_t slot1[kMaxBoxes] = {};
    // Passed in as the room in the arrays and read back as the number of boxes found.
    int32_t count = kMaxBoxes;
    if (Find(handles, slot0, slot1, &count) != 0)
        return "A55292Find failed, no USB Box found.";
    if (count <= 0)
        return "No USB Box found.";
    // A library that reports more boxes than it had room for is held to the room it had.
    const int boxes = count > kMaxBoxes ? kMaxBoxes : count;
    Boards found;
    // found carries over from box to box, so a compensation slot seen in an earlier box is kept.
    // Example: box 0 has kinds {0, 7} and box 1 has {1, 7}; the result is pcal 0 in box 1 and comp
    // 0 in box 0. Kinds other than 0 and 1 are ignored.
    for (int box = 0; box < boxes; ++box) {
        const uint16_t kinds[2] = {slot0[box], slot1[box]};
        for (uint16_t slot = 0; slot < 2; ++slot) {
            if (kinds[slot] == kCompensationBoard) {
                found.comp = slot;
                found.compBox = handles[box];
            } else if (kinds[slot] == kPcalBoard) {
                found.pcal = slot;
                found.pcalBox = handles[box];
            }
        }
        // Stops at the first box with a PCAL board; later boxes are not looked at.
        if (found.pcal != kNoSlot) {
            boards = found;
            return std::string();
        }
    }
    // No box held a PCAL board; boards is left unchanged.
    return "Invalid Slot Value";
}
