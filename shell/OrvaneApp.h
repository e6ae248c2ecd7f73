#pragma once

#include "app/AppData.h"
#include "docdialogs/SaveFileChooser.h"
#include "document/OrvaneDoc.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MessageSink.h"
#include "framework/qt/FrameClient.h"
#include "framework/qt/NoticeSender.h"
#include "framework/qt/QtPrompt.h"
#include "framework/qt/ScreenFit.h"
#include "framework/qt/StartupWarmUp.h"
#include "shell/ControllerCommandTarget.h"
#include "shell/EquipmentCommands.h"
#include "shell/RecentFileList.h"
#include "shell/TemplateCommands.h"
#include "shell/ToolsCommands.h"
#include "widgets/MessageBoxPrompt.h"
#include "widgets/SplashFilter.h"
#include "widgets/WndSplash.h"

#include <QPageLayout>

#include <memory>
#include <string>
#include <vector>

class CCalWizardLauncher;
class CDlgMessageBox;
class CDocumentCommandTarget;
class CDocumentDialogsQt;
class CEquipmentMgr;
class CFrameEquipmentUi;
class CMainFrame;

namespace fw {
class EventLog;
class SettingsStore;
} // namespace fw

// The main program: owns the settings, the equipment manager, the document and the main frame;
// starts and ends the program, shows every prompt in the program's own message box, starts outside
// programs and keeps the page layout that every print uses.
class COrvaneApp : public fw::qt::FrameClient {
public:
    // Document string 128: window title, untitled name, type name, filter, extension, file type
    // and its description.
    static constexpr const char* kDocString =
        "Trelmark Metrology - Orvane\nUntitled Calibration Document\nOrvane\nOrvane Files (*.ovd)\n.ovd\n"
        "Orvane.Document\nOrvane Document";
    static constexpr const char* kStartTrace = "Orvane has started Successfully";
    // A recent file's menu line shows at most this many characters of its path.
    static constexpr size_t kRecentMenuChars = 80;
    // Field n (0-6) of the document string.
    static std::string DocString(int field);

    // What the command line asks for.
    struct CommandLine {
        std::string document; // open this document
        bool print = false;   // print it and end
        bool showSplash = true;
        std::string error; // a switch that is not known
    };
    static CommandLine ParseCommandLine(const std::vector<std::string>& args);

    // Installs the application context (settings, event log, prompt, equipment) and writes the
    // start-up trace; the QApplication must exist.
    COrvaneApp(fw::SettingsStore& settings, fw::EventLog& eventLog);
    ~COrvaneApp() override;
    COrvaneApp(const COrvaneApp&) = delete;
    COrvaneApp& operator=(const COrvaneApp&) = delete;

    // The start-up; false ends the program (a print of a document, a failed start).
    bool InitInstance(const std::vector<std::string>& args);
    // Saves the settings and lets the devices go; returns the exit status (0, or non-zero after a
    // bad command line or a print that could not be made).
    int ExitInstance();

    CEquipmentMgr* GetEquipmentMgr() const { return m_equipment.get(); }
    // The open message box, or null; read on the user-interface thread only.
    CDlgMessageBox* GetMsgBox() const { return m_box.OpenBox(); }
    // Every prompt of the program; from a worker thread the box runs on the user-interface thread.
    int DoMessageBox(const std::string& text, unsigned type, unsigned helpId);

    // Starts a program from its argument list; 1 when it started (and, with a wait, ended within
    // it), else 0. error receives the system's error number.
    static int RunProcess(const std::vector<std::string>& argv, const std::string& workDir, int& error,
                          int waitMs);

    // 1 portrait, 2 landscape; the wait window shows only when the orientation changes.
    void SetPaperOrientation(int orientation);
    int GetPaperOrientation() const { return m_paperOrientation; }
    const QPageLayout& PageLayout() const { return m_pageLayout; }

    CAppData& AppData() { return m_appData; }
    COrvaneDoc& Document() { return m_document; }
    CMainFrame* MainFrame() const { return m_frame.get(); }
    // The calibration wizards: their start from the Calibration Wizard command and their sheets.
    CCalWizardLauncher* Wizards() const { return m_wizards.get(); }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }
    // Opens a document as File Open does; false (and the document untouched) when it failed.
    bool OpenDocumentFile(const std::string& path);

    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;
    // The settings' part of the frame's messages: the Options sheet's Apply.
    std::vector<fw::qt::FrameSubscription> FrameMessages() const override;
    intptr_t OnFrameMessage(const fw::Message& message) override;

private:
    // Registers every view with the frame, which opens with firstView.
    void RegisterViews(unsigned firstView);
    void OnFileOpen();
    void OnFilePrintSetup();
    void UpdateRecentFileMenu();
    void RememberDocument();

    fw::SettingsStore& m_settings;
    // First, so that its work goes on beside the rest of the start.
    fw::qt::StartupWarmUp m_warmUp;
    fw::RealClock m_clock;
    // The notices sent off the window thread; it outlives the context that offers it.
    fw::qt::NoticeSender m_notices;
    int m_paperOrientation = 0;
    CAppData m_appData;
    CMessageBoxPrompt m_box;
    fw::qt::QtPrompt m_prompt;
    std::unique_ptr<fw::ScopedContext> m_scope;
    std::unique_ptr<CEquipmentMgr> m_equipment;
    CSaveFileChooser m_fileChooser;
    COrvaneDoc m_document;
    CControllerCommandTarget m_controllerCommands{m_document, m_fileChooser};
    CRecentFileList m_recentFiles;
    fw::NullMessageSink m_noWindow; // where messages go once the frame is gone
    std::unique_ptr<CDocumentDialogsQt> m_docDialogs;
    std::unique_ptr<CDocumentCommandTarget> m_docCommands;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CCalWizardLauncher> m_wizards;
    std::unique_ptr<CFrameEquipmentUi> m_equipmentUi;
    std::unique_ptr<CEquipmentCommands> m_equipmentCommands;
    std::unique_ptr<CToolsCommands> m_toolsCommands;
    CTemplateCommands m_templateCommands{nullptr};
    QPageLayout m_pageLayout;
    CSplashFilter m_splash;
    fw::qt::ScreenFit m_screenFit;
    bool m_comInitialized = false;
    bool m_exited = false;
    int m_exitCode = 0;
};
