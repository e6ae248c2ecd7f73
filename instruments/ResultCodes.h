#pragma once

#include <string>

// Results of the instrument operations: 1 is success, negative numbers say what failed. The
// numbers are the program's own; the runs and the equipment manager test them.
namespace instr {

inline constexpr int kSuccess = 1;
inline constexpr int kErrArgument = -1;
inline constexpr int kErrNotAvailable = -2;
inline constexpr int kErrNotSupported = -3;
inline constexpr int kErrNotConnected = -10;
inline constexpr int kErrNotInitialized = -11;
inline constexpr int kErrHWInterface = -12;
inline constexpr int kErrConfigFile = -13;
inline constexpr int kErrConnect = -20;
inline constexpr int kErrDisconnect = -21;
inline constexpr int kErrInitialize = -22;
inline constexpr int kErrHWEmpty = -30;
inline constexpr int kErrHWField = -31;
inline constexpr int kErrHWPort = -32;
inline constexpr int kErrHWBaudRate = -33;
inline constexpr int kErrHWDataBits = -34;
inline constexpr int kErrHWStopBits = -35;
inline constexpr int kErrHWParity = -36;
inline constexpr int kErrRead = -40;
inline constexpr int kErrNoReply = -50;
inline constexpr int kErrReset = -100;
inline constexpr int kErrEnvMode = -101;
inline constexpr int kErrEnvManual = -102;
// -103 to -106: four values the device is given one by one (the card lasers' manual environment).
inline constexpr int kErrDeviceSetting1 = -103;
inline constexpr int kErrDeviceSetting2 = -104;
inline constexpr int kErrDeviceSetting3 = -105;
inline constexpr int kErrDeviceSetting4 = -106;
inline constexpr int kErrFilter = -107;
inline constexpr int kErrMeasMode = -108;
inline constexpr int kErrUnits = -109;
inline constexpr int kErrExpCoeff = -110;
inline constexpr int kErrPreset = -111;
inline constexpr int kErrDeadPath = -112;
inline constexpr int kErrCapture = -113;
inline constexpr int kErrEnvData = -114;
inline constexpr int kErrTaskBusy = -115;
inline constexpr int kErrNoStatusReply = -120;
inline constexpr int kErrGetDirSense = -130;
inline constexpr int kErrGetEnvMode = -131;
inline constexpr int kErrGetFilter = -132;
inline constexpr int kErrGetMeasMode = -133;
inline constexpr int kErrGetUnits = -134;
inline constexpr int kErrGetRange = -135;
inline constexpr int kErrTaskCreate = -200;
inline constexpr int kErrTaskDelete = -201;

// The error-cause text of a result code; empty for success (1 and 0) and for a number that is
// not a result code.
std::string ResultText(int code);

} // namespace instr
