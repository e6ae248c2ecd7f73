#pragma once

#include "document/RecordTypes.h"
#include "document/StepData.h"

#include <string>

class CLaser1D;
class CLaser6D;

// A step that fills itself from one reading of the 6-D laser: it knows how the laser's distance,
// straightness and angle sensors map onto the six machine-frame errors of a step for each axis,
// alignment and direction sense. The 6-D run and the 6-D alignment wizard take every reading
// through it; only the step that GetData copies out is ever stored.
class CStepDataGenerator : public CStepData {
public:
    CStepDataGenerator() = default;
    CStepDataGenerator(enAxisOfMeasurement axis, enAxisOfAlignment alignment, enAxisDirectionSense sense,
                       CLaser1D* laser, unsigned captureFlags);
    CStepDataGenerator(enAxisOfMeasurement axis, enAxisOfAlignment alignment, enAxisDirectionSense sense,
                       CLaser6D* laser, unsigned captureFlags);

    // Takes one reading with the capture flags and fills the step. 0 success; -1 to -6 the step
    // is filled but the laser (-1) or the XX, YY, A, B, C sensor (-2 .. -6) was out of range;
    // -7 the interferometer status was invalid; -10 reading the laser failed; -12 no laser; -20 a
    // 1-D laser was given. GetError says why.
    int Generate();
    // A copy of the filled step, with its range flags.
    CStepData GetData() const { return *this; }
    using CStepData::GetData;
    // The error text of the last Generate; empty after a success.
    std::string GetError() const { return m_error; }
    using CStepData::GetError;

private:
    int Populate();

    unsigned m_captureFlags = 0;
    std::string m_error;
    enAxisOfAlignment m_alignment = AOA_NONE;
    enAxisDirectionSense m_sense = ADS_UNSET;
    CLaser1D* m_laser1D = nullptr; // not owned
    CLaser6D* m_laser6D = nullptr; // not owned
};
