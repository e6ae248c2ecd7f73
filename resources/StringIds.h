#pragma once

// Numbers of the string-table texts that code refers to by name. The numbers are the program's
// own identifiers: they travel in messages and must not change.
namespace ids {

// Application
inline constexpr unsigned kStrSectionDefaults = 61500; // "Defaults"

// Message box check boxes
inline constexpr unsigned kStrDontDisplayAgain = 9015;
inline constexpr unsigned kStrDontAskAgain = 9016;

// --- document ---
inline constexpr unsigned kStrSaveToDefaultFolderFailed = 63003;
inline constexpr unsigned kStrXAxisName = 61602;             // "X - Axis"
inline constexpr unsigned kStrYAxisName = 61603;             // "Y - Axis"
inline constexpr unsigned kStrZAxisName = 61604;             // "Z - Axis"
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
// --- errormap ---
// --- instruments ---
inline constexpr unsigned kStrCmmPositionError =
    63006; // "The following error has been reported by the CMM ..."
inline constexpr unsigned kStrCmmErrorCaption = 61566; // "CMM Error"
// --- cmm ---
// --- runs ---
// --- shell ---
// --- views ---
// --- docdialogs ---
// --- exporter ---

} // namespace ids
