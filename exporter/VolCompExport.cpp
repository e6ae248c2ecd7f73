/*
 * Runs the main program's VolComp export out of process. Once the document passes the export
 * checks and the operator has picked a target, it writes the document image and the target name
 * into the private folder. It then starts Orvport and waits for it. Success is judged only by
 * whether the target's last write time changed across the run.
 */
#include "exporter/VolCompExport.h"

#include "app/AppData.h"
#include "document/FileChooser.h"
#include "document/OrvaneDoc.h"
#include "errormap/ErrorMapCommands.h"
#include "exporter/HandOverFiles.h"
#include "exporter/HandOverLock.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Process.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

#include <filesystem>
#include <optional>

namespace {

// A null event log pointer is skipped, so tracing never fails.
void Trace(const std::string& text) {
    if (fw::EventLog* log = fw::Context().eventLog)
        log->Trace(text);
}

void ReportHandOverFailure(const std::string& path, const std::string& error) {
    fw::MessageBox(fw::Format("The file %s for the export program could not be written.\n\nCause: %s",
                              path.c_str(), error.c_str()),
                   fw::MB_ICONHAND);
}

// When the file was last written; none when it is not there.
std::optional<std::filesystem::file_time_type> WrittenAt(const std::string& path) {
    // The error_code overload makes a missing or unreadable file yield nullopt instead of
    // throwing.
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return time;
}

} // namespace

CVolCompExport::CVolCompExport() : CVolCompExport(fw::Paths::ExecutableFolder()) {}

CVolCompExport::CVolCompExport(std::string programFolder) : m_programFolder(std::move(programFolder)) {}

std::string CVolCompExport::ProgramPath() const {
    return fw::Paths::Join(m_programFolder, kProgramName);
}

bool CVolCompExport::OnUpdateFileExportVolcomp(const COrvaneDoc& doc) {
    return CErrorMapCommands::OnUpdateFileExportVolcomp(doc);
}

std::string CVolCompExport::OnFileExportVolcomp(COrvaneDoc& doc, CFileChooser& chooser) const {
    Trace("Entered VolComp Export Function OnFileExportVolComp()");
    // A reading no machine can have is named before anything is asked or the export program runs.
    if (const std::string refusal = CErrorMapCommands::ExportRefusal(doc); !refusal.empty()) {
        fw::MessageBox(refusal, fw::MB_ICONEXCLAMATION);
        return {};
    }
    if (!CErrorMapCommands::ConfirmUnmeasured(doc))
        return {};
    const CAppData* settings = fw::Context().appData;
    // Any type but 1 gives the ".cmp" extension; without application data the type is 0.
    const unsigned fileType = settings ? settings->GetVolCompFileType() : 0;

    CFileChooser::Request request;
    request.defaultExt = fw::LoadString(fileType == 1 ? ids::kStrDatExtension : ids::kStrCmpExtension);
    request.filter = fw::LoadString(ids::kStrVolCompCmpFilter);
    request.title = fw::LoadString(ids::kStrExportVolCompTitle);
    request.okButtonText = fw::LoadString(ids::kStrExportButton);
    // Type 1 (".dat") becomes filter index 2, which matches the default extension chosen above.
    request.filterIndex = int(fileType) + 1;
    request.initialFolder = CErrorMapCommands::ExportFolder(doc);
    request.initialName = fw::Paths::RecordName(doc.GetCalInfo().GetFileBaseName());
    Trace("OnFileExportVolComp() - Before CFileDialogEx dialog creation");
    Trace("OnFileExportVolComp() - Before CFileDialogEx doModal");
    std::string target;
    // A cancelled chooser or an empty name ends the export before anything is written.
    if (!chooser.ChooseFile(request, target) || target.empty())
        return {};
    Trace("OnFileExportVolComp() - Do Modal IDOK" + target);

    // The export program reads the target up to the first line feed: a path holding one would be
    // written somewhere else.
    if (target.find('\n') != std::string::npos) {
        fw::MessageBox("The file name must not contain a line break.", fw::MB_ICONHAND);
        return {};
    }
    std::string refusal;
    // The folder is checked before the lock, whose lock file depends on it; an empty result means
    // it was refused, with the cause in refusal.
    if (fw::Paths::PrivateFolder(&refusal).empty()) {
        fw::MessageBox(fw::Format(kNoPrivateFolderFormat, refusal.c_str()), fw::MB_ICONHAND);
        return {};
    }
    // The lock lives until this method returns, so it covers both hand-over writes and Orvport's
    // whole run; an empty Problem means another export holds it.
    CHandOverLock lock;
    if (!lock.TryAcquire()) {
        if (!lock.Problem().empty())
            fw::MessageBox(lock.Problem(), fw::MB_ICONHAND);
        else
            fw::MessageBox(kExportRunningMessage, fw::MB_ICONEXCLAMATION);
        return {};
    }
    std::string error;
    // The image is written before the name; either failure names the file that could not be
    // written, and Orvport is not started.
    if (!CHandOverFiles::WriteImage(doc, error)) {
        ReportHandOverFailure(CHandOverFiles::ImagePath(), error);
        return {};
    }
    if (!CHandOverFiles::WriteName(target, error)) {
        ReportHandOverFailure(CHandOverFiles::NamePath(), error);
        return {};
    }

    // Taken before Orvport runs; nullopt when the target does not exist yet, so any file made
    // during the run counts as written.
    const auto before = WrittenAt(target);
    const std::string program = ProgramPath();
    Trace("Before EXE Open" + program);
    // The operator waits for the export program (the windows still paint); what it did it has shown
    // itself.
    const fw::Process::Result run =
        fw::Process::Run({program}, {}, fw::Process::kInfinite, fw::Context().keepWindowsPainted);
    // Only a failed start is reported here, with the folder Orvport was looked for in and the
    // system's reason.
    if (!run.started) {
        fw::MessageBox(fw::Format(kNotFoundFormat, m_programFolder.c_str(), run.errorText.c_str()),
                       fw::MB_ICONHAND);
        return {};
    }
    const auto after = WrittenAt(target);
    // Example: a target last written at time T and still at T after the run gives empty. A target
    // absent before and present after returns its path. A target gone after the run also gives
    // empty.
    return after && after != before ? target : std::string();
}
