#pragma once

// What changed, as the document announces it to every view. The numbers are the program's own.
namespace hint {

inline constexpr int kRedraw = 0;              // any record or display flag may have changed
inline constexpr int kErrorMapSelection = 90;  // the displayed error-map component changed
inline constexpr int kRun6dDataType = 91;      // a 6-D run starts or its displayed data type changed
inline constexpr int kDisplaySelection = 92;   // display selection or run data changed
inline constexpr int kDocumentLoaded = 93;     // a new or another document is loaded
inline constexpr int kErrorMapComputed = 94;   // a new error map was computed
inline constexpr int kAxisTreeSelection = 106; // displayed axis or smoothing weights changed
inline constexpr int kRun1dStarted = 107;      // a 1-D run starts

} // namespace hint
