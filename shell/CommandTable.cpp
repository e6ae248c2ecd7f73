#include "shell/CommandTable.h"

#include "shell/CommandIds.h"

namespace {

using fw::qt::CommandDef;

#define ICON(name) ":/icons/" name ".svg"

const std::vector<CommandDef> kCommands = {
    // File
    {cmd::kFileNew, "&New\tCtrl+N", "Ctrl+N", ICON("file_new"), "New", "Create a new calibration document"},
    {cmd::kFileOpen, "&Open...\tCtrl+O", "Ctrl+O", ICON("file_open"), "Open",
     "Open an existing calibration document"},
    {cmd::kFileSave, "&Save\tCtrl+S", "Ctrl+S", ICON("file_save"), "Save", "Save the calibration document"},
    {cmd::kFileSaveAs, "Save &As...", "", "", "Save As", "Save the calibration document under a new name"},
    {cmd::kFileBrowse, "&Browse...\tCtrl+B", "Ctrl+B", ICON("file_browse"), "Browse",
     "Show the default data folder in the file manager"},
    {cmd::kFilePrint, "&Print...\tCtrl+P", "Ctrl+P", "", "Print", "Print the current view"},
    {cmd::kFilePrintPreview, "Print Pre&view", "", "", "Print Preview",
     "Show the pages as they will be printed"},
    {cmd::kFilePrintSetup, "P&rint Setup...", "", "", "Print Setup", "Choose the printer and its options"},
    {cmd::kFileMru1, "Recent File 1", "", "", "", "Open this document"},
    {cmd::kFileMru1 + 1, "Recent File 2", "", "", "", "Open this document"},
    {cmd::kFileMru1 + 2, "Recent File 3", "", "", "", "Open this document"},
    {cmd::kFileMru1 + 3, "Recent File 4", "", "", "", "Open this document"},
    {cmd::kAppExit, "E&xit", "", "", "Exit", "Quit Orvane; asks to save the document"},
    {cmd::kFileImportAscii, "ZIR &ASCII File...", "", ICON("import_ascii"), "Import ZIR ASCII File",
     "Import measured data from a ZIR ASCII file"},
    {cmd::kFileExportAscii, "&ASCII File...", "", ICON("export_ascii"), "Export ASCII File",
     "Export the measured data to an ASCII file"},
    {cmd::kFileExportExcel, "To &Excel...", "", ICON("export_excel"), "Export to Spreadsheet",
     "Export the measured data to the spreadsheet program"},
    {cmd::kExportVolCompCmp, "VolComp File (.cmp)", "", ICON("export_cmp"), "Export VolComp File (.cmp)",
     "Write the volumetric compensation file of the controller (.cmp)"},
    {cmd::kExportVolCompDat, "VolComp File (.dat)", "", ICON("export_dat"), "Export VolComp File (.dat)",
     "Write the volumetric compensation file of the controller (.dat)"},
    {cmd::kDownloadCompFile, "Download Comp File", "", ICON("download_comp"), "Download Comp File",
     "Download Volumetric Compensation File to Controller"},
    {cmd::kImportFixtureCorrection, "&Fixture Correction Data...", "", ICON("import_fixture"),
     "Import Fixture Correction Data", "Import a fixture correction data file"},

    // View
    {cmd::kViewLaser6D, "&6-D LASER", "", ICON("view_laser6d"), "6-D LASER Monitor",
     "Show the 6-D laser monitor"},
    {cmd::kViewLaser1D, "&1-D LASER", "", ICON("view_laser1d"), "1-D LASER Monitor",
     "Show the 1-D laser monitor"},
    {cmd::kViewGraph, "&Graph Measured", "", ICON("view_graph"), "Graph Measured Data",
     "Show the graph of the measured data"},
    {cmd::kViewGraphErrorMap, "Graph &Errormap", "", ICON("view_errormap"), "Graph Errormap",
     "Show the graph of the error map"},
    {cmd::kViewTable, "T&able", "", ICON("view_table"), "Data Table", "Show the measured data as a table"},
    {cmd::kViewReport, "Summary &Report", "", ICON("view_report"), "Summary Report",
     "Show the calibration summary report"},
    {cmd::kViewDataColl1D, "1-D Data Collection", "", "", "", "Data collection with the 1-D laser"},
    {cmd::kViewDataColl6D, "6-D Data Collection", "", "", "", "Data collection with the 6-D laser"},
    {cmd::kToolBarViews, "Views", "", "", "", "Show or hide the Views toolbar"},
    {cmd::kToolBarStandard, "Standard", "", "", "", "Show or hide the Standard toolbar"},
    {cmd::kToolBarImpExp, "Import/Export", "", "", "", "Show or hide the Import/Export toolbar"},
    {cmd::kToolBarMonitor, "6-D LASER", "", "", "", "Show or hide the Monitor toolbar"},
    {cmd::kToolBarLaser1D, "1-D LASER", "", "", "", "Show or hide the 1-D LASER toolbar"},
    {cmd::kToolBarGraph, "Graph Measured Data", "", "", "", "Show or hide the Graph toolbar"},
    {cmd::kToolBarGraphEM, "Graph Errormap", "", "", "", "Show or hide the Graph Errormap toolbar"},
    {cmd::kToolBarTable, "Table", "", "", "", "Show or hide the Table toolbar"},
    {cmd::kToolBarReport, "Report", "", "", "", "Show or hide the Report toolbar"},
    {cmd::kViewStatusBar, "&Status Bar", "", "", "", "Show or hide the status bar"},

    // Calibration and analysis
    {cmd::kCalibrationWizard, "&Calibration Wizard...\tF12", "F12", ICON("calibration_wizard"),
     "Calibration Wizard", "Start the calibration wizard"},
    {cmd::kCalculateErrorMap, "Calculate Error Map\tF9", "F9", ICON("calculate_errormap"),
     "Calculate Error Map", "Calculate the volumetric error map"},
    {cmd::kErrorMapData, "&Error Map Data\tCtrl+Alt+E", "Ctrl+Alt+E", "", "Error Map Data",
     "Select the data the error map is calculated from"},
    {cmd::kDeleteAxisData, "Delete Axis Data", "", "", "", "Delete measured data of the displayed axis"},
    {cmd::kEditFixtureCorrection, "Edit &Fixture Correction Data", "", ICON("fixture_correction"),
     "Edit Fixture Correction Data", "Edit the fixture correction of the document"},
    {cmd::kEditStdDeflections, "Edit &Standard Deflections", "", ICON("std_deflections"),
     "Edit Standard Deflections", "Edit the standard deflections of the template"},
    {cmd::kRemoveSlope, "Remove Slope", "", ICON("remove_slope"), "Remove Slope",
     "Remove the slope of the lines"},
    {cmd::kRemoveHysteresis, "Remove Hysteresis", "", ICON("remove_hysteresis"), "Remove Hysteresis",
     "Remove the hysteresis between out-run and in-run"},
    {cmd::kAverageLine, "Average Line", "", ICON("average_line"), "Average Line",
     "Show the average line of the runs"},
    {cmd::kSmoothAverageLine, "Smooth Average Line", "", ICON("smooth_average"), "Smooth Average Line",
     "Show the smoothed average line"},
    {cmd::kOffsetLines, "Offset Lines", "", ICON("offset_lines"), "Offset Lines", "Show the lines offset"},
    {cmd::kTruncateTail, "Tunctate tail", "", ICON("truncate_tail"), "Tunctate tail",
     "Remove dummy values at the tail of the data series."},
    {cmd::kChooseRun1, "Run 1", "", ICON("run1"), "Run 1", "Use run 1 in the error map"},
    {cmd::kChooseRun1 + 1, "Run 2", "", ICON("run2"), "Run 2", "Use run 2 in the error map"},
    {cmd::kChooseRun1 + 2, "Run 3", "", ICON("run3"), "Run 3", "Use run 3 in the error map"},
    {cmd::kChooseRun1 + 3, "Run 4", "", ICON("run4"), "Run 4", "Use run 4 in the error map"},
    {cmd::kChooseRun1 + 4, "Run 5", "", ICON("run5"), "Run 5", "Use run 5 in the error map"},
    {cmd::kChooseRun1 + 5, "Run 6", "", ICON("run6"), "Run 6", "Use run 6 in the error map"},
    {cmd::kChooseRun1 + 6, "Run 7", "", ICON("run7"), "Run 7", "Use run 7 in the error map"},
    {cmd::kChooseRun1 + 7, "Run 8", "", ICON("run8"), "Run 8", "Use run 8 in the error map"},
    {cmd::kPrintGraphDirect, "Print Current Graph Direct", "", ICON("print_graph"),
     "Print Current Graph Direct", "Print the current graph on the default printer"},
    {cmd::kPrintTableDirect, "Print Data Table Direct", "", ICON("print_table"), "Print Data Table Direct",
     "Print the data table on the default printer"},
    {cmd::kPrintReportDirect, "Print Calibration Report Direct", "", ICON("print_report"),
     "Print Calibration Report Direct", "Print the calibration report on the default printer"},

    // Devices
    {cmd::kEquipmentManager, "&Equipment Manager...\tF10", "F10", ICON("equipment_manager"),
     "Equipment Manager", "Connect and configure the CMM, the lasers and the level"},
    {cmd::kSystemInfo, "System Info", "", ICON("system_info"), "System Info",
     "Displays specific information if the current system"},
    {cmd::kShowLevelSensors, "&Show Level Sensors", "", ICON("level_sensors"), "Show Level Sensors",
     "Toggle Level Sensors"},
    {cmd::kToggleCommLog, "Toggle Comm Log", "", ICON("comm_log"), "Toggle Comm Log",
     "Show or hide the communication between CMM and Host"},
    {cmd::kCmmMove, "&Move...", "", ICON("cmm_move"), "Move CMM", "Move the CMM to a position"},
    {cmd::kShowDriftInfo, "Show drift info", "", ICON("drift_info"), "Drift Info", "Drift Info"},
    {cmd::kResetDriftInfo, "Reset Drift Info", "", ICON("drift_reset"), "Reset Drift Info",
     "Reset Drift Info"},
    {cmd::kLaser6dZero, "&Zero Counter", "", "", "Zero 6-D Counter", "Zero the counter of the 6-D laser"},
    {cmd::kLaser1dZero, "&Zero Counter", "", "", "Zero 1-D Counter", "Zero the counter of the 1-D laser"},
    {cmd::kLaser1dReset, "&Reset", "", "", "Reset 1-D Laser", "Reset the 1-D laser"},
    {cmd::kCmmReset, "&Reset!", "", "", "Reset CMM", "Clear the error state of the CMM controller"},
    {cmd::kDataCollAbort, "Abort", "", ICON("abort"), "Abort", "Abort the data collection"},

    // Help
    {cmd::kContextHelp, "What's &This?", "Shift+F1", ICON("context_help"), "Help",
     "Display help for clicked on buttons, menus and windows"},
    {cmd::kHelpHomePage, "Trelmark on the &Web", "", "", "", "Open the Trelmark home page in the browser"},
    {cmd::kAppAbout, "&About Orvane...", "", ICON("app_about"), "About",
     "Display program information, version number and copyright"},
};

} // namespace

const std::vector<CommandDef>& OrvaneCommandTable() {
    return kCommands;
}
