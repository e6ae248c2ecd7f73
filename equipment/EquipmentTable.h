#pragma once

#include "equipment/EquipmentTypes.h"

#include <string>

// One equipment type as the manager and its dialog know it: the tree label, the slot, how the
// device is attached, the driver class that serves it and the hardware-interface string the
// driver is given ("%i" stands for the port; CMM drivers get the port as Connect's argument and
// have none).
struct EquipTypeInfo {
    int type = EQUIP_TYPE_NONE;
    const char* label = "";
    enEquipCategory category = EQUIP_CATEGORY_NONE;
    enHWConnection connection = HW_CONNECTION_NONE;
    const char* driverClass = "";
    const char* interfaceString = "";
};

// The row of a type; the empty row (category none) for 3 and for any number that is no type.
const EquipTypeInfo& EquipTypeInfoOf(int type);

// The interface string of a type for a port ("RS232:COM=3"); empty for the CMM types.
std::string InterfaceStringOf(int type, unsigned port);
