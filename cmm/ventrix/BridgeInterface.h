#pragma once

#include "framework/core/DispatchObject.h"

// What the CMM driver and the bridge component to the Ventrix measuring software agree on: the
// bridge's ProgID, the fixed dispatch ids of its members and the settings section it keeps the
// machine data in (the driver reads "Manual" from there).
namespace bridge {

inline constexpr char kProgId[] = "VentrixToOrvane.Driver";
// The measuring software's automation object that the bridge drives.
inline constexpr char kVentrixApplicationProgId[] = "VTXAPP.Application";
inline constexpr char kSettingsSection[] = "VentrixToOrvane/Settings";

enum : fw::DispId {
    DISPID_CONNECT = 0x60030004,
    DISPID_DISCONNECT = 0x60030005,
    DISPID_RECONNECT = 0x60030006,
    DISPID_GETPOSITION = 0x60030007,
    DISPID_MOVETO = 0x60030008,
    DISPID_SETUPPROBEPIN = 0x60030009,
    DISPID_GETPROBEPIN = 0x6003000A,
    DISPID_GETLIMITS = 0x6003000B,
    DISPID_SETLIMITS = 0x6003000C,
    DISPID_SETUPPERMAXVEL = 0x6003000D,
    DISPID_GETMAXVEL = 0x6003000E,
    DISPID_SETUPPERMAXACCEL = 0x6003000F,
    DISPID_GETMAXACCEL = 0x60030010,
    DISPID_GETTEMPCOMP = 0x60030011,
    DISPID_GETACCEL = 0x60030012,
    DISPID_VOLCOMP = 0x68030000,
    DISPID_FIRMWAREVERSION = 0x68030001,
    DISPID_CMMSERIALNO = 0x68030002,
    DISPID_LASTERROR = 0x68030003,
    DISPID_ISCONNECTED = 0x40030010,
};

// The bridge's status results (the values of enCMMStatus).
enum : int32_t {
    kSuccess = 0,
    kFailed = 2,
    kCancelled = 5,
    kNotConnected = 6,
};

} // namespace bridge
