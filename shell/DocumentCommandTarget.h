#pragma once

#include "document/DocumentCommands.h"
#include "errormap/ErrorMapCommands.h"
#include "exporter/VolCompExport.h"
#include "framework/qt/CommandTarget.h"
#include "shell/NotingFileChooser.h"

#include <string>

class CDocumentDialogs;
class CFileChooser;
class CMainFrame;
class COrvaneDoc;

// The document's place in the frame's command chain: the document commands, Calculate Error Map
// (F9), the in-process ".cmp" and ".dat" exports, the export through Orvport and the legacy
// document import. The frame's view rules still disable what only certain views offer.
class CDocumentCommandTarget : public fw::qt::CommandTarget {
public:
    CDocumentCommandTarget(COrvaneDoc& doc, CDocumentDialogs& dialogs, CFileChooser& chooser,
                           CMainFrame* frame = nullptr);

    // Orvport from another folder than the program's (tests).
    void SetExportProgramFolder(const std::string& folder) { m_volComp = CVolCompExport(folder); }

    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

private:
    bool UpdateOwn(unsigned id, CommandState& state) const;
    // The message pane says what the command made.
    void Report(const std::string& text) const;
    // An export that wrote nothing after a file was chosen has failed; a cancelled one leaves the
    // pane as it was.
    void ReportExport(const std::string& path) const;

    COrvaneDoc& m_doc;
    CFileChooser& m_chooser;
    CNotingFileChooser m_exportChooser;
    CMainFrame* m_frame;
    CDocumentCommands m_commands;
    CErrorMapCommands m_errorMaps;
    CVolCompExport m_volComp;
};
