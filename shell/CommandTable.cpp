/*
 * Lists the program's menu and toolbar commands as one table of rows, each giving a command's id,
 * menu text, shortcut, icon resource, tip, status prompt, the menu path it sits in, its group
 * within that menu and the toolbar places of its buttons. Menu paths are string constants of
 * slash-separated menu names, toolbar places come from On and are joined with operator+, and icon
 * paths come from the ICON macro. The rows at the end give an empty menu path or none, with
 * toolbar places where they have buttons. The two functions at the end hand out the table and the
 * data-collection path.
 */
#include "shell/CommandTable.h"

#include "app/CommandIds.h"
#include "shell/ViewToolBars.h"

namespace {

using fw::qt::CommandDef;
using fw::qt::ToolBarPlace;
using Bars = CViewToolBars;

// Joins a name into a resource path at compile time by string-literal concatenation, so it takes
// only a literal: ICON("file_new") becomes ":/icons/file_new.svg", a path into the Qt resource
// system. A name held in a variable would not compile here.
#define ICON(name) ":/icons/" name ".svg"

// The menus and submenus the commands stand in.
constexpr const char* kFile = "&File";
// A submenu path names its parent first, spelled exactly as the parent's own constant: this one
// repeats kFile's "&File" before the slash. The import rows all sit in group 1 of it, and the
// ampersand marks the mnemonic letter as in Qt menu text.
constexpr const char* kImport = "&File/&Import";
// Holds the ASCII, spreadsheet, three volumetric compensation and download rows, all in group 1;
// five of them also have Import/Export toolbar buttons, four in group 1 and the download in group
// 2.
constexpr const char* kExport = "&File/&Export";
// Its four rows, create, edit, compare and convert, have no shortcut, icon or toolbar place.
constexpr const char* kTemplates = "&File/CMM Calibration &Template";
// Only the create and edit rows use this path; importing fixture data sits under kImport and
// editing the document's fixture correction under kCalibration.
constexpr const char* kFixtureFiles = "&File/&Fixture Correction File";
// Group 0 holds the six view switches on F2 to F7, each with a Views toolbar button at places 0 to
// 5 of group 0; the status bar row is in group 1.
constexpr const char* kView = "&View";
// Its nine rows, one per toolbar, have no icon or tip and all sit in group 1 of the submenu.
constexpr const char* kToolBars = "&View/&Toolbars";
// Every row here is in group 0; the wizard row alone places buttons on two toolbars, the Monitor
// and 1-D LASER bars, each at group 1, order 0.
constexpr const char* kCalibration = "&Calibration";
// Rows here use groups 0 to 3: 0 for the slope, hysteresis, line, tail and print commands, 1 for
// the data types, 2 for the axes and 3 for deleting, editing and smoothing run data. Data-type and
// axis rows take ids counted from a base, as kDisplayTypeLinear + 5 for yaw.
constexpr const char* kGraph = "&Graph";
// Eight run rows with ids kDeleteErrorRun1 to kDeleteErrorRun1 + 6 and then kDeleteErrorRun8 as
// its own constant, all in group 3 like the kGraph rows they follow.
constexpr const char* kDeleteSelected = "&Graph/Delete &Selected Error of";
// Same layout as kDeleteSelected: kDeleteRun1 to kDeleteRun1 + 6, then kDeleteRun8, in group 3;
// these prompts speak of all data of a run, the others of the displayed error data.
constexpr const char* kDeleteAll = "&Graph/Delete &All Errors of";
// Group 0 holds the equipment, system, level, log, move and drift rows, each with a Monitor bar
// button and four of them also on the 1-D LASER bar; only the options row is in group 1.
constexpr const char* kTools = "&Tools";
// Two rows, axis measurement and straightness indicator against the laser, both in group 0 with no
// shortcut or toolbar place.
constexpr const char* kMetrology = "&Tools/&Metrology Tests";
// Holds only the 6-D counter zero row; the 1-D row with the same "&Zero Counter" text lives under
// kLasers1D.
constexpr const char* kLasers6D = "&Tools/Lasers &6-D";
// Zero and reset rows for the 1-D laser, both in group 0.
constexpr const char* kLasers1D = "&Tools/Lasers &1-D";
// Home, direct comm, reset and thermal model rows; only direct comm has a shortcut, Ctrl+Shift+D.
constexpr const char* kCmm = "&Tools/&CMM";
// Context help shares group 0 with the home page row, about is alone in group 1, and context help
// and about have Standard toolbar buttons in group 1.
constexpr const char* kHelp = "&Help";
// A top-level path with no slash, holding only the abort row; the last function below returns this
// same pointer.
constexpr const char* kDataCollection = "&Data Collection";

// A button of the command on one toolbar: the bar, its group there and its place in the group.
std::vector<ToolBarPlace> On(Bars::Bar bar, int group, int order) {
    // Wraps one place in a one-element vector, converting the bar to int for ToolBarPlace's first
    // member; for example On(Bars::kGraph, 3, 2) puts the Run 3 button at place 2 of group 3 on
    // the Graph bar.
    return {ToolBarPlace{int(bar), group, order}};
}

// A command on two toolbars.
std::vector<ToolBarPlace> operator+(std::vector<ToolBarPlace> first,
                                    const std::vector<ToolBarPlace>& second) {
    // first is taken by value, so the caller's vector is untouched and the copy grows by second's
    // places in order: On(Bars::kMonitor, 1, 0) + On(Bars::kLaser1D, 1, 0) yields two places,
    // Monitor first. The table finds this operator because it lives in the same unnamed namespace;
    // argument lookup alone would search std and the namespace of ToolBarPlace, not here.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Rows in menu order: {id, text, shortcut, icon, tip, prompt, menu, group in the menu,
// its toolbars}.
const std::vector<CommandDef> kCommands = {
    // File
    {cmd::kFileNew, "&New", "Ctrl+N", ICON("file_new"), "New", "Create a new calibration document", kFile, 0,
     On(Bars::kStandard, 0, 0)},
    {cmd::kFileOpen, "&Open...", "Ctrl+O", ICON("file_open"), "Open", "Open an existing calibration document",
     kFile, 0, On(Bars::kStandard, 0, 1)},
    {cmd::kFileSave, "&Save", "Ctrl+S", ICON("file_save"), "Save", "Save the calibration document", kFile, 0,
     On(Bars::kStandard, 0, 2)},
    {cmd::kFileSaveAs, "Save &As...", "", "", "Save As", "Save the calibration document under a new name",
     kFile, 0},
    {cmd::kFileProperties, "Proper&ties...", "Ctrl+T", "", "Properties",
     "Edit the properties of the calibration", kFile, 0},
    {cmd::kFileImportAscii, "ZIR &ASCII File...", "", ICON("import_ascii"), "Import ZIR ASCII File",
     "Import measured data from a ZIR ASCII file", kImport, 1, On(Bars::kImpExp, 0, 0)},
    {cmd::kImportFixtureCorrection, "&Fixture Correction Data...", "", ICON("import_fixture"),
     "Import Fixture Correction Data", "Import a fixture correction data file", kImport, 1,
     On(Bars::kImpExp, 3, 0)},
    {cmd::kFileImportOrvaneV1, "&Orvane Legacy Document (V1)", "", "", "Open Legacy Document",
     "Open a calibration document of the first file version", kImport, 1},
    {cmd::kFileExportAscii, "&ASCII File...", "", ICON("export_ascii"), "Export ASCII File",
     "Export the measured data to an ASCII file", kExport, 1, On(Bars::kImpExp, 1, 0)},
    {cmd::kFileExportExcel, "To &Excel...", "", ICON("export_excel"), "Export to Spreadsheet",
     "Export the measured data to the spreadsheet program", kExport, 1, On(Bars::kImpExp, 1, 1)},
    {cmd::kExportVolCompCmp, "VolComp File (.cmp)", "", ICON("export_cmp"), "Export VolComp File (.cmp)",
     "Write the volumetric compensation file of the controller (.cmp)", kExport, 1, On(Bars::kImpExp, 1, 2)},
    {cmd::kExportVolCompDat, "VolComp File (.dat)", "", ICON("export_dat"), "Export VolComp File (.dat)",
     "Write the volumetric compensation file of the controller (.dat)", kExport, 1, On(Bars::kImpExp, 1, 3)},
    {cmd::kFileExportVolComp, "&VolComp File...", "", "", "Export VolComp File",
     "Write the volumetric compensation file through the export program", kExport, 1},
    {cmd::kDownloadCompFile, "Download Comp File", "", ICON("download_comp"), "Download Comp File",
     "Download Volumetric Compensation File to Controller", kExport, 1, On(Bars::kImpExp, 2, 0)},
    {cmd::kFileBrowse, "&Browse...", "Ctrl+B", ICON("file_browse"), "Browse",
     "Show the default data folder in the file manager", kFile, 1},
    {cmd::kTemplateCreate, "&Create...", "", "", "Create Template", "Create a new CMM calibration template",
     kTemplates, 1},
    {cmd::kTemplateEdit, "Edit...", "", "", "Edit Template", "Edit a CMM calibration template", kTemplates,
     1},
    {cmd::kTemplateCompare, "Compare...", "", "", "Compare Template",
     "Compare a CMM calibration template with the connected CMM", kTemplates, 1},
    {cmd::kTemplateConvertV1, "Convert Legacy Template (V1)...", "", "", "Convert Legacy Template",
     "Convert calibration templates of the first version to the current layout", kTemplates, 1},
    {cmd::kFixtureFileCreate, "&Create...", "", "", "Create Fixture Correction File",
     "Create a fixture correction file", kFixtureFiles, 1},
    {cmd::kFixtureFileEdit, "&Edit...", "", "", "Edit Fixture Correction File",
     "Edit a fixture correction file", kFixtureFiles, 1},
    {cmd::kFilePrint, "&Print...", "Ctrl+P", "", "Print", "Print the current view", kFile, 2},
    {cmd::kFilePrintPreview, "Print Pre&view", "", "", "Print Preview",
     "Show the pages as they will be printed", kFile, 2},
    {cmd::kFilePrintSetup, "P&rint Setup...", "", "", "Print Setup", "Choose the printer and its options",
     kFile, 2},
    {cmd::kFileMru1, "Recent File 1", "", "", "", "Open this document", kFile, 3},
    {cmd::kFileMru1 + 1, "Recent File 2", "", "", "", "Open this document", kFile, 3},
    {cmd::kFileMru1 + 2, "Recent File 3", "", "", "", "Open this document", kFile, 3},
    {cmd::kFileMru1 + 3, "Recent File 4", "", "", "", "Open this document", kFile, 3},
    {cmd::kAppExit, "E&xit", "", "", "Exit", "Quit Orvane; asks to save the document", kFile, 4},

    // View
    {cmd::kViewLaser6D, "&6-D LASER", "F2", ICON("view_laser6d"), "6-D LASER Monitor",
     "Show the 6-D laser monitor", kView, 0, On(Bars::kViews, 0, 0)},
    {cmd::kViewLaser1D, "&1-D LASER", "F3", ICON("view_laser1d"), "1-D LASER Monitor",
     "Show the 1-D laser monitor", kView, 0, On(Bars::kViews, 0, 1)},
    {cmd::kViewGraph, "&Graph Measured", "F4", ICON("view_graph"), "Graph Measured Data",
     "Show the graph of the measured data", kView, 0, On(Bars::kViews, 0, 2)},
    {cmd::kViewGraphErrorMap, "Graph &Errormap", "F5", ICON("view_errormap"), "Graph Errormap",
     "Show the graph of the error map", kView, 0, On(Bars::kViews, 0, 3)},
    {cmd::kViewTable, "T&able", "F6", ICON("view_table"), "Data Table", "Show the measured data as a table",
     kView, 0, On(Bars::kViews, 0, 4)},
    {cmd::kViewReport, "Summary &Report", "F7", ICON("view_report"), "Summary Report",
     "Show the calibration summary report", kView, 0, On(Bars::kViews, 0, 5)},
    {cmd::kToolBarViews, "Views", "", "", "", "Show or hide the Views toolbar", kToolBars, 1},
    {cmd::kToolBarStandard, "Standard", "", "", "", "Show or hide the Standard toolbar", kToolBars, 1},
    {cmd::kToolBarImpExp, "Import/Export", "", "", "", "Show or hide the Import/Export toolbar", kToolBars,
     1},
    {cmd::kToolBarMonitor, "6-D LASER", "", "", "", "Show or hide the Monitor toolbar", kToolBars, 1},
    {cmd::kToolBarLaser1D, "1-D LASER", "", "", "", "Show or hide the 1-D LASER toolbar", kToolBars, 1},
    {cmd::kToolBarGraph, "Graph Measured Data", "", "", "", "Show or hide the Graph toolbar", kToolBars, 1},
    {cmd::kToolBarGraphEM, "Graph Errormap", "", "", "", "Show or hide the Graph Errormap toolbar", kToolBars,
     1},
    {cmd::kToolBarTable, "Table", "", "", "", "Show or hide the Table toolbar", kToolBars, 1},
    {cmd::kToolBarReport, "Report", "", "", "", "Show or hide the Report toolbar", kToolBars, 1},
    {cmd::kViewStatusBar, "&Status Bar", "", "", "", "Show or hide the status bar", kView, 1},

    // Calibration
    {cmd::kCalibrationWizard, "&Calibration Wizard...", "F12", ICON("calibration_wizard"),
     "Calibration Wizard", "Start the calibration wizard", kCalibration, 0,
     On(Bars::kMonitor, 1, 0) + On(Bars::kLaser1D, 1, 0)},
    {cmd::kCalculateErrorMap, "Calculate Error Map", "F9", ICON("calculate_errormap"), "Calculate Error Map",
     "Calculate the volumetric error map", kCalibration, 0, On(Bars::kGraphEM, 1, 0)},
    {cmd::kErrorMapData, "&Error Map Data", "Ctrl+Alt+E", "", "Error Map Data",
     "Select the data the error map is calculated from", kCalibration, 0},
    {cmd::kEditFixtureCorrection, "Edit &Fixture Correction Data", "", ICON("fixture_correction"),
     "Edit Fixture Correction Data", "Edit the fixture correction of the document", kCalibration, 0,
     On(Bars::kGraphEM, 2, 0)},
    {cmd::kEditStdDeflections, "Edit &Standard Deflections", "", ICON("std_deflections"),
     "Edit Standard Deflections", "Edit the standard deflections of the template", kCalibration, 0,
     On(Bars::kGraphEM, 2, 1)},

    // Graph
    {cmd::kRemoveSlope, "Remove Slope", "Ctrl+Alt+S", ICON("remove_slope"), "Remove Slope",
     "Remove the slope of the lines", kGraph, 0, On(Bars::kGraph, 1, 0)},
    {cmd::kRemoveHysteresis, "Remove Hysteresis", "Ctrl+Alt+H", ICON("remove_hysteresis"),
     "Remove Hysteresis", "Remove the hysteresis between out-run and in-run", kGraph, 0,
     On(Bars::kGraph, 1, 1)},
    {cmd::kAverageLine, "Average Line", "Ctrl+Alt+A", ICON("average_line"), "Average Line",
     "Show the average line of the runs", kGraph, 0, On(Bars::kGraph, 2, 0)},
    {cmd::kSmoothAverageLine, "Smooth Average Line", "Ctrl+Alt+M", ICON("smooth_average"),
     "Smooth Average Line", "Show the smoothed average line", kGraph, 0, On(Bars::kGraph, 2, 1)},
    {cmd::kOffsetLines, "Offset Lines", "Ctrl+Alt+L", ICON("offset_lines"), "Offset Lines",
     "Show the lines offset", kGraph, 0, On(Bars::kGraphEM, 3, 1)},
    {cmd::kTruncateTail, "Tunctate tail", "", ICON("truncate_tail"), "Tunctate tail",
     "Remove dummy values at the tail of the data series.", kGraph, 0, On(Bars::kGraphEM, 3, 0)},
    {cmd::kPrintGraphDirect, "Print Current Graph Direct", "", ICON("print_graph"),
     "Print Current Graph Direct", "Print the current graph on the default printer", kGraph, 0,
     On(Bars::kGraph, 0, 0) + On(Bars::kGraphEM, 0, 0)},
    {cmd::kDisplayTypeLinear, "&Linear", "", "", "Linear", "Show the linear errors", kGraph, 1},
    {cmd::kDisplayTypeLinear + 1, "&Horizontal Straightness", "", "", "Horizontal Straightness",
     "Show the horizontal straightness errors", kGraph, 1},
    {cmd::kDisplayTypeLinear + 2, "&Vertical Straightness", "", "", "Vertical Straightness",
     "Show the vertical straightness errors", kGraph, 1},
    {cmd::kDisplayTypeLinear + 3, "&Roll", "", "", "Roll", "Show the roll errors", kGraph, 1},
    {cmd::kDisplayTypeLinear + 4, "&Pitch", "", "", "Pitch", "Show the pitch errors", kGraph, 1},
    {cmd::kDisplayTypeLinear + 5, "&Yaw", "", "", "Yaw", "Show the yaw errors", kGraph, 1},
    {cmd::kDisplayTypeEnvironment, "&Environment Data", "", "", "Environment Data",
     "Show the environment data", kGraph, 1},
    {cmd::kDisplayAxisX, "Analyse &X-Axis", "", "", "Analyse X-Axis", "Show the X axis", kGraph, 2},
    {cmd::kDisplayAxisX + 1, "Analyse &Y-Axis", "", "", "Analyse Y-Axis", "Show the Y axis", kGraph, 2},
    {cmd::kDisplayAxisZ, "Analyse &Z-Axis", "", "", "Analyse Z-Axis", "Show the Z axis", kGraph, 2},
    {cmd::kDeleteErrorRun1, "Run &1", "", "", "", "Delete the displayed error data of run 1", kDeleteSelected,
     3},
    {cmd::kDeleteErrorRun1 + 1, "Run &2", "", "", "", "Delete the displayed error data of run 2",
     kDeleteSelected, 3},
    {cmd::kDeleteErrorRun1 + 2, "Run &3", "", "", "", "Delete the displayed error data of run 3",
     kDeleteSelected, 3},
    {cmd::kDeleteErrorRun1 + 3, "Run &4", "", "", "", "Delete the displayed error data of run 4",
     kDeleteSelected, 3},
    {cmd::kDeleteErrorRun1 + 4, "Run &5", "", "", "", "Delete the displayed error data of run 5",
     kDeleteSelected, 3},
    {cmd::kDeleteErrorRun1 + 5, "Run &6", "", "", "", "Delete the displayed error data of run 6",
     kDeleteSelected, 3},
    {cmd::kDeleteErrorRun1 + 6, "Run &7", "", "", "", "Delete the displayed error data of run 7",
     kDeleteSelected, 3},
    {cmd::kDeleteErrorRun8, "Run &8", "", "", "", "Delete the displayed error data of run 8", kDeleteSelected,
     3},
    {cmd::kDeleteRun1, "Run &1", "", "", "", "Delete all data of run 1", kDeleteAll, 3},
    {cmd::kDeleteRun1 + 1, "Run &2", "", "", "", "Delete all data of run 2", kDeleteAll, 3},
    {cmd::kDeleteRun1 + 2, "Run &3", "", "", "", "Delete all data of run 3", kDeleteAll, 3},
    {cmd::kDeleteRun1 + 3, "Run &4", "", "", "", "Delete all data of run 4", kDeleteAll, 3},
    {cmd::kDeleteRun1 + 4, "Run &5", "", "", "", "Delete all data of run 5", kDeleteAll, 3},
    {cmd::kDeleteRun1 + 5, "Run &6", "", "", "", "Delete all data of run 6", kDeleteAll, 3},
    {cmd::kDeleteRun1 + 6, "Run &7", "", "", "", "Delete all data of run 7", kDeleteAll, 3},
    {cmd::kDeleteRun8, "Run &8", "", "", "", "Delete all data of run 8", kDeleteAll, 3},
    {cmd::kGraphDeleteAll, "Delete All Runs", "", "", "", "Delete every run of the displayed axis", kGraph,
     3},
    {cmd::kAxisDataEdit, "Edit...", "", "", "", "Edit the data of the displayed axis", kGraph, 3},
    {cmd::kAxisDataSmoothing, "Smoothing...", "", "", "", "Set the smoothing weights of the displayed axis",
     kGraph, 3},

    // Tools
    {cmd::kEquipmentManager, "&Equipment Manager...", "F10", ICON("equipment_manager"), "Equipment Manager",
     "Connect and configure the CMM, the lasers and the level", kTools, 0,
     On(Bars::kMonitor, 0, 0) + On(Bars::kLaser1D, 0, 0)},
    {cmd::kSystemInfo, "System Info", "", ICON("system_info"), "System Info",
     "Displays specific information if the current system", kTools, 0,
     On(Bars::kMonitor, 2, 0) + On(Bars::kLaser1D, 2, 0)},
    {cmd::kShowLevelSensors, "&Show Level Sensors", "", ICON("level_sensors"), "Show Level Sensors",
     "Toggle Level Sensors", kTools, 0, On(Bars::kMonitor, 2, 1)},
    {cmd::kToggleCommLog, "Toggle Comm Log", "", ICON("comm_log"), "Toggle Comm Log",
     "Show or hide the communication between CMM and Host", kTools, 0,
     On(Bars::kMonitor, 2, 2) + On(Bars::kLaser1D, 2, 1)},
    {cmd::kCmmMove, "&Move...", "", ICON("cmm_move"), "Move CMM", "Move the CMM to a position", kTools, 0,
     On(Bars::kMonitor, 3, 0) + On(Bars::kLaser1D, 3, 0)},
    {cmd::kShowDriftInfo, "Show drift info", "", ICON("drift_info"), "Drift Info", "Drift Info", kTools, 0,
     On(Bars::kMonitor, 4, 0)},
    {cmd::kResetDriftInfo, "Reset Drift Info", "", ICON("drift_reset"), "Reset Drift Info",
     "Reset Drift Info", kTools, 0, On(Bars::kMonitor, 4, 1)},
    {cmd::kMetrologyAxisMeasurement, "&CMM Axis Measurement...", "", "", "CMM Axis Measurement",
     "Measure one CMM axis against the laser", kMetrology, 0},
    {cmd::kMetrologyStrIndLaser, "&Straightness Indicator vs. Laser...", "", "", "Straightness Indicator",
     "Compare the straightness indicator with the laser", kMetrology, 0},
    {cmd::kLaser6dZero, "&Zero Counter", "", "", "Zero 6-D Counter", "Zero the counter of the 6-D laser",
     kLasers6D, 0},
    {cmd::kLaser1dZero, "&Zero Counter", "", "", "Zero 1-D Counter", "Zero the counter of the 1-D laser",
     kLasers1D, 0},
    {cmd::kLaser1dReset, "&Reset", "", "", "Reset 1-D Laser", "Reset the 1-D laser", kLasers1D, 0},
    {cmd::kCmmHome, "&Home!", "", "", "Home CMM", "Home the machine", kCmm, 0},
    {cmd::kDirectComm, "Direct Comm...", "Ctrl+Shift+D", "", "Direct Comm",
     "Talk to the CMM controller through a terminal program", kCmm, 0},
    {cmd::kCmmReset, "&Reset!", "", "", "Reset CMM", "Clear the error state of the CMM controller", kCmm, 0},
    {cmd::kUpdateThermalModel, "Update Thermal Model...", "", "", "Update Thermal Model",
     "Update the controller's thermal model from the temperatures of the measured runs", kCmm, 0},
    {cmd::kToolsOptions, "&Options", "", "", "Options",
     "Change the folders, files and notifications of Orvane", kTools, 1},

    // Help
    {cmd::kContextHelp, "What's &This?", "Shift+F1", ICON("context_help"), "Help",
     "Display help for clicked on buttons, menus and windows", kHelp, 0, On(Bars::kStandard, 1, 0)},
    {cmd::kHelpHomePage, "Trelmark on the &Web", "", "", "", "Open the Trelmark home page in the browser",
     kHelp, 0},
    {cmd::kAppAbout, "&About Orvane...", "", ICON("app_about"), "About",
     "Display program information, version number and copyright", kHelp, 1, On(Bars::kStandard, 1, 1)},

    // Data collection, in place of the main menu while a run goes on
    {cmd::kDataCollAbort, "Abort", "", ICON("abort"), "Abort", "Abort the data collection", kDataCollection,
     0},

    // Only on a toolbar, or run from dialogs and views
    {cmd::kUploadCompFile, "Upload Comp File", "", "", "Upload Comp File",
     "Read the volumetric compensation file back from the controller"},
    {cmd::kDownloadConstants, "Download Constants", "", "", "Download Constants",
     "Send the controller's constants to the controller"},
    {cmd::kUploadConstants, "Upload Constants", "", "", "Upload Constants",
     "Read the controller's constants back from the controller"},
    {cmd::kViewDataColl1D, "1-D Data Collection", "", "", "", "Data collection with the 1-D laser"},
    {cmd::kViewDataColl6D, "6-D Data Collection", "", "", "", "Data collection with the 6-D laser"},
    {cmd::kDeleteAxisData, "Delete Axis Data", "", "", "", "Delete measured data of the displayed axis"},
    {cmd::kChooseRun1, "Run 1", "", ICON("run1"), "Run 1", "Use run 1 in the error map", "", 0,
     On(Bars::kGraph, 3, 0)},
    {cmd::kChooseRun1 + 1, "Run 2", "", ICON("run2"), "Run 2", "Use run 2 in the error map", "", 0,
     On(Bars::kGraph, 3, 1)},
    {cmd::kChooseRun1 + 2, "Run 3", "", ICON("run3"), "Run 3", "Use run 3 in the error map", "", 0,
     On(Bars::kGraph, 3, 2)},
    {cmd::kChooseRun1 + 3, "Run 4", "", ICON("run4"), "Run 4", "Use run 4 in the error map", "", 0,
     On(Bars::kGraph, 3, 3)},
    {cmd::kChooseRun1 + 4, "Run 5", "", ICON("run5"), "Run 5", "Use run 5 in the error map", "", 0,
     On(Bars::kGraph, 3, 4)},
    {cmd::kChooseRun1 + 5, "Run 6", "", ICON("run6"), "Run 6", "Use run 6 in the error map", "", 0,
     On(Bars::kGraph, 3, 5)},
    {cmd::kChooseRun1 + 6, "Run 7", "", ICON("run7"), "Run 7", "Use run 7 in the error map", "", 0,
     On(Bars::kGraph, 3, 6)},
    {cmd::kChooseRun1 + 7, "Run 8", "", ICON("run8"), "Run 8", "Use run 8 in the error map", "", 0,
     On(Bars::kGraph, 3, 7)},
    {cmd::kPrintTableDirect, "Print Data Table Direct", "", ICON("print_table"), "Print Data Table Direct",
     "Print the data table on the default printer", "", 0, On(Bars::kTable, 0, 0)},
    {cmd::kPrintReportDirect, "Print Calibration Report Direct", "", ICON("print_report"),
     "Print Calibration Report Direct", "Print the calibration report on the default printer", "", 0,
     On(Bars::kReport, 0, 0)},
};

} // namespace

// Returns a reference to the namespace-scope vector, so every caller sees the same const rows in
// the order written, without a copy, for as long as the program runs.
const std::vector<CommandDef>& OrvaneCommandTable() {
    return kCommands;
}

// Hands out the same pointer the abort row stores as its menu path, so a caller comparing texts
// matches that row's menu.
const char* OrvaneDataCollectionMenu() {
    return kDataCollection;
}
