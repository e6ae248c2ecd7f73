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
// --- errormap ---
// --- instruments ---
inline constexpr unsigned kStrCmmPositionError =
    63006; // "The following error has been reported by the CMM ..."
inline constexpr unsigned kStrCmmErrorCaption = 61566; // "CMM Error"
// --- cmm ---
inline constexpr unsigned kStrSensorsNotWorking = 65464; // "The following configured sensor(s)\n..."
inline constexpr unsigned kStrPartSensor = 65465;        // "Part Sensor"
inline constexpr unsigned kStrXAxis = 61602;             // "X - Axis"
inline constexpr unsigned kStrYAxis = 61603;             // "Y - Axis"
inline constexpr unsigned kStrZAxis = 61604;             // "Z - Axis"
// --- runs ---
// --- shell ---
// --- views ---
// --- docdialogs ---
// --- exporter ---

} // namespace ids
