#pragma once

#include <cstdint>

// Enumerations and data-type masks shared by the step, axis and run-status records. All are 32-bit,
// in memory and in the document files; a value read from a file is kept as stored.

enum enAxisOfMeasurement : int32_t { AOM_X = 0, AOM_Y = 1, AOM_Z = 2, AOM_NONE = 3 };

enum enAxisOfAlignment : int32_t { AOA_X = 0, AOA_Y = 1, AOA_Z = 2, AOA_NONE = 3 };

enum enAxisDirectionSense : int32_t { ADS_POSITIVE = 0, ADS_NEGATIVE = 1, ADS_UNSET = 2 };

// 0 and 1 are offered by the template editor; 2 to 4 mark the extra lines of the ZIR import and
// of the column model with X/Y flex.
enum enAxisType : int32_t {
    AT_NONE = -1,
    AT_RIGID = 0,
    AT_DEFLECTION = 1,
    AT_DEFLECTION_LINE = 2,
    AT_DEFLECTION_1 = 3,
    AT_DEFLECTION_2 = 4
};

// With roll method 1 roll is derived from a second straightness line, so its values are lengths (mm).
enum enRollMethod : int32_t { RM_UNSET = -1, RM_DIRECT = 0, RM_FROM_STRAIGHTNESS = 1 };

enum enRunDir : int32_t { RUN_RETURN = 0, RUN_OUTWARD = 1 };

enum enRunStatus : int32_t { RUN_COMPLETE = 0, RUN_INCOMPLETE = 1, RUN_NO_DATA = 2, RUN_NOT_REQUIRED = 3 };

enum enDataType : int32_t {
    DT_LINEAR = 0,
    DT_HOR_STRAIGHTNESS = 1,
    DT_VER_STRAIGHTNESS = 2,
    DT_ROLL = 3,
    DT_PITCH = 4,
    DT_YAW = 5
};

inline constexpr int kNoOfDataTypes = 6;
inline constexpr int kMaxNoOfRuns = 8;

// Bits of a set of data types. Bit 16 is roll taken with an electronic level: the run status
// counts it as roll, a step's range test does not.
inline constexpr unsigned DTB_LINEAR = 1;
inline constexpr unsigned DTB_HOR_STRAIGHTNESS = 2;
inline constexpr unsigned DTB_VER_STRAIGHTNESS = 4;
inline constexpr unsigned DTB_ROLL = 8;
inline constexpr unsigned DTB_ROLL_LEVEL = 16;
inline constexpr unsigned DTB_PITCH = 32;
inline constexpr unsigned DTB_YAW = 64;
inline constexpr unsigned DTB_ALL = 127;

// The mask bit of data type 0..5.
inline constexpr unsigned DataTypeBit(int type) {
    constexpr unsigned bits[kNoOfDataTypes] = {
        DTB_LINEAR, DTB_HOR_STRAIGHTNESS, DTB_VER_STRAIGHTNESS, DTB_ROLL, DTB_PITCH, DTB_YAW};
    return type >= 0 && type < kNoOfDataTypes ? bits[type] : 0u;
}

// The name of data type 0..5 as the operator reads it; empty for another number.
inline constexpr const char* DataTypeName(int type) {
    constexpr const char* names[kNoOfDataTypes] = {
        "Linear", "Horizontal Straightness", "Vertical Straightness", "Roll", "Pitch", "Yaw"};
    return type >= 0 && type < kNoOfDataTypes ? names[type] : "";
}

// Whether a mask selects data type 0..5 for the run book-keeping, where bit 16 also means roll.
inline constexpr bool MaskSelectsType(unsigned mask, int type) {
    return (mask & DataTypeBit(type)) != 0 || (type == DT_ROLL && (mask & DTB_ROLL_LEVEL) != 0);
}

// An error value of exactly this in a step means the kind was not measured in that step.
inline constexpr double kNoValue = -999.0;

// A temperature of exactly this (a step's air or material temperature, a sensor reading of an axis
// record, or a mean of them) is no reading: a run without sensors leaves it, so it is never shown as
// a measured temperature.
inline constexpr double kNoTemperature = 0.0;
inline constexpr bool IsTemperatureReading(double celsius) {
    return celsius != kNoTemperature;
}

// The six error components of a step in the machine frame, in their stored order: translations
// along X, Y, Z (mm), rotations about X, Y, Z (rad).
enum enStepComponent : int32_t { SC_TX = 0, SC_TY = 1, SC_TZ = 2, SC_RX = 3, SC_RY = 4, SC_RZ = 5 };

inline constexpr int kNoOfStepComponents = 6;
