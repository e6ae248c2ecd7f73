#include "cmm/MachineHoming.h"

#include "cmm/CMMCtrl.h"
#include "framework/core/AppContext.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

namespace {

bool NeedsHoming(CCMMCtrl& cmm) {
    enHWStatusHomed homed = HOMED_UNKNOWN;
    cmm.GetHomedStatus(homed);
    return homed == NOT_HOMED;
}

} // namespace

bool CMachineHoming::EnsureHomed(CCMMCtrl& cmm) {
    if (!NeedsHoming(cmm))
        return true;
    fw::Prompt& prompt = *fw::Context().prompt;
    if (prompt.Ask(kNeedsHoming, "", fw::MB_OKCANCEL | fw::MB_ICONINFORMATION, 0) != fw::IDOK)
        return false;
    // A wait that was ended (or an AUTO question cancelled) has told the operator already.
    if (cmm.Home(9, 0) == CMM_COMMAND_CANCELD)
        return false;
    if (NeedsHoming(cmm)) {
        prompt.Ask(kNotHomed, "", fw::MB_ICONEXCLAMATION, 0);
        return false;
    }
    return true;
}
