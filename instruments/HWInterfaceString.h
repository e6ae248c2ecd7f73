#pragma once

#include <string>

// The hardware-interface string that tells an instrument driver where its device is: a kind
// ("RS232", "USB", "PCM", "BUS_ISA", "TCPIP", "MAN"), optionally followed by ':' and KEY=value
// fields separated by ':' ("RS232:COM=3"). The parsing rules the drivers share.
class CHWInterfaceString {
public:
    // The text before the first ':', or the whole string when it has none.
    static std::string Kind(const std::string& hw);

    // Looks for "KEY=" anywhere in the string; the value runs to the end of the string, or to the
    // next ':' with toNextColon. False when the key is missing.
    static bool FindField(const std::string& hw, const std::string& key, std::string& value,
                          bool toNextColon = false);

    // The serial drivers' rules: empty -30; no ':' -12; a kind other than "RS232" -12 (with anyKind
    // the string is accepted with an empty port name, for drivers that refuse it only when
    // connecting); "COM=" missing -31; a port number not above 0 -32; else 1 and the port name
    // "COM%i". The kind comes back in every case but the empty string.
    static int ParseSerial(const std::string& hw, std::string& kind, std::string& portName,
                           bool anyKind = false);

    // Drivers without a port accept exactly their own string: empty -30, anything else -12.
    static int ParseOwn(const std::string& hw, const std::string& own, std::string& kind);
};
