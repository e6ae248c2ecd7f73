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

// Context menu of the communication-log window: empty the log.
inline constexpr unsigned kClearCommLog = 33053;

} // namespace cmd
