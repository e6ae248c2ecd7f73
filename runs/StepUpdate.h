#pragma once

#include "document/AxisData.h"
#include "document/StepData.h"

// What the step-update message of a run carries: copies of the step just stored and of the working
// axis as it stands after storing it (the message's parameters say how far the run has come).
struct tagSTEPUPDATE {
    CStepData step;
    CAxisData axis;
};
