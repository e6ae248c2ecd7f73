#include "shell/OrvaneApp.h"

#include "app/CommandIds.h"
#include "app/OptionsRules.h"
#include "app/ui/PsOptions.h"
#include "equipment/EquipmentMgr.h"
#include "errormap/ErrorMapModels.h"
#include "framework/core/ComInit.h"
#include "framework/core/EventLog.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Messages.h"
#include "framework/core/Notifier.h"
#include "framework/core/Paths.h"
#include "framework/core/Process.h"
#include "framework/core/SettingsStore.h"
#include "framework/core/StringTable.h"
#include "framework/qt/AfterFirstPaint.h"
#include "framework/qt/BusyCursor.h"
#include "framework/qt/DeferredIconStyle.h"
#include "framework/qt/FileIcon.h"
#include "framework/qt/QtText.h"
#include "resources/StringIds.h"
#include "runs/ui/CalWizardLauncher.h"
#include "runs/ui/DlgAxisMeasSetup.h"
#include "runs/ui/PpDataColl6d.h"
#include "shell/DataCollViews.h"
#include "shell/DocumentCommandTarget.h"
#include "shell/DocumentDialogsQt.h"
#include "shell/DocumentViews.h"
#include "shell/FrameEquipmentUi.h"
#include "shell/GraphViews.h"
#include "shell/Laser1DViewSetup.h"
#include "shell/Laser6DViewSetup.h"
#include "shell/MainFrame.h"
#include "shell/ShippedComponents.h"
#include "shell/StatusReports.h"
#include "views/LaserMonitorView.h"
#include "widgets/AboutDlg.h"
#include "widgets/DlgMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>

COrvaneApp::CommandLine COrvaneApp::ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--print" || a == "-p") {
            line.print = true;
            line.showSplash = false;
        } else if (a == "--") {
            // Everything after it names the document, even a name that begins with "-".
            if (i + 1 < args.size() && line.document.empty())
                line.document = args[i + 1];
            break;
        } else if (!a.empty() && a[0] == '-') {
            line.error = "Unknown command-line switch \"" + a + "\".";
        } else if (line.document.empty()) {
            line.document = a;
        }
    }
    if (line.print && line.document.empty() && line.error.empty())
        line.error = "--print needs the document to print.";
    return line;
}

std::string COrvaneApp::DocString(int field) {
    const std::string all = kDocString;
    size_t start = 0;
    for (int i = 0; i < field && start != std::string::npos; ++i) {
        start = all.find('\n', start);
        if (start != std::string::npos)
            ++start;
    }
    if (field < 0 || start == std::string::npos)
        return {};
    return all.substr(start, all.find('\n', start) - start);
}

COrvaneApp::COrvaneApp(fw::SettingsStore& settings, fw::EventLog& eventLog)
    : m_settings(settings), m_warmUp(CLaserMonitorView::FontFamilies()), m_prompt(m_box),
      m_document(ErrorMapModels()), m_pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                 QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter) {
    // Before the first widget, which asks the style for its pictures as it is made.
    fw::qt::DeferredIconStyle::Install();
    fw::AppContext context;
    context.settings = &settings;
    context.eventLog = &eventLog;
    context.prompt = &m_prompt;
    context.clock = &m_clock;
    context.appData = &m_appData;
    context.sendNotice = [this](const std::string& destination, const std::string& text,
                                fw::AppContext::NoticeDone done) {
        m_notices.Send(destination, text, std::move(done));
    };
    context.keepWindowsPainted = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10); };
    m_scope = std::make_unique<fw::ScopedContext>(context);

    eventLog.Trace(kStartTrace);
    m_equipment = std::make_unique<CEquipmentMgr>();
    m_equipment->InstallInto(fw::Context());
    m_document.SetFileChooser(&m_fileChooser);
}

COrvaneApp::~COrvaneApp() {
    ExitInstance();
    if (m_comInitialized)
        fw::ComUninit();
}

bool COrvaneApp::InitInstance(const std::vector<std::string>& args) {
    m_comInitialized = fw::Succeeded(fw::ComInit());
    const CommandLine line = ParseCommandLine(args);
    // Every window of the program (the About box, the dialogs, the main window) shows its icon,
    // drawn when the window system first asks for it.
    QApplication::setWindowIcon(fw::qt::FileIcon(":/orvane.svg"));
    // The splash's filter sees every event first, so the operator's first key or click closes it.
    m_splash.EnableSplashScreen(line.showSplash);
    QApplication::instance()->installEventFilter(&m_splash);
    // Every window the program shows keeps within its screen, whatever the screen's size and scale.
    QApplication::instance()->installEventFilter(&m_screenFit);

    m_appData.LoadRegistry(m_settings);
    m_recentFiles.Load(m_settings);

    // The first picture comes in stages, and a document named on the command line opens in the
    // measured-data graph: the view the program opens with is chosen before any view is made.
    CMainFrame::StartUp start;
    start.staged = true;
    if (line.error.empty() && !line.document.empty())
        start.firstView = cmd::kViewGraph;
    m_frame = std::make_unique<CMainFrame>(m_appData, m_document, m_equipment.get(), this, start);
    m_fileChooser.SetParent(m_frame.get());
    m_frame->SetAppTitle(DocString(0));
    m_docDialogs = std::make_unique<CDocumentDialogsQt>(m_frame.get());
    m_docDialogs->SetEquipment(m_equipment.get());
    m_docDialogs->SetFileChooser(&m_fileChooser);
    m_docDialogs->SetAxisMeasOpened([this](CDlgAxisMeasSetup* dialog) {
        m_frame->SetReceiver(CMainFrame::kAxisMeasDialog, dialog, dialog);
    });
    m_docCommands =
        std::make_unique<CDocumentCommandTarget>(m_document, *m_docDialogs, m_fileChooser, m_frame.get());
    m_frame->SetDocumentCommands(m_docCommands.get());
    fw::Context().mainWindow = &m_frame->Sink();
    // The calibration wizards: started by the document's command, their data pages receive the
    // frame's run messages and the document's updates.
    m_wizards = std::make_unique<CCalWizardLauncher>(m_document, m_equipment.get(), m_frame.get());
    m_wizards->SetOpenDocument([this](const std::string& path) { return OpenDocumentFile(path); });
    m_wizards->SetDataPage6d(
        [this](CPsCalWiz6d&) -> CWizardPage* { return new CPpDataColl6d(m_document, m_equipment.get()); });
    m_wizards->SetReceiver([this](bool sixD, fw::qt::FrameClient* page, QWidget* sheet) {
        m_frame->SetReceiver(sixD ? CMainFrame::kWizard6dPage : CMainFrame::kWizard1dPage, page, sheet);
    });
    m_docDialogs->SetCalibrationWizard(
        [this](COrvaneDoc&) {
            // The wizard reads the CMM for seconds before it shows.
            const auto reading = m_frame->BusyStatusText(ids::kStrWizardReadsCmm);
            m_wizards->Start();
        },
        [this] { return m_equipment && m_equipment->IsCmmLaserConnected() != 0; });
    m_docDialogs->SetWizardNotifier([this] { m_wizards->NotifyDataPages(); });
    m_box.SetMainWindow(m_frame.get());
    m_frame->SetMessageBoxHook([this](uint32_t message) {
        CDlgMessageBox* box = GetMsgBox();
        return box && box->OnMessage(message);
    });
    m_frame->SetFileDropHandler([this](const std::string& path) { OpenDocumentFile(path); });
    m_equipmentUi = std::make_unique<CFrameEquipmentUi>(*m_frame);
    m_equipment->SetUserInterface(m_equipmentUi.get());
    m_equipmentCommands =
        std::make_unique<CEquipmentCommands>(*m_equipment, m_equipmentUi.get(), m_frame.get(),
                                             [this] { return m_frame && m_frame->IsCollectingData() != 0; });
    m_toolsCommands = std::make_unique<CToolsCommands>(*m_equipment, m_document, m_frame.get());
    m_templateCommands.SetOwner(m_frame.get());
    UpdateRecentFileMenu();

    if (!line.error.empty()) {
        DoMessageBox(line.error + "\nUsage: Orvane [--print] [--] [document.ovd]", fw::MB_ICONSTOP, 0);
        m_exitCode = 2;
        return false;
    }
    bool opened = false;
    if (!line.document.empty()) {
        // A document that cannot be read has been reported by the document; the program goes on
        // with an empty one, unless it was only started to print it.
        opened = OpenDocumentFile(line.document);
        if (line.print) {
            // The view an opened document shows prints it; without one there is nothing to print.
            if (opened)
                RegisterViews(cmd::kViewGraph);
            if (opened && !m_frame->Commands().Execute(cmd::kFilePrint)) {
                DoMessageBox("Orvane has no view that prints this document.", fw::MB_ICONSTOP, 0);
                m_exitCode = 1;
            } else if (!opened) {
                m_exitCode = 1;
            }
            return false;
        }
    }
    if (!opened)
        m_document.OnNewDocument();
    RegisterViews(opened ? cmd::kViewGraph : cmd::kViewLaser6D);

    // Before the devices reconnect: the USB lasers, the bridge and the map converters are
    // components, and a cleaned build tree must not leave their entries pointing nowhere.
    const std::string components = CShippedComponents::Ensure();
    if (!components.empty())
        DoMessageBox(components, fw::MB_ICONINFORMATION, 0);
    m_equipment->Initialize();

    m_frame->showMaximized();
    m_frame->setAcceptDrops(true);
    // The settings reach the disk and the splash comes up once the main window is on the screen,
    // so the main window is up first.
    fw::qt::AfterFirstPaint(*m_frame, [this] {
        m_appData.SaveRegistry(m_settings);
        m_splash.ShowSplashScreen(m_frame.get());
    });
    return true;
}

void COrvaneApp::RegisterViews(unsigned firstView) {
    m_frame->SetFirstView(firstView);
    // The frame makes the first view as its maker is registered.
    RegisterGraphViews(*m_frame, *this);
    RegisterDocumentViews(*m_frame, *this);
    RegisterDataCollViews(*m_frame, *this);
    RegisterLaser1DView(*m_frame, m_equipment.get());
    RegisterLaser6DView(*m_frame, m_equipment.get());
}

int COrvaneApp::ExitInstance() {
    if (m_exited)
        return m_exitCode;
    m_exited = true;
    QApplication::instance()->removeEventFilter(&m_splash);
    QApplication::instance()->removeEventFilter(&m_screenFit);
    if (m_frame)
        m_frame->StoreToolBarSwitches();
    m_appData.SaveRegistry(m_settings);
    m_recentFiles.Save(m_settings);
    m_settings.Flush();
    // The drivers are let go while the window they post their keys to still exists.
    m_equipmentCommands.reset();
    m_toolsCommands.reset();
    if (m_equipment) {
        m_equipment->SetUserInterface(nullptr);
        m_equipment.reset();
    }
    if (m_frame) {
        m_box.SetMainWindow(nullptr);
        fw::Context().mainWindow = &m_noWindow;
        m_frame.reset();
    }
    return m_exitCode;
}

int COrvaneApp::DoMessageBox(const std::string& text, unsigned type, unsigned helpId) {
    return m_prompt.Ask(text, std::string(), type, helpId);
}

int COrvaneApp::RunProcess(const std::vector<std::string>& argv, const std::string& workDir, int& error,
                           int waitMs) {
    const fw::Process::Result result = fw::Process::Run(argv, workDir, waitMs);
    error = result.error;
    if (!result.started)
        return 0;
    // A program still running after a bounded wait is reaped later by the process layer.
    if (waitMs != fw::Process::kNoWait && !result.finished)
        return 0;
    return 1;
}

void COrvaneApp::SetPaperOrientation(int orientation) {
    if (orientation == m_paperOrientation || orientation < 1 || orientation > 2)
        return;
    m_paperOrientation = orientation;
    const auto wait = fw::Context().prompt->ShowWait(
        fw::LoadString(orientation == 1 ? ids::kStrPaperPortrait : ids::kStrPaperLandscape));
    // The application's page layout is what every print starts from, with or without a printer.
    m_pageLayout.setOrientation(orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
}

bool COrvaneApp::OpenDocumentFile(const std::string& path) {
    const fw::qt::BusyCursor busy;
    if (!m_document.OpenDocument(path))
        return false;
    m_recentFiles.Add(m_document.GetPathName().empty() ? path : m_document.GetPathName());
    UpdateRecentFileMenu();
    return true;
}

void COrvaneApp::RememberDocument() {
    const std::string& path = m_document.GetPathName();
    if (!path.empty() && m_recentFiles.Get(0) != path) {
        m_recentFiles.Add(path);
        UpdateRecentFileMenu();
    }
}

void COrvaneApp::UpdateRecentFileMenu() {
    if (!m_frame)
        return;
    for (size_t i = 0; i < m_recentFiles.Size(); ++i) {
        QAction* action = m_frame->Commands().Action(cmd::kFileMru1 + unsigned(i));
        const std::string path = m_recentFiles.Get(i);
        action->setVisible(!path.empty());
        // A path of any length or with a line break in it keeps to one line of the menu.
        const QString shown = fw::qt::ToQString(fw::Paths::DisplayText(path, kRecentMenuChars));
        action->setText(QString("&%1 %2").arg(i + 1).arg(QString(shown).replace("&", "&&")));
    }
}

void COrvaneApp::OnFileOpen() {
    QFileDialog dialog(m_frame.get(), "Open", fw::qt::ToQPath(m_appData.GetDefFilePath()),
                       QString(COrvaneDoc::kFileFilter) + ";;All Files (*)");
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OpenDocumentFile(fw::qt::FromQPath(dialog.selectedFiles().front()));
}

void COrvaneApp::OnFilePrintSetup() {
    QPrinter printer;
    printer.setPageLayout(m_pageLayout);
    QPageSetupDialog dialog(&printer, m_frame.get());
    if (dialog.exec() == QDialog::Accepted)
        m_pageLayout = printer.pageLayout();
}

std::vector<fw::qt::FrameSubscription> COrvaneApp::FrameMessages() const {
    return {{fw::msg::kOptionsApply}};
}

intptr_t COrvaneApp::OnFrameMessage(const fw::Message& message) {
    COptionsRules::TakeApply(message, m_appData);
    return 0;
}

bool COrvaneApp::OnUpdateCommand(fw::qt::CommandUi& ui) {
    if (m_equipmentCommands && m_equipmentCommands->OnUpdateCommand(ui))
        return true;
    if (m_toolsCommands && m_toolsCommands->OnUpdateCommand(ui))
        return true;
    if (m_templateCommands.OnUpdateCommand(ui))
        return true;
    const unsigned id = ui.Id();
    if (m_controllerCommands.OnUpdateCommand(ui))
        return true;
    const bool wizardOpen = m_document.GetWizard1d() || m_document.GetWizard6d();
    switch (id) {
    case cmd::kFileNew:
    case cmd::kFileOpen:
        ui.Enable(!wizardOpen);
        return true;
    case cmd::kFileSave:
    case cmd::kFileSaveAs:
        RememberDocument();
        ui.Enable(!wizardOpen && !m_document.GetPathName().empty());
        return true;
    case cmd::kFilePrintSetup:
    case cmd::kToolsOptions:
    case cmd::kAppExit:
    case cmd::kAppAbout:
        ui.Enable();
        return true;
    default:
        break;
    }
    if (id >= cmd::kFileMru1 && id < cmd::kFileMru1 + m_recentFiles.Size()) {
        ui.Enable(!wizardOpen && !m_recentFiles.Get(id - cmd::kFileMru1).empty());
        return true;
    }
    return false;
}

bool COrvaneApp::OnCommand(unsigned id) {
    if (m_controllerCommands.OnCommand(id))
        return true;
    if (m_equipmentCommands && m_equipmentCommands->OnCommand(id))
        return true;
    if (m_toolsCommands && m_toolsCommands->OnCommand(id))
        return true;
    if (m_templateCommands.OnCommand(id))
        return true;
    switch (id) {
    case cmd::kFileNew:
        m_document.NewDocument();
        return true;
    case cmd::kFileOpen:
        OnFileOpen();
        return true;
    case cmd::kFileSave:
    case cmd::kFileSaveAs:
        if ((id == cmd::kFileSave ? m_document.OnFileSave() : m_document.OnFileSaveAs()) && m_frame)
            m_frame->SetStatusText(0, CStatusReports::Saved(m_document.GetPathName()));
        RememberDocument();
        return true;
    case cmd::kFilePrintSetup:
        OnFilePrintSetup();
        return true;
    case cmd::kToolsOptions: {
        CPsOptions options(m_appData, m_frame.get());
        options.exec();
        return true;
    }
    case cmd::kAppAbout: {
        CAboutDlg about(m_frame.get());
        about.exec();
        return true;
    }
    case cmd::kAppExit:
        if (m_frame)
            m_frame->close();
        return true;
    default:
        break;
    }
    if (id >= cmd::kFileMru1 && id < cmd::kFileMru1 + m_recentFiles.Size()) {
        const size_t index = id - cmd::kFileMru1;
        const std::string path = m_recentFiles.Get(index);
        // A recent file that is gone leaves the list, as the open error has told the operator.
        if (!OpenDocumentFile(path) && !QFileInfo::exists(fw::qt::ToQPath(path))) {
            m_recentFiles.Remove(index);
            UpdateRecentFileMenu();
        }
        return true;
    }
    return false;
}
