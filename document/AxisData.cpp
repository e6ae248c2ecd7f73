/*
 * Holds one measured axis: its setup (increment, offsets, limits, weights, start positions), a
 * return and an outward step list for each run slot, and a run status with completed steps and
 * error-map use per data type. Setters that touch anything the statistics depend on call
 * UpdateStatistics(1), which marks every cached statistic stale. The const getters call Fresh,
 * which recomputes only a stale statistic and then clears its flag, so callers may set and read in
 * any order. Step lists are walked with Position values (list pointer plus index) that only the
 * list they came from accepts. Write and Read serialise the axis; Read accepts schemas 1 to 7 and
 * the untagged form.
 */
#include "document/AxisData.h"

#include "framework/core/ArchiveException.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <type_traits>

namespace {

// Limits are pulled in by this much; single precision, as it shows in stored limits.
constexpr float kLimitPullIn = 0.1f;
// A remainder below this share of the increment is not worth a step of its own.
constexpr float kRemainderShare = 0.3f;
// Bytes of a step stored without its class tag: axis, nine doubles, six environment doubles.
constexpr size_t kUntaggedStepBytes = 4 + 15 * 8;

// Never returns; Read uses it to reject an unknown schema or an impossible run count before any
// further field is read.
[[noreturn]] void BadSchema(const std::string& what) {
    throw fw::ArchiveException(fw::ArchiveException::BadSchema, what);
}

} // namespace

CAxisData::CAxisData() = default;

// Every weight starts at zero, so until one is set Write normalises by a W0 of 100 and stores 0
// for W1 and W2.
CAxisData::CAxisData(enAxisType type, const std::string& name) : m_name(name), m_axisType(type) {
    for (auto& row : m_weight)
        std::fill(std::begin(row), std::end(row), 0.0);
}

// --- Accessors with rules ---

void CAxisData::SetRollMethod(enRollMethod method) {
    m_rollMethod = method;
    UpdateStatistics(1); // the unit factor of roll follows the roll method
}

void CAxisData::GetNominalLimits(double& positive, double& negative, double& tolerance) const {
    positive = m_nominalPositiveLimit;
    negative = m_nominalNegativeLimit;
    tolerance = m_limitTolerance;
}

// The nominal limits and tolerance feed CheckLimits, so they must be set before SetLimits can
// accept actual limits.
void CAxisData::SetNominalLimits(double positive, double negative, double tolerance) {
    m_nominalPositiveLimit = positive;
    m_nominalNegativeLimit = negative;
    m_limitTolerance = tolerance;
    UpdateStatistics(1);
}

void CAxisData::GetLimits(double& positive, double& negative) const {
    positive = m_actualPositiveLimit;
    negative = m_actualNegativeLimit;
}

// Each value must lie within half the tolerance of its own nominal, bounds included: nominal +500
// with tolerance 2 accepts 499 to 501 for the positive limit.
bool CAxisData::CheckLimits(double positive, double negative) const {
    const double half = m_limitTolerance / 2.0;
    const auto within = [half](double v, double nominal) {
        return v >= nominal - half && v <= nominal + half;
    };
    return within(positive, m_nominalPositiveLimit) && within(negative, m_nominalNegativeLimit);
}

bool CAxisData::SetLimits(double positive, double negative) {
    // A rejected pair leaves both actual limits and the statistics untouched.
    if (!CheckLimits(positive, negative))
        return false;
    // The float constant widened to double is slightly above 0.1, so a positive limit of 500 is
    // stored just below 499.9 and a negative limit of -500 just above -499.9.
    m_actualPositiveLimit = positive - double(kLimitPullIn);
    m_actualNegativeLimit = negative + double(kLimitPullIn);
    UpdateStatistics(1);
    return true;
}

void CAxisData::SetStartOffset(uint32_t mm) {
    m_startOffset = mm;
    UpdateStatistics(1);
}

void CAxisData::SetStopOffset(uint32_t mm) {
    m_stopOffset = mm;
    UpdateStatistics(1);
}

void CAxisData::SetHysteresisIncrement(uint32_t mm) {
    m_hysteresisIncrement = mm;
    UpdateStatistics(1);
}

void CAxisData::SetIncrementCorrection(int32_t flag) {
    m_incrementCorrection = flag;
    UpdateStatistics(1);
}

void CAxisData::SetReqNoOfRuns(uint32_t runs) {
    // The count is capped at kMaxNoOfRuns, and the copy kept for the file follows it; Read
    // overwrites that copy afterwards with the uncapped value it read. No statistic depends on it,
    // so nothing is marked stale.
    m_reqNoOfRuns = std::min<uint32_t>(runs, kMaxNoOfRuns);
    m_reqNoOfRunsInFile = m_reqNoOfRuns;
}

// The sign goes into the direction sense and only the magnitude is kept: -2.5 gives an increment
// of 2.5 with ADS_NEGATIVE, and zero counts as positive.
void CAxisData::SetNominalIncrement(double increment) {
    if (increment < 0.0) {
        m_nominalIncrement = -increment;
        m_ads = ADS_NEGATIVE;
    } else {
        m_nominalIncrement = increment;
        m_ads = ADS_POSITIVE;
    }
    UpdateStatistics(1);
}

// k selects W0, W1 or W2 of the weight table; an invalid type or k reads as 0, and the matching
// setter ignores it.
double CAxisData::GetSMWeightFactor(int type, int k) const {
    return ValidType(type) && k >= 0 && k < 3 ? m_weight[k][type] : 0.0;
}

void CAxisData::SetSMWeightFactor(int type, int k, double value) {
    if (ValidType(type) && k >= 0 && k < 3)
        m_weight[k][type] = value;
}

CCmmPos CAxisData::GetStartPos(int type) const {
    return ValidType(type) ? m_startPos[type] : CCmmPos();
}

void CAxisData::SetStartPos(int type, const CCmmPos& position) {
    if (ValidType(type))
        m_startPos[type] = position;
}

// The step's nominal X, Y and Z become the start position of every data type at once.
void CAxisData::SetStartPos(const CStepData& step) {
    for (CCmmPos& p : m_startPos)
        p = CCmmPos(step.GetNominalX(), step.GetNominalY(), step.GetNominalZ());
}

uint32_t CAxisData::GetMeasIndex(int type) const {
    return ValidType(type) ? m_measIndex[type] : 0;
}

void CAxisData::SetMeasIndex(int type, uint32_t index) {
    if (ValidType(type))
        m_measIndex[type] = index;
}

std::string CAxisData::GetDataTypeText(int type) const {
    return ValidType(type) ? m_dataTypeText[type] : std::string();
}

void CAxisData::SetDataTypeText(int type, const std::string& text) {
    if (ValidType(type))
        m_dataTypeText[type] = text;
}

// An invalid run or type drops the whole set silently, and the single-value getter then reads 0.
void CAxisData::SetTempReadings(int run, int type, std::span<const double, kNoOfTempSensors> values) {
    if (ValidRun(run) && ValidType(type))
        std::copy(values.begin(), values.end(), m_tempReadings[run][type]);
}

void CAxisData::SetTempReading(int run, int type, unsigned sensor, double value) {
    if (ValidRun(run) && ValidType(type) && sensor < kNoOfTempSensors)
        m_tempReadings[run][type][sensor] = value;
}

double CAxisData::GetTempReading(int run, int type, unsigned sensor) const {
    return ValidRun(run) && ValidType(type) && sensor < kNoOfTempSensors ? m_tempReadings[run][type][sensor]
                                                                         : 0.0;
}

// The run status decides which runs take part in the statistics, so its changes make them stale.
void CAxisData::SetRequiredSteps(int run, uint32_t steps) {
    m_runStatus.SetRequiredSteps(run, steps);
    UpdateStatistics(1);
}

void CAxisData::SetUsageInEM(int run, int type, int32_t flag) {
    m_runStatus.SetUsageInEM(run, type, flag);
    UpdateStatistics(1);
}

void CAxisData::SetCompletedSteps(int run, uint32_t steps, enDataType type) {
    m_runStatus.SetCompletedSteps(run, steps, type);
    UpdateStatistics(1);
}

// --- Step lists ---

const CAxisData::StepList* CAxisData::List(int run, int dir) const {
    // Every list operation goes through here, so an invalid run or a direction other than return
    // or outward turns into an empty result or 0, never an access out of range.
    if (!ValidRun(run) || (dir != RUN_RETURN && dir != RUN_OUTWARD))
        return nullptr;
    return &m_runs[run][dir];
}

CAxisData::StepList* CAxisData::List(int run, int dir) {
    // The cast only removes the const that this call itself added, since the object is not const.
    return const_cast<StepList*>(static_cast<const CAxisData*>(this)->List(run, dir));
}

// A Position is honoured only by the list it was taken from and only while its index is inside
// that list; because it holds an index, an insert before it makes it name a different step.
bool CAxisData::Locate(const StepList* list, const Position& pos) const {
    return list && pos.m_list == list && pos.m_index < list->size();
}

int CAxisData::TotalSteps(int run) const {
    // The run is not checked here; every caller has already passed it through List or ValidRun.
    return int(m_runs[run][RUN_RETURN].size() + m_runs[run][RUN_OUTWARD].size());
}

bool CAxisData::IsEmpty(int run, int dir) const {
    const StepList* list = List(run, dir);
    return !list || list->empty();
}

int CAxisData::GetCount(int run, int dir) const {
    const StepList* list = List(run, dir);
    return list ? int(list->size()) : 0;
}

CAxisData::Position CAxisData::GetHeadPosition(int run, int dir) const {
    const StepList* list = List(run, dir);
    return list && !list->empty() ? Position(list, 0) : Position();
}

CAxisData::Position CAxisData::GetTailPosition(int run, int dir) const {
    const StepList* list = List(run, dir);
    return list && !list->empty() ? Position(list, list->size() - 1) : Position();
}

// A negative or too large index gives a default Position, which every later call rejects.
CAxisData::Position CAxisData::FindIndex(int run, int index, int dir) const {
    const StepList* list = List(run, dir);
    if (!list || index < 0 || size_t(index) >= list->size())
        return Position();
    return Position(list, size_t(index));
}

CStepData CAxisData::GetAt(int run, Position pos, int dir) const {
    // An invalid run, direction or Position gives a default-constructed step, which is also what
    // GetHead and GetTail return for an empty list.
    return Locate(List(run, dir), pos) ? (*pos.m_list)[pos.m_index] : CStepData();
}

CStepData CAxisData::GetHead(int run, int dir) const {
    return GetAt(run, GetHeadPosition(run, dir), dir);
}

CStepData CAxisData::GetTail(int run, int dir) const {
    return GetAt(run, GetTailPosition(run, dir), dir);
}

CStepData CAxisData::GetNext(int run, Position& pos, int dir) const {
    const StepList* list = List(run, dir);
    if (!Locate(list, pos))
        return CStepData();
    CStepData step = (*list)[pos.m_index];
    // After the last step the Position becomes a default one, the same value GetHeadPosition gives
    // for an empty list, which ends a walk.
    pos = pos.m_index + 1 == list->size() ? Position() : Position(list, pos.m_index + 1);
    return step;
}

const CAxisData::StepList& CAxisData::GetSteps(int run, int dir) const {
    // The static empty list lets callers take a reference even for invalid arguments.
    static const StepList kNoSteps;
    const StepList* list = List(run, dir);
    return list ? *list : kNoSteps;
}

// Compares every run's two lists step by step (std::equal with both ranges, so lengths must match
// too) and the completed-step count of each type; the setup fields are not compared.
bool CAxisData::HasSameMeasurements(const CAxisData& other) const {
    for (int run = 0; run < kMaxNoOfRuns; ++run) {
        for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
            const StepList& mine = GetSteps(run, dir);
            const StepList& theirs = other.GetSteps(run, dir);
            if (!std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end()))
                return false;
        }
        for (int type = 0; type < kNoOfDataTypes; ++type)
            if (m_runStatus.GetCompletedSteps(run, type) != other.m_runStatus.GetCompletedSteps(run, type))
                return false;
    }
    return true;
}

CStepData CAxisData::GetPrev(int run, Position& pos, int dir) const {
    const StepList* list = List(run, dir);
    if (!Locate(list, pos))
        return CStepData();
    CStepData step = (*list)[pos.m_index];
    // Walking backwards, the first step turns the Position into a default one.
    pos = pos.m_index == 0 ? Position() : Position(list, pos.m_index - 1);
    return step;
}

// Store needs a valid run and direction, which each caller checks first. A failed allocation
// returns 0 with list and status unchanged; otherwise every type in the mask gets the run's total
// over both directions, for example 10 outward and 3 return steps give 13, and the size of this
// one list is returned.
int CAxisData::Store(int run, int dir, unsigned mask, size_t where, const CStepData& step) {
    StepList* list = List(run, dir);
    try {
        list->insert(where, step);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_runStatus.SetCompletedSteps(run, uint32_t(TotalSteps(run)), mask);
    UpdateStatistics(1);
    return int(list->size());
}

int CAxisData::AddHead(int run, const CStepData& step, int dir, unsigned mask) {
    const StepList* list = List(run, dir);
    return list ? Store(run, dir, mask, 0, step) : 0;
}

int CAxisData::AddTail(int run, const CStepData& step, int dir, unsigned mask) {
    const StepList* list = List(run, dir);
    return list ? Store(run, dir, mask, list->size(), step) : 0;
}

int CAxisData::InsertAfter(int run, Position pos, const CStepData& step, int dir) {
    // Inserts count for every data type (DTB_ALL), unlike AddHead and AddTail, which take a mask.
    return Locate(List(run, dir), pos) ? Store(run, dir, DTB_ALL, pos.m_index + 1, step) : 0;
}

int CAxisData::InsertBefore(int run, Position pos, const CStepData& step, int dir) {
    return Locate(List(run, dir), pos) ? Store(run, dir, DTB_ALL, pos.m_index, step) : 0;
}

void CAxisData::SetAt(int run, Position pos, const CStepData& step, int dir, unsigned totalMask,
                      unsigned explicitMask, uint32_t explicitCount) {
    StepList* list = List(run, dir);
    if (!Locate(list, pos))
        return;
    (*list)[pos.m_index] = step;
    // The explicit count is written first and the total second, so a type named in both masks ends
    // with the total.
    m_runStatus.SetCompletedSteps(run, explicitCount, explicitMask);
    m_runStatus.SetCompletedSteps(run, uint32_t(TotalSteps(run)), totalMask);
    UpdateStatistics(1);
}

// Clearing the status also takes each kind of this run out of the error map, through
// ClearRunStatus.
void CAxisData::RemoveAll(int run) {
    if (!ValidRun(run))
        return;
    m_runs[run][RUN_RETURN].clear();
    m_runs[run][RUN_OUTWARD].clear();
    ClearRunStatus(run, DTB_ALL);
    UpdateStatistics(1);
}

// The steps stay in place; only the selected types' values are zeroed, and those types count as
// having no completed steps.
void CAxisData::ResetAll(int run, unsigned mask) {
    if (!ValidRun(run))
        return;
    for (StepList& list : m_runs[run])
        for (CStepData& step : list)
            for (int t = 0; t < kNoOfDataTypes; ++t)
                if (MaskSelectsType(mask, t))
                    step.SetData(t, 0.0, 1);
    ClearRunStatus(run, mask);
    UpdateStatistics(1);
}

void CAxisData::ClearRunStatus(int run, unsigned mask) {
    m_runStatus.SetCompletedSteps(run, 0, mask);
    // A kind without steps is no part of the error map: an aborted run that leaves its kinds chosen
    // would differ from what the file holds after a save (where writing clears such a choice).
    for (int t = 0; t < kNoOfDataTypes; ++t)
        if (MaskSelectsType(mask, t) && m_runStatus.IsUsedInEM(run, t) == 1)
            m_runStatus.SetUsageInEM(run, t, 0);
}

// Every later slot moves down one by swapping, so deleting run 2 moves 3 to 2, 4 to 3, and so on,
// and the last slot ends empty; the run status shifts the same way inside DeleteRun.
bool CAxisData::DeleteRun(int run) {
    if (!ValidRun(run))
        return false;
    m_runStatus.DeleteRun(run);
    for (int r = run; r + 1 < kMaxNoOfRuns; ++r)
        for (int d = 0; d < 2; ++d)
            m_runs[r][d].swap(m_runs[r + 1][d]);
    m_runs[kMaxNoOfRuns - 1][RUN_RETURN].clear();
    m_runs[kMaxNoOfRuns - 1][RUN_OUTWARD].clear();
    UpdateStatistics(1);
    return true;
}

// The type loses its completed steps and its error-map use; when no type of the run remains
// complete, the whole run is removed, otherwise the steps stay and only that type's values are
// zeroed.
bool CAxisData::DeleteData(int run, int type) {
    if (!ValidRun(run))
        return false;
    if (ValidType(type)) {
        m_runStatus.SetCompletedSteps(run, 0, enDataType(type));
        m_runStatus.SetUsageInEM(run, type, 0);
    }
    if (m_runStatus.GetDataTypeComplete(run) == 0) {
        RemoveAll(run);
        return true;
    }
    for (StepList& list : m_runs[run])
        for (CStepData& step : list)
            step.SetData(type, 0.0, 0);
    UpdateStatistics(1);
    return true;
}

// --- Derived values ---

double CAxisData::GetNoOfStepsExact() const {
    // A zero increment gives no steps instead of a division by zero. With a length of 1000,
    // offsets of 10, 10 and 5 and an increment of 25, the stepped length is 975 and the result 39.
    if (m_nominalIncrement == 0.0)
        return 0.0;
    return std::floor(GetSteppedLength() / m_nominalIncrement);
}

double CAxisData::GetSteppedLength() const {
    // With increment correction the step count comes from the nominal axis length, otherwise from
    // the actual one.
    const double length = m_incrementCorrection ? GetNominalAxisLenght() : GetAxisLenght();
    return length - double(m_startOffset) - double(m_stopOffset) - double(m_hysteresisIncrement);
}

int CAxisData::GetNoOfSteps() const {
    const double steps = GetNoOfStepsExact();
    // A line shorter than its offsets has no steps; a damaged record must not overflow the count.
    if (!(steps >= 0.0))
        return 0;
    // The negated test above also sends a NaN to 0; the cap keeps a very large quotient from
    // overflowing the int conversion.
    return steps < double(std::numeric_limits<int>::max()) ? int(steps) : std::numeric_limits<int>::max();
}

// With correction the measured length is the real axis length less the offsets; without it, whole
// steps times the nominal increment, so 39 steps of 25 give 975.
double CAxisData::GetMeasuredAxisLength() const {
    if (m_incrementCorrection)
        return GetAxisLenght() - double(m_startOffset) - double(m_stopOffset) - double(m_hysteresisIncrement);
    return GetNoOfSteps() * m_nominalIncrement;
}

// With correction the leftover length is spread over the steps: nominal length 1000 gives 39 steps
// of 25, an actual length of 1003 gives a measured length of 978, and the increment becomes 25 +
// 3/39, about 25.077.
double CAxisData::GetIncrement() const {
    if (!m_incrementCorrection)
        return m_nominalIncrement;
    const int steps = GetNoOfSteps();
    if (steps == 0)
        return m_nominalIncrement;
    return m_nominalIncrement + (GetMeasuredAxisLength() - steps * m_nominalIncrement) / steps;
}

// Only without correction: length 1000, offsets 25 and increment 30 give 32 steps, a measured 960
// and a remainder of 15, which is kept because it exceeds 0.3 of 30; a remainder of 5 would give
// 0.
double CAxisData::GetRemainderIncrement() const {
    if (m_incrementCorrection)
        return 0.0;
    const double r = GetAxisLenght() - GetMeasuredAxisLength() - double(m_startOffset) -
                     double(m_stopOffset) - double(m_hysteresisIncrement);
    return r >= double(kRemainderShare) * m_nominalIncrement ? r : 0.0;
}

// Only the first required runs (capped at kMaxNoOfRuns) are checked, and a run counts only when
// every data type is RUN_COMPLETE.
int CAxisData::GetNoOfRunsComplete() const {
    int complete = 0;
    const int runs = int(std::min<uint32_t>(m_reqNoOfRuns, kMaxNoOfRuns));
    for (int r = 0; r < runs; ++r) {
        bool all = true;
        for (int t = 0; t < kNoOfDataTypes; ++t)
            all = all && m_runStatus.GetStatus(r, t) == RUN_COMPLETE;
        complete += all ? 1 : 0;
    }
    return complete;
}

// Roll depends on the roll method, which is why SetRollMethod marks the statistics stale; an
// unknown type gets 1.
double CAxisData::GetUnitFactor(int type) const {
    switch (type) {
    case DT_LINEAR:
    case DT_HOR_STRAIGHTNESS:
    case DT_VER_STRAIGHTNESS:
        return 1000.0;
    case DT_ROLL:
        return m_rollMethod == RM_FROM_STRAIGHTNESS ? 1000.0 : 1000000.0;
    case DT_PITCH:
    case DT_YAW:
        return 1000000.0;
    default:
        return 1.0;
    }
}

// --- Statistics ---

void CAxisData::UpdateStatistics(int32_t flag) {
    // Every statistic gets the same flag; Fresh treats any nonzero flag as stale, so a flag of 0
    // would mark them all fresh without computing them.
    std::fill(std::begin(m_statDirty), std::end(m_statDirty), flag);
}

// Air and material temperatures share one computation but keep separate flags, so each is
// recomputed once; statistics without a computation here only have their flag cleared.
void CAxisData::Fresh(Statistic which) const {
    if (!m_statDirty[which])
        return;
    switch (which) {
    case ST_AIR:
    case ST_MAT:
        ComputeTemperatures(which);
        break;
    case ST_HYSTERESIS:
        ComputeHysteresis();
        break;
    case ST_SLOPE:
        ComputeSlope();
        break;
    case ST_DRIFT:
        ComputeDrift();
        break;
    default:
        break;
    }
    m_statDirty[which] = 0;
}

// Hysteresis, slope and drift walk both lists in step, so a run takes part only when it is used in
// the error map and both directions hold the same, nonzero number of steps.
bool CAxisData::PairedRun(int run) const {
    const size_t n = m_runs[run][RUN_OUTWARD].size();
    return m_runStatus.IsRunUsedInEM(run) && n != 0 && n == m_runs[run][RUN_RETURN].size();
}

// One average over every step of both directions of every run used in the error map, written for
// every data type alike; no steps gives 0.
void CAxisData::ComputeTemperatures(Statistic which) const {
    double sum = 0.0;
    int steps = 0;
    for (int r = 0; r < kMaxNoOfRuns; ++r) {
        if (!m_runStatus.IsRunUsedInEM(r))
            continue;
        for (const StepList& list : m_runs[r]) {
            for (const CStepData& step : list) {
                const CWeatherData& w = step.GetWeatherData();
                sum += which == ST_AIR ? w.GetAirTemperature() : w.GetAvgMatTemperature();
                ++steps;
            }
        }
    }
    double* cache = which == ST_AIR ? m_avgAirTemperature : m_avgMatTemperature;
    std::fill(cache, cache + kNoOfDataTypes, steps ? sum / steps : 0.0);
}

// Each step pair gives return minus outward. The largest difference by magnitude is looked for in
// every paired run, even where the type is not in the error map, and its run is kept 1-based; the
// mean averages each run first and then the counted runs. Differences 0.002 and -0.004 give a run
// mean of -0.001, shown as -1 for DT_LINEAR, and a largest of -4.
void CAxisData::ComputeHysteresis() const {
    double sum[kNoOfDataTypes] = {};
    int counted[kNoOfDataTypes] = {};
    double largest[kNoOfDataTypes] = {};
    int32_t largestRun[kNoOfDataTypes] = {};
    for (int r = 0; r < kMaxNoOfRuns; ++r) {
        if (!PairedRun(r))
            continue;
        const StepList& out = m_runs[r][RUN_OUTWARD];
        const StepList& back = m_runs[r][RUN_RETURN];
        for (int t = 0; t < kNoOfDataTypes; ++t) {
            double runSum = 0.0;
            for (auto o = out.begin(), b = back.begin(); o != out.end(); ++o, ++b) {
                const double d = b->GetData(t) - o->GetData(t);
                runSum += d;
                if (std::fabs(d) > std::fabs(largest[t])) {
                    largest[t] = d;
                    largestRun[t] = r + 1;
                }
            }
            if (m_runStatus.IsUsedInEM(r, t)) {
                sum[t] += runSum / double(out.size());
                ++counted[t];
            }
        }
    }
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        // Without a counted run the largest difference stays unscaled, as the program always showed it.
        if (counted[t]) {
            m_hysteresisMean[t] = sum[t] / counted[t] * GetUnitFactor(t);
            m_hysteresisLargest[t] = largest[t] * GetUnitFactor(t);
        } else {
            m_hysteresisMean[t] = 0.0;
            m_hysteresisLargest[t] = largest[t];
        }
        m_hysteresisLargestRun[t] = largestRun[t];
    }
}

// PairedRun guarantees front and back exist. Each counted run contributes the mean of its first
// outward and return values and the mean of its last ones: start 0.001, end 0.011 and length 500
// give 0.01 / 500 * 1000 * 1000 = 20 for DT_LINEAR; no counted run or a zero length gives 0.
void CAxisData::ComputeSlope() const {
    const double length = GetMeasuredAxisLength();
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        double startSum = 0.0, endSum = 0.0;
        int counted = 0;
        for (int r = 0; r < kMaxNoOfRuns; ++r) {
            if (!PairedRun(r) || !m_runStatus.IsUsedInEM(r, t))
                continue;
            const StepList& out = m_runs[r][RUN_OUTWARD];
            const StepList& back = m_runs[r][RUN_RETURN];
            startSum += (out.front().GetData(t) + back.front().GetData(t)) / 2.0;
            endSum += (out.back().GetData(t) + back.back().GetData(t)) / 2.0;
            ++counted;
        }
        m_slope[t] = counted && length != 0.0
                         ? (endSum - startSum) / counted / length * 1000.0 * GetUnitFactor(t)
                         : 0.0;
    }
}

// Only the first half of each run's pairs is walked, 10 steps giving 5; since that half is below
// the list size, the step after each walked pair always exists. Pair i adds i times the difference
// between the outward and return change over one step, scaled by 1000 over the increment.
void CAxisData::ComputeDrift() const {
    const double increment = GetIncrement();
    double sum[kNoOfDataTypes] = {};
    int counted[kNoOfDataTypes] = {};
    size_t walked = 0; // pairs walked in the last run that took part
    for (int r = 0; r < kMaxNoOfRuns; ++r) {
        if (!PairedRun(r))
            continue;
        const StepList& out = m_runs[r][RUN_OUTWARD];
        const StepList& back = m_runs[r][RUN_RETURN];
        walked = out.size() * 50 / 100;
        for (int t = 0; t < kNoOfDataTypes; ++t) {
            if (!m_runStatus.IsUsedInEM(r, t))
                continue;
            auto o = out.begin(), b = back.begin();
            for (size_t i = 1; i <= walked && increment != 0.0; ++i) {
                const double o0 = o->GetData(t), b0 = b->GetData(t);
                ++o;
                ++b;
                sum[t] += 1000.0 * double(i) * ((o->GetData(t) - o0) - (b->GetData(t) - b0)) / increment;
            }
            ++counted[t];
        }
    }
    // Every type's sum is divided by the half of the last paired run, whatever the sizes of
    // earlier runs were.
    for (int t = 0; t < kNoOfDataTypes; ++t)
        m_drift[t] = walked && counted[t] && increment != 0.0
                         ? sum[t] / double(walked) / counted[t] * GetUnitFactor(t)
                         : 0.0;
}

// The cache is refreshed before the type is checked, so an invalid type still costs a
// recomputation when stale and then reads 0.
double CAxisData::GetAvgAirTemperature(int type) const {
    Fresh(ST_AIR);
    return ValidType(type) ? m_avgAirTemperature[type] : 0.0;
}

double CAxisData::GetAvgMatTemperature(int type) const {
    Fresh(ST_MAT);
    return ValidType(type) ? m_avgMatTemperature[type] : 0.0;
}

void CAxisData::GetHysteresis(int type, double& mean, double& largest, int& runNo) const {
    Fresh(ST_HYSTERESIS);
    const bool valid = ValidType(type);
    mean = valid ? m_hysteresisMean[type] : 0.0;
    largest = valid ? m_hysteresisLargest[type] : 0.0;
    runNo = valid ? m_hysteresisLargestRun[type] : 0;
}

double CAxisData::GetSlope(int type) const {
    Fresh(ST_SLOPE);
    return ValidType(type) ? m_slope[type] : 0.0;
}

double CAxisData::GetDrift(int type) const {
    Fresh(ST_DRIFT);
    return ValidType(type) ? m_drift[type] : 0.0;
}

// --- Archive ---

void CAxisData::Write(fw::ArchiveWriter& ar) const {
    // The field order matches what Read expects for schema 7: identifier first, one weight triple
    // per type, run lists only when runs are present, then indexes, volcomp flag and temperature
    // readings.
    ar.WriteInt32(m_id);
    ar.WriteInt32(m_axisType);
    ar.WriteInt32(m_rollMethod);
    ar.WriteInt32(m_aom);
    ar.WriteInt32(m_aoa);
    ar.WriteInt32(m_ads);
    ar.WriteString(m_name);
    ar.WriteDouble(m_nominalIncrement);
    ar.WriteUInt32(m_startOffset);
    ar.WriteUInt32(m_stopOffset);
    ar.WriteUInt32(m_hysteresisIncrement);
    ar.WriteInt32(m_incrementCorrection);
    ar.WriteUInt32(m_reqNoOfRuns);
    ar.WriteUInt32(m_samplesPerStep);
    ar.WriteUInt32(m_preAveraging);
    ar.WriteUInt32(m_velocity);
    ar.WriteUInt32(m_acceleration);
    ar.WriteDouble(m_stabilityLinear);
    ar.WriteDouble(m_stabilityAngle);
    ar.WriteDouble(m_actualPositiveLimit);
    ar.WriteDouble(m_actualNegativeLimit);
    ar.WriteDouble(m_nominalPositiveLimit);
    ar.WriteDouble(m_nominalNegativeLimit);
    ar.WriteDouble(m_limitTolerance);
    ar.WriteDouble(m_scaleExpCoeff);
    ar.WriteDouble(m_sensorHeadOffset);
    // The weights are stored normalised to W0 = 100; a W0 of 0 counts as 100.
    for (int t = 0; t < kNoOfDataTypes; ++t) {
        // Stored W0, W1 and W2 of 50, 20 and 10 are written as 100, 40 and 20.
        const double w0 = m_weight[0][t] == 0.0 ? 100.0 : m_weight[0][t];
        ar.WriteDouble(100.0);
        ar.WriteDouble(m_weight[1][t] * 100.0 / w0);
        ar.WriteDouble(m_weight[2][t] * 100.0 / w0);
    }
    for (const CCmmPos& p : m_startPos) {
        ar.WriteDouble(p.x);
        ar.WriteDouble(p.y);
        ar.WriteDouble(p.z);
        ar.WriteDouble(p.w);
    }
    ar.WriteInt32(m_laserAlignedPositive);
    for (const std::string& text : m_dataTypeText)
        ar.WriteString(text);
    ar.WriteInt32(m_runsPresent);
    // Without runs present the file holds the setup only, and Read then skips both the step lists
    // and the run status.
    if (m_runsPresent == 1) {
        for (const auto& run : m_runs) {
            for (int d : {RUN_RETURN, RUN_OUTWARD}) {
                // Each list is preceded by its count, return before outward, in the order
                // ReadRunList reads them back.
                ar.WriteCount(uint32_t(run[d].size()));
                for (const CStepData& step : run[d])
                    ar.WriteObject(&step);
            }
        }
        ar.WriteObject(&m_runStatus);
    }
    // The index count comes first so a reader can step over indexes beyond the types it knows.
    ar.WriteUInt32(kNoOfDataTypes);
    for (uint32_t index : m_measIndex)
        ar.WriteUInt32(index);
    ar.WriteInt32(m_usesVolcomp);
    for (const auto& run : m_tempReadings)
        for (const auto& type : run)
            for (double v : type)
                ar.WriteDouble(v);
}

// Steps are read straight into their list's block, which stays put until the reader is done (a
// later back-reference copies them): the block is reserved whole before the first step, and it
// moves with its vector, and so must an axis.
static_assert(std::is_nothrow_move_constructible_v<CAxisData>);

// The whole block is reserved before the first step, so the addresses handed back by
// AppendArchived and AppendNew stay valid while the reader still refers to them.
void CAxisData::ReadRunList(fw::ArchiveReader& ar, StepList& list) {
    const uint32_t count = ar.ReadCount();
    list = StepList(ar.Arena());
    list.reserve(count);
    for (uint32_t i = 0; i < count;) {
        // The steps that follow one another in their short form, straight from their bytes.
        i += ar.ReadShortForms(CStepData::kShortForm, count - i,
                               [&](const fw::ArchiveReader::ShortForms& forms) {
                                   // The callback hands back where the step and its weather data
                                   // now lie, with the step size as the distance to the next one.
                                   const CStepData* read = list.AppendArchived(forms);
                                   return fw::ArchiveReader::PlacedForms{{read, &read->GetWeatherData()},
                                                                         ptrdiff_t(sizeof(CStepData))};
                               });
        if (i == count)
            break;
        // Any other step, and the first of its class, as any record is read.
        if (!ar.ReadObjectInto(list.AppendNew(), true))
            list.pop_back();
        // A step whose record failed is dropped but still counted, so the loop ends after exactly
        // count records.
        ++i;
    }
}

void CAxisData::ReadRunListInline(fw::ArchiveReader& ar, StepList& list) {
    // Schema 1 stores a 16-bit count of untagged steps, checked with CheckCount against the bytes
    // one such step takes before anything is reserved.
    const uint16_t count = ar.ReadUInt16();
    ar.CheckCount(count, kUntaggedStepBytes);
    list = StepList(ar.Arena());
    list.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        CStepData step;
        step.Read(ar, fw::kUntaggedSchema);
        list.push_back(step);
    }
}

void CAxisData::Read(fw::ArchiveReader& ar, unsigned schema) {
    // Schema 1 and the untagged form share the oldest layout; every other value outside 2 to 7
    // throws before a field is read.
    const bool first = schema == 1 || schema == fw::kUntaggedSchema;
    if (!first && (schema < 2 || schema > 7))
        BadSchema("CAxisData schema " + std::to_string(schema));
    const unsigned s = first ? 1 : schema;

    if (s >= 2)
        m_id = ar.ReadInt32();
    m_axisType = enAxisType(ar.ReadInt32());
    m_rollMethod = enRollMethod(ar.ReadInt32());
    m_aom = enAxisOfMeasurement(ar.ReadInt32());
    m_aoa = enAxisOfAlignment(ar.ReadInt32());
    m_ads = enAxisDirectionSense(ar.ReadInt32());
    m_name = ar.ReadString();
    m_nominalIncrement = ar.ReadDouble();
    m_startOffset = ar.ReadUInt32();
    m_stopOffset = ar.ReadUInt32();
    m_hysteresisIncrement = ar.ReadUInt32();
    m_incrementCorrection = ar.ReadInt32();
    const uint32_t runs = ar.ReadUInt32();
    // The oldest schemas store only the required runs, so their count says how many follow; more
    // than eight cannot have been written.
    if (s <= 2 && runs > kMaxNoOfRuns)
        BadSchema("CAxisData with " + std::to_string(runs) + " required runs");
    // SetReqNoOfRuns caps the count, and the next line restores the uncapped value as the one the
    // file held.
    SetReqNoOfRuns(runs);
    m_reqNoOfRunsInFile = runs;
    m_samplesPerStep = ar.ReadUInt32();
    m_preAveraging = ar.ReadUInt32();
    m_velocity = ar.ReadUInt32();
    m_acceleration = ar.ReadUInt32();
    m_stabilityLinear = ar.ReadDouble();
    m_stabilityAngle = ar.ReadDouble();
    m_actualPositiveLimit = ar.ReadDouble();
    m_actualNegativeLimit = ar.ReadDouble();
    m_nominalPositiveLimit = ar.ReadDouble();
    m_nominalNegativeLimit = ar.ReadDouble();
    m_limitTolerance = ar.ReadDouble();
    m_scaleExpCoeff = ar.ReadDouble();
    m_sensorHeadOffset = ar.ReadDouble();
    // Only schema 7 stores a triple per data type; older schemas hold one triple that is
    // normalised and copied to every type.
    if (s == 7) {
        for (int t = 0; t < kNoOfDataTypes; ++t)
            for (auto& weight : m_weight)
                weight[t] = ar.ReadDouble();
    } else {
        // One triple for all data types; a W0 of 0 counts as 100, as the writer treats it.
        double w0 = ar.ReadDouble();
        const double w1 = ar.ReadDouble();
        const double w2 = ar.ReadDouble();
        if (w0 == 0.0)
            w0 = 100.0;
        for (int t = 0; t < kNoOfDataTypes; ++t) {
            // A stored 50, 20, 10 becomes 100, 40, 20 for every type.
            m_weight[0][t] = 100.0;
            m_weight[1][t] = w1 / w0 * 100.0;
            m_weight[2][t] = w2 / w0 * 100.0;
        }
    }
    for (CCmmPos& p : m_startPos) {
        p.x = ar.ReadDouble();
        p.y = ar.ReadDouble();
        p.z = ar.ReadDouble();
        p.w = ar.ReadDouble();
    }
    if (s >= 3)
        m_laserAlignedPositive = ar.ReadInt32();
    for (std::string& text : m_dataTypeText)
        text = ar.ReadString();

    if (s >= 4)
        m_runsPresent = ar.ReadInt32();
    // Schema 1 holds inline lists for the required runs only and an untagged run status; RemoveAll
    // before each read clears the slot's old steps and status.
    if (s == 1) {
        for (uint32_t r = 0; r < runs; ++r) {
            RemoveAll(int(r));
            ReadRunListInline(ar, m_runs[r][RUN_RETURN]);
            ReadRunListInline(ar, m_runs[r][RUN_OUTWARD]);
        }
        m_runStatus.Read(ar, fw::kUntaggedSchema);
    } else if (s < 4 || m_runsPresent == 1) {
        // Schema 2 stores only the required runs; schemas 3 and later store every slot, and schema
        // 4 onwards only when runs are present.
        const uint32_t stored = s == 2 ? runs : uint32_t(kMaxNoOfRuns);
        for (uint32_t r = 0; r < stored; ++r) {
            RemoveAll(int(r));
            ReadRunList(ar, m_runs[r][RUN_RETURN]);
            ReadRunList(ar, m_runs[r][RUN_OUTWARD]);
        }
        // The run status is replaced only when an object was actually read, otherwise the status
        // cleared by RemoveAll stays.
        if (auto status = ar.ReadObjectAs<CRunStatus>())
            m_runStatus = *status;
    }

    if (s >= 2) {
        const uint32_t count = ar.ReadUInt32();
        // Four bytes per index are checked before the loop; indexes beyond kNoOfDataTypes are read
        // and discarded.
        ar.CheckCount(count, 4);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t index = ar.ReadUInt32();
            if (i < kNoOfDataTypes)
                m_measIndex[i] = index;
        }
    }
    if (s >= 4)
        m_usesVolcomp = ar.ReadInt32();
    if (s >= 6)
        for (auto& run : m_tempReadings)
            for (auto& type : run)
                ar.ReadDoubles(type, std::size(type));
    // Every cached statistic belongs to the data before the load, so all are marked stale.
    UpdateStatistics(1);
}
