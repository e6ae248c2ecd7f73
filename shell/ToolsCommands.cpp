#include "shell/ToolsCommands.h"

#include "app/AppData.h"
#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "cmm/MachineHoming.h"
#include "cmm/kavor/ProtocolKavor.h"
#include "cmm/ui/DlgCmmMove.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "equipment/ui/DlgMetroIndVsLaser.h"
#include "framework/core/AppContext.h"
#include "framework/qt/QtText.h"
#include "instruments/Laser1D.h"
#include "shell/DirectComm.h"
#include "shell/MainFrame.h"

#include <QFileDialog>
#include <QWidget>

#include <memory>

#include <unistd.h>

namespace {

CCMMCtrl* Connected(CCMMCtrl* cmm) {
    return cmm && cmm->IsConnected() != 0 ? cmm : nullptr;
}

} // namespace

bool CToolsCommands::OnUpdateCommand(fw::qt::CommandUi& ui) {
    switch (ui.Id()) {
    case cmd::kCmmMove:
        ui.Enable(Connected(m_mgr.GetCMMCtrl()) != nullptr);
        return true;
    case cmd::kDirectComm:
        // Only the serial controller's driver can lend its line (the TCP/IP drivers derive from it).
        ui.Enable(dynamic_cast<CProtocolKavor*>(Connected(m_mgr.GetCMMCtrl())) != nullptr);
        return true;
    case cmd::kMetrologyStrIndLaser:
        // The dialog brings its own amplifier, so it needs no laser; only the 1-D wizard's run may
        // not share the instruments with it.
        ui.Enable(m_doc.GetWizard1d() == nullptr);
        return true;
    default:
        return false;
    }
}

bool CToolsCommands::OnCommand(unsigned id) {
    switch (id) {
    case cmd::kCmmMove:
        OnMove();
        return true;
    case cmd::kDirectComm:
        OnDirectComm();
        return true;
    case cmd::kMetrologyStrIndLaser:
        OnStrIndLaser();
        return true;
    default:
        return false;
    }
}

void CToolsCommands::OnMove() {
    CCMMCtrl* cmm = Connected(m_mgr.GetCMMCtrl());
    if (!cmm || !CMachineHoming::EnsureHomed(*cmm))
        return;
    CDlgCmmMove dialog(*cmm, m_owner);
    dialog.exec();
}

void CToolsCommands::OnDirectComm() {
    CCMMCtrl* cmm = Connected(m_mgr.GetCMMCtrl());
    CAppData* app = fw::Context().appData;
    if (!dynamic_cast<CProtocolKavor*>(cmm) || !app)
        return;
    QWidget* window = m_owner ? m_owner->window() : nullptr;
    CDirectComm::Window hooks;
    hooks.haveTerminal = isatty(STDIN_FILENO) != 0;
    // The window comes back as it was (maximised, as a rule), not as a normal window.
    auto before = std::make_shared<Qt::WindowStates>();
    hooks.minimize = [window, before] {
        if (!window)
            return;
        *before = window->windowState();
        window->showMinimized();
    };
    hooks.restore = [window, before] {
        if (!window)
            return;
        window->setWindowState(*before & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    };
    if (auto* frame = dynamic_cast<CMainFrame*>(m_owner))
        hooks.tell = [frame](const std::string& text) { frame->SetStatusText(0, text); };
    hooks.locate = [this](const std::string& current) {
        const QString chosen = QFileDialog::getOpenFileName(m_owner, CDirectComm::kLocateTitle,
                                                            fw::qt::ToQString(current), "Programs (*)");
        return fw::qt::FromQString(chosen);
    };
    CDirectComm::Run(*cmm, *app, hooks);
}

void CToolsCommands::OnStrIndLaser() {
    // A laser that is configured but not connected would only fill the laser column with errors.
    CLaser1D* laser = m_mgr.GetLaser1D();
    CDlgMetroIndVsLaser dialog(laser && laser->IsConnected() ? laser : nullptr, m_owner);
    dialog.exec();
}
