/*
 * Parses hardware-interface strings: Kind and FindField cut the text apart, and ParseSerial and
 * ParseOwn build on them to give a driver its result code, kind and port name.
 */
#include "instruments/HWInterfaceString.h"

#include "framework/core/Format.h"
#include "instruments/ResultCodes.h"

std::string CHWInterfaceString::Kind(const std::string& hw) {
    return hw.substr(0, hw.find(':'));
}

bool CHWInterfaceString::FindField(const std::string& hw, const std::string& key, std::string& value,
                                   bool toNextColon) {
    const std::string tag = key + "=";
    // Takes the first "KEY=" anywhere, even inside another field's value; for "RS232:COM=3" and
    // COM, begin is 10 and the value is "3".
    const size_t at = hw.find(tag);
    if (at == std::string::npos)
        return false;
    const size_t begin = at + tag.size();
    // With toNextColon, "A:X=1:Y=2" gives X the value "1"; without it, "1:Y=2".
    const size_t end = toNextColon ? hw.find(':', begin) : std::string::npos;
    value = hw.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    return true;
}

int CHWInterfaceString::ParseSerial(const std::string& hw, std::string& kind, std::string& portName,
                                    bool anyKind) {
    if (hw.empty())
        return instr::kErrHWEmpty;
    // The kind is set before the colon check, so "USB" still comes back with kind "USB" beside
    // -12.
    kind = Kind(hw);
    if (hw.find(':') == std::string::npos)
        return instr::kErrHWInterface;
    if (kind != "RS232") {
        if (!anyKind)
            return instr::kErrHWInterface;
        portName.clear();
        return instr::kSuccess;
    }
    std::string number;
    if (!FindField(hw, "COM", number))
        return instr::kErrHWField;
    const int port = fw::ToInt(number);
    if (port <= 0)
        return instr::kErrHWPort;
    portName = fw::Format("COM%i", port);
    return instr::kSuccess;
}

int CHWInterfaceString::ParseOwn(const std::string& hw, const std::string& own, std::string& kind) {
    if (hw.empty())
        return instr::kErrHWEmpty;
    kind = Kind(hw);
    return hw == own ? instr::kSuccess : instr::kErrHWInterface;
}
