#pragma once

#include <cstdint>

namespace fw::msg {

// The private window messages between workers, drivers, dialogs and the main window.
// The numbers are the program's own and must not change.
inline constexpr uint32_t kOptionsApply = 0x500;

inline constexpr uint32_t kRun6dStart = 0x520;
inline constexpr uint32_t kRun6dStepUpdate = 0x521;
inline constexpr uint32_t kRun6dStability = 0x522;
inline constexpr uint32_t kRun6dFinished = 0x523;
inline constexpr uint32_t kRun6dAborted = 0x524;
inline constexpr uint32_t kRun6dAbortByOperator = 0x525;
inline constexpr uint32_t kRunStatusText = 0x526;

inline constexpr uint32_t kRun1dStart = 0x530;
inline constexpr uint32_t kRun1dStepUpdate = 0x531;
inline constexpr uint32_t kRun1dStability = 0x532;
inline constexpr uint32_t kRun1dFinished = 0x533;
inline constexpr uint32_t kRun1dAborted = 0x534;
inline constexpr uint32_t kRun1dAbortByOperator = 0x535;
inline constexpr uint32_t kRun1dStepStatusText = 0x536;

inline constexpr uint32_t kRunTimeStamp = 0x540;
// What a run's owner answers to the finish message when the operator's Abort came first and the
// collection ended as aborted instead.
inline constexpr intptr_t kRunEndedAsAborted = 1;

inline constexpr uint32_t kAlign6dStart = 0x550;
inline constexpr uint32_t kAlign6dFinished = 0x551;
inline constexpr uint32_t kAlign6dAborted = 0x552;
inline constexpr uint32_t kAlign1dStart = 0x553;
inline constexpr uint32_t kAlign1dFinished = 0x554;
inline constexpr uint32_t kAlign1dAborted = 0x555;

inline constexpr uint32_t kWizard6dDestroyed = 0x560;
inline constexpr uint32_t kWizard1dDestroyed = 0x561;

inline constexpr uint32_t kDocumentUpdate = 0x570;

inline constexpr uint32_t kJogKeyDone = 0x580;
inline constexpr uint32_t kJogKeyDeletePoint = 0x581;
inline constexpr uint32_t kJogKeyPrint = 0x582;

inline constexpr uint32_t kMsgBoxNextButton = 0x900;
inline constexpr uint32_t kMsgBoxPressDefault = 0x901;
inline constexpr uint32_t kMeasOrderSelection = 0x902;

} // namespace fw::msg
