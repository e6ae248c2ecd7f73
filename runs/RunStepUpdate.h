#pragma once

#include "document/AxisData.h"
#include "document/StepData.h"

// What a run's step-update message carries: copies of the step just stored and of the working
// axis as it stands after storing it.
struct RunStepUpdate {
    CStepData step;
    CAxisData axis;
};
