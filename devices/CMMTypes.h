#pragma once

#include <string>

// Values that cross the CMM-controller interface. The numbers are the program's own (the bridge
// declares the same status values); the enumerations have a fixed width so that any number a
// caller passes can be checked.

// Result of the CMM operations.
enum enCMMStatus : int {
    CMM_READY = 0, // success; controller idle
    CMM_BUSY = 1,  // moving or jogging, or a command sent without waiting for its reply
    CMM_ERROR = 2,
    CMM_WARNING = 3,
    CMM_COMMAND_NOT_SUPPORTED = 4,
    CMM_COMMAND_CANCELD = 5, // the operator cancelled
    CMM_COMM_ERROR = 6,      // the link is lost
    CMM_COMM_WARNING = 7,    // any other failure to read or write the link
    CMM_ONLINE = 8,          // Connect succeeded
    CMM_OFFLINE = 9,         // Disconnect, or Connect failed
};

// Which limits GetLimits and SetLimits handle: 0 the software limits, any other value the hardware limits.
enum enLimitsType : int {
    LIMITS_SOFTWARE = 0,
    LIMITS_HARDWARE = 1,
};

// Kind of temperature compensation the controller offers.
enum enTempCompType : int {
    TEMPCOMP_NONE = 0,
    TEMPCOMP_SENSORS = 1,    // scale and part temperature sensors configured
    TEMPCOMP_PARAMETRIC = 2, // the controller holds a parametric temperature model
};

// Callers treat any value but 0 as "not homed".
enum enHWStatusHomed : int {
    HOMED = 0,
    NOT_HOMED = 1,
    HOMED_UNKNOWN = 2, // set before asking; stays when the controller cannot be asked
};

// One value per axis: X, Y, Z, W and two further axes; the drivers use the first four.
struct tagCMMAXES {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    float a5 = 0.0f;
    float a6 = 0.0f;
};

// A probe-tip position: X, Y, Z, W, two values no driver fills, then up to three further values
// a controller may append to its position reply.
struct tagCMMPOS {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    float spare[2] = {0.0f, 0.0f};
    float extra[3] = {0.0f, 0.0f, 0.0f};
};

// Move speeds of X, Y, Z, W (mm/s), two values no driver fills, then three further move parameters
// the controller reports and gets back unchanged.
struct tagMOVEPARAM {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    float spare[2] = {0.0f, 0.0f};
    float extra[3] = {0.0f, 0.0f, 0.0f};
};

// Travel limits (mm): for X, Y, Z, W and two further axes in turn, the plus then the minus limit.
struct tagCMMLIMITS {
    float xPlus = 0.0f;
    float xMinus = 0.0f;
    float yPlus = 0.0f;
    float yMinus = 0.0f;
    float zPlus = 0.0f;
    float zMinus = 0.0f;
    float wPlus = 0.0f;
    float wMinus = 0.0f;
    float a5Plus = 0.0f;
    float a5Minus = 0.0f;
    float a6Plus = 0.0f;
    float a6Minus = 0.0f;
};

// A probe pin: its offset X, Y, Z, ten further values exchanged with the controller unchanged,
// and its name.
struct tagPROBEPIN {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float values[10] = {};
    std::string name;
};
