/*
 * Maps equipment type numbers to status-bar panes and builds each pane's text from a prefix table
 * indexed by pane number. DeviceText is the entry point for a device: it finds the pane with
 * PaneOfDevice, except for EQUIP_TYPE_UNUSED_3, which keeps its own prefix. DeviceState turns
 * every letter-case spelling of "Not connected" into one spelling.
 */
#include "shell/StatusPanes.h"

#include "equipment/EquipmentTypes.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// Indexed by pane number; pane 0's empty prefix is never used, because PaneText returns pane 0's
// text unchanged.
const char* const kPrefixes[CStatusPanes::kPaneCount] = {"", "CMM:", "6D:", "1D:", "LEVEL:"};
constexpr std::string_view kNotConnected = "Not connected";

std::string DeviceState(const std::string& text) {
    // A case-insensitive comparison of the whole string: "NOT CONNECTED" becomes "Not connected",
    // while "Not connected yet" differs in length and stays as it is.
    const bool notConnected =
        std::equal(text.begin(), text.end(), kNotConnected.begin(), kNotConnected.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    return notConnected ? std::string(kNotConnected) : text;
}

} // namespace

// Any type not listed gives 0, so its text goes to the message pane without a prefix.
int CStatusPanes::PaneOfDevice(int equipType) {
    switch (equipType) {
    case EQUIP_KAVOR_RS232:
    case EQUIP_BRENMOOR_RS232:
    case EQUIP_OFFLINE_CMM:
    case EQUIP_VENTRIX_COM:
    case EQUIP_KAVOR_TCPIP:
    case EQUIP_DISTRIBUTED_TCPIP:
        return 1;
    case EQUIP_API6D_RS232:
    case EQUIP_TYPE_UNUSED_3:
        return 2;
    case EQUIP_HP_RS232:
    case EQUIP_RENISHAW_PC10:
    case EQUIP_HP_USB:
    case EQUIP_OFFLINE_LASER:
    case EQUIP_RENISHAW_PCM10:
    case EQUIP_RENISHAW_USB:
    case EQUIP_HP5530_USB:
        return 3;
    case EQUIP_FEDERAL_RS232:
    case EQUIP_MANUAL_LEVEL:
    case EQUIP_WYLER_RS232:
        return 4;
    default:
        return 0;
    }
}

std::string CStatusPanes::PaneText(int pane, const std::string& text) {
    // A pane outside 1 to 4, such as -1 or 7, passes its text through, so kPrefixes is never
    // indexed out of range.
    if (pane < 1 || pane >= kPaneCount)
        return text;
    // Example: pane 1 with "not connected" gives "CMM:Not connected".
    return kPrefixes[pane] + DeviceState(text);
}

std::string CStatusPanes::DeviceText(int equipType, const std::string& text) {
    // Type 3 shares the 6-D pane under its own prefix.
    if (equipType == EQUIP_TYPE_UNUSED_3)
        return "5D:" + DeviceState(text);
    return PaneText(PaneOfDevice(equipType), text);
}
