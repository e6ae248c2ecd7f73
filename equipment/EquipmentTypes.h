#pragma once

// The numbers by which the program names its equipment: they are stored in the settings
// ("CommPortEquipType<type>") and travel between the equipment manager, its dialog and the main
// window's status bar, so they must not change.

// The device slot a driver lives in.
enum enEquipCategory : int {
    EQUIP_CATEGORY_NONE = 0, // type 3, and numbers that are no equipment type
    EQUIP_CATEGORY_CMM = 1,
    EQUIP_CATEGORY_LASER_1D = 2,
    EQUIP_CATEGORY_LASER_6D = 3,
    EQUIP_CATEGORY_LEVEL = 4,
};

// How a device is attached.
enum enHWConnection : int {
    HW_CONNECTION_NONE = 0,
    HW_CONNECTION_RS232 = 1,
    HW_CONNECTION_ISA = 2,
    HW_CONNECTION_USB = 4,
    HW_CONNECTION_PCM = 5,
    HW_CONNECTION_TCPIP = 6,
    HW_CONNECTION_COM_SERVER = 7,
    HW_CONNECTION_MANUAL = 8,
};

// The equipment types; 3 is a gap that is never used.
enum enEquipType : int {
    EQUIP_TYPE_NONE = 0,
    EQUIP_KAVOR_RS232 = 1,
    EQUIP_API6D_RS232 = 2,
    EQUIP_TYPE_UNUSED_3 = 3,
    EQUIP_HP_RS232 = 4,
    EQUIP_RENISHAW_PC10 = 5,
    EQUIP_HP_USB = 6,
    EQUIP_BRENMOOR_RS232 = 7,
    EQUIP_OFFLINE_CMM = 8,
    EQUIP_OFFLINE_LASER = 9,
    EQUIP_RENISHAW_PCM10 = 10,
    EQUIP_RENISHAW_USB = 11,
    EQUIP_VENTRIX_COM = 12,
    EQUIP_FEDERAL_RS232 = 13,
    EQUIP_MANUAL_LEVEL = 14,
    EQUIP_HP5530_USB = 15,
    EQUIP_WYLER_RS232 = 16,
    EQUIP_KAVOR_TCPIP = 17,
    EQUIP_DISTRIBUTED_TCPIP = 18,
    EQUIP_TYPE_LAST = 18,
};
