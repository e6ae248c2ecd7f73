#pragma once

// Command ids that travel between parts of the program. The numbers are the program's own.
// A command is posted to the main window as a message whose id is the command id.
namespace cmd {

// View switch of the main frame.
inline constexpr unsigned kViewLaser6D = 32770;
inline constexpr unsigned kViewLaser1D = 32771;
inline constexpr unsigned kViewGraph = 32772;
inline constexpr unsigned kViewGraphErrorMap = 32773;
inline constexpr unsigned kViewTable = 32774;
inline constexpr unsigned kViewReport = 32775;
inline constexpr unsigned kViewDataColl1D = 32776;
inline constexpr unsigned kViewDataColl6D = 32777;

// The framework's commands.
inline constexpr unsigned kFileNew = 57600;
inline constexpr unsigned kFileOpen = 57601;
inline constexpr unsigned kFileSave = 57603;
inline constexpr unsigned kFileSaveAs = 57604;
inline constexpr unsigned kFilePrintSetup = 57606;
inline constexpr unsigned kFilePrint = 57607;
inline constexpr unsigned kFilePrintPreview = 57609;
inline constexpr unsigned kFileMru1 = 57616; // .. 57619, the four recent files
inline constexpr unsigned kAppAbout = 57664;
inline constexpr unsigned kAppExit = 57665;
inline constexpr unsigned kContextHelp = 57669;
inline constexpr unsigned kViewStatusBar = 59393;

// Toolbar switches.
inline constexpr unsigned kToolBarStandard = 32780;
inline constexpr unsigned kToolBarImpExp = 32781;
inline constexpr unsigned kToolBarViews = 32782;
inline constexpr unsigned kToolBarLaser1D = 32783;
inline constexpr unsigned kToolBarMonitor = 32927;
inline constexpr unsigned kToolBarGraph = 32928;
inline constexpr unsigned kToolBarTable = 32929;
inline constexpr unsigned kToolBarReport = 32930;
inline constexpr unsigned kToolBarGraphEM = 32943;

// Frame commands.
inline constexpr unsigned kFileBrowse = 32885;
inline constexpr unsigned kHelpHomePage = 33032;
inline constexpr unsigned kDataCollAbort = 32898;

// Commands the views, the document and the application handle; the frame shows them.
inline constexpr unsigned kFileExportAscii = 32786;
inline constexpr unsigned kCalibrationWizard = 32790;
inline constexpr unsigned kToggleCommLog = 32843;
inline constexpr unsigned kFileImportAscii = 32847;
inline constexpr unsigned kChooseRun1 = 32861; // .. 32868, runs 1 to 8
inline constexpr unsigned kChooseRun8 = 32868;
inline constexpr unsigned kRemoveSlope = 32870;
inline constexpr unsigned kRemoveHysteresis = 32871;
inline constexpr unsigned kSystemInfo = 32881;
inline constexpr unsigned kEquipmentManager = 32900;
inline constexpr unsigned kShowLevelSensors = 32905;
inline constexpr unsigned kErrorMapData = 32911;
inline constexpr unsigned kDeleteAxisData = 32912;
inline constexpr unsigned kOffsetLines = 32924;
inline constexpr unsigned kAverageLine = 32925;
inline constexpr unsigned kSmoothAverageLine = 32926;
inline constexpr unsigned kPrintGraphDirect = 32932;
inline constexpr unsigned kPrintReportDirect = 32933;
inline constexpr unsigned kPrintTableDirect = 32934;
inline constexpr unsigned kCalculateErrorMap = 32937;
inline constexpr unsigned kTruncateTail = 32942;
inline constexpr unsigned kEditFixtureCorrection = 32955;
inline constexpr unsigned kExportVolCompDat = 32958;
inline constexpr unsigned kExportVolCompCmp = 32959;
inline constexpr unsigned kImportFixtureCorrection = 32961;
inline constexpr unsigned kDownloadCompFile = 32963;
// Reached by no menu item, button or key of their own.
inline constexpr unsigned kUploadCompFile = 33044;
inline constexpr unsigned kDownloadConstants = 33048;
inline constexpr unsigned kUploadConstants = 33049;
inline constexpr unsigned kUpdateThermalModel = 33057;
inline constexpr unsigned kCmmMove = 32983;
inline constexpr unsigned kEditStdDeflections = 32989;
inline constexpr unsigned kFileExportExcel = 33038;
inline constexpr unsigned kShowDriftInfo = 33041;
inline constexpr unsigned kResetDriftInfo = 33042;
// Laser counters and the CMM reset of the Tools menu.
inline constexpr unsigned kCmmReset = 32901;
inline constexpr unsigned kCmmHome = 32902;
inline constexpr unsigned kDirectComm = 32903;
inline constexpr unsigned kLaser6dZero = 32904;
inline constexpr unsigned kLaser1dZero = 32969;
inline constexpr unsigned kLaser1dReset = 32970;
// Calibration templates and fixture-correction files of the File menu.
inline constexpr unsigned kTemplateCreate = 32788;
inline constexpr unsigned kTemplateEdit = 32884;
inline constexpr unsigned kTemplateCompare = 32956;
inline constexpr unsigned kTemplateConvertV1 = 32987;
inline constexpr unsigned kFixtureFileCreate = 32935;
inline constexpr unsigned kFixtureFileEdit = 32936;
// The Options sheet of the Tools menu.
inline constexpr unsigned kToolsOptions = 32906;
// Context menu of the communication-log window: empty the log.
inline constexpr unsigned kClearCommLog = 33053;

// The document's commands.
inline constexpr unsigned kFileProperties = 32787;
inline constexpr unsigned kFileExportVolComp = 32848;
inline constexpr unsigned kDisplayAxisX = 32908; // .. 32910, X, Y, Z
inline constexpr unsigned kDisplayAxisZ = 32910;
inline constexpr unsigned kDisplayTypeLinear = 32974; // .. 32980, linear to environment data
inline constexpr unsigned kDisplayTypeEnvironment = 32980;
inline constexpr unsigned kMetrologyAxisMeasurement = 32982;
inline constexpr unsigned kMetrologyStrIndLaser = 32984;
inline constexpr unsigned kFileImportOrvaneV1 = 32985;
inline constexpr unsigned kDeleteErrorRun1 = 33015; // .. 33022
inline constexpr unsigned kDeleteErrorRun8 = 33022;
inline constexpr unsigned kDeleteRun1 = 33023; // .. 33030
inline constexpr unsigned kDeleteRun8 = 33030;
inline constexpr unsigned kAxisDataEdit = 33040;
inline constexpr unsigned kAxisDataSmoothing = 33056;
inline constexpr unsigned kGraphDeleteAll = 33060;

// ---- The 6-D alignment wizard's target-monitor menu ----
inline constexpr unsigned kAlignCorrectTranslations = 32813;
inline constexpr unsigned kAlignAutoDetect = 32817;
inline constexpr unsigned kAlignCorrectRotation = 32818;
inline constexpr unsigned kAlignMoveToInitPos = 32825;
inline constexpr unsigned kAlignChooseXPositive = 32888; // .. 32895: X, Y, Z from X, Z from Y, + and -
inline constexpr unsigned kAlignChooseZFromYNegative = 32895;
inline constexpr unsigned kAlignAbort = 32931;
inline constexpr unsigned kMonitorZoom10 = 32966;
inline constexpr unsigned kMonitorZoom50 = 32841;
inline constexpr unsigned kMonitorZoom100 = 32836; // .. 32840: 100, 200, 300, 400, 500 %
inline constexpr unsigned kMonitorZoom500 = 32840;
// ---- end of the 6-D alignment wizard's menu ----

} // namespace cmd
