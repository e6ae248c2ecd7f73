#pragma once

#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"

// What the alignment start (0x553) carries to the 1-D laser view: copies of the calibration
// template and of the axis to align, which the alignment only reads.
struct CAlign1dRequest {
    CCmmCalibrationTemplate calTemplate;
    CAxisData axis;
};
