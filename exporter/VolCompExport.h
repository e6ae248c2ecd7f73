#pragma once

#include <string>

class CFileChooser;
class COrvaneDoc;

// The main program's "VolComp File..." export: the operator picks the target, the current
// document is handed over to the export program Orvport through the hand-over files, and the
// program waits until Orvport has ended. One export at a time: a second one is told that an export
// is running.
class CVolCompExport {
public:
    static constexpr const char* kProgramName = "Orvport";
    // With the program's folder and the system's reason.
    static constexpr const char* kNotFoundFormat =
        "The export program Orvport could not be started from the folder %s.\nCause: %s\n\nOrvport is "
        "installed in the same folder as the Orvane program; install Orvane again if it is missing there.";
    // With the reason the private folder of the hand-over files is refused.
    static constexpr const char* kNoPrivateFolderFormat =
        "The folder for the export program's files cannot be used, so nothing was exported.\n\nCause: %s";
    static constexpr const char* kExportRunningMessage =
        "Another VolComp file export is running.\nPlease try again when it has finished.";

    // Orvport from the program's own folder.
    CVolCompExport();
    // Orvport from another folder.
    explicit CVolCompExport(std::string programFolder);

    // The command; enabled as the in-process export commands are. A document that the in-process
    // export refuses (CErrorMapCommands::ExportRefusal) is refused before anything is asked.
    // The file the export program wrote (it was made or changed while it ran), else empty.
    std::string OnFileExportVolcomp(COrvaneDoc& doc, CFileChooser& chooser) const;
    static bool OnUpdateFileExportVolcomp(const COrvaneDoc& doc);

    std::string ProgramPath() const;

private:
    std::string m_programFolder;
};
