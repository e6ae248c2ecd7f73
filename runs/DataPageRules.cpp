#include "runs/DataPageRules.h"

#include "cmm/CMMCtrl.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"
#include "runs/CmmSetupReads.h"
#include "runs/DataCollection.h"

#include <array>

std::optional<CDataPageRules::Refusal> CDataPageRules::CheckCmm(CCMMCtrl& cmm, float maxVel[3],
                                                                float maxAccel[3]) {
    const auto refused = [&](int status, const std::string& text) -> std::optional<Refusal> {
        if (status == CMM_READY)
            return std::nullopt;
        return Refusal{text + cmm.GetLastError(), fw::MB_ICONERROR};
    };
    // The boxes of this check tell only what the CMM reports during it.
    cmm.MarkErrorsRead();
    float w = 0, a5 = 0, a6 = 0;
    if (auto r = refused(cmm.GetMaxVel(maxVel[0], maxVel[1], maxVel[2], w, a5, a6), ""))
        return r;
    if (auto r = refused(cmm.GetMaxAccel(maxAccel[0], maxAccel[1], maxAccel[2], w, a5, a6), ""))
        return r;
    const enCMMStatus volComp = cmm.SetVolComp(0);
    if (volComp == CMM_ERROR)
        return refused(volComp, kVolCompOff);
    std::array<int, 32> sensors{};
    int faulty = 0;
    std::string sensorText;
    const bool sensorsRead =
        CCmmSetupReads::ReadTwice([&] { return cmm.CheckAllSensors(sensors, faulty, sensorText); });
    if (faulty > 0)
        return Refusal{fw::Format(kFaultySensors, sensorText.c_str()), fw::MB_ICONERROR};
    // Sensors the CMM did not report on are not sensors that work.
    if (!sensorsRead)
        return Refusal{CCmmSetupReads::WithCmmText(fw::LoadString(ids::kStrSensorsNotRead), &cmm),
                       fw::MB_ICONERROR};
    // Any other answer to turning compensation off comes from the temperature compensation set-up.
    return refused(volComp, kTempCompSetup);
}

std::string CDataPageRules::ElapsedText(long long seconds) {
    return CDataCollection::DurationText(std::chrono::seconds(seconds));
}

const char* CDataPageRules::AxisLetter(int aom) {
    return CDataCollection::AxisLetter(aom);
}
