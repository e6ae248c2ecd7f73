#pragma once

#include <cstdint>

// The automation interface of the Kestrelink laser object, as its clients call it: the
// identifiers it is registered under, the dispatch ids of its members and its enumerations.
namespace kestrelink {

inline constexpr const char* kProgId = "Kestrelink.Laser.1";
inline constexpr const char* kVersionIndependentProgId = "Kestrelink.Laser";
inline constexpr const char* kLibId = "{CCE878DA-1641-4C93-8DAB-5E5FFC3E0474}";
inline constexpr const char* kClassId = "{EC3792B3-450B-4078-8663-6C15A69A9821}";
inline constexpr const char* kInterfaceId = "{F02C726C-6D4B-40BD-8ABE-E064A0EBACB4}";

enum DispIdLaser : int32_t {
    DISPID_CONNECT = 1,
    DISPID_LASTERROR = 2,
    DISPID_DISCONNECT = 3,
    DISPID_UNITS = 4,
    DISPID_MEASUREMENTMODE = 5,
    DISPID_DIRECTION = 6,
    DISPID_RESET = 7,
    DISPID_LASERVALUE = 8,
    DISPID_BEAMSTRENGTH = 9,
    DISPID_EXPCOEFF = 10,
    DISPID_HUMIDITY = 11,
    DISPID_AIRPRESSURE = 12,
    DISPID_AIRTEMPERATURE = 13,
    DISPID_MATERIALTEMPERATURE = 14,
    DISPID_FINDHANDLE = 16,
};

enum eUNITS : int32_t { METRIC = 0, ENGLISH = 1 };
enum eMEASUREMENTMODE : int32_t { LINEAR_MODE = 0, ANGLE_MODE = 1, STR_LONG_MODE = 2, STR_SHORT_MODE = 3 };
enum eDIRECTION : int32_t { POSITIVE = 0, NEGATIVE = 1 };

} // namespace kestrelink
