#include "shell/EquipmentCommands.h"

#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "equipment/EquipmentMgr.h"
#include "equipment/ui/DlgEquipment.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "instruments/Laser1D.h"
#include "instruments/Laser6D.h"

namespace {

bool Alive(CLaser* laser) {
    return laser && laser->IsAlive();
}

} // namespace

void CEquipmentCommands::Home(CCMMCtrl& cmm) {
    while (cmm.SetEStopState(0, std::string()) != CMM_READY) {
        if (fw::MessageBox("Please release the E-STOP button.", fw::MB_OKCANCEL | fw::MB_ICONINFORMATION) !=
            fw::IDOK)
            return;
    }
    cmm.Home(9, 0);
}

bool CEquipmentCommands::OnUpdateCommand(fw::qt::CommandUi& ui) {
    switch (ui.Id()) {
    case cmd::kEquipmentManager:
        ui.Enable();
        return true;
    case cmd::kLaser6dZero:
        ui.Enable(Alive(m_mgr.GetLaser6D()));
        return true;
    case cmd::kLaser1dZero:
    case cmd::kLaser1dReset:
        ui.Enable(Alive(m_mgr.GetLaser1D()));
        return true;
    case cmd::kCmmReset:
        ui.Enable(m_mgr.GetCMMCtrl() && m_mgr.GetCMMCtrl()->IsConnected() != 0);
        return true;
    case cmd::kCmmHome: {
        CCMMCtrl* cmm = m_mgr.GetCMMCtrl();
        const bool connected = cmm && cmm->IsConnected() != 0;
        ui.Enable(connected);
        // While a run collects, the run alone talks to the controller: this query resets a controller
        // that reports an error, which would clear a servo error of the run's move before the run
        // sees it, and the run would measure where the machine stopped short.
        // A homing's wait alone talks to the controller until it ends.
        if ((!m_collecting || !m_collecting()) && !(connected && cmm->IsHoming())) {
            enHWStatusHomed homed = HOMED_UNKNOWN;
            m_homed = connected && cmm->GetHomedStatus(homed) == CMM_READY && homed == HOMED;
        }
        ui.SetCheck(connected && m_homed);
        return true;
    }
    default:
        return false;
    }
}

bool CEquipmentCommands::OnCommand(unsigned id) {
    switch (id) {
    case cmd::kEquipmentManager: {
        CDlgEquipment dialog(m_mgr, m_ui, false, m_owner);
        dialog.exec();
        return true;
    }
    case cmd::kLaser6dZero:
        if (CLaser6D* laser = m_mgr.GetLaser6D())
            laser->Reset(RESET_ZERO);
        return true;
    case cmd::kLaser1dZero:
    case cmd::kLaser1dReset:
        if (CLaser1D* laser = m_mgr.GetLaser1D())
            laser->Reset(id == cmd::kLaser1dZero ? RESET_ZERO : RESET_FULL);
        return true;
    case cmd::kCmmReset:
        if (CCMMCtrl* cmm = m_mgr.GetCMMCtrl())
            cmm->Reset();
        return true;
    case cmd::kCmmHome:
        if (CCMMCtrl* cmm = m_mgr.GetCMMCtrl())
            Home(*cmm);
        return true;
    default:
        return false;
    }
}
