#pragma once

#include <string>

// The 6-D laser's serial settings in its hardware-interface string
// ("RS232:COM=1:BPS=115200:DATABIT=8:STOPBIT=1:PARITY=N"): each field is looked up anywhere in the
// string and runs to the next ':'; PARITY must come last.
struct CApi6DInterfaceString {
    std::string portName; // "COM%i"
    int baudRate = 115200;
    int dataBits = 8;
    int stopBitCode = 0; // 0 one, 1 one and a half, 2 two
    int parityCode = 0;  // 0 N, 1 O, 2 E, 3 M, 4 S

    // 1, or the code of the first fault: empty -30; no ':' or a kind other than "RS232" -12; a
    // field missing (or PARITY not one letter at the end) -31; port -32, baud rate -33, data bits
    // -34, stop bits -35, parity letter -36. The kind comes back for every non-empty string; the
    // settings change only on success.
    int Parse(const std::string& hw, std::string& kind);
};
