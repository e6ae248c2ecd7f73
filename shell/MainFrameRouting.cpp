#include "shell/MainFrame.h"

#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/Process.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringRC.h"
#include "instruments/Laser1D.h"
#include "instruments/Laser6D.h"
#include "instruments/equipment/EquipmentMgr.h"
#include "resources/StringIds.h"
#include "runs/Align6dRequest.h"
#include "shell/AppData.h"
#include "shell/CommandIds.h"
#include "shell/StatusReports.h"

#include <QApplication>
#include <QDesktopServices>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <cmath>

// The frame as the hub of the private messages and the owner of its own commands.

using Bar = CViewToolBars::Bar;

namespace {

constexpr const char* kHomePage = "https://www.trelmark-metrology.example/";

bool IsViewCommand(unsigned id) {
    return id >= cmd::kViewLaser6D && id <= cmd::kViewDataColl6D;
}

} // namespace

fw::Message CMainFrame::Plain(uint32_t id) {
    fw::Message message;
    message.id = id;
    return message;
}

// ---- messages ----

void CMainFrame::RunStarted(unsigned viewId, const fw::Message& message) {
    m_viewsEnabled = 0;
    m_collecting = 1;
    // The end of the run before must not read as the state of this one.
    SetStatusText(0, CStatusReports::RunStarted());
    OnChooseView(viewId);
    ToView(message);
    UseDataCollectionMenu(true);
    m_commands->UpdateAll();
}

void CMainFrame::RunEnded(unsigned viewId, const fw::Message& message, bool finished) {
    OnChooseView(viewId);
    if (finished) {
        const CAxisData* axis = std::any_cast<CAxisData>(&message.data);
        const bool saved = !m_document.GetPathName().empty() && !m_document.IsModified();
        SetStatusText(0, CStatusReports::RunFinished(axis ? axis->GetAxisName() : std::string(),
                                                     saved ? m_document.GetPathName() : std::string()));
    } else {
        SetStatusText(0, CStatusReports::RunAborted());
    }
    UseDataCollectionMenu(false);
    m_viewsEnabled = 1;
    m_collecting = 0;
    // The device panes still show the run's last step until the devices are asked again.
    OnStatusTimer();
    m_commands->UpdateAll();
}

bool CMainFrame::OnJogKey(const fw::Message& message) {
    namespace msg = fw::msg;
    if (message.id == msg::kJogKeyDone) {
        if (m_msgBoxHook && m_msgBoxHook(msg::kMsgBoxPressDefault))
            return true;
        ToView(message);
        return true;
    }
    if (message.id == msg::kJogKeyDeletePoint) {
        if (m_msgBoxHook)
            m_msgBoxHook(msg::kMsgBoxNextButton);
        if (m_currentViewId == cmd::kViewLaser6D) {
            if (CLaser6D* laser = m_equipment ? m_equipment->GetLaser6D() : nullptr)
                laser->Reset(RESET_ZERO);
        } else {
            ToView(message);
        }
        return true;
    }
    return false;
}

intptr_t CMainFrame::OnMessage(const fw::Message& message) {
    namespace msg = fw::msg;
    switch (message.id) {
    case msg::kOptionsApply: {
        const int* tens = std::any_cast<int>(&message.data);
        int width = (tens ? *tens : int(message.lParam)) * 10;
        // The Options sheet sends the width in tens with its units digit as the fraction.
        if (const double* exact = std::any_cast<double>(&message.data))
            width = int(std::lround(*exact * 10.0));
        m_settings.SetGraphTreeWidth(unsigned(width));
        if (m_currentViewId == cmd::kViewGraph)
            ToView(message);
        return 0;
    }
    case msg::kRun6dStart:
        RunStarted(cmd::kViewDataColl6D, message);
        return 0;
    case msg::kRun6dStability:
    case msg::kRun1dStability:
        m_collecting = 1;
        [[fallthrough]];
    case msg::kRun6dStepUpdate:
    case msg::kRun1dStepUpdate: {
        const bool sixD = message.id == msg::kRun6dStepUpdate || message.id == msg::kRun6dStability;
        if (m_currentViewId == (sixD ? cmd::kViewDataColl6D : cmd::kViewDataColl1D))
            ToView(message);
        return 0;
    }
    case msg::kRun6dFinished:
        OnChooseView(cmd::kViewGraph);
        To(kWizard6dPage, message);
        RunEnded(cmd::kViewGraph, message, true);
        return 0;
    case msg::kRun6dAborted:
        To(kWizard6dPage, message);
        RunEnded(cmd::kViewLaser6D, message, false);
        return 0;
    case msg::kRunStatusText:
    case msg::kRun1dStepStatusText: {
        const CStringRC* text = std::any_cast<CStringRC>(&message.data);
        SetStatusText(int(message.wParam), text ? text->m_str : std::string());
        return 0;
    }
    case msg::kRun1dStart:
        RunStarted(cmd::kViewDataColl1D, message);
        return 0;
    case msg::kRun1dFinished:
    case msg::kRun1dAborted:
        To(kWizard1dPage, message);
        To(kAxisMeasDialog, message);
        RunEnded(message.id == msg::kRun1dFinished ? cmd::kViewGraph : cmd::kViewLaser1D, message,
                 message.id == msg::kRun1dFinished);
        return 0;
    case msg::kRunTimeStamp: {
        const std::string* line = std::any_cast<std::string>(&message.data);
        if (line) {
            CCalInfo info = m_document.GetCalInfo();
            info.SetComments(info.GetComments() + *line);
            m_document.ModifyCalInfo(info);
        }
        return 0;
    }
    case msg::kAlign6dStart:
        OnChooseView(cmd::kViewLaser6D);
        ToView(message);
        m_viewsEnabled = 0;
        return 0;
    case msg::kAlign6dFinished: {
        To(kWizard6dPage, message);
        fw::Message forward = message;
        forward.id = msg::kAlign1dFinished;
        To(kWizard1dPage, forward);
        m_viewsEnabled = 1;
        return 0;
    }
    case msg::kAlign6dAborted:
        // The data page going away ends the alignment in the 6-D laser view first.
        if (message.wParam == kAlign6dAbortByOwner) {
            ToView(message);
            return 0;
        }
        To(kWizard6dPage, message);
        m_viewsEnabled = 1;
        return 0;
    case msg::kAlign1dStart:
        OnChooseView(cmd::kViewLaser1D);
        ToView(message);
        m_viewsEnabled = 0;
        m_align1dWithCmm = m_equipment && m_equipment->GetCMMCtrl() ? 1 : 0;
        return 0;
    case msg::kAlign1dFinished:
        if (Open(kWizard1dPage))
            To(kWizard1dPage, message);
        else
            To(kAxisMeasDialog, message);
        m_viewsEnabled = 1;
        m_align1dWithCmm = 0;
        return 0;
    case msg::kAlign1dAborted:
        // An alignment the single-axis dialog started hands that dialog back too.
        if (Open(kWizard1dPage))
            To(kWizard1dPage, message);
        else
            To(kAxisMeasDialog, message);
        m_viewsEnabled = 1;
        m_align1dWithCmm = 0;
        return 0;
    case msg::kWizard6dDestroyed:
        m_document.SetWizard6d(nullptr);
        SetReceiver(kWizard6dPage, nullptr);
        return 0;
    case msg::kWizard1dDestroyed:
        m_document.SetWizard1d(nullptr);
        m_document.SetAxisMeasDialog(nullptr);
        SetReceiver(kWizard1dPage, nullptr);
        SetReceiver(kAxisMeasDialog, nullptr);
        return 0;
    case msg::kJogKeyDone:
    case msg::kJogKeyDeletePoint:
        OnJogKey(message);
        return 0;
    case msg::kJogKeyPrint:
        ToView(message);
        return 0;
    default:
        break;
    }
    // A view command from the program itself (the document after an open) switches even before the
    // view is built, so the frame shows that view's state; the operator's command needs the view.
    if (IsViewCommand(unsigned(message.id))) {
        if (ViewAllowed(unsigned(message.id)))
            OnChooseView(unsigned(message.id));
        return 0;
    }
    // A command posted to the main window.
    if (m_commands->Def(unsigned(message.id)))
        m_commands->Execute(unsigned(message.id));
    return 0;
}

// ---- commands ----

std::vector<fw::qt::CommandTarget*> CMainFrame::CommandChain() {
    std::vector<fw::qt::CommandTarget*> chain;
    // The child window with the focus (a modeless dialog of the frame), when it takes commands.
    for (QWidget* w = QApplication::focusWidget(); w && w != this && w != m_view; w = w->parentWidget())
        if (auto* target = dynamic_cast<fw::qt::CommandTarget*>(w)) {
            chain.push_back(target);
            break;
        }
    chain.push_back(ViewClient());
    chain.push_back(m_documentCommands);
    chain.push_back(this);
    chain.push_back(m_app);
    return chain;
}

bool CMainFrame::ViewAllowed(unsigned id) const {
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    if (!m_viewsEnabled)
        return false;
    if (id == cmd::kViewLaser6D)
        return cmm != nullptr;
    if (id == cmd::kViewLaser1D)
        return cmm && m_equipment->GetLaser1D();
    return true;
}

bool CMainFrame::OnUpdateCommand(fw::qt::CommandUi& ui) {
    const unsigned id = ui.Id();
    if (IsViewCommand(id)) {
        ui.Enable(ViewAllowed(id) && IsViewRegistered(id));
        ui.SetRadio(id == m_currentViewId);
        return true;
    }
    for (int b = 0; b < CViewToolBars::kCount; ++b)
        if (CViewToolBars::ToggleCommand(Bar(b)) == id) {
            const unsigned view = CViewToolBars::ViewOfBar(Bar(b));
            ui.Enable(view == 0 || view == m_currentViewId);
            ui.SetCheck(m_toolBars[size_t(b)]->isVisible());
            return true;
        }
    switch (id) {
    case cmd::kRemoveHysteresis:
    case cmd::kRemoveSlope:
    case cmd::kAverageLine:
    case cmd::kSmoothAverageLine:
        // Only the measured-data graph handles them; the frame closes them elsewhere.
        if (m_currentViewId != cmd::kViewGraph) {
            ui.Enable(false);
            return true;
        }
        return false;
    case cmd::kOffsetLines:
        if (m_currentViewId != cmd::kViewGraph && m_currentViewId != cmd::kViewGraphErrorMap) {
            ui.Enable(false);
            return true;
        }
        return false;
    case cmd::kErrorMapData:
    case cmd::kDeleteAxisData:
        if (m_collecting || (m_currentViewId != cmd::kViewGraph && m_currentViewId != cmd::kViewTable)) {
            ui.Enable(false);
            return true;
        }
        return false;
    case cmd::kViewStatusBar:
        ui.Enable();
        ui.SetCheck(statusBar()->isVisible());
        return true;
    case cmd::kFileBrowse:
    case cmd::kHelpHomePage:
    case cmd::kDataCollAbort:
        ui.Enable();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnCommand(unsigned id) {
    if (IsViewCommand(id)) {
        OnChooseView(id);
        return true;
    }
    for (int b = 0; b < CViewToolBars::kCount; ++b)
        if (CViewToolBars::ToggleCommand(Bar(b)) == id) {
            ToggleToolBar(Bar(b));
            return true;
        }
    switch (id) {
    case cmd::kViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    case cmd::kFileBrowse:
        OnFileBrowse();
        return true;
    case cmd::kHelpHomePage:
        QDesktopServices::openUrl(QUrl(kHomePage));
        return true;
    case cmd::kDataCollAbort:
        OnDataCollAbort();
        return true;
    default:
        return false;
    }
}

void CMainFrame::ToggleToolBar(Bar bar) {
    int& on = m_switches[size_t(bar)];
    on = on ? 0 : 1;
    m_toolBars[size_t(bar)]->setVisible(on != 0);
    if (bar == CViewToolBars::kMonitor) {
        // The monitor's companion bar comes along.
        m_switches[CViewToolBars::kLaser1D] = 1;
        m_toolBars[CViewToolBars::kLaser1D]->setVisible(true);
    }
}

std::vector<std::string> CMainFrame::BrowseCommand(const std::string& folder) {
    return {"xdg-open", folder};
}

void CMainFrame::OnFileBrowse() {
    const std::string folder = m_settings.GetDefFilePath();
    const fw::Process::Result result = fw::Process::Run(BrowseCommand(folder), folder, fw::Process::kNoWait);
    if (!result.started)
        fw::MessageBox(result.errorText.empty() ? "The file manager could not be started." : result.errorText,
                       fw::MB_ICONSTOP);
}

void CMainFrame::OnDataCollAbort() {
    if (Open(kWizard6dPage))
        To(kWizard6dPage, Plain(fw::msg::kRun6dAbortByOperator));
    if (Open(kWizard1dPage))
        To(kWizard1dPage, Plain(fw::msg::kRun1dAbortByOperator));
    if (Open(kAxisMeasDialog))
        To(kAxisMeasDialog, Plain(fw::msg::kRun1dAbortByOperator));
}
