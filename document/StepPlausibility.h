#pragma once

#include "document/RecordTypes.h"

#include <string>

class CAxisData;
class CStepData;

// What a measured step's error can be. No machine has a linear or straightness error above 10 mm
// or an angular error above 0.1 rad, and no machine's length error changes between two
// neighbouring steps by more than 1 % of the travel between them (10 mm/m, far above any CMM) and
// a floor for the laser's own noise over a short step: anything else is a reading gone wrong (the
// laser's beam lost, a laser that stopped following the machine, one aligned to another axis than
// the one that moved). A run keeps no such step, the error map is not calculated from one, and no
// compensation file holds such a value: the runs, the calculation and the export all ask here.
class CStepPlausibility {
public:
    static constexpr double kMaxLengthError = 10.0;     // mm
    static constexpr double kMaxAngleError = 0.1;       // rad
    static constexpr double kMaxChangePerTravel = 0.01; // of the travel between two steps
    static constexpr double kChangeFloor = 0.05;        // mm

    // Whether a length (mm) or an angle (rad) may be a machine's error: a number within the bound.
    static bool Holds(bool angle, double value);
    // Whether a length error may change by change (mm) between two neighbouring steps travel (mm)
    // apart.
    static bool HoldsChange(double change, double travel);
    // How the operator reads a data type's error: "linear error", "horizontal straightness", ...
    static const char* ErrorName(int type);

    // Where a stored step of an axis holds a value beyond the bound, or one that changed too much
    // from its neighbour in the run's list.
    struct Finding {
        int run = 0;
        int step = 0;
        enRunDir dir = RUN_OUTWARD;
        int type = 0;
        double value = 0.0;
        double position = 0.0; // the step's coordinate along the axis
        int neighbour = -1;    // the step the value changed too much from; -1: the value is beyond the bound
        double change = 0.0;   // from the neighbour's value, mm
        double travel = 0.0;   // from the neighbour's position, mm
    };

    explicit CStepPlausibility(const CAxisData& axis);

    // Roll is a length on an axis whose roll comes from the straightness of a second line.
    bool IsAngle(int type) const;
    // A step's error of the data type and what it reads as: "a linear error of 998.8000 mm".
    std::string ValueText(int type, double value) const;

    // Why a run may not keep the step k it has just measured (its values less those of the run's
    // first step, the reference): the step, the reading and the likely cause, for the first data
    // type of mask (data-type bits) beyond the bound or, with previous (the step of the same
    // direction measured before it), changed too much from it; empty when the step may be kept.
    std::string RunRefusal(const CStepData& step, const CStepData& reference, const CStepData* previous,
                           unsigned mask, int run, int k, enRunDir dir) const;

    // The first step, in run order, of a run that goes into the error map with a value beyond the
    // bound, or changed too much from the step before it in its list, for a data type it goes in
    // with; false when there is none. The value a kind not measured in a step holds (kNoValue) is
    // no reading.
    bool FindStored(Finding& found) const;

    // What the operator is told of such a value, after the value itself.
    static constexpr const char* kCause =
        "No machine has a linear or straightness error above 10 mm or an angular error above 0.1 rad,\n"
        "so this reading cannot be right: the laser's beam may have been lost, or the laser was\n"
        "aligned to another axis than the one measured.";

private:
    const CAxisData& m_axis;
};
