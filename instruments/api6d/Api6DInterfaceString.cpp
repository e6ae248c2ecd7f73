/*
 * Checks a 6-D laser interface string field by field and fills the serial settings. The checks run
 * in the order port, baud rate, data bits, stop bits and parity, and the first fault found is the
 * code returned.
 */
#include "instruments/api6d/Api6DInterfaceString.h"

#include "framework/core/Format.h"
#include "instruments/HWInterfaceString.h"
#include "instruments/ResultCodes.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kBaudRates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                              19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr const char* kStopBits[] = {"1", "1.5", "2"};
constexpr char kParities[] = "NOEMS";
constexpr const char* kParityKey = "PARITY=";

} // namespace

int CApi6DInterfaceString::Parse(const std::string& hw, std::string& kind) {
    if (hw.empty())
        return instr::kErrHWEmpty;
    kind = CHWInterfaceString::Kind(hw);
    if (hw.find(':') == std::string::npos || kind != "RS232")
        return instr::kErrHWInterface;

    // The fields are filled in a local copy, so *this changes only when every field passes.
    CApi6DInterfaceString parsed;
    std::string value;
    // The port number must be followed by another field.
    const size_t com = hw.find("COM=");
    // COM= must be followed somewhere by another ':', so "RS232:COM=1" alone gives -31.
    if (com == std::string::npos || hw.find(':', com) == std::string::npos)
        return instr::kErrHWField;
    CHWInterfaceString::FindField(hw, "COM", value, true);
    // For example, COM=3 gives the port name COM3; 0 or a negative number gives -32.
    const int port = fw::ToInt(value);
    if (port <= 0)
        return instr::kErrHWPort;
    parsed.portName = fw::Format("COM%i", port);

    if (!CHWInterfaceString::FindField(hw, "BPS", value, true))
        return instr::kErrHWField;
    parsed.baudRate = fw::ToInt(value);
    // Only a rate listed in kBaudRates is accepted; 9600 passes and 9601 gives -33.
    if (std::find(std::begin(kBaudRates), std::end(kBaudRates), parsed.baudRate) == std::end(kBaudRates))
        return instr::kErrHWBaudRate;

    if (!CHWInterfaceString::FindField(hw, "DATABIT", value, true))
        return instr::kErrHWField;
    parsed.dataBits = fw::ToInt(value);
    if (parsed.dataBits <= 0)
        return instr::kErrHWDataBits;

    if (!CHWInterfaceString::FindField(hw, "STOPBIT", value, true))
        return instr::kErrHWField;
    const auto stop = std::find(std::begin(kStopBits), std::end(kStopBits), value);
    if (stop == std::end(kStopBits))
        return instr::kErrHWStopBits;
    // The index in kStopBits is the code, so "1.5" gives 1.
    parsed.stopBitCode = int(stop - std::begin(kStopBits));

    const size_t parity = hw.find(kParityKey);
    if (parity == std::string::npos)
        return instr::kErrHWField;
    const size_t letter = parity + std::char_traits<char>::length(kParityKey);
    // The parity letter must be the last character of the string: a trailing "PARITY=N" passes,
    // while "PARITY=NO" gives -31.
    if (hw.size() != letter + 1)
        return instr::kErrHWField;
    // The search covers only the five letters, not the terminating nul; a letter's index is the
    // parity code, so E gives 2.
    const char* found = std::char_traits<char>::find(kParities, 5, hw[letter]);
    if (!found)
        return instr::kErrHWParity;
    parsed.parityCode = int(found - kParities);

    *this = parsed;
    return instr::kSuccess;
}
