#pragma once

#include "document/TemplateFieldRange.h"

#include <optional>
#include <string>

class CAxisData;
class CCmmCalibrationTemplate;

// The ranges the template editor takes for the fields of a calibration template and of its axes.
// The editor's fields are bounded by them, and a template read from a file is held against them
// before it is used, so that a damaged or hand-made file cannot plan a run that never ends.
class CTemplateRanges {
public:
    using Range = CTemplateFieldRange;

    // The axis fields ("Nominal Increment" bounds the increment's magnitude).
    static constexpr Range kIncrement{"Nominal Increment", -1000, 1000};
    static constexpr Range kSensorOffset{"Initial Sensor Offset", 0, 250};
    static constexpr Range kStartOffset{"Start Offset", 0, 999};
    static constexpr Range kStopOffset{"Stop Offset", 0, 999};
    static constexpr Range kHysteresis{"Hysteresis Move", 1, 9};
    static constexpr Range kExpCoeff{"Scale Exp. Coeff", 0.001, 40};
    static constexpr Range kLinearStability{"Linear Stability", 0.1, 5};
    static constexpr Range kAngularStability{"Angular Stability", 0.1, 5};
    // A document's axis holds at most eight runs.
    static constexpr Range kRuns{"Req. No. of Runs", 1, 8};
    static constexpr Range kSamples{"Samples per Step", 1, 20};
    static constexpr Range kPreAveraging{"Pre-Averaging", 1, 6};
    static constexpr Range kVelocity{"Velocity", 0, 100};
    static constexpr Range kAcceleration{"Acceleration", 0, 100};
    static constexpr Range kWeight0{"W0", 1, 100};
    static constexpr Range kWeight{"W1, W2", 0, 100};
    // The editor takes any number for the limits; no CMM travels 100 m, so a file that says more
    // (or no number) is damaged.
    static constexpr Range kPositiveLimit{"Positive Limit", -100000, 100000,
                                          "a travel limit lies within %g to %g mm"};
    static constexpr Range kNegativeLimit{"Negative Limit", -100000, 100000,
                                          "a travel limit lies within %g to %g mm"};
    static constexpr Range kLimitTolerance{"Limit Tolerance", 0, 100000,
                                           "a limit tolerance lies within %g to %g mm"};
    // The limits a run found and the machine positions where each kind of run starts.
    static constexpr Range kActualPositiveLimit{"Actual Positive Limit", -100000, 100000,
                                                "a travel limit lies within %g to %g mm"};
    static constexpr Range kActualNegativeLimit{"Actual Negative Limit", -100000, 100000,
                                                "a travel limit lies within %g to %g mm"};
    static constexpr Range kStartPosition{"Start Position", -100000, 100000,
                                          "a machine position lies within %g to %g mm"};

    // The template fields.
    static constexpr Range kVmax{"VMAX", 0, 1000};
    static constexpr Range kMaxAccel{"MAX_ACCL", 0, 10000};
    static constexpr Range kDwellTime{"Dwell Time", 0, 10000};
    static constexpr Range kDuration{"Duration", 5, 1000};
    static constexpr Range kFrequency{"Frequency", 1, 300};
    static constexpr Range kFilter{"Filter", 0, 999};
    static constexpr Range kAlignVelocity{"6-D Alignment Velocity", 0, 100};
    static constexpr Range kAlignAcceleration{"6-D Alignment Acceleration", 0, 100};
    static constexpr Range kAlignTolerance{"Alignment Tolerance", 1, 20};
    static constexpr Range kAlignTolerancePerLength{"Alignment Tolerance +/-", 1, 50};

    // A value of an axis that the axis cannot hold: the field as the operator knows it (a start
    // position with its kind of run and coordinate, "Linear Start Position X"), the value, the
    // field's range (which field it is) and what the field takes.
    struct Outside {
        std::string field;
        double value;
        const Range* range;
        std::string takes;
        // A start position's kind of run and coordinate (0 X, 1 Y, 2 Z, 3 W); -1 for other fields.
        int type = -1;
        int coordinate = -1;
        // "<field> of the <axis> is <value>; <what the field takes>"
        std::string Describe(const std::string& axis) const;
    };
    // The first length, limit, position or smoothing weight of the axis that is no finite number
    // within what the template editor and the ZIR import take: the values that every template,
    // document and import holds to. An axis that holds runs was measured between its actual limits
    // and by its increment, so its actual positive limit must lie above its negative one and its
    // increment be one that StepsOutside takes; an axis without runs keeps what it has.
    static std::optional<Outside> AxisValueOutside(const CAxisData& axis);
    // The increment of an axis that no run can step by: 0 (or less), or so small that a run would
    // take more steps each way than it holds.
    static std::optional<Outside> StepsOutside(const CAxisData& axis);

    // Empty when every value of the template and of its axes lies in its range; otherwise what to
    // tell the operator: the first field that does not, with the axis it belongs to, the value the
    // file holds and the range the field takes.
    static std::string Check(const CCmmCalibrationTemplate& plan);
};
