#pragma once

// Numbers of the string-table texts that code refers to by name. The numbers are the program's
// own identifiers: they travel in messages and must not change.
namespace ids {

// Application
inline constexpr unsigned kStrSectionDefaults = 61500; // "Defaults"

// Message box buttons and check boxes
inline constexpr unsigned kStrButtonOk = 9001;
inline constexpr unsigned kStrButtonCancel = 9002;
inline constexpr unsigned kStrButtonAbort = 9003;
inline constexpr unsigned kStrButtonRetry = 9004;
inline constexpr unsigned kStrButtonIgnore = 9005;
inline constexpr unsigned kStrButtonYes = 9006;
inline constexpr unsigned kStrButtonNo = 9007;
inline constexpr unsigned kStrButtonYesToAll = 9008;
inline constexpr unsigned kStrButtonNoToAll = 9009;
inline constexpr unsigned kStrButtonHelp = 9010;
inline constexpr unsigned kStrButtonContinue = 9011;
inline constexpr unsigned kStrButtonSkip = 9012;
inline constexpr unsigned kStrButtonSkipAll = 9013;
inline constexpr unsigned kStrButtonIgnoreAll = 9014;
inline constexpr unsigned kStrDontDisplayAgain = 9015;
inline constexpr unsigned kStrDontAskAgain = 9016;
inline constexpr unsigned kStrButtonSignUp = 9017;

// --- document ---
inline constexpr unsigned kStrSaveToDefaultFolderFailed = 63003;
inline constexpr unsigned kStrSaveToFolderFailed = 63009; // "The file could not be saved to the folder %s ..."
inline constexpr unsigned kStrError = 61607;                 // "Error"
inline constexpr unsigned kStrImportedTemplateName = 61678;  // "No Template (imported)"
inline constexpr unsigned kStrImportedPersonnel = 61679;     // "No personnel specified (imported)"
inline constexpr unsigned kStrImportedComments = 61680;      // "Imported data file"
inline constexpr unsigned kStrFileNoData = 63080;            // "The file contains no data."
inline constexpr unsigned kStrWrongFileFormat = 63081;       // "Incorrect file format."
inline constexpr unsigned kStrNoParameterFound = 63082;      // "No parameter found in current line."
inline constexpr unsigned kStrCorruptDataFile = 63085;       // "The data file has been corrupted ..."
inline constexpr unsigned kStrCmmTypeNotSupported = 63086;   // "The CMM type specified ... not supported ..."
inline constexpr unsigned kStrSystemErrorLoadingApp = 63120; // "System Error Loading Application"
inline constexpr unsigned kStrUntestedZirVersion = 63502;    // "You are about to import an version ..."
inline constexpr unsigned kStrExportFileReadOnly =
    65469; // "The file could not be saved because ... read-only ..."
inline constexpr unsigned kStrExportFileExists = 65470; // "A file with the same file name already exists ..."
// the ZIR import's refusals, each after its place where it has one
inline constexpr unsigned kStrZirPlace = 65790;           // "Line %i, field \"%s\": "
inline constexpr unsigned kStrZirNotANumber = 65791;      // "\"%s\" is not a finite number. ..."
inline constexpr unsigned kStrZirNotAWholeNumber = 65792; // "\"%s\" is not a whole number. ..."
inline constexpr unsigned kStrZirZeroIncrement = 65793;   // "\"%s\" is no increment: ..."
inline constexpr unsigned kStrZirOutsideRange = 65794;    // "The %s.\nNothing was imported."
// what an axis that holds runs takes, after the field and its value
inline constexpr unsigned kStrRunsLimitsInOrder = 65795;   // "an axis that holds runs has it above ..."
inline constexpr unsigned kStrRunsIncrementAbove0 = 65796; // "an axis that holds runs steps by ..."
inline constexpr unsigned kStrIncrementTooSmall = 65797;   // "an axis takes at most %i steps ..."
// document commands
inline constexpr unsigned kStrImportButton = 61667;       // "Import"
inline constexpr unsigned kStrBrowseFixCorrTitle = 62002; // "Browse for fixture correction file..."
inline constexpr unsigned kStrBrowseAsciiTitle = 62006;   // "Browse for ASCII data file..."
inline constexpr unsigned kStrSelectDataTitle = 62094;    // "Select Data for Errormap Calculation..."
inline constexpr unsigned kStrAsciiFileFilter = 62201;    // "(ASCII) Text Files (*.txt) | *.txt||"
inline constexpr unsigned kStrFixCorrFileFilter = 62204;  // "Fixture Correction Data Files (*.fcd) | *.fcd||"
// --- errormap ---
inline constexpr unsigned kStrExportButton = 61668;       // "Export"
inline constexpr unsigned kStrExportVolCompTitle = 62008; // "Export CMM volumetric compensation file..."
inline constexpr unsigned kStrVolCompCmpDatFilter = 62206;
inline constexpr unsigned kStrBrowseVolCompTitle = 62003; // "Browse for Volumetric Compensation File..."
inline constexpr unsigned kStrCmpExtension = 61524;       // ".cmp"
inline constexpr unsigned kStrDatExtension = 61523;       // ".dat"
inline constexpr unsigned kStrVolCompNotExported = 63072;
inline constexpr unsigned kStrMapNotCalculated = 65725;   // "The error map was not calculated"
inline constexpr unsigned kStrCompFileNotWritten = 65726; // "The compensation file was not written"
inline constexpr unsigned kStrStoredBeyondBound =
    65727; // "%s because run %i of the %s holds\n%s at step ..."
inline constexpr unsigned kStrStoredChange =
    65728; // "%s because run %i of the %s holds\n%s at step ...: ..."
inline constexpr unsigned kStrMapTooFewSteps = 65781; // "The %s takes only %i steps ... at least %i ..."
// --- instruments ---
inline constexpr unsigned kStrCmmPositionError =
    63006; // "The following error has been reported by the CMM ..."
inline constexpr unsigned kStrCmmErrorCaption = 61566; // "CMM Error"
inline constexpr unsigned kStrLaserConfigMismatch =
    65060; // "The current LASER configuration file does not match..."
inline constexpr unsigned kStrConfigFileFilter = 62200;  // "Configuration Files (*.cnf) | *.cnf||"
inline constexpr unsigned kStrCmmNotAlive = 65200;       // "CMM connection not alive."
inline constexpr unsigned kStrLevelNotConnected = 65204; // "Not Connected"
inline constexpr unsigned kStrCmmInitError = 65250;      // "CMM initialization error."
inline constexpr unsigned kStrLaser6DInitError = 65050;  // "Initialization error."
inline constexpr unsigned kStrRenishawInitError = 65090; // "Initialization error"
inline constexpr unsigned kStrLaser1DInitError = 65093;  // "Initialization error"
inline constexpr unsigned kStrReadingProperties = 65784; // "Orvane is reading the properties of ..."
// --- cmm ---
inline constexpr unsigned kStrCmmLinkLost = 65710;       // "The connection to the CMM controller was lost%s..."
inline constexpr unsigned kStrCmmNoAnswerInTime = 65711; // "The CMM controller did not answer %s in ..."
inline constexpr unsigned kStrCmmKeptSending = 65712;    // "The CMM controller kept sending: %i lines ..."
inline constexpr unsigned kStrCmmStatusRequest = 65713;  // "the status request"
inline constexpr unsigned kStrCmmCommandRequest = 65714; // "the command \"%s\""
inline constexpr unsigned kStrCmmDamagedStatus = 65715;  // "The CMM controller sent a damaged answer ..."
inline constexpr unsigned kStrCmmBusyAtConnect = 65716;  // "The CMM controller answered that it is busy ..."
inline constexpr unsigned kStrSensorsNotWorking = 65464; // "The following configured sensor(s)\n..."
inline constexpr unsigned kStrPartSensor = 65465;        // "Part Sensor"
inline constexpr unsigned kStrXAxis = 61602;             // "X - Axis"
inline constexpr unsigned kStrYAxis = 61603;             // "Y - Axis"
inline constexpr unsigned kStrZAxis = 61604;             // "Z - Axis"
// --- runs ---
inline constexpr unsigned kStrWaitingAfterMove = 61585;     // "Waiting..."
inline constexpr unsigned kStrWaitingAfterStep = 61587;     // "Waiting..."
inline constexpr unsigned kStrRunStatusOutEstimate = 61658; // "Run %i of %i: ... out-run (est. %i min ..."
inline constexpr unsigned kStrRunStatusIn = 61659;          // "Run %i of %i: ... of the in-run  (est. ..."
inline constexpr unsigned kStrEightRunsComplete = 62141;    // "The current version of Orvane supports ..."
inline constexpr unsigned kStrOfflineLaserNoSideways = 65490; // "The offline laser measures no ..."
inline constexpr unsigned kStrVelocitySetupError = 63007;
inline constexpr unsigned kStrAccelSetupError = 63008;
inline constexpr unsigned kStrAveragingSample = 65466; // "LASER: Averaging, Current Sample = %i"
inline constexpr unsigned kStrCollection6dDone = 65467;
inline constexpr unsigned kStrRunStatusOut = 65468; // "Run %i of %i: ... of the out-run..."
// the end of a run, and the steps it refuses
inline constexpr unsigned kStrRunKeptAfterAbort = 65720; // "Run %i was already complete and was kept."
inline constexpr unsigned kStrCmmNotGivenUp = 65721;     // "The CMM could not be given up at the end ..."
inline constexpr unsigned kStrLaserNotGivenUp = 65722;   // "The 1-D laser could not be given up ..."
inline constexpr unsigned kStrStepChangeRefusal = 65723; // "Step %i of the %s of run %i gave %s at %s: ..."
inline constexpr unsigned kStrStepChangeCause = 65724;   // "No machine's error changes between two ..."
// values a set-up could not read of the CMM
inline constexpr unsigned kStrSetupValuesNotRead = 65740; // "The CMM controller did not give %s ..."
inline constexpr unsigned kStrSetupCompNotRead = 65741;   // "Data collection aborted!\nThe CMM ..."
inline constexpr unsigned kStrWizardCmmNotRead = 65742;   // "The CMM controller did not give %s ..."
inline constexpr unsigned kStrRunTempCompNotRead = 65743; // "The CMM controller did not give whether ..."
inline constexpr unsigned kStrSensorsNotRead = 65744;     // "The CMM controller did not give the state ..."
inline constexpr unsigned kStrRunVolCompNotRead = 65745;  // "The CMM controller did not give whether ..."
inline constexpr unsigned kStrRunEStopNotRead = 65746;    // "The CMM controller did not give whether ..."
// a new calibration in the place of an existing file
inline constexpr unsigned kStrReplaceExistingFile = 65798; // "The calibration file %s exists already. ..."
inline constexpr unsigned kStrExistingNotKept = 65799;     // "The existing calibration file %s cannot be ..."
// what the status bar says of a collection's end
inline constexpr unsigned kStrRunStoppedOnFault = 65760; // "Data collection stopped on a fault: ..."
inline constexpr unsigned kStrRunAbortedKeptRun = 65761; // "Data collection aborted: run %i was complete ..."
inline constexpr unsigned kStrStartRunAnyway = 65783;     // "Start the run anyway?"
// --- shell ---
inline constexpr unsigned kStrToolBarStandard = 62040;
inline constexpr unsigned kStrToolBarMonitor = 62041;
inline constexpr unsigned kStrToolBarGraph = 62042;
inline constexpr unsigned kStrToolBarReport = 62043;
inline constexpr unsigned kStrToolBarImpExp = 62044;
inline constexpr unsigned kStrToolBarTable = 62045;
inline constexpr unsigned kStrToolBarViews = 62046;
inline constexpr unsigned kStrToolBarGraphEM = 62047;
inline constexpr unsigned kStrToolBarLaser1D = 62048;
inline constexpr unsigned kStrAbortDataCollection = 61830; // "Abort Data Collection"
inline constexpr unsigned kStrDataCollectionFinished = 65437; // "Data collection finished"
inline constexpr unsigned kStrExitWhileCollecting = 62138; // "Orvane is currently collecting ..."
inline constexpr unsigned kStrExitWithWizardOpen = 63501;  // "The data collection wizard is currently open ..."
inline constexpr unsigned kStrNoDocumentForView = 63230;
inline constexpr unsigned kStrNoViewFound = 63231;
inline constexpr unsigned kStrViewCreationFailed = 63232;
inline constexpr unsigned kStrPaperPortrait = 62145;
inline constexpr unsigned kStrPaperLandscape = 62146;
inline constexpr unsigned kStrLineTakenBack = 65717; // "The CMM was connected again after Direct Comm ..."
inline constexpr unsigned kStrWizardReadsCmm = 65785; // "Orvane is reading the CMM for the calibration ..."
// --- views ---
// --- docdialogs ---
inline constexpr unsigned kStrSaveTemplateAnyway = 65782; // "Save the template anyway?"
// --- exporter ---
inline constexpr unsigned kStrVolCompCmpFilter = 62202; // "VolComp File (*.cmp) |*.cmp||"

} // namespace ids
