#pragma once

#include "document/AxisData.h"
#include "document/StepData.h"

// What the step-update message of a run carries: copies of the step just stored and of the working
// axis as it stands after storing it, and how far the collection has come: the steps it has stored
// so far (this one included) of all the steps it is to measure, out and back over every run.
struct tagSTEPUPDATE {
    CStepData step;
    CAxisData axis;
    int stepsTaken = 0;
    int stepsPlanned = 0;
};
