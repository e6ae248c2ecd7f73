#include "shell/MainFrame.h"

#include "app/AppData.h"
#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/Process.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringRC.h"
#include "instruments/Laser1D.h"
#include "resources/StringIds.h"
#include "shell/StatusReports.h"

#include <QApplication>
#include <QDesktopServices>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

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

// The frame does its own part of each message (the view, the menu, the status panes) and passes
// the message on to the windows that subscribe to it; the run state hears of a run's or an
// alignment's message when it takes effect, and the views and menus follow what it says.

bool CMainFrame::Deliver(const fw::Message& message) const {
    // The application object first: it keeps the settings that the windows then read.
    if (auto* app = dynamic_cast<fw::qt::FrameClient*>(m_app);
        app && fw::qt::Takes(app->FrameMessages(), message))
        app->OnFrameMessage(message);
    bool endedAsAborted = false;
    if (fw::qt::FrameClient* view = ViewClient(); view && fw::qt::Takes(view->FrameMessages(), message))
        endedAsAborted = view->OnFrameMessage(message) == fw::msg::kRunEndedAsAborted;
    // The end of a 1-D alignment goes back to one window: the wizard's page before the dialog.
    const bool toOne = message.id == fw::msg::kAlign1dFinished || message.id == fw::msg::kAlign1dAborted;
    for (int which = 0; which < kReceiverCount; ++which) {
        intptr_t answer = 0;
        if (!DeliverTo(Receiver(which), message, &answer))
            continue;
        endedAsAborted = endedAsAborted || answer == fw::msg::kRunEndedAsAborted;
        if (toOne)
            break;
    }
    return endedAsAborted;
}

bool CMainFrame::DeliverTo(Receiver which, const fw::Message& message, intptr_t* answer) const {
    fw::qt::FrameClient* client = Open(which);
    if (!client || !fw::qt::Takes(client->FrameMessages(), message))
        return false;
    const intptr_t result = client->OnFrameMessage(message);
    if (answer)
        *answer = result;
    return true;
}

void CMainFrame::RunStarted(unsigned viewId, const fw::Message& message) {
    // The run holds the views before its own view is built.
    m_runs.Take(message);
    // The run's first step tells how many it will measure; the axis's earlier runs do not count.
    m_progress->Begin(0);
    // The end of the run before must not read as the state of this one.
    SetStatusText(0, CStatusReports::RunStarted());
    OnChooseView(viewId);
    Deliver(message);
    UseDataCollectionMenu(true);
    m_commands->UpdateAll();
}

void CMainFrame::EndRunTexts() {
    // The run's step texts go before its owner stores the axis and asks the operator anything.
    SetStatusText(0, std::string());
    ShowDeviceStates();
}

void CMainFrame::RunEnded(unsigned viewId, const fw::Message& message, bool finished) {
    m_progress->End();
    OnChooseView(viewId);
    const bool aborted = message.id == fw::msg::kRun1dAborted || message.id == fw::msg::kRun6dAborted;
    if (finished) {
        const CAxisData* axis = fw::msg::Get<fw::msg::kRun1dFinished>(message);
        const bool saved = !m_document.GetPathName().empty() && !m_document.IsModified();
        SetStatusText(0, CStatusReports::RunFinished(axis ? axis->GetAxisName() : std::string(),
                                                     saved ? m_document.GetPathName() : std::string()));
    } else if (aborted && message.wParam == fw::msg::kRunEndedOnFault) {
        SetStatusText(0, CStatusReports::RunStoppedOnFault());
    } else if (aborted && message.lParam > 0) {
        // No step of a run after it was undone: the status agrees with the run the operator reads
        // was kept.
        SetStatusText(0, CStatusReports::RunAbortedAfterKeptRun(int(message.lParam)));
    } else {
        SetStatusText(0, CStatusReports::RunAborted());
    }
    UseDataCollectionMenu(false);
    m_runs.Take(message);
    // The device panes still show the run's last step until the devices are asked again.
    ShowDeviceStates();
    m_commands->UpdateAll();
}

bool CMainFrame::OnJogKey(const fw::Message& message) {
    namespace msg = fw::msg;
    if (message.id == msg::kJogKeyDone) {
        if (m_msgBoxHook && m_msgBoxHook(msg::kMsgBoxPressDefault))
            return true;
        Deliver(message);
        return true;
    }
    if (message.id == msg::kJogKeyDeletePoint) {
        if (m_msgBoxHook)
            m_msgBoxHook(msg::kMsgBoxNextButton);
        Deliver(message);
        return true;
    }
    return false;
}

intptr_t CMainFrame::OnMessage(const fw::Message& message) {
    namespace msg = fw::msg;
    switch (message.id) {
    case msg::kRun6dStart:
        RunStarted(cmd::kViewDataColl6D, message);
        return 0;
    case msg::kRun6dStability:
    case msg::kRun1dStability:
        m_runs.Take(message);
        Deliver(message);
        return 0;
    case msg::kRun6dStepUpdate:
    case msg::kRun1dStepUpdate:
        // The run says how far it has come; the bar shows it.
        m_progress->SetTotal(int(message.lParam));
        m_progress->Step(int(message.wParam));
        Deliver(message);
        return 0;
    case msg::kRun6dFinished:
        EndRunTexts();
        OnChooseView(cmd::kViewGraph);
        // The page ends the collection as aborted when the operator's Abort came first.
        if (Deliver(message))
            RunEnded(cmd::kViewLaser6D, message, false);
        else
            RunEnded(cmd::kViewGraph, message, true);
        return 0;
    case msg::kRun6dAborted:
        EndRunTexts();
        Deliver(message);
        RunEnded(cmd::kViewLaser6D, message, false);
        return 0;
    case msg::kRunStatusText:
    case msg::kRun1dStepStatusText: {
        // Both status messages carry the same payload.
        static_assert(
            std::is_same_v<msg::Payload<msg::kRunStatusText>, msg::Payload<msg::kRun1dStepStatusText>>);
        const CStringRC* text = msg::Get<msg::kRunStatusText>(message);
        SetStatusText(int(message.wParam), text ? text->m_str : std::string());
        return 0;
    }
    case msg::kRun1dStart:
        RunStarted(cmd::kViewDataColl1D, message);
        return 0;
    case msg::kRun1dFinished:
    case msg::kRun1dAborted: {
        EndRunTexts();
        // The owner that ran it (wizard page or single-axis dialog) may end it as aborted.
        const bool endedAsAborted = Deliver(message);
        const bool finished = message.id == msg::kRun1dFinished && !endedAsAborted;
        RunEnded(finished ? cmd::kViewGraph : cmd::kViewLaser1D, message, finished);
        return 0;
    }
    case msg::kAlign6dStart:
    case msg::kAlign1dStart:
        // The alignment runs in its laser view.
        OnChooseView(message.id == msg::kAlign6dStart ? cmd::kViewLaser6D : cmd::kViewLaser1D);
        Deliver(message);
        m_runs.Take(message);
        return 0;
    case msg::kOptionsApply:
    case msg::kRunTimeStamp:
    case msg::kJogKeyPrint:
    case msg::kAlign6dFinished:
    case msg::kAlign6dAborted:
    case msg::kAlign1dFinished:
    case msg::kAlign1dAborted:
        // Passed on as they come; an alignment's end frees the views once its windows have it.
        Deliver(message);
        if (const auto own = CRunActivity::ForWizard1dPage(message))
            DeliverTo(kWizard1dPage, *own);
        m_runs.Take(message);
        return 0;
    case msg::kWizard6dDestroyed:
        // The window is gone: nothing more is passed to it.
        SetReceiver(kWizard6dPage, nullptr);
        return 0;
    case msg::kWizard1dDestroyed:
        SetReceiver(kWizard1dPage, nullptr);
        SetReceiver(kAxisMeasDialog, nullptr);
        return 0;
    case msg::kJogKeyDone:
    case msg::kJogKeyDeletePoint:
        OnJogKey(message);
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
    if (!m_runs.ViewsEnabled())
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
            ui.SetCheck(IsToolBarShown(Bar(b)));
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
        if (m_runs.Collecting() ||
            (m_currentViewId != cmd::kViewGraph && m_currentViewId != cmd::kViewTable)) {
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
    ToolBar(bar)->setVisible(on != 0);
    if (bar == CViewToolBars::kMonitor) {
        // The monitor's companion bar comes along.
        m_switches[CViewToolBars::kLaser1D] = 1;
        ToolBar(CViewToolBars::kLaser1D)->setVisible(true);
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
    Deliver(Plain(fw::msg::kRun6dAbortByOperator));
    Deliver(Plain(fw::msg::kRun1dAbortByOperator));
}
