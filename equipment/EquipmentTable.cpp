/*
 * Maps each equipment type number to its row (tree label, slot category, attachment, driver class
 * and interface string) in a static array indexed directly by the type. EquipTypeInfoOf sends any
 * number outside 1..18 to the empty row, and InterfaceStringOf fills the port into a copy of the
 * row's interface string.
 */
#include "equipment/EquipmentTable.h"

#include "framework/core/Format.h"

namespace {

// Indexed by the type.
const EquipTypeInfo kTypes[] = {
    {EQUIP_TYPE_NONE},
    {EQUIP_KAVOR_RS232, "Kavor Protocol [RS232]", EQUIP_CATEGORY_CMM, HW_CONNECTION_RS232, "CProtocolKavor",
     ""},
    {EQUIP_API6D_RS232, "API-6D [RS232]", EQUIP_CATEGORY_LASER_6D, HW_CONNECTION_RS232, "CLaserApi6D",
     "RS232:COM=%i:BPS=115200:DATABIT=8:STOPBIT=1:PARITY=N"},
    {EQUIP_TYPE_UNUSED_3},
    {EQUIP_HP_RS232, "HP [RS232]", EQUIP_CATEGORY_LASER_1D, HW_CONNECTION_RS232, "CLaserHp5518A",
     "RS232:COM=%i"},
    {EQUIP_RENISHAW_PC10, "Renishaw [PC10]", EQUIP_CATEGORY_LASER_1D, HW_CONNECTION_ISA, "CLaserRenML10",
     "BUS_ISA"},
    {EQUIP_HP_USB, "HP [USB]", EQUIP_CATEGORY_LASER_1D, HW_CONNECTION_USB, "CLaserHpUSB", "USB"},
    {EQUIP_BRENMOOR_RS232, "Brenmoor Protocol [RS232]", EQUIP_CATEGORY_CMM, HW_CONNECTION_RS232,
     "CProtocolBrenmoor", ""},
    {EQUIP_OFFLINE_CMM, "Offline Protocol [USB]", EQUIP_CATEGORY_CMM, HW_CONNECTION_USB, "CProtocolOffline",
     ""},
    {EQUIP_OFFLINE_LASER, "OFFLINE", EQUIP_CATEGORY_LASER_1D, HW_CONNECTION_USB, "CLaserOffline", "USB"},
    {EQUIP_RENISHAW_PCM10, "Renishaw [PCM10]", EQUIP_CATEGORY_LASER_1D, HW_CONNECTION_PCM, "CLaserRenPCM10",
     "PCM"},
    {EQUIP_RENISHAW_USB, "Renishaw [USB]", EQUIP_CATEGORY_LASER_1D, HW_CONNECTION_USB, "CLaserRenDX10",
     "USB"},
    {EQUIP_VENTRIX_COM, "Ventrix Protocol [COM]", EQUIP_CATEGORY_CMM, HW_CONNECTION_COM_SERVER,
     "CProtocolVentrix", ""},
    {EQUIP_FEDERAL_RS232, "Federal Protocol [RS232]", EQUIP_CATEGORY_LEVEL, HW_CONNECTION_RS232,
     "CLevelFederal", "RS232:COM=%i"},
    {EQUIP_MANUAL_LEVEL, "Manual Data Input", EQUIP_CATEGORY_LEVEL, HW_CONNECTION_MANUAL, "CLevelManual",
     "MAN"},
    {EQUIP_HP5530_USB, "HP 5530 [USB]", EQUIP_CATEGORY_LASER_1D, HW_CONNECTION_USB, "CLaserSendaro", "USB"},
    {EQUIP_WYLER_RS232, "Wyler Protocol [RS232]", EQUIP_CATEGORY_LEVEL, HW_CONNECTION_RS232, "CLevelWyler",
     "RS232:COM=%i"},
    {EQUIP_KAVOR_TCPIP, "Kavor Protocol [TCPIP]", EQUIP_CATEGORY_CMM, HW_CONNECTION_TCPIP,
     "CProtocolKavorTcpip", ""},
    {EQUIP_DISTRIBUTED_TCPIP, "Distributed Controller [TCPIP]", EQUIP_CATEGORY_CMM, HW_CONNECTION_TCPIP,
     "CProtocolDistributedController", ""},
};
// The array needs exactly one row for each number from 0 to 18 so that the type can index its row
// directly; adding a type without a row, or a row without a type, fails the build.
static_assert(sizeof kTypes / sizeof kTypes[0] == EQUIP_TYPE_LAST + 1);

} // namespace

const EquipTypeInfo& EquipTypeInfoOf(int type) {
    // Zero, negative numbers and numbers above 18 get row 0. Type 3 is inside the range but its
    // row holds only the defaults, so it too reads as category none with empty strings.
    return type > 0 && type <= EQUIP_TYPE_LAST ? kTypes[type] : kTypes[0];
}

// Works on a copy of the row's string, so the table itself never changes.
std::string InterfaceStringOf(int type, unsigned port) {
    std::string hw = EquipTypeInfoOf(type).interfaceString;
    // Only the first "%i" is replaced. For example, type 4 on port 3 turns "RS232:COM=%i" into
    // "RS232:COM=3". Strings without a placeholder, such as "USB", come back unchanged, and the
    // CMM types give "".
    if (size_t at = hw.find("%i"); at != std::string::npos)
        hw.replace(at, 2, fw::Format("%u", port));
    return hw;
}
