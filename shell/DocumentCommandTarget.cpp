/*
 * Puts the document's own commands in the frame's command chain ahead of the generic document
 * commands. UpdateOwn works out the enabled and checked state for both. OnUpdateCommand also lets
 * the frame's view rule disable a command, and OnCommand checks that state again before running
 * anything. Long commands show busy progress while they run, and their results go to the status
 * pane. The export chooser forgets its last choice before each export, so ReportExport can tell a
 * cancelled dialog from an export that wrote nothing.
 */
#include "shell/DocumentCommandTarget.h"

#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "errormap/QmxConversion.h"
#include "framework/core/AppContext.h"
#include "framework/core/MessageSink.h"
#include "framework/qt/BusyWork.h"
#include "shell/MainFrame.h"
#include "shell/StatusReports.h"

#include <optional>

namespace {

CErrorMapCommands::Options MainProgramExport() {
    CErrorMapCommands::Options options;
    // The main program asks before it replaces a file and makes ".dat" maps of the connected controller.
    options.datWriter = CQmxConversion();
    return options;
}

// Commands whose work grows with the document: saving it, the error map and the exports.
bool IsLongWork(unsigned id) {
    switch (id) {
    case cmd::kFileSave:
    case cmd::kFileSaveAs:
    case cmd::kFileExportAscii:
    case cmd::kFileExportExcel:
    case cmd::kCalculateErrorMap:
    case cmd::kExportVolCompCmp:
    case cmd::kExportVolCompDat:
    case cmd::kFileExportVolComp:
        return true;
    default:
        return false;
    }
}

} // namespace

CDocumentCommandTarget::CDocumentCommandTarget(COrvaneDoc& doc, CDocumentDialogs& dialogs,
                                               CFileChooser& chooser, CMainFrame* frame)
    : m_doc(doc), m_chooser(chooser), m_exportChooser(chooser), m_frame(frame),
      m_commands(doc, dialogs, &chooser), m_errorMaps(MainProgramExport()) {}

bool CDocumentCommandTarget::UpdateOwn(unsigned id, CommandState& state) const {
    // The generic commands are asked first, so an id they handle never reaches the cases below.
    if (m_commands.OnUpdate(id, state))
        return true;
    switch (id) {
    case cmd::kCalculateErrorMap:
        state.enabled = CErrorMapCommands::OnUpdateCalibrationCalculateVolcomp(m_doc);
        return true;
    case cmd::kExportVolCompCmp:
    case cmd::kExportVolCompDat:
    case cmd::kFileExportVolComp:
        state.enabled = CErrorMapCommands::OnUpdateFileExportVolcomp(m_doc);
        return true;
    case cmd::kFileImportOrvaneV1:
        // The legacy import is offered only while no 6-D wizard is attached to the document.
        state.enabled = m_doc.GetWizard6d() == nullptr;
        return true;
    default:
        return false;
    }
}

bool CDocumentCommandTarget::OnUpdateCommand(fw::qt::CommandUi& ui) {
    CommandState state;
    if (!UpdateOwn(ui.Id(), state))
        return false;
    // Some document commands belong to certain views; the frame says which.
    fw::qt::CommandUi frameRule(ui.Id());
    // The frame can only take enabling away. If it handles the id and disables it, the command is
    // off; otherwise the document's own state stands.
    if (m_frame && m_frame->OnUpdateCommand(frameRule) && !frameRule.Enabled())
        state.enabled = false;
    ui.Enable(state.enabled);
    ui.SetCheck(state.checked);
    return true;
}

bool CDocumentCommandTarget::OnCommand(unsigned id) {
    CommandState state;
    if (!UpdateOwn(id, state))
        return false;
    // A disabled command still counts as handled, so it is not passed on along the chain.
    if (!state.enabled)
        return true;
    std::optional<fw::qt::BusyWork> busy;
    // The busy state lives until the function returns, so it covers the whole switch. Without a
    // frame it gets no progress object.
    if (IsLongWork(id))
        busy.emplace(m_frame ? &m_frame->Progress() : nullptr);
    switch (id) {
    case cmd::kCalculateErrorMap:
        Report(CErrorMapCommands::OnCalibrationCalculateVolcomp(m_doc) ? CStatusReports::MapCalculated()
                                                                       : CStatusReports::MapNotCalculated());
        return true;
    case cmd::kExportVolCompCmp:
        // Forgetting the earlier choice lets ReportExport see whether this export's dialog was
        // confirmed.
        m_exportChooser.Forget();
        ReportExport(m_errorMaps.OnFileExportVolcompCmp(m_doc, m_exportChooser));
        return true;
    case cmd::kExportVolCompDat:
        m_exportChooser.Forget();
        ReportExport(m_errorMaps.OnFileExportVolcompDat(m_doc, m_exportChooser));
        return true;
    case cmd::kFileExportVolComp:
        m_exportChooser.Forget();
        ReportExport(m_volComp.OnFileExportVolcomp(m_doc, m_exportChooser));
        return true;
    case cmd::kFileImportOrvaneV1:
        // An empty document of the first file version, then the application's Open.
        if (!m_doc.NewDocument())
            return true;
        // The Open posted next starts from an empty document marked as file version 1.0.
        m_doc.SetFileVersion(1.0f);
        // The Open is posted rather than called, so it runs after this command returns. Without a
        // main window nothing is opened.
        if (fw::MessageSink* frame = fw::Context().mainWindow)
            frame->Post(cmd::kFileOpen);
        return true;
    default:
        // Any other id that the generic update claimed is run by the generic commands.
        return m_commands.OnCommand(id);
    }
}

void CDocumentCommandTarget::Report(const std::string& text) const {
    // The text goes to status pane 0. Without a frame, reports are dropped.
    if (m_frame)
        m_frame->SetStatusText(0, text);
}

void CDocumentCommandTarget::ReportExport(const std::string& path) const {
    // An empty path with no file chosen means the dialog was cancelled, and the pane is left as it
    // was.
    if (!path.empty())
        Report(CStatusReports::Exported(path));
    else if (m_exportChooser.Chosen())
        Report(CStatusReports::NotExported());
}
