#pragma once

#include "document/DataSelection.h"
#include "document/DocumentDialogs.h"

#include <string>

class CFileChooser;
class COrvaneDoc;

// How a command shows in the menus and toolbars.
struct CommandState {
    bool enabled = false;
    bool checked = false;
};

// The commands that act on the calibration document as a whole: what the views display, the graph
// aids, deleting runs, choosing the runs of the error map, the record dialogs, the fixture
// correction import and the ZIR import and ASCII exports. Each works on copies of the records,
// hands them back to the document and announces the change to the views.
class CDocumentCommands {
public:
    static constexpr const char* kConfirmDeleteError =
        "Please confirm to delete the currently selected error data of run %i.";
    // The run number and the displayed axis, so the operator sees which axis loses the run.
    static constexpr const char* kConfirmDeleteRun =
        "Please confirm to delete all data of run %i of the %s.\nNote: This "
        "will cause all data from higher \nrun numbers to be "
        "shifted down.";
    static constexpr const char* kConfirmDeleteAll =
        "This will delete all Data for all Runs for the selected axis\n\nDo you wish to continue?";
    // ---- the single-axis metrology test ----
    static constexpr const char* kCloseForMetrology =
        "The existing calibration document must be closed and a new one created.\nDo you wish to do this?";
    static constexpr const char* kAskSerialNo = "Please enter the machine's serial number.";
    static constexpr const char* kNotHomed = "The CMM has not been homed\nHome the machine first";
    static constexpr const char* kAskFileName = "Please specify a file name (no extension req.)";
    // ---- end of the single-axis metrology test ----

    CDocumentCommands(COrvaneDoc& doc, CDocumentDialogs& dialogs, CFileChooser* chooser = nullptr);

    // True when the id is one of these commands; state then holds its look.
    bool OnUpdate(unsigned id, CommandState& state) const;
    // True when the id is one of these commands (enabled or not); a disabled one does nothing.
    bool OnCommand(unsigned id);

    // The data-selection table the dialog shows, and what its answer does to the document.
    static CDataSelection ReadSelection(const COrvaneDoc& doc);
    static void WriteSelection(COrvaneDoc& doc, const CDataSelection& selection);
    // Fixture import: 0 takes the file's values with the document's serial, 1 adds them.
    static CFixCorrData MergeFixCorr(const CFixCorrData& current, const CFixCorrData& imported, int choice);
    // A smoothing weight (k 1 or 2) of the displayed data type of the displayed axis; hint 106.
    static void SetSmoothingWeight(COrvaneDoc& doc, int k, int value);

    void OnChooseParErr(int type);
    void OnDisplayAxis(int slot);
    void OnChooseRun(int run);
    void OnDeleteError(int run);
    void OnDeleteRun(int run);
    void OnGraphDeleteAll();
    void OnAnalysisErrorMapData();
    void OnFileProperties();
    void OnFileImportFCD();
    void OnFixtureCorrData();
    void OnAnalysisAdvEditStdCoef();
    void OnAxisDataEdit();
    void OnAxisDataSmoothing();
    void OnFileImportAscii();
    void OnFileExportAscii();
    void OnFileExportToExcel();
    void OnToolsMetrologyTestsCmmAxisMeasurement();
    // The calibration wizard start (F12): the document becomes a calibration-wizard document,
    // then the window layer homes the machine and opens the wizard.
    void OnCalibrationWizard();
    CommandState OnUpdateCalibrationWizard() const;

private:
    CommandState RunState(int run) const;
    bool RunHasData(int run) const;
    // Stores the copy of the displayed axis back over the axis it was taken from.
    void StoreDisplayAxis(const CAxisData& axis);
    // The axis list position of the first axis measuring CMM axis 0..2, or -1.
    static int FirstAxisOf(const COrvaneDoc& doc, int cmmAxis);
    bool AskDelete(const std::string& text, unsigned style) const;
    void AfterDelete();
    void Toggle(int (COrvaneDoc::*get)() const, void (COrvaneDoc::*set)(int), bool closesSmoothing);

    COrvaneDoc& m_doc;
    CDocumentDialogs& m_dialogs;
    CFileChooser* m_chooser;
};
