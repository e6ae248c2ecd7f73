/*
 * Computes per-axis error maps from the measured runs of each slot and serves them as flat arrays
 * of blocks. The inputs are set through SetSlot and the setters, which mark the map modified;
 * every read goes through Refresh, which calls ComputeErrorMap only while the map is modified and
 * shows its message on failure. The shared steps work on Line copies of the stored axes, in this
 * order: validation, averaging, point counting and smoothing, extension, roll and misalignment
 * corrections, offset removal, StoreResults. FinishComputation then rejects any non-finite value
 * and clears the modified flag only on success.
 */
#include "errormap/ErrorMap.h"

#include "document/RunStatus.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

// Shared failure texts of the model steps; kContinueQuestion is appended to a message when the
// operator is asked whether to go on.
const char* const CErrorMap::kIncompleteMessage =
    "The error map could not be calculated because\nthe axis data is "
    "incomplete.\nMake sure that the data for all axes is collected.";
const char* const CErrorMap::kContinueQuestion = "\nWould you like to continue anyway?";
const char* const CErrorMap::kInsufficientMessage =
    "The error map could not be calculated because\nthe following axes contains an insufficient amount of "
    "data\n(At least 5 steps per axis required):";
const char* const CErrorMap::kDeflectionLineShortMessage =
    "The error map could not be calculated because the D-axis\ncontains an insufficient amount of "
    "data.\n(At least 5 steps per axis are required)";

namespace {

// No real axis has this many map points; a larger count comes from a broken set-up (an increment
// of almost nothing) and would only exhaust memory.
constexpr double kMaxPoints = 1000000.0;

// The single-precision 0.1 mm that the limits are pulled in by.
constexpr double kLimitMargin = static_cast<double>(0.1f);

// Indexed by data type; only the no-data message of Average reads it.
const char* const kDataTypeNames[kNoOfDataTypes] = {"Linear", "Hor. Str.", "Ver. Str.",
                                                    "Roll",   "Pitch",     "Yaw"};

// The slot names of the invalid-value message.
const char* const kSlotLabels[CErrorMap::kNoOfSlots] = {
    "X-axis",          "Y-axis",          "Z-axis",          "W-axis",         "D-axis",
    "X-axis (defl 1)", "X-axis (defl 2)", "Y-axis (defl 1)", "Y-axis (defl 2)"};

// D block layouts by machine type: the data type each block holds.
constexpr int kDBridge[] = {DT_HOR_STRAIGHTNESS, DT_LINEAR, DT_VER_STRAIGHTNESS, DT_PITCH, DT_ROLL};
constexpr int kDArmColumn[] = {DT_HOR_STRAIGHTNESS, DT_VER_STRAIGHTNESS, DT_LINEAR, DT_PITCH, DT_YAW};
constexpr int kDOther[] = {DT_LINEAR, DT_HOR_STRAIGHTNESS, DT_VER_STRAIGHTNESS, DT_ROLL, DT_PITCH, DT_YAW};

// Only X, Y and Z are machine axes; every other axis of measurement fails the checks that use
// this.
bool IsMachineAxis(enAxisOfMeasurement aom) {
    return aom == AOM_X || aom == AOM_Y || aom == AOM_Z;
}

// Counts the runs of the axis that are marked for use in the error map for one data type; zero
// means no run supplies that type.
int UsedRunCount(const CRunStatus& status, int type) {
    int used = 0;
    for (int r = 0; r < CRunStatus::GetMaxRuns(); ++r) {
        used += status.IsUsedInEM(r, type) ? 1 : 0;
    }
    return used;
}

// Sets one data type of every step of one list of run 0.
void SetTypeInRun0(CAxisData& axis, int dir, int type, double value) {
    // The position is copied before GetNext advances it, so SetAt writes back the very step that
    // was just read.
    CAxisData::Position pos = axis.GetHeadPosition(0, dir);
    while (!pos.IsNull()) {
        const CAxisData::Position at = pos;
        CStepData step = axis.GetNext(0, pos, dir);
        step.SetData(type, value, 1);
        axis.SetAt(0, at, step, dir, 0, 0, 0);
    }
}

// Builds run 0 of a never measured axis: zero errors at the nominal positions of its steps.
int BuildZeroRun(CAxisData& axis, std::string& message) {
    // The zero run can be built only for a machine axis with a positive, finite nominal increment
    // and finite limits; anything else reports the axis as incomplete.
    const enAxisOfMeasurement aom = axis.GetAOM();
    const double nominalIncrement = axis.GetNominalIncrement();
    double maxLimit = 0.0;
    double minLimit = 0.0;
    axis.GetLimits(maxLimit, minLimit);
    if (!IsMachineAxis(aom) || !(nominalIncrement > 0.0) || !std::isfinite(nominalIncrement) ||
        !std::isfinite(maxLimit) || !std::isfinite(minLimit)) {
        message = CErrorMap::kIncompleteMessage;
        return 0;
    }
    const int n = axis.GetNoOfSteps();
    const double increment = axis.GetIncrement();
    const double remainder = axis.GetRemainderIncrement();
    // A negative or huge step count, or a non-finite increment, would make the loop below run
    // wild, so it is rejected before any step is added.
    if (n < 0 || n > kMaxPoints || !std::isfinite(increment) || !std::isfinite(remainder)) {
        message = CErrorMap::kIncompleteMessage;
        return 0;
    }

    // The nominal positions are computed in single precision, as the run planner does.
    const float fMin = static_cast<float>(minLimit);
    const float fMax = static_cast<float>(maxLimit);
    const float s = static_cast<float>(axis.GetStartOffset());
    const float d = static_cast<float>(increment);
    const float r = static_cast<float>(remainder);
    const bool positive = axis.GetADS() == ADS_POSITIVE;
    // The loop makes n+1 points; the last uses the remainder instead of a full increment. Example,
    // positive direction: min 0, start offset 5, increment 10, n 3, remainder 4 gives 5, 15, 25
    // and then 0+5+2*10+4 = 29.
    for (int i = 0; i <= n; ++i) {
        const bool lastWithRemainder = i == n && remainder != 0.0;
        float position;
        if (positive) {
            position = lastWithRemainder ? fMin + s + static_cast<float>(n - 1) * d + r
                                         : fMin + s + static_cast<float>(i) * d;
        } else {
            position = lastWithRemainder ? fMax - s - static_cast<float>(n - 1) * d - r
                                         : fMax - s - static_cast<float>(i) * d;
        }
        // Only the coordinate of the axis's own direction is set, since aom is 0, 1 or 2 here; the
        // other two stay zero.
        double xyz[3] = {0.0, 0.0, 0.0};
        xyz[aom] = position;
        const CStepData step(aom, xyz[0], xyz[1], xyz[2], 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, CWeatherData());
        if (i == 0) {
            axis.SetStartPos(DT_LINEAR, CCmmPos(xyz[0], xyz[1], xyz[2]));
        }
        // The same zero step goes into both the outward and the return list, so Average later
        // finds equal counts for run 0.
        axis.AddTail(0, step, RUN_OUTWARD, DTB_ALL);
        axis.AddTail(0, step, RUN_RETURN, DTB_ALL);
    }
    axis.SetRequiredSteps(0, static_cast<uint32_t>(n));
    // Run 0 is marked used for every data type, so Average has a run to sum for each type.
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        axis.SetUsageInEM(0, k, 1);
    }
    return 1;
}

// The text is picked before the axis check, but a non-machine axis still gets the incomplete
// message instead of it.
std::string DifferMessage(enAxisOfMeasurement aom) {
    const char* axisText = aom == AOM_X   ? "X-axis differ."
                           : aom == AOM_Y ? "Y-axis differ."
                                          : "Z-axis differ.";
    if (!IsMachineAxis(aom)) {
        return CErrorMap::kIncompleteMessage;
    }
    return std::string("The error map could not be calculated because the number\nof measurements of out-run "
                       "and in-run for the ") +
           axisText;
}

// Whether a deflection line measured along aom cannot do without data of this type.
bool DeflectionLineNeeds(enAxisOfMeasurement aom, int type) {
    // Z needs only linear, vertical straightness and pitch; X and Y need every type but yaw; any
    // other axis needs none, so its missing types give the incomplete message.
    if (aom == AOM_Z) {
        return type == DT_LINEAR || type == DT_VER_STRAIGHTNESS || type == DT_PITCH;
    }
    return (aom == AOM_X || aom == AOM_Y) && type != DT_YAW;
}

// Turns the sums of Average into means: each data type by the number of runs summed for it, the
// positions by that of the linear runs; a type no run was summed for stays 0.0.
void DivideByRunCounts(CErrorMap::Run& out, const int (&counter)[kNoOfDataTypes]) {
    // Example: two runs summed for linear with averages 3 and 7 give a sum of 10 and a counter of
    // 2, so the mean is 5.
    for (CStepData& a : out) {
        for (int k = 0; k < kNoOfDataTypes; ++k) {
            if (counter[k] > 0) {
                a.SetData(k, a.GetData(k) / counter[k], a.GetRangeFlag(k));
            }
        }
        if (counter[DT_LINEAR] > 0) {
            a.SetNominal(a.GetNominalX() / counter[DT_LINEAR], a.GetNominalY() / counter[DT_LINEAR],
                         a.GetNominalZ() / counter[DT_LINEAR]);
        }
    }
}

// The index pair of the slope of RemoveMisalignment: the end of travel and the machine origin.
struct SlopePairs {
    // e0/e1 are the indices used for the end of travel and o0/o1 those used for the machine
    // origin.
    int e0, e1, o0, o1;
};

} // namespace

// A slot outside the table gets an empty label instead of an out-of-range read.
const char* CErrorMap::SlotLabel(int slot) {
    return slot >= 0 && slot < kNoOfSlots ? kSlotLabels[slot] : "";
}

// --- Inputs ---

void CErrorMap::SetSlot(enAxis axis, CAxisData&& data) {
    // An invalid slot is ignored and does not set the modified flag.
    if (!ValidSlot(axis)) {
        return;
    }
    m_axes[axis] = std::move(data);
    m_modified = 1;
}

// Each setter marks the map modified, so the next read through Refresh recomputes.
void CErrorMap::SetOpticalOffsetData(const COpticalOffsetData& offsets) {
    m_opticalOffsets = offsets;
    m_modified = 1;
}

void CErrorMap::SetFixtureCorrection(const CFixCorrData& correction) {
    m_fixtureCorrection = correction;
    m_modified = 1;
}

void CErrorMap::SetStdDeflection(const CStdDeflection& deflection) {
    // The record's assignment keeps the kinds the source leaves empty; the map wants an exact copy.
    m_stdDeflection.Empty();
    m_stdDeflection = deflection;
    m_modified = 1;
}

// --- Positions and increments ---

double CErrorMap::GetStartPosition(enAxis axis, enAxisOfMeasurement c) const {
    // The D slot has no start position, and neither does an invalid slot.
    if (!ValidSlot(axis) || axis == AXIS_D) {
        return kNoPosition;
    }
    const CCmmPos start = m_axes[axis].GetStartPos(DT_LINEAR);
    // Z and W slots always answer with their own coordinate and ignore c; the other slots take the
    // coordinate that c names.
    if (axis == AXIS_Z) {
        return start.z;
    }
    if (axis == AXIS_W) {
        return start.w;
    }
    switch (c) {
    case AOM_X:
        return start.x;
    case AOM_Y:
        return start.y;
    case AOM_Z:
        return start.z;
    default:
        return kNoPosition;
    }
}

// Unlike the two-argument form, the coordinate follows from the slot: the X and Y deflection slots
// give x and y, and D falls to the default.
double CErrorMap::GetStartPosition(enAxis axis) const {
    if (!ValidSlot(axis)) {
        return kNoPosition;
    }
    const CCmmPos start = m_axes[axis].GetStartPos(DT_LINEAR);
    switch (axis) {
    case AXIS_X:
    case AXIS_X1:
    case AXIS_X2:
        return start.x;
    case AXIS_Y:
    case AXIS_Y1:
    case AXIS_Y2:
        return start.y;
    case AXIS_Z:
        return start.z;
    case AXIS_W:
        return start.w;
    default:
        return kNoPosition;
    }
}

// The sign follows the axis direction sense: a positive axis with increment 10 gives 10, a
// negative one -10, and any other sense gives 0.
double CErrorMap::GetIncrement(enAxis axis) const {
    if (!ValidSlot(axis) || axis == AXIS_D) {
        return 0.0;
    }
    const CAxisData& data = m_axes[axis];
    switch (data.GetADS()) {
    case ADS_POSITIVE:
        return data.GetIncrement();
    case ADS_NEGATIVE:
        return -data.GetIncrement();
    default:
        return 0.0;
    }
}

int CErrorMap::ComputeErrorMap(std::string& message) {
    return 1;
}

// --- Result reads ---

int CErrorMap::Refresh() {
    // An unmodified map is taken as current and is not recomputed.
    if (!m_modified) {
        return 1;
    }
    std::string message;
    if (ComputeErrorMap(message)) {
        return 1;
    }
    // An empty message means the model has already told the operator.
    if (!message.empty()) {
        fw::MessageBox(message, fw::MB_OK | fw::MB_ICONHAND);
    }
    return 0;
}

// The whole array of the slot is copied, all its blocks included.
int CErrorMap::GetErrorMap(enAxis axis, std::vector<double>& out) {
    if (!ValidSlot(axis) || !Refresh()) {
        return 0;
    }
    out = m_results[axis];
    return 1;
}

// The first matching bit wins: a type with both bit 1 and bit 2 set gets the five bridge blocks.
// Only bits 1, 2 and 128 are tested.
int CErrorMap::DBlockTypes(int machineType, const int*& types) {
    if (machineType & 1) {
        types = kDBridge;
        return static_cast<int>(std::size(kDBridge));
    }
    if (machineType & (2 | 128)) {
        types = kDArmColumn;
        return static_cast<int>(std::size(kDArmColumn));
    }
    types = kDOther;
    return static_cast<int>(std::size(kDOther));
}

// The type is checked first; an out-of-range type never reaches the block lookup.
int CErrorMap::GetErrorMap(enAxis axis, int type, std::vector<double>& out) {
    if (!ValidSlot(axis) || type < 0 || type >= kNoOfDataTypes || !Refresh()) {
        return 0;
    }
    // W uses the rotary increment count, every other slot the linear one.
    const int n = axis == AXIS_W ? m_noOfIncrementsRotary : m_noOfIncrementsLinear;
    int block = type;
    if (axis == AXIS_D) {
        const int* types = nullptr;
        const int count = DBlockTypes(m_machineType, types);
        // For D the block is the type's position in the machine layout. Example, bridge layout:
        // DT_PITCH is the fourth entry, so block 3, and with n 50 the values start at index 150. A
        // type the layout lacks ends at count and fails.
        block = static_cast<int>(std::find(types, types + count, type) - types);
        if (block == count) {
            return 0;
        }
    }
    if (n <= 0) {
        return 0;
    }
    const std::vector<double>& values = m_results[axis];
    // The W array is handed back whole, whatever type was asked for.
    if (axis == AXIS_W) {
        out = values;
        return 1;
    }
    // A block the array does not hold (the empty D array of some models) is no block.
    const size_t start = static_cast<size_t>(block) * static_cast<size_t>(n);
    if (start + static_cast<size_t>(n) > values.size()) {
        return 0;
    }
    out.assign(values.begin() + static_cast<std::ptrdiff_t>(start),
               values.begin() + static_cast<std::ptrdiff_t>(start + static_cast<size_t>(n)));
    return 1;
}

// --- Numerical building blocks ---

double CErrorMap::Interpolate(double x, double x1, double x2, double y1, double y2) {
    // Outside [x1, x2] the nearer end value is held rather than extrapolated; a zero-width
    // interval gives y1.
    if (x2 == x1 || x < x1) {
        return y1;
    }
    if (x > x2) {
        return y2;
    }
    return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

// Finds the two neighbouring points of the run by index rather than by searching. Example: run[0]
// at 100, increment 10, positive sense, position 125 gives t 2.5, so points 2 and 3 are blended.
// With a negative sense the step is -10, so position 75 also gives 2.5.
double CErrorMap::Interpolate(const Run& run, double position, double increment, enAxisDirectionSense ads,
                              int type, int coordinate) {
    double step;
    if (ads == ADS_POSITIVE) {
        step = increment;
    } else if (ads == ADS_NEGATIVE) {
        step = -increment;
    } else {
        return 0.0;
    }
    if (coordinate < 0 || coordinate > 2 || run.empty()) {
        return 0.0;
    }
    const double t = (position - Coordinate(run[0], coordinate)) / step;
    if (!std::isfinite(t)) {
        return 0.0;
    }
    const double lo = std::floor(t);
    const double hi = std::ceil(t);
    // A position before the first point or past the last gives 0.0 instead of an end value.
    if (lo < 0.0 || hi > static_cast<double>(run.size() - 1)) {
        return 0.0;
    }
    const CStepData& a = run[static_cast<size_t>(lo)];
    const CStepData& b = run[static_cast<size_t>(hi)];
    // A position that falls exactly on a point returns that point's value without blending.
    if (lo == hi) {
        return a.GetData(type);
    }
    double c1 = Coordinate(a, coordinate);
    double c2 = Coordinate(b, coordinate);
    double e1 = a.GetData(type);
    double e2 = b.GetData(type);
    // The pair is put in ascending coordinate order because the scalar Interpolate expects x1 <=
    // x2.
    if (c1 > c2) {
        std::swap(c1, c2);
        std::swap(e1, e2);
    }
    return Interpolate(position, c1, c2, e1, e2);
}

// With toTen the largest count is rounded up to a multiple of ten: 23, 41 and 37 give 50.
int CErrorMap::MaxIndex(int a, int b, int c, int toTen) {
    int largest = std::max({a, b, c});
    if (toTen) {
        while (largest % 10 != 0) {
            ++largest;
        }
    }
    return largest;
}

// Works on the line's copy of the axis. An outward run 0 that is empty means the axis was never
// measured, and it is replaced by a zero run.
int CErrorMap::ValidateErrorMap(CAxisData& axis, std::string& message) {
    if (axis.IsEmpty(0, RUN_OUTWARD)) {
        return BuildZeroRun(axis, message);
    }
    const CRunStatus status = axis.GetRunStatus();
    // Each data type with no used run gets zero values in run 0 and run 0 is marked used for it.
    // Averaging then sees zero error for that type rather than missing data.
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        if (UsedRunCount(status, k) > 0) {
            continue;
        }
        SetTypeInRun0(axis, RUN_OUTWARD, k, 0.0);
        SetTypeInRun0(axis, RUN_RETURN, k, 0.0);
        axis.SetUsageInEM(0, k, 1);
    }
    return 1;
}

int CErrorMap::Average(Run& out, const CAxisData& axis, std::string& message) {
    out.clear();
    message.clear();
    const CRunStatus status = axis.GetRunStatus();
    const enAxisOfMeasurement aom = axis.GetAOM();
    const int runs = CRunStatus::GetMaxRuns();

    // The runs are checked in the order of the data types: the first used run gives the point
    // count p, and a later one of another length stops the averaging there; the runs of the types
    // before it (and of that type before that run) keep their sums.
    int p = 0;
    int stopType = kNoOfDataTypes;
    int stopRun = 0;
    // The outer condition ends the scan at the first mismatch, so the types after stopType are
    // neither checked nor summed.
    for (int k = 0; k < kNoOfDataTypes && stopType == kNoOfDataTypes; ++k) {
        for (int r = 0; r < runs; ++r) {
            if (!status.IsUsedInEM(r, k)) {
                continue;
            }
            const int outward = axis.GetCount(r, RUN_OUTWARD);
            const int back = axis.GetCount(r, RUN_RETURN);
            // The first used run must have as many return as outward steps and must not be empty.
            // Example: outward 20 and return 20 set p to 20; a later used run with 18 steps stops
            // the averaging at its type and run.
            if (p == 0) {
                if (outward != back || outward == 0) {
                    message = kIncompleteMessage;
                    return 0;
                }
                p = outward;
            } else if (outward != p || back != p) {
                stopType = k;
                stopRun = r;
                break;
            }
        }
    }

    // Each run is walked once in place for all the types it is summed for; every type still sums
    // its runs in run order, so the means do not depend on the walk.
    out.assign(static_cast<size_t>(p), CStepData());
    int counter[kNoOfDataTypes] = {};
    for (int r = 0; r < runs; ++r) {
        bool summed[kNoOfDataTypes] = {};
        bool any = false;
        for (int k = 0; k < kNoOfDataTypes; ++k) {
            // A run is summed for a type before the stop type, or for the stop type itself only
            // when it comes before the run that stopped the scan.
            summed[k] = status.IsUsedInEM(r, k) && (k < stopType || (k == stopType && r < stopRun));
            any = any || summed[k];
        }
        if (!any) {
            continue;
        }
        // Every summed run is known to hold p outward and p return steps, so both iterators stay
        // inside their lists for all p points.
        auto o = axis.GetSteps(r, RUN_OUTWARD).begin();
        auto b = axis.GetSteps(r, RUN_RETURN).begin();
        for (CStepData& a : out) {
            a.SetAOM(aom);
            for (int k = 0; k < kNoOfDataTypes; ++k) {
                if (summed[k]) {
                    // Each point adds the mean of its outward and return reading;
                    // DivideByRunCounts later divides by the number of runs.
                    a.SetData(k, a.GetData(k) + (o->GetData(k) + b->GetData(k)) / 2.0, a.GetRangeFlag(k));
                }
            }
            // Nominal positions are summed only with the linear runs, so the linear counter is the
            // one that later divides them.
            if (summed[DT_LINEAR]) {
                a.SetNominal(a.GetNominalX() + (o->GetNominalX() + b->GetNominalX()) / 2.0,
                             a.GetNominalY() + (o->GetNominalY() + b->GetNominalY()) / 2.0,
                             a.GetNominalZ() + (o->GetNominalZ() + b->GetNominalZ()) / 2.0);
            }
            ++o;
            ++b;
        }
        for (int k = 0; k < kNoOfDataTypes; ++k) {
            counter[k] += summed[k] ? 1 : 0;
        }
    }
    DivideByRunCounts(out, counter);

    // Partial means are still written to out before a length mismatch is reported.
    if (stopType < kNoOfDataTypes) {
        message = DifferMessage(aom);
        return 0;
    }
    // A type without a used run stays 0.0 and does not keep the types after it from their means;
    // the first one is reported.
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        if (counter[k] != 0) {
            continue;
        }
        // A deflection line missing a type it needs names the type and the axis; any other missing
        // type gives the generic message.
        if (axis.GetAxisType() == AT_DEFLECTION_LINE && DeflectionLineNeeds(aom, k)) {
            message = fw::Format("The error map could not be created because\nno %s data has been found for "
                                 "%s.\nPlease make sure that data has been collected for all axes,\nand that "
                                 "at least one run is choosen for each data type per axis.",
                                 kDataTypeNames[k], axis.GetAxisName().c_str());
        } else {
            message = kIncompleteMessage;
        }
        return 0;
    }
    return 1;
}

int CErrorMap::Smooth(int type, Run& run, double w0, double w1, double w2) {
    // The run needs at least kMinStepsPerAxis+1 points; a shorter run fails, and the caller
    // reports it with the line's short-run text.
    if (type < 0 || type >= kNoOfDataTypes || run.size() < size_t(kMinStepsPerAxis) + 1) {
        return 0;
    }
    // The end points 0 and u are never changed. Points 1 and u-1 have only one neighbour two
    // places away, so their divisor counts w2 once. Example: w0 2, w1 1, w2 0 give both sums 4, so
    // a middle point becomes (2e[i] + e[i-1] + e[i+1]) / 4.
    const double endSum = w0 + 2.0 * w1 + w2;
    const double midSum = w0 + 2.0 * w1 + 2.0 * w2;
    // Weights that sum to nothing would turn the run into NaN; such a run is left as it is.
    if (endSum == 0.0 || midSum == 0.0) {
        return 1;
    }
    const size_t u = run.size() - 1;
    // The values are copied first, so each smoothed point uses the unsmoothed values of its
    // neighbours.
    std::vector<double> e(run.size());
    for (size_t i = 0; i <= u; ++i) {
        e[i] = run[i].GetData(type);
    }
    auto set = [&](size_t i, double value) { run[i].SetData(type, value, run[i].GetRangeFlag(type)); };
    set(1, (w0 * e[1] + w1 * (e[0] + e[2]) + w2 * e[3]) / endSum);
    for (size_t i = 2; i <= u - 2; ++i) {
        set(i, (w0 * e[i] + w1 * (e[i - 1] + e[i + 1]) + w2 * (e[i - 2] + e[i + 2])) / midSum);
    }
    set(u - 1, (w0 * e[u - 1] + w1 * (e[u - 2] + e[u]) + w2 * e[u - 3]) / endSum);
    return 1;
}

int CErrorMap::GetOffsetAtOrg(const Run& run, std::string& message, CStepData& offset) {
    // One point cannot bracket the origin, so at least two are required.
    if (run.size() <= 1) {
        message =
            "The error map could not be calculated because\nthe offset routine was improperly initialized.";
        return 0;
    }
    const enAxisOfMeasurement aom = run[0].GetAOM();
    if (!IsMachineAxis(aom)) {
        message = "The error map could not be calculated because\nthe step data is invalid.";
        return 0;
    }
    const int c = aom;
    const size_t u = run.size() - 1;
    size_t a = 0;
    size_t b = 0;
    bool bracketed = false;
    // Looks for a pair of neighbouring points whose own-axis coordinates straddle zero; a later
    // pair replaces an earlier one, so the last crossing is used.
    for (size_t i = 0; i < u; ++i) {
        const double ci = Coordinate(run[i], c);
        const double cj = Coordinate(run[i + 1], c);
        if (ci <= 0.0 && 0.0 < cj) {
            a = i;
            b = i + 1;
            bracketed = true;
        } else if (cj <= 0.0 && 0.0 < ci) {
            a = i + 1;
            b = i;
            bracketed = true;
        }
    }
    // Without a crossing, the end pair nearer zero is used and the offset is extrapolated from it.
    if (!bracketed) {
        if (std::fabs(Coordinate(run[0], c)) < std::fabs(Coordinate(run[u], c))) {
            a = 0;
            b = 1;
        } else {
            a = u - 1;
            b = u;
        }
    }
    const double ca = Coordinate(run[a], c);
    const double cb = Coordinate(run[b], c);
    // Example: coordinates -10 and 10 give a factor (0+10)/20 = 0.5, so the offset is the midpoint
    // of the two steps, all data types and positions included.
    offset = run[a] + (run[b] - run[a]) * (0.0 - ca) / (cb - ca);
    return 1;
}

int CErrorMap::RemoveOffsetAtOrg(Run& run, std::string& message) {
    CStepData offset;
    if (!GetOffsetAtOrg(run, message, offset)) {
        return 0;
    }
    // Subtracting the same offset from every step makes the run's values zero at the machine
    // origin.
    for (CStepData& step : run) {
        step -= offset;
    }
    return 1;
}

// --- Shared steps of the models ---

CErrorMap::Line::Line(int coordinate, const std::string& label)
    : coordinate(coordinate), shortRunText(ShortRunMessage(label)) {}

// own selects the start coordinate that lies along the slot's axis: y for the Y slots, z for Z, x
// for the others.
void CErrorMap::AdoptStartPosition(enAxis slot, const CAxisData& completed) {
    const int own = slot == AXIS_Y || slot == AXIS_Y1 || slot == AXIS_Y2 ? 1 : slot == AXIS_Z ? 2 : 0;
    CAxisData& stored = m_axes[slot];
    const CCmmPos completedStart = completed.GetStartPos(DT_LINEAR);
    const double storedOwn[3] = {stored.GetStartPos(DT_LINEAR).x, stored.GetStartPos(DT_LINEAR).y,
                                 stored.GetStartPos(DT_LINEAR).z};
    const double completedOwn[3] = {completedStart.x, completedStart.y, completedStart.z};
    // The completed start is copied only when the stored one lacks its own coordinate, as after
    // BuildZeroRun set a start on the copy; a stored start is never overwritten.
    if (storedOwn[own] == 0.0 && completedOwn[own] != 0.0) {
        stored.SetStartPos(DT_LINEAR, completedStart);
    }
}

// The lines are filled with copies of the stored axes, so validation, including zero runs, changes
// only the copies; only start positions are passed back.
int CErrorMap::PrepareAxes(int machineType, Line& x, Line& y, Line& z, std::string& message) {
    Line* lines[3] = {&x, &y, &z};
    const enAxis slots[3] = {AXIS_X, AXIS_Y, AXIS_Z};
    const char* labels[3] = {"X-axis", "Y-axis", "Z-axis"};
    for (int i = 0; i < 3; ++i) {
        *lines[i] = Line(i, labels[i]);
        lines[i]->axis = m_axes[slots[i]];
    }
    // All three axes are validated before any start position is adopted, so a failure leaves the
    // stored axes untouched.
    for (Line* line : lines) {
        if (!ValidateErrorMap(line->axis, message)) {
            m_calculated = 0;
            return 0;
        }
    }
    for (int i = 0; i < 3; ++i) {
        AdoptStartPosition(slots[i], lines[i]->axis);
    }
    // m_calculated is cleared on both paths, so a run of the steps that stops later leaves the map
    // marked not calculated.
    m_calculated = 0;
    m_machineType = machineType;
    return 1;
}

int CErrorMap::CheckStepCounts(std::initializer_list<StepCount> counts, bool listAll, std::string& message) {
    std::string failing;
    for (const StepCount& count : counts) {
        // A count under 5 fails. Without listAll only the last failing name is kept in the
        // message.
        if (count.count < 5) {
            failing = listAll ? failing + count.name : std::string(count.name);
        }
    }
    if (failing.empty()) {
        return 1;
    }
    message = std::string(kInsufficientMessage) + "\n\t-> " + failing;
    return 0;
}

int CErrorMap::AverageLines(std::initializer_list<Line*> lines, std::string& message, const char* question) {
    for (Line* line : lines) {
        // With a question the operator may go on past a failed average, and the next line is
        // averaged anyway; without a question the first failure stops.
        if (!Average(line->run, line->axis, message) && (!question || !AskToContinue(message, question))) {
            return 0;
        }
    }
    return 1;
}

int CErrorMap::CountPoints(Line& line, std::string& message) {
    const double increment = line.axis.GetIncrement();
    // Hysteresis increment and stop offset are whole millimetres, summed before the division.
    const uint64_t travel =
        static_cast<uint64_t>(line.axis.GetHysteresisIncrement()) + line.axis.GetStopOffset();
    // Example: hysteresis increment 5 and stop offset 20 give 25; increment 10 gives ceil(2.5) = 3
    // extra points, so a 30-point run extends to 33.
    const double extension = std::ceil(static_cast<double>(travel) / increment);
    // The increment is checked here rather than before the division; a zero or negative increment
    // fails either way.
    if (!(increment > 0.0) || !std::isfinite(extension) || extension > kMaxPoints ||
        line.run.size() > kMaxPoints) {
        message = kIncompleteMessage;
        return 0;
    }
    line.measured = static_cast<int>(line.run.size());
    line.extended = line.measured + static_cast<int>(extension);
    return 1;
}

int CErrorMap::PrepareRuns(Line& x, Line& y, Line& z, Line* deflection, std::string& message) {
    // Only the machine axes are counted here; the deflection line's own short-run text comes from
    // SmoothLines.
    if (!CheckStepCounts({{CountOfRun0(x), "X-Axis"}, {CountOfRun0(y), "Y-Axis"}, {CountOfRun0(z), "Z-Axis"}},
                         false, message)) {
        return 0;
    }
    if (!AverageLines({&x, &y, &z}, message) || (deflection && !AverageLines({deflection}, message))) {
        return 0;
    }
    return CountAndSmooth(x, y, z, deflection, message);
}

int CErrorMap::CountAndSmooth(Line& x, Line& y, Line& z, Line* deflection, std::string& message) {
    for (Line* line : {&x, &y, &z}) {
        if (!CountPoints(*line, message)) {
            return 0;
        }
    }
    // The result arrays are sized before smoothing: the largest extended count rounded up to ten,
    // six blocks for X, Y and Z and five for D.
    InitResults(MaxIndex(x.extended, y.extended, z.extended, 1), {AXIS_X, AXIS_Y, AXIS_Z}, 5);
    if (deflection) {
        return SmoothLines({&x, &y, &z, deflection}, message);
    }
    return SmoothLines({&x, &y, &z}, message);
}

int CErrorMap::PrepareDeflectionLine(Line& d, int c, std::string& message) const {
    // The deflection line takes the coordinate of its carrier axis, so interpolation and extension
    // follow that axis.
    d = Line(c, "D-axis");
    d.shortRunText = kDeflectionLineShortMessage;
    d.axis = m_axes[AXIS_D];
    return ValidateErrorMap(d.axis, message);
}

int CErrorMap::MatchDeflectionLine(Line& d, const Line& carrier, std::string& message) {
    const double increment = d.axis.GetIncrement();
    if (!(increment > 0.0) || !std::isfinite(increment)) {
        message = kIncompleteMessage;
        return 0;
    }
    // The deflection line must run along the carrier's axis with the same number of averaged
    // points as the carrier measured.
    if (d.axis.GetAOM() != carrier.axis.GetAOM() || static_cast<int>(d.run.size()) != carrier.measured) {
        const char* name = carrier.coordinate == 0 ? "X" : carrier.coordinate == 1 ? "Y" : "Z";
        message = fw::Format("The error map could not be calculated because the D-axis\nis not measured "
                             "along the %s-axis with as many steps as the %s-axis.",
                             name, name);
        return 0;
    }
    // The counts are copied from the carrier, so the deflection line is extended and stored at the
    // same length as the carrier.
    d.measured = carrier.measured;
    d.extended = carrier.extended;
    return 1;
}

void CErrorMap::InitResults(int noOfIncrements, std::initializer_list<enAxis> sixBlockSlots, int dBlocks) {
    m_noOfIncrementsLinear = noOfIncrements;
    // Every slot is cleared first, so a slot missing from the list reads as empty, and its block
    // reads fail.
    for (std::vector<double>& values : m_results) {
        values.clear();
    }
    const size_t n = static_cast<size_t>(noOfIncrements);
    for (enAxis slot : sixBlockSlots) {
        // Example: 50 increments give 300 zeros for each listed slot, as six blocks of 50.
        m_results[slot].assign(kNoOfDataTypes * n, 0.0);
    }
    m_results[AXIS_D].assign(static_cast<size_t>(dBlocks) * n, 0.0);
}

int CErrorMap::SmoothLines(std::initializer_list<Line*> lines, std::string& message) {
    // The outer loop runs over the data types, so every line is smoothed for one type before the
    // next type is taken.
    for (int k = 0; k < kNoOfDataTypes; ++k) {
        for (Line* line : lines) {
            const CAxisData& axis = line->axis;
            if (!Smooth(k, line->run, axis.GetSMWeightFactor(k, 0), axis.GetSMWeightFactor(k, 1),
                        axis.GetSMWeightFactor(k, 2))) {
                message = line->shortRunText;
                return 0;
            }
        }
    }
    return 1;
}

int CErrorMap::ExtendLine(Line& line, int intervals) {
    const int n = line.measured;
    // The run must hold at least intervals+1 measured points, or the slopes below would read
    // before index 0.
    if (intervals < 1 || n < intervals + 1 || static_cast<int>(line.run.size()) < n) {
        return 0;
    }
    Run& run = line.run;
    const int c = line.coordinate;
    CStepData slope;
    // The slope is the mean of the last intervals point-to-point slopes along the line's own
    // coordinate, all data types at once.
    for (int j = 0; j < intervals; ++j) {
        const CStepData& upper = run[static_cast<size_t>(n - 1 - j)];
        const CStepData& lower = run[static_cast<size_t>(n - 2 - j)];
        slope += (upper - lower) / (Coordinate(upper, c) - Coordinate(lower, c));
    }
    slope /= static_cast<double>(intervals);

    const CStepData last = run[static_cast<size_t>(n - 1)];
    const double c0 = Coordinate(run[0], c);
    const double cLast = Coordinate(last, c);
    const double step = SignedIncrement(line.axis);
    // The run is never shortened; points past the measured ones are overwritten by the
    // extrapolation.
    run.resize(static_cast<size_t>(std::max(n, line.extended)));
    for (int i = n; i < line.extended; ++i) {
        // New positions continue the nominal spacing from the first point: point i is at c0 +
        // i*step. Their values are extrapolated linearly from the last measured point.
        const double position = c0 + i * step;
        CStepData point = last + slope * (position - cLast);
        SetCoordinate(point, c, position);
        run[static_cast<size_t>(i)] = point;
    }
    return 1;
}

void CErrorMap::RollFromStraightnessZ(Line& z, const Line& y) {
    // a is the x distance between the roll line and the vertical line; b is the y distance between
    // the roll line and the horizontal line. The larger distance decides which formula gives the Z
    // roll.
    const CCmmPos s1 = z.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos s2 = z.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    const CCmmPos s3 = z.axis.GetStartPos(DT_ROLL);
    const double a = s3.x - s2.x;
    const double b = s3.y - s1.y;
    Run& run = z.run;
    if (run.empty()) {
        return;
    }
    // Over the x distance the roll is the difference of the two straightness readings divided by
    // a.
    if (std::fabs(a) > std::fabs(b)) {
        for (CStepData& p : run) {
            p.SetError(SC_RZ, (p.GetError(SC_TY) - p.GetError(SC_RZ)) / a);
        }
        return;
    }
    const double yIncrement = y.axis.GetIncrement();
    // When the distances are equal, or the Y line gives no usable run or increment, the Z roll is
    // left as it is.
    if (!(std::fabs(a) < std::fabs(b)) || y.run.empty() || !(yIncrement > 0.0)) {
        return;
    }
    // The Y roll at the two lines of Z, between the neighbouring points of Y (the nearest end
    // point for a line outside the Y run).
    const double yRollLine = y.axis.GetStartPos(DT_ROLL).y;
    const double lastIndex = static_cast<double>(y.run.size() - 1);
    auto rollAt = [&](double lineY) {
        // t is the distance of a Z line from the Y roll line in Y increments. The neighbour
        // indices are clamped to the last point, so a line past the run reads its end value.
        const double t = std::fabs((lineY - yRollLine) / yIncrement);
        const double lo = std::floor(t);
        const double hi = std::ceil(t);
        const double v1 = y.run[static_cast<size_t>(std::min(lo, lastIndex))].GetError(SC_RY);
        const double v2 = y.run[static_cast<size_t>(std::min(hi, lastIndex))].GetError(SC_RY);
        return LinInterExtraPolate(t, lo, hi, v1, v2);
    };
    const double a1 = rollAt(s3.y);
    const double a2 = rollAt(s1.y);
    const double z0 = run[0].GetNominalZ();
    for (CStepData& p : run) {
        // The roll difference of Y between the two Z lines is taken out in proportion to the
        // height above the first Z point before dividing by b.
        p.SetError(SC_RZ, ((p.GetError(SC_RZ) - p.GetError(SC_TX)) - (a1 - a2) * (p.GetNominalZ() - z0)) / b);
    }
}

void CErrorMap::RemoveRollSlopeY(Line& y) {
    Run& run = y.run;
    const int n = y.measured;
    if (n < 1 || static_cast<int>(run.size()) < n) {
        return;
    }
    // Removes the line through the first and last measured Y roll. Example: RY 2 at Y 0 and 6 at Y
    // 400 give a slope 0.01, so the point at 200 loses 2 and both ends read 2.
    AddSlope(run, SC_RY, 1, -EndPointSlope(y, SC_RY), 0, static_cast<int>(run.size()), run[0].GetNominalY());
}

double CErrorMap::EndPointSlope(const Line& line, int component) {
    const Run& run = line.run;
    const int n = line.measured;
    // Only the measured points are used, not the extended ones.
    if (n < 1 || static_cast<int>(run.size()) < n) {
        return 0.0;
    }
    const CStepData& first = run[0];
    const CStepData& last = run[static_cast<size_t>(n - 1)];
    return (last.GetError(component) - first.GetError(component)) /
           (Coordinate(last, line.coordinate) - Coordinate(first, line.coordinate));
}

// Each axis's roll component loses its distance from the first point times the fixture skew scaled
// by 1e-9. The first point is left unchanged, since its term is zero.
void CErrorMap::RemoveFixtureSkew(Line& x, Line& y, Line& z) const {
    const CFixCorrData& f = m_fixtureCorrection;
    Line* lines[3] = {&x, &y, &z};
    const int rolls[3] = {SC_RX, SC_RY, SC_RZ};
    const double skews[3] = {f.GetSkewX(), f.GetSkewY(), f.GetSkewZ()};
    for (int i = 0; i < 3; ++i) {
        Run& run = lines[i]->run;
        if (run.empty()) {
            continue;
        }
        const int c = lines[i]->coordinate;
        const double c0 = Coordinate(run[0], c);
        for (size_t j = 1; j < run.size(); ++j) {
            run[j].SetError(rolls[i],
                            run[j].GetError(rolls[i]) - (Coordinate(run[j], c) - c0) * skews[i] * 1e-9);
        }
    }
}

void CErrorMap::RemoveMisalignment(Line& x, Line& y, Line& z) const {
    // The slope of a straightness between the machine origin and the end of travel, both read off
    // the extended run (an index beyond the run reads its end point).
    auto slopeOf = [](const Line& line, int component) {
        const Run& run = line.run;
        const int c = line.coordinate;
        const double increment = line.axis.GetIncrement();
        double upper = 0.0;
        double lower = 0.0;
        line.axis.GetLimits(upper, lower);
        // The end of travel is the upper limit plus the margin; the slope is measured over that
        // length.
        const double length = upper + kLimitMargin;
        const double last = static_cast<double>(run.size() - 1);
        const double c0 = Coordinate(run[0], c);
        // The direction is read from the first and last measured points, not from the direction
        // sense of the axis.
        const bool descending = c0 > Coordinate(run[static_cast<size_t>(line.measured - 1)], c);
        SlopePairs pairs;
        if (!descending) {
            // For an ascending run the origin pair is the interval that holds coordinate zero.
            // Example: c0 -100 and increment 10 give index 10; the index is clamped to the run.
            const double b0 = std::clamp(std::floor((0.0 - c0) / increment), 0.0, last);
            pairs = {static_cast<int>(run.size()) - 2, static_cast<int>(run.size()) - 1, static_cast<int>(b0),
                     static_cast<int>(std::min(b0 + 1.0, last))};
        } else {
            const double b1 = std::clamp(std::floor(c0 / increment), 0.0, last);
            // For a descending run the pairs are mirrored: the end of travel comes from the first
            // two points, and the origin from the interval counted down from c0.
            pairs = {1, 0, static_cast<int>(std::min(b1 + 1.0, last)), static_cast<int>(b1)};
        }
        auto at = [&](int i) -> const CStepData& { return run[static_cast<size_t>(i)]; };
        const double end =
            LinInterExtraPolate(length, Coordinate(at(pairs.e0), c), Coordinate(at(pairs.e1), c),
                                at(pairs.e0).GetError(component), at(pairs.e1).GetError(component));
        const double origin =
            LinInterExtraPolate(0.0, Coordinate(at(pairs.o0), c), Coordinate(at(pairs.o1), c),
                                at(pairs.o0).GetError(component), at(pairs.o1).GetError(component));
        return (end - origin) / length;
    };
    // Each line needs two points for a slope, and the measured counts must be positive before
    // index measured-1 is read.
    if (x.run.size() < 2 || y.run.size() < 2 || z.run.size() < 2 || x.measured < 1 || y.measured < 1) {
        return;
    }
    // All three slopes are read before any line is changed, so the corrections below do not feed
    // into one another.
    const double sYX = slopeOf(y, SC_TX);
    const double sYZ = slopeOf(y, SC_TZ);
    const double sXZ = slopeOf(x, SC_TZ);
    const CFixCorrData& f = m_fixtureCorrection;
    auto apply = [](Line& line, int component, double slope) {
        const int size = static_cast<int>(line.run.size());
        AddSlope(line.run, component, line.coordinate, slope, 1, size,
                 Coordinate(line.run[0], line.coordinate));
    };
    // Each slope is taken out of the line it was measured on and put into the other axis, less the
    // fixture squareness scaled by 1e-6. The first point is never changed, as AddSlope starts at
    // index 1.
    apply(y, SC_TX, -sYX);
    apply(x, SC_TY, sYX - f.GetSquareYX() * 1e-6);
    apply(y, SC_TZ, -sYZ);
    apply(z, SC_TY, sYZ - f.GetSquareYZ() * 1e-6);
    apply(x, SC_TZ, -sXZ);
    apply(z, SC_TX, sXZ - f.GetSquareXZ() * 1e-6);
}

int CErrorMap::RemoveOffsets(std::initializer_list<Line*> lines, std::string& message, const char* question) {
    for (Line* line : lines) {
        // The rule is the same as in AverageLines: with a question the operator may skip a failed
        // offset; without one the first failure stops.
        if (!RemoveOffsetAtOrg(line->run, message) && (!question || !AskToContinue(message, question))) {
            return 0;
        }
    }
    return 1;
}

void CErrorMap::StoreResults(enAxis slot, Line& line) {
    const size_t n = static_cast<size_t>(m_noOfIncrementsLinear);
    Run& run = line.run;
    // Only the extended points are stored; the run is padded with copies of its last point up to
    // the common increment count.
    const size_t m = std::min(static_cast<size_t>(std::max(line.extended, 0)), run.size());
    if (m == 0) {
        return;
    }
    const CStepData last = run[m - 1];
    run.resize(std::max(n, m));
    for (size_t i = m; i < run.size(); ++i) {
        run[i] = last;
    }
    static constexpr int kInOrder[kNoOfDataTypes] = {0, 1, 2, 3, 4, 5};
    const int* types = kInOrder;
    // X, Y and Z store the six types in order; D stores only the types of the machine's layout,
    // one block each.
    const int blocks = slot == AXIS_D ? DBlockTypes(m_machineType, types) : kNoOfDataTypes;
    std::vector<double>& values = m_results[slot];
    // Example: n 50 and a bridge D line give 250 values, the five layout types at 0, 50, 100, 150
    // and 200.
    values.assign(static_cast<size_t>(blocks) * n, 0.0);
    for (int b = 0; b < blocks; ++b) {
        for (size_t i = 0; i < n; ++i) {
            values[static_cast<size_t>(b) * n + i] = run[i].GetData(types[b]);
        }
    }
}

int CErrorMap::StoreLines(Line& x, Line& y, Line& z, Line* deflection, std::string& message) {
    StoreResults(AXIS_X, x);
    StoreResults(AXIS_Y, y);
    StoreResults(AXIS_Z, z);
    if (deflection) {
        StoreResults(AXIS_D, *deflection);
    }
    return FinishComputation(message);
}

int CErrorMap::FinishComputation(std::string& message) {
    // A non-finite value in any slot clears all results and keeps the map modified, so the next
    // read computes again.
    for (int slot = 0; slot < kNoOfSlots; ++slot) {
        const std::vector<double>& values = m_results[slot];
        if (std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); })) {
            continue;
        }
        message =
            std::string("The error map could not be calculated because\nthe computation gave an invalid "
                        "value for the ") +
            SlotLabel(slot) +
            ".\nPlease check the axis data, the start positions\nand the optical offsets of the template.";
        for (std::vector<double>& v : m_results) {
            v.clear();
        }
        m_calculated = 0;
        return 0;
    }
    // Only here is the modified flag cleared, so a read that follows a success does not recompute.
    m_modified = 0;
    m_calculated = 1;
    return 1;
}

// --- Steps of the column models ---

int CErrorMap::AskToContinue(const std::string& message, const char* question) {
    // Only the Yes button gives 1; any other answer, a closed box included, counts as No.
    return fw::MessageBox(message + question, fw::MB_YESNO | fw::MB_ICONEXCLAMATION) == fw::IDYES ? 1 : 0;
}

int CErrorMap::ColumnRollFromStraightness(Line& line, std::string& message) {
    // Lines whose roll was measured some other way keep their roll values.
    if (line.axis.GetRollMethod() != RM_FROM_STRAIGHTNESS) {
        return 1;
    }
    const CCmmPos roll = line.axis.GetStartPos(DT_ROLL);
    const CCmmPos horizontal = line.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos vertical = line.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    // The roll reading holds the straightness of the second line; the arm is its distance from the
    // first line, measured across the axis.
    double arm;
    int rollComponent;
    switch (line.coordinate) {
    case 0:
        arm = roll.y - vertical.y;
        rollComponent = SC_RX;
        break;
    case 1:
        arm = roll.x - vertical.x;
        rollComponent = SC_RY;
        break;
    default:
        arm = horizontal.y - roll.y;
        rollComponent = SC_RZ;
        break;
    }
    // A zero arm would divide by zero, so the roll is zeroed. Only the Y line asks the operator
    // first; X and Z are zeroed without a prompt.
    if (arm == 0.0) {
        if (line.coordinate == 1) {
            message = ZeroValueMessage("template", "Y roll bar length");
            if (!AskToContinue(message, kContinueQuestion)) {
                return 0;
            }
        }
        for (CStepData& p : line.run) {
            p.SetError(rollComponent, 0.0);
        }
        return 1;
    }
    // The roll is the difference of the two straightness readings over the arm; the sign differs
    // per axis as written below.
    for (CStepData& p : line.run) {
        const double second = p.GetError(rollComponent);
        switch (line.coordinate) {
        case 0:
            p.SetError(SC_RX, (second - p.GetError(SC_TZ)) / arm);
            break;
        case 1:
            p.SetError(SC_RY, (p.GetError(SC_TZ) - second) / arm);
            break;
        default:
            p.SetError(SC_RZ, (p.GetError(SC_TX) - second) / arm);
            break;
        }
    }
    // Only the Y roll has its end-point slope removed after the conversion.
    if (line.coordinate == 1) {
        RemoveRollSlopeY(line);
    }
    return 1;
}

// All three rotations are read before the translations are rewritten. Each translation gets
// rotation times lever arm, made of the start positions and the Offset values.
void CErrorMap::TransferColumnX(Line& x) const {
    const CCmmPos s0 = x.axis.GetStartPos(DT_LINEAR);
    const CCmmPos s1 = x.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    const CCmmPos s2 = x.axis.GetStartPos(DT_VER_STRAIGHTNESS);
    for (CStepData& p : x.run) {
        const double rx = p.GetError(SC_RX);
        const double ry = p.GetError(SC_RY);
        const double rz = p.GetError(SC_RZ);
        p.SetError(SC_TX, p.GetError(SC_TX) - rz * (s0.y + Offset(0, 0, 1)) + ry * (s0.z + Offset(0, 0, 2)));
        p.SetError(SC_TY, p.GetError(SC_TY) + rx * (s1.z + Offset(1, 0, 2)) - Offset(1, 0, 0) * rz);
        p.SetError(SC_TZ, p.GetError(SC_TZ) + Offset(2, 0, 0) * ry - rx * (s2.y + Offset(2, 0, 1)));
    }
}

// As for X, and in addition the nominal Y times yaw is added to TX and the nominal Y times roll is
// subtracted from TZ.
void CErrorMap::TransferColumnY(Line& y, double yaw, double roll) const {
    const CCmmPos s0 = y.axis.GetStartPos(DT_LINEAR);
    const CCmmPos s1 = y.axis.GetStartPos(DT_HOR_STRAIGHTNESS);
    for (CStepData& p : y.run) {
        const double rx = p.GetError(SC_RX);
        const double ry = p.GetError(SC_RY);
        const double rz = p.GetError(SC_RZ);
        const double py = p.GetNominalY();
        p.SetError(SC_TX,
                   p.GetError(SC_TX) + py * yaw + Offset(1, 1, 1) * rz - ry * (s1.z + Offset(1, 1, 2)));
        p.SetError(SC_TY, p.GetError(SC_TY) - rx * (s0.z + Offset(0, 1, 2)) + Offset(0, 1, 0) * rz);
        p.SetError(SC_TZ, p.GetError(SC_TZ) + Offset(2, 1, 0) * ry - Offset(2, 1, 1) * rx - py * roll);
    }
}

// As for X, and in addition the nominal Z times each tilt goes into TX and TY; Z uses no start
// positions, only the Offset values.
void CErrorMap::TransferColumnZ(Line& z, double tiltH, double tiltV) const {
    for (CStepData& p : z.run) {
        const double rx = p.GetError(SC_RX);
        const double ry = p.GetError(SC_RY);
        const double rz = p.GetError(SC_RZ);
        const double pz = p.GetNominalZ();
        p.SetError(SC_TX, p.GetError(SC_TX) - pz * tiltH + Offset(1, 2, 1) * rz - Offset(1, 2, 2) * ry);
        p.SetError(SC_TY, p.GetError(SC_TY) + pz * tiltV + Offset(2, 2, 2) * rx - Offset(2, 2, 0) * rz);
        p.SetError(SC_TZ, p.GetError(SC_TZ) - ry * Offset(0, 2, 0) + rx * Offset(0, 2, 1));
    }
}

// --- Small helpers ---

std::string CErrorMap::ShortRunMessage(const std::string& label) {
    // The count named in the text follows kMinStepsPerAxis, the value that Smooth checks.
    return "The error map could not be calculated because the " + label +
           "\ncontains an insufficient amount of data.\n(At least " + std::to_string(kMinStepsPerAxis) +
           " steps per axis required)";
}

std::string CErrorMap::ZeroValueMessage(const std::string& source, const std::string& what) {
    return "The error map could not be calculated because the " + source +
           "\ncontains a zero value for the " + what + "\n";
}

// The line's run is read with the increment and direction of another axis, the one passed as
// spacing.
double CErrorMap::RunValue(const Line& line, int type, double q, const CAxisData& spacing) {
    return Interpolate(line.run, q, spacing.GetIncrement(), spacing.GetADS(), type, line.coordinate);
}

// An index outside 0 to 2 reads 0.0.
double CErrorMap::Coordinate(const CStepData& step, int c) {
    switch (c) {
    case 0:
        return step.GetNominalX();
    case 1:
        return step.GetNominalY();
    case 2:
        return step.GetNominalZ();
    default:
        return 0.0;
    }
}

// An index outside 0 to 2 leaves the step as it is.
void CErrorMap::SetCoordinate(CStepData& step, int c, double value) {
    double xyz[3] = {step.GetNominalX(), step.GetNominalY(), step.GetNominalZ()};
    if (c >= 0 && c < 3) {
        xyz[c] = value;
        step.SetNominal(xyz[0], xyz[1], xyz[2]);
    }
}

// Unlike GetIncrement, every direction sense other than positive, an undefined one included, gets
// the negative increment.
double CErrorMap::SignedIncrement(const CAxisData& axis) {
    return axis.GetADS() == ADS_POSITIVE ? axis.GetIncrement() : -axis.GetIncrement();
}

// The range is clamped to the run. Each point gains its distance from origin times slope, so a
// point at the origin is unchanged.
void CErrorMap::AddSlope(Run& run, int component, int c, double slope, int from, int to, double origin) {
    to = std::min(to, static_cast<int>(run.size()));
    for (int i = std::max(from, 0); i < to; ++i) {
        CStepData& p = run[static_cast<size_t>(i)];
        p.SetError(component, p.GetError(component) + (Coordinate(p, c) - origin) * slope);
    }
}
