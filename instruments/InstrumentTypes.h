#pragma once

// Values that callers pass to and receive from every instrument driver. The numbers are the
// program's own; the enumerations have a fixed width so that any number a caller passes can be
// checked and refused.

enum enUnits : int {
    UNITS_METRIC = 0, // mm
    UNITS_INCH = 1,
};

enum enEnvMode : int {
    ENV_MODE_AUTOMATIC = 0, // compensation from the sensors
    ENV_MODE_MANUAL = 1,    // values typed in
};

enum enDirSense : int {
    DIR_SENSE_POSITIVE = 0,
    DIR_SENSE_NEGATIVE = 1,
    DIR_SENSE_TOGGLE = 2, // setter only
};

enum enFilterIFM : int {
    FILTER_NONE = 0,
    FILTER_LONG = 2,
    FILTER_SHORT = 3,
};

enum enMeasMode : int {
    MEAS_MODE_LINEAR = 0,
    MEAS_MODE_ANGULAR = 1,
    MEAS_MODE_VELOCITY = 2,
    MEAS_MODE_STRAIGHTNESS_LONG = 3,
    MEAS_MODE_STRAIGHTNESS_SHORT = 4,
};

enum enResetType : int {
    RESET_FULL = 0,
    RESET_ZERO = 1,      // the monitors' "zero" and the alignment wizards
    RESET_RUN_START = 2, // zero at the start of a data collection
};

enum enSensorRange : int {
    SENSOR_IN_RANGE = 0,
    SENSOR_OUT_OF_RANGE = 1,
    SENSOR_NO_SIGNAL = 2, // out of range without a signal
};

// 0 is a valid reading; any other value is a fault whose text GetStatusIFM gives.
enum enStatusIFM : int {
    STATUS_IFM_NORMAL = 0,
    STATUS_IFM_WARM_UP = 1,
    STATUS_IFM_BEAM_PATH = 2,
    STATUS_IFM_OVER_SPEED = 3,
    STATUS_IFM_UNKNOWN = 4,
};

// The sensors of the 6-D laser.
enum enSensorType : int {
    SENSOR_A = 0,
    SENSOR_B = 1,
    SENSOR_C = 2,
    SENSOR_XX = 3,
    SENSOR_YY = 4,
    SENSOR_5 = 5,
    SENSOR_6 = 6,
};

// State of the 6-D laser's recording task: 1 the recording is complete, 4 and 5 it failed.
enum enTaskStatus : int {
    TASK_STATUS_0 = 0,
    TASK_STATUS_COMPLETE = 1,
    TASK_STATUS_2 = 2,
    TASK_STATUS_3 = 3,
    TASK_STATUS_FAILED_4 = 4,
    TASK_STATUS_FAILED_5 = 5,
};

// What Capture takes: bits of its flags.
enum : unsigned {
    CAPTURE_ALL = 1,         // environment, then the interferometer value
    CAPTURE_VALUE = 2,       // the interferometer value
    CAPTURE_ENVIRONMENT = 4, // the environment data
    CAPTURE_RECORD = 8,      // 6-D laser: the next record of the running recording task
};

// One sensor of the 6-D laser as GetSensor reports it.
struct tagSENSOR {
    float value = 0.0f;
    int signal = 0; // percent, 0..100
    int range = SENSOR_IN_RANGE;
};
