#include "shell/MainFrame.h"

#include "app/AppData.h"
#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "document/DocumentView.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/Process.h"
#include "framework/core/Prompt.h"
#include "framework/core/SettingsStore.h"
#include "framework/core/StringRC.h"
#include "framework/core/StringTable.h"
#include "framework/qt/AfterFirstPaint.h"
#include "framework/qt/BusyCursor.h"
#include "framework/qt/CommandMenus.h"
#include "framework/qt/FileIcon.h"
#include "framework/qt/QtText.h"
#include "instruments/Laser1D.h"
#include "instruments/Laser6D.h"
#include "instruments/LevelCtrl.h"
#include "resources/StringIds.h"
#include "shell/CommandTable.h"
#include "shell/StatusPanes.h"
#include "shell/StatusReports.h"
#include "widgets/WndSplash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

using fw::qt::FromQString;
using fw::qt::ToQString;
using Bar = CViewToolBars::Bar;

namespace {

constexpr const char* kLayoutSection = "MainBarState";
constexpr const char* kLayoutValue = "State";
constexpr int kLayoutVersion = 1;
// How often a close that waits for a move looks whether the move has ended.
constexpr int kCloseAfterMoveMs = 200;

struct ToolBarDef {
    Bar bar;
    const char* objectName;
    unsigned caption;
};

// Where the toolbars dock: Views first at the top, each next bar to the right of the one before;
// the view-bound analysis bars at the left edge.
struct DockingEdge {
    Qt::ToolBarArea area;
    std::vector<Bar> bars;
};
const DockingEdge kDockingOrder[] = {
    {Qt::TopToolBarArea,
     {CViewToolBars::kViews, CViewToolBars::kStandard, CViewToolBars::kMonitor, CViewToolBars::kLaser1D,
      CViewToolBars::kImpExp}},
    {Qt::LeftToolBarArea,
     {CViewToolBars::kGraph, CViewToolBars::kGraphEM, CViewToolBars::kTable, CViewToolBars::kReport}},
};

// In creation order; the object names key the saved layout. The buttons come from the command table.
const std::vector<ToolBarDef>& ToolBarDefs() {
    static const std::vector<ToolBarDef> defs = {
        {CViewToolBars::kStandard, "Standard", ids::kStrToolBarStandard},
        {CViewToolBars::kViews, "Views", ids::kStrToolBarViews},
        {CViewToolBars::kReport, "Report", ids::kStrToolBarReport},
        {CViewToolBars::kMonitor, "Monitor", ids::kStrToolBarMonitor},
        {CViewToolBars::kLaser1D, "Laser1D", ids::kStrToolBarLaser1D},
        {CViewToolBars::kGraph, "Graph", ids::kStrToolBarGraph},
        {CViewToolBars::kGraphEM, "GraphErrormap", ids::kStrToolBarGraphEM},
        {CViewToolBars::kTable, "Table", ids::kStrToolBarTable},
        {CViewToolBars::kImpExp, "ImportExport", ids::kStrToolBarImpExp},
    };
    return defs;
}

std::string StatusOf(const CInstrument* instrument) {
    return instrument ? instrument->GetSystemStatus() : fw::LoadString(ids::kStrLevelNotConnected);
}

} // namespace

CMainFrame::CMainFrame(CAppData& settings, COrvaneDoc& document, CEquipmentMgr* equipment,
                       fw::qt::CommandTarget* app)
    : CMainFrame(settings, document, equipment, app, StartUp()) {}

CMainFrame::CMainFrame(CAppData& settings, COrvaneDoc& document, CEquipmentMgr* equipment,
                       fw::qt::CommandTarget* app, StartUp start)
    : m_settings(settings), m_document(document), m_equipment(equipment), m_app(app),
      m_currentViewId(CViewToolBars::ShownFor(start.firstView, {}) ? start.firstView : cmd::kViewLaser6D),
      m_staged(start.staged), m_sink([this](const fw::Message& m) { return OnMessage(m); }) {
    setObjectName("CMainFrame");
    setMinimumSize(770, 570);
    // The toolbars follow their switches only; the window's own toolbar menu would bypass them.
    setContextMenuPolicy(Qt::NoContextMenu);
    setWindowIcon(fw::qt::FileIcon(":/orvane.svg"));

    m_switches = {settings.GetToolBarViews(),   settings.GetToolBarStandard(), settings.GetToolBarImpExp(),
                  settings.GetToolBarLaser6d(), settings.GetToolBarLaser1d(),  settings.GetToolBarGraph(),
                  settings.GetToolBarGraphEM(), settings.GetToolBarTable(),    settings.GetToolBarReport()};

    m_commands = std::make_unique<fw::qt::CommandRouter>(
        OrvaneCommandTable(), [this] { return CommandChain(); }, this);
    // Shortcuts work only for actions that belong to a shown widget.
    for (unsigned id : m_commands->Ids())
        addAction(m_commands->Action(id));

    m_central = new QStackedWidget(this);
    // Until a view is built for the current view command the document area stays empty.
    m_emptyArea = new QWidget(m_central);
    m_emptyArea->setObjectName("EmptyDocumentArea");
    m_emptyArea->setAutoFillBackground(true);
    m_emptyArea->setBackgroundRole(QPalette::Dark);
    m_central->addWidget(m_emptyArea);
    setCentralWidget(m_central);

    if (fw::SettingsStore* store = fw::Context().settings)
        if (auto state = store->FindBlob(kLayoutSection, kLayoutValue))
            m_savedLayout =
                QByteArray(reinterpret_cast<const char*>(state->data()), qsizetype(state->size()));
    // The menus and the toolbars measure no text as they are made, so they come while the
    // start-up warm-up still reads the font list; the status bar measures the window's first text,
    // which waits for that list.
    CreateMenus();
    CViewToolBars::Flags first;
    first.fill(true);
    if (m_staged)
        first = *CViewToolBars::ShownFor(m_currentViewId, m_switches);
    CreateToolBars(first);
    CreateStatusBar();
    m_progress = std::make_unique<CStatusProgress>(*statusBar());
    connect(&m_statusTimer, &QTimer::timeout, this, [this] { OnStatusTimer(); });
    m_closeAfterMove.setInterval(kCloseAfterMoveMs);
    connect(&m_closeAfterMove, &QTimer::timeout, this, [this] {
        if (ViewMovesTheMachine())
            return;
        m_closeAfterMove.stop();
        SetStatusText(0, CStatusReports::Ready());
        close();
    });
    StatusTimer(true);
    ApplyToolBarSwitches();

    // What the last command reported is no news of the next one: each command starts from "Ready"
    // and reports its own outcome, if it has one. A run's texts stay while it goes.
    m_commands->OnExecute([this](unsigned) {
        if (!m_runs.Collecting())
            SetStatusText(0, CStatusReports::Ready());
    });
    m_commands->StartIdleUpdates(250);
    connect(&m_commands->Idle(), &QTimer::timeout, this, [this] { UpdateTitle(); });
    UpdateTitle();
    m_commands->UpdateAll();
}

void CMainFrame::SetAppTitle(const std::string& title) {
    m_appTitle = title;
    UpdateTitle();
}

void CMainFrame::UpdateTitle() {
    const std::string& document =
        m_document.GetTitle().empty() ? m_document.GetUntitledName() : m_document.GetTitle();
    setWindowTitle(ToQString(document + " - " + m_appTitle));
}

CMainFrame::~CMainFrame() {
    m_statusTimer.stop();
    if (auto* docView = dynamic_cast<CDocumentView*>(m_view))
        m_document.RemoveView(docView);
    StoreToolBarSwitches();
}

void CMainFrame::StoreToolBarSwitches() {
    m_settings.SetToolBarViews(m_switches[CViewToolBars::kViews]);
    m_settings.SetToolBarStandard(m_switches[CViewToolBars::kStandard]);
    m_settings.SetToolBarImpExp(m_switches[CViewToolBars::kImpExp]);
    m_settings.SetToolBarLaser6d(m_switches[CViewToolBars::kMonitor]);
    m_settings.SetToolBarLaser1d(m_switches[CViewToolBars::kLaser1D]);
    m_settings.SetToolBarGraph(m_switches[CViewToolBars::kGraph]);
    m_settings.SetToolBarGraphEM(m_switches[CViewToolBars::kGraphEM]);
    m_settings.SetToolBarTable(m_switches[CViewToolBars::kTable]);
    m_settings.SetToolBarReport(m_switches[CViewToolBars::kReport]);
}

// ---- creation ----

void CMainFrame::CreateMenus() {
    m_menuBar = new QMenuBar(this);
    const QString dataCollection = QString::fromLatin1(OrvaneDataCollectionMenu());
    for (QMenu* menu : fw::qt::BuildMenus(*m_commands, this)) {
        if (menu->title() == dataCollection)
            m_dataCollMenu = menu;
        else
            m_mainMenus.push_back(menu);
    }
    for (QMenu* m : m_mainMenus)
        m_menuBar->addMenu(m);
    setMenuBar(m_menuBar);
}

void CMainFrame::CreateToolBars(const CViewToolBars::Flags& which) {
    CViewToolBars::Flags made{};
    for (const ToolBarDef& def : ToolBarDefs()) {
        if (!which[def.bar] || m_toolBars[def.bar])
            continue;
        auto* bar = new QToolBar(ToQString(fw::LoadString(def.caption)), this);
        bar->setObjectName(def.objectName);
        bar->setIconSize(QSize(20, 20));
        bar->toggleViewAction()->setVisible(false);
        fw::qt::FillToolBar(*bar, *m_commands, def.bar);
        m_toolBars[def.bar] = bar;
        made[def.bar] = true;
    }
    if (std::none_of(made.begin(), made.end(), [](bool m) { return m; }))
        return;
    CViewToolBars::Flags shown{};
    for (size_t b = 0; b < shown.size(); ++b)
        shown[b] = m_toolBars[b] && !made[b] && !m_toolBars[b]->isHidden();
    for (const DockingEdge& edge : kDockingOrder)
        for (Bar bar : edge.bars)
            if (made[bar]) {
                // Hidden before it is docked: a bar added to a shown window would show itself.
                m_toolBars[bar]->hide();
                DockToolBar(bar);
            }
    if (!m_savedLayout.isEmpty()) {
        // The bars made earlier keep the places the saved layout gave them, those made now get
        // theirs; what is shown stays as it was.
        restoreState(m_savedLayout, kLayoutVersion);
        for (size_t b = 0; b < shown.size(); ++b)
            if (m_toolBars[b])
                m_toolBars[b]->setVisible(shown[b]);
    }
}

void CMainFrame::DockToolBar(Bar bar) {
    for (const DockingEdge& edge : kDockingOrder) {
        const auto at = std::find(edge.bars.begin(), edge.bars.end(), bar);
        if (at == edge.bars.end())
            continue;
        // Before the next bar of its edge that is docked already, else at the end of the edge.
        const auto next = std::find_if(at + 1, edge.bars.end(), [this](Bar b) { return m_docked[b]; });
        if (next != edge.bars.end())
            insertToolBar(m_toolBars[*next], m_toolBars[bar]);
        else
            addToolBar(edge.area, m_toolBars[bar]);
        m_docked[bar] = true;
        return;
    }
}

QToolBar* CMainFrame::ToolBar(Bar bar) {
    CompleteToolBars();
    return m_toolBars[size_t(bar)];
}

void CMainFrame::CompleteToolBars() {
    CViewToolBars::Flags all;
    all.fill(true);
    CreateToolBars(all);
}

bool CMainFrame::IsToolBarShown(Bar bar) const {
    return m_toolBars[size_t(bar)] && m_toolBars[size_t(bar)]->isVisible();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A frame shown again asks again before it closes.
    m_closeAgreed = false;
    // The bars the first view hides come once the window is on the screen.
    if (m_staged && !event->spontaneous()) {
        m_staged = false;
        fw::qt::AfterFirstPaint(*this, [this] { CompleteToolBars(); });
    }
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    for (int pane = 0; pane < CStatusPanes::kPaneCount; ++pane) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString("StatusPane%1").arg(pane));
        if (pane == 0) {
            bar->addWidget(label, 1);
        } else {
            label->setFrameShape(QFrame::StyledPanel);
            // The CMM pane's step texts are longer than the others' and are shown whole.
            const int needed = pane == 1
                                   ? label->fontMetrics().horizontalAdvance(CStatusPanes::kLongestCmmText) +
                                         2 * label->frameWidth() + 2 * label->margin() + 8
                                   : 0;
            label->setFixedWidth(std::max(kPaneWidth, needed));
            bar->addPermanentWidget(label);
        }
        m_panes[size_t(pane)] = label;
    }
    m_panes[0]->setText(ToQString(CStatusReports::Ready()));
}

void CMainFrame::ApplyToolBarSwitches() {
    // The switches and the view decide what is shown, whatever the saved layout says.
    const auto shown = CViewToolBars::ShownFor(m_currentViewId, m_switches);
    for (int b = 0; b < CViewToolBars::kCount; ++b)
        if (m_toolBars[size_t(b)])
            m_toolBars[size_t(b)]->setVisible(shown && (*shown)[size_t(b)]);
}

// ---- views ----

void CMainFrame::RegisterView(unsigned viewId, ViewFactory factory) {
    m_viewFactories[viewId] = std::move(factory);
    if (viewId != m_currentViewId || m_view)
        return;
    // The view of the current command has just become available: show it in place of the empty area.
    if (QWidget* view = m_viewFactories[viewId](m_document)) {
        m_view = view;
        ShowView(view);
        m_commands->UpdateAll();
    }
}

void CMainFrame::ShowView(QWidget* view) {
    m_central->addWidget(view);
    if (auto* docView = dynamic_cast<CDocumentView*>(view)) {
        m_document.AddView(docView);
        docView->OnUpdate(nullptr, 0);
    }
    m_central->setCurrentWidget(view);
    view->setFocus();
}

void CMainFrame::SetFirstView(unsigned viewId) {
    const auto shown = CViewToolBars::ShownFor(viewId, m_switches);
    if (m_view || !shown || viewId == m_currentViewId)
        return;
    m_currentViewId = viewId;
    CreateToolBars(*shown);
    ApplyToolBarSwitches();
}

void CMainFrame::OnChooseView(unsigned viewId) {
    if (viewId == m_currentViewId)
        return;
    if (!CViewToolBars::ShownFor(viewId, m_switches))
        return;
    // A view on a large document takes its time to build and to paint first.
    fw::qt::BusyCursor::UntilIdle();
    ShowToolBarsForView(viewId);

    QWidget* view = nullptr;
    auto factory = m_viewFactories.find(viewId);
    if (factory != m_viewFactories.end()) {
        view = factory->second(m_document);
        if (!view) {
            fw::MessageBox(ids::kStrViewCreationFailed, fw::MB_ICONSTOP);
            return;
        }
    }
    QWidget* old = m_view;
    m_view = view;
    m_currentViewId = viewId;
    if (old) {
        if (auto* docView = dynamic_cast<CDocumentView*>(old))
            m_document.RemoveView(docView);
        m_central->removeWidget(old);
        old->hide();
        // A view may be in the middle of its own handler when a message replaces it.
        old->deleteLater();
    }
    if (view) {
        ShowView(view);
    } else {
        m_central->setCurrentWidget(m_emptyArea);
    }
    m_commands->UpdateAll();
}

void CMainFrame::ShowToolBarsForView(unsigned viewId) {
    const auto shown = CViewToolBars::ShownFor(viewId, m_switches);
    if (!shown)
        return;
    CompleteToolBars();
    for (size_t b = 0; b < shown->size(); ++b)
        m_toolBars[b]->setVisible((*shown)[b]);
}

fw::qt::FrameClient* CMainFrame::ViewClient() const {
    return dynamic_cast<fw::qt::FrameClient*>(m_view);
}

intptr_t CMainFrame::ToView(const fw::Message& message) const {
    fw::qt::FrameClient* client = ViewClient();
    return client ? client->OnFrameMessage(message) : 0;
}

// ---- status bar ----

void CMainFrame::SetStatusText(int pane, const std::string& text) {
    QLabel* label = pane >= 1 && pane < CStatusPanes::kPaneCount ? m_panes[size_t(pane)] : m_panes[0];
    label->setText(ToQString(CStatusPanes::PaneText(pane, text)));
    // A toolbar or menu hint still showing would hide the new message until the mouse moves on.
    if (label == m_panes[0])
        statusBar()->clearMessage();
}

void CMainFrame::SetStatusText(int pane, unsigned stringId) {
    SetStatusText(pane, fw::LoadString(stringId));
}

void CMainFrame::SetStatusTextByDevice(int equipType, const std::string& text) {
    m_panes[size_t(CStatusPanes::PaneOfDevice(equipType))]->setText(
        ToQString(CStatusPanes::DeviceText(equipType, text)));
}

std::unique_ptr<fw::qt::BusyStatus> CMainFrame::BusyStatusText(unsigned stringId) {
    statusBar()->clearMessage();
    return std::make_unique<fw::qt::BusyStatus>(m_panes[0], ToQString(fw::LoadString(stringId)));
}

std::string CMainFrame::StatusText(int pane) const {
    if (pane < 0 || pane >= CStatusPanes::kPaneCount)
        return {};
    return FromQString(m_panes[size_t(pane)]->text());
}

void CMainFrame::StatusTimer(bool on) {
    if (on)
        m_statusTimer.start(kStatusIntervalMs);
    else
        m_statusTimer.stop();
}

bool CMainFrame::IsStatusTimerRunning() const {
    return m_statusTimer.isActive();
}

void CMainFrame::OnStatusTimer() {
    // A homing's wait alone talks to the controller until it ends.
    const CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    if (m_runs.Collecting() || (cmm && cmm->IsHoming()))
        return;
    ShowDeviceStates();
}

void CMainFrame::ShowDeviceStates() {
    const std::string notConnected = fw::LoadString(ids::kStrLevelNotConnected);
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    SetStatusText(2, StatusOf(m_equipment ? m_equipment->GetLaser6D() : nullptr));
    if (!cmm)
        SetStatusText(1, notConnected);
    else if (m_runs.Align1dDrivesCmm())
        SetStatusText(1, std::string());
    else if (!ViewMovesTheMachine()) {
        // While the view's alignment drives the machine through a move, it tells the pane what the
        // machine does. Otherwise the pane shows the CMM as the Equipment Manager does: no pane
        // keeps the state of a line that is gone (a connect that failed, a driver a run borrowed
        // and has not given back).
        SetStatusText(1, cmm->IsConnected() ? cmm->GetSystemStatus() : notConnected);
    }
    SetStatusText(3, StatusOf(m_equipment ? m_equipment->GetLaser1D() : nullptr));
    SetStatusText(4, StatusOf(m_equipment ? m_equipment->GetLevelCtrl() : nullptr));
}

// ---- menus ----

QMenuBar* CMainFrame::MainMenu() const {
    return m_menuBar;
}

void CMainFrame::UseDataCollectionMenu(bool on) {
    if (on == m_dataCollMenuShown)
        return;
    m_dataCollMenuShown = on;
    m_menuBar->clear();
    if (on) {
        m_menuBar->addMenu(m_dataCollMenu);
    } else {
        for (QMenu* m : m_mainMenus)
            m_menuBar->addMenu(m);
    }
}

// ---- receivers ----

void CMainFrame::SetReceiver(Receiver which, fw::qt::FrameClient* client, QWidget* window) {
    m_receivers[which] = client;
    m_receiverWindows[which] = client ? window : nullptr;
}

fw::qt::FrameClient* CMainFrame::Open(Receiver which) const {
    switch (which) {
    case kWizard6dPage:
        return m_document.GetWizard6d() ? m_receivers[which] : nullptr;
    case kWizard1dPage:
        return m_document.GetWizard1d() ? m_receivers[which] : nullptr;
    case kAxisMeasDialog:
        return m_document.GetAxisMeasDialog() ? m_receivers[which] : nullptr;
    default:
        return nullptr;
    }
}

// ---- closing ----

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The operator is asked once: a request while the answer is awaited is that answer's, and one
    // after the operator agreed closes without asking again.
    if (m_closeAgreed) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_closeAsked)
        return;
    // Neither the question nor the closing may come in the middle of a move: the operator reads
    // that the question waits for its end.
    if (ViewMovesTheMachine()) {
        if (!m_closeAfterMove.isActive()) {
            SetStatusText(0, CStatusReports::CloseAfterMove());
            m_closeAfterMove.start();
        }
        return;
    }
    m_closeAsked = true;
    const bool agreed = AgreeToClose();
    m_closeAsked = false;
    if (!agreed)
        return;
    m_closeAgreed = true;
    if (fw::SettingsStore* store = fw::Context().settings) {
        // Every bar's place is saved, also of those a staged start has not made yet.
        CompleteToolBars();
        const QByteArray state = saveState(kLayoutVersion);
        store->SetBlob(
            kLayoutSection, kLayoutValue,
            std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(state.constData()),
                                 reinterpret_cast<const uint8_t*>(state.constData()) + state.size()));
    }
    // A splash still up goes the regular way, so nothing watches it while it is deleted.
    for (CWndSplash* splash : findChildren<CWndSplash*>())
        if (splash->isVisible())
            splash->HideSplashWindow();
    event->accept();
}

bool CMainFrame::ViewMovesTheMachine() const {
    const fw::qt::FrameClient* view = ViewClient();
    return view && view->MovesTheMachine();
}

bool CMainFrame::AgreeToClose() {
    fw::Prompt& prompt = *fw::Context().prompt;
    if (m_runs.Collecting()) {
        prompt.Ask(fw::LoadString(ids::kStrExitWhileCollecting), "", fw::MB_ICONINFORMATION, 0);
        return false;
    }
    if (m_document.GetWizard1d()) {
        if (prompt.Ask(fw::LoadString(ids::kStrExitWithWizardOpen), "", fw::MB_YESNO | fw::MB_ICONEXCLAMATION,
                       0) != fw::IDYES)
            return false;
        // The document is asked first: a cancelled save leaves the run and its wizard going.
        if (!m_document.SaveModified())
            return false;
        StatusTimer(false);
        ToView(Plain(fw::msg::kAlign1dAborted));
        if (QWidget* window = m_receiverWindows[kWizard1dPage])
            window->close();
    } else if (m_document.GetWizard6d()) {
        if (fw::MessageBox(ids::kStrExitWithWizardOpen, fw::MB_YESNO | fw::MB_ICONEXCLAMATION) != fw::IDYES)
            return false;
        if (!m_document.SaveModified())
            return false;
        if (QWidget* window = m_receiverWindows[kWizard6dPage])
            window->close();
    } else if (!m_document.SaveModified()) {
        return false;
    }
    return true;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (m_onDrop && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // One document at a time: the first local file dropped is opened.
    for (const QUrl& url : urls)
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            m_onDrop(fw::qt::FromQPath(url.toLocalFile()));
            return;
        }
}
