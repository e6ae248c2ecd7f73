#pragma once

#include "cmm/CmmPos.h"
#include "document/RecordTypes.h"
#include "document/RunStatus.h"
#include "document/StepData.h"
#include "document/StepList.h"
#include "framework/core/Serializable.h"

#include <cstdint>
#include <span>
#include <string>

// One axis measurement of a calibration: the set-up of the measured line (axis, limits, offsets,
// increment, speeds, tolerances, smoothing weights, start positions), up to eight runs of an
// outward and a return list of steps, what each run holds, the temperatures per run, and the
// statistics derived from the runs. Templates hold axis records without runs as the plan.
class CAxisData : public fw::Serializable {
public:
    using StepList = CStepList;
    static constexpr int kNoOfTempSensors = 32;

    // A place in one step list (one run and direction), by its index; a default one is the null
    // position. A position handed to another list than the one it came from, or past its end,
    // counts as null.
    class Position {
    public:
        Position() = default;
        bool IsNull() const { return m_list == nullptr; }

    private:
        friend class CAxisData;
        Position(const StepList* list, size_t index) : m_list(list), m_index(index) {}
        const StepList* m_list = nullptr;
        size_t m_index = 0;
    };

    CAxisData();
    // A new axis of a template line: all smoothing weights 0.0.
    CAxisData(enAxisType type, const std::string& name);
    CAxisData(const CAxisData&) = default;
    CAxisData& operator=(const CAxisData&) = default;
    CAxisData(CAxisData&&) = default;
    CAxisData& operator=(CAxisData&&) = default;
    void CopyFrom(const CAxisData& other) { *this = other; }

    const char* ClassName() const override { return "CAxisData"; }
    unsigned Schema() const override { return 7; }
    // Writes schema 7 (and clears stale used flags of the run status, see CRunStatus::Write).
    void Write(fw::ArchiveWriter& ar) const override;
    // Schemas 1 to 7, and the untagged record of an old file, which reads as schema 1.
    void Read(fw::ArchiveReader& ar, unsigned schema) override;

    static int GetMaxNoOfRuns() { return kMaxNoOfRuns; }

    const std::string& GetAxisName() const { return m_name; }
    void SetAxisName(const std::string& name) { m_name = name; }
    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    enAxisType GetAxisType() const { return m_axisType; }
    void SetAxisType(enAxisType type) { m_axisType = type; }
    enRollMethod GetRollMethod() const { return m_rollMethod; }
    void SetRollMethod(enRollMethod method);
    enAxisOfMeasurement GetAOM() const { return m_aom; }
    void SetAOM(enAxisOfMeasurement axis) { m_aom = axis; }
    enAxisOfAlignment GetAOA() const { return m_aoa; }
    void SetAOA(enAxisOfAlignment axis) { m_aoa = axis; }
    enAxisDirectionSense GetADS() const { return m_ads; }
    void SetADS(enAxisDirectionSense sense) { m_ads = sense; }

    void GetNominalLimits(double& positive, double& negative, double& tolerance) const;
    void SetNominalLimits(double positive, double negative, double tolerance);
    void GetLimits(double& positive, double& negative) const;
    // Each value within its nominal limit plus or minus half the tolerance, bounds included.
    bool CheckLimits(double positive, double negative) const;
    // Stores the limits pulled in by 0.1 mm (single precision) when they pass CheckLimits.
    bool SetLimits(double positive, double negative);

    double GetScaleExpCoeff() const { return m_scaleExpCoeff; }
    void SetScaleExpCoeff(double coeff) { m_scaleExpCoeff = coeff; }
    uint32_t GetStartOffset() const { return m_startOffset; }
    void SetStartOffset(uint32_t mm);
    uint32_t GetStopOffset() const { return m_stopOffset; }
    void SetStopOffset(uint32_t mm);
    uint32_t GetHysteresisIncrement() const { return m_hysteresisIncrement; }
    void SetHysteresisIncrement(uint32_t mm);
    int32_t UsesIncrementCorrection() const { return m_incrementCorrection; }
    void SetIncrementCorrection(int32_t flag);
    int32_t GetLaserAlignedPositive() const { return m_laserAlignedPositive; }
    void SetLaserAlignedPositive(int32_t flag) { m_laserAlignedPositive = flag; }
    uint32_t GetReqNoOfRuns() const { return m_reqNoOfRuns; }
    // At most eight runs.
    void SetReqNoOfRuns(uint32_t runs);
    // The required runs as the file the record was read from holds them, before they were held to
    // eight, so that a check can name what a damaged file says; else GetReqNoOfRuns.
    uint32_t GetReqNoOfRunsInFile() const { return m_reqNoOfRunsInFile; }
    uint32_t GetNoOfSamplesPerStep() const { return m_samplesPerStep; }
    void SetNoOfSamplesPerStep(uint32_t n) { m_samplesPerStep = n; }
    uint32_t GetNoOfPreAvg() const { return m_preAveraging; }
    void SetNoOfPreAvg(uint32_t n) { m_preAveraging = n; }
    uint32_t GetPerVel() const { return m_velocity; }
    void SetPerVel(uint32_t percent) { m_velocity = percent; }
    uint32_t GetPerAccel() const { return m_acceleration; }
    void SetPerAccel(uint32_t percent) { m_acceleration = percent; }
    double GetStabilityLinear() const { return m_stabilityLinear; }
    void SetStabilityLinear(double window) { m_stabilityLinear = window; }
    double GetStabilityAngle() const { return m_stabilityAngle; }
    void SetStabilityAngle(double window) { m_stabilityAngle = window; }
    double GetNominalIncrement() const { return m_nominalIncrement; }
    // Stores the magnitude; the sign becomes the direction sense.
    void SetNominalIncrement(double increment);
    int32_t GetUsesVolcomp() const { return m_usesVolcomp; }
    void SetUsesVolcomp(int32_t flag) { m_usesVolcomp = flag; }
    double GetSensorHeadOffset() const { return m_sensorHeadOffset; }
    void SetSensorHeadOffset(double offset) { m_sensorHeadOffset = offset; }
    CRunStatus GetRunStatus() const { return m_runStatus; }

    // k 0, 1, 2 selects the smoothing weight W0, W1, W2 of a data type.
    double GetSMWeightFactor(int type, int k) const;
    void SetSMWeightFactor(int type, int k, double value);
    CCmmPos GetStartPos(int type) const;
    void SetStartPos(int type, const CCmmPos& position);
    // Every data type starts at the step's nominal position.
    void SetStartPos(const CStepData& step);
    uint32_t GetMeasIndex(int type) const;
    void SetMeasIndex(int type, uint32_t index);
    std::string GetDataTypeText(int type) const;
    void SetDataTypeText(int type, const std::string& text);
    // Set when an axis of roll method 1 is measured a second time for roll only; never stored.
    int32_t GetAuxRoll() const { return m_auxRoll; }
    void SetAuxRoll(int32_t flag) { m_auxRoll = flag; }
    // Whether the runs and the run status go into the file.
    int32_t GetRunsPresent() const { return m_runsPresent; }
    void SetRunsPresent(int32_t flag) { m_runsPresent = flag; }

    void SetTempReadings(int run, int type, std::span<const double, kNoOfTempSensors> values);
    void SetTempReading(int run, int type, unsigned sensor, double value);
    double GetTempReading(int run, int type, unsigned sensor) const;

    void SetRequiredSteps(int run, uint32_t steps);
    void SetUsageInEM(int run, int type, int32_t flag);
    void SetCompletedSteps(int run, uint32_t steps, enDataType type);
    static int GetIndex(int type) { return type >= 0 && type < kNoOfDataTypes ? type : 0; }

    // Step lists of run 0..7 and direction (enRunDir); another direction is an empty list. Reads
    // return copies, and an empty step for a null position or an empty list.
    bool IsEmpty(int run, int dir) const;
    int GetCount(int run, int dir) const;
    Position GetHeadPosition(int run, int dir) const;
    Position GetTailPosition(int run, int dir) const;
    Position FindIndex(int run, int index, int dir) const;
    CStepData GetAt(int run, Position pos, int dir) const;
    CStepData GetHead(int run, int dir) const;
    CStepData GetTail(int run, int dir) const;
    CStepData GetNext(int run, Position& pos, int dir) const;
    CStepData GetPrev(int run, Position& pos, int dir) const;
    // One list read in place, for computations over every step that need no copies; an empty list
    // for a run or direction out of range.
    const StepList& GetSteps(int run, int dir) const;
    // Whether every run holds what the other axis's holds: the same steps both ways and the same
    // number of measured steps of each data type.
    bool HasSameMeasurements(const CAxisData& other) const;

    // Each store sets the completed count of the types in the mask to the run's total number of
    // steps and returns the new length of that list (0 when nothing was stored).
    int AddHead(int run, const CStepData& step, int dir, unsigned mask);
    int AddTail(int run, const CStepData& step, int dir, unsigned mask);
    int InsertAfter(int run, Position pos, const CStepData& step, int dir);
    int InsertBefore(int run, Position pos, const CStepData& step, int dir);
    // Sets the count of the explicit mask to the explicit count, then that of the total mask to the
    // run's total.
    void SetAt(int run, Position pos, const CStepData& step, int dir, unsigned totalMask,
               unsigned explicitMask, uint32_t explicitCount);
    void RemoveAll(int run);
    // The selected types become 0.0 (in range) in every step of the run, and their counts 0.
    void ResetAll(int run, unsigned mask);
    // The later runs move down one place; temperatures and required steps stay per run number.
    bool DeleteRun(int run);
    bool DeleteData(int run, int type);

    double GetAxisLenght() const { return m_actualPositiveLimit - m_actualNegativeLimit; }
    double GetNominalAxisLenght() const { return m_nominalPositiveLimit - m_nominalNegativeLimit; }
    // Whole increments between the offsets; 0 for a line without one, and at most the largest
    // int for a damaged record (GetNoOfStepsExact tells how many there would be).
    int GetNoOfSteps() const;
    // The same count without the bound of an int: NaN when the length or increment is not a number.
    double GetNoOfStepsExact() const;
    // The length the increments divide: the travel (the nominal one with increment correction) less
    // the offsets and the hysteresis move.
    double GetSteppedLength() const;
    double GetMeasuredAxisLength() const;
    double GetIncrement() const;
    double GetRemainderIncrement() const;
    // The last step index n of a run (each direction takes steps 0..n): the whole increments, and
    // one more when the travel leaves a remainder.
    int GetNoOfRunSteps() const { return GetNoOfSteps() + (GetRemainderIncrement() != 0.0 ? 1 : 0); }
    int GetNoOfRunsComplete() const;
    // From mm to micrometres and from radians to microradians (roll of roll method 1 is a length).
    double GetUnitFactor(int type) const;

    // Sets the dirty flags of the statistics; every change of the runs passes 1.
    void UpdateStatistics(int32_t flag);
    double GetAvgAirTemperature(int type) const;
    double GetAvgMatTemperature(int type) const;
    // The mean return-minus-outward difference, the largest one with its sign and its run (1-based).
    void GetHysteresis(int type, double& mean, double& largest, int& runNo) const;
    double GetSlope(int type) const;
    double GetDrift(int type) const;

private:
    enum Statistic { ST_AIR, ST_MAT, ST_HYSTERESIS, ST_SLOPE, ST_DRIFT, ST_COUNT };

    static bool ValidRun(int run) { return run >= 0 && run < kMaxNoOfRuns; }
    static bool ValidType(int type) { return type >= 0 && type < kNoOfDataTypes; }
    const StepList* List(int run, int dir) const;
    StepList* List(int run, int dir);
    // Whether a position belongs to that list and names one of its steps; false for a null or
    // foreign one.
    bool Locate(const StepList* list, const Position& pos) const;
    int TotalSteps(int run) const;
    // The counts of the selected kinds of the run become 0, and so do their error-map choices.
    void ClearRunStatus(int run, unsigned mask);
    int Store(int run, int dir, unsigned mask, size_t where, const CStepData& step);
    // Runs that take part in the statistics and hold equally long, non-empty lists.
    bool PairedRun(int run) const;
    void Fresh(Statistic which) const;
    void ComputeTemperatures(Statistic which) const;
    void ComputeHysteresis() const;
    void ComputeSlope() const;
    void ComputeDrift() const;

    void ReadRunList(fw::ArchiveReader& ar, StepList& list);
    void ReadRunListInline(fw::ArchiveReader& ar, StepList& list);

    std::string m_name;
    int32_t m_id = 0;
    enAxisType m_axisType = AT_NONE;
    enRollMethod m_rollMethod = RM_UNSET;
    enAxisOfMeasurement m_aom = AOM_NONE;
    enAxisOfAlignment m_aoa = AOA_NONE;
    enAxisDirectionSense m_ads = ADS_UNSET;
    double m_nominalPositiveLimit = 0.0;
    double m_nominalNegativeLimit = 0.0;
    double m_limitTolerance = 0.0;
    double m_actualPositiveLimit = 0.0;
    double m_actualNegativeLimit = 0.0;
    double m_scaleExpCoeff = 0.0;
    CCmmPos m_startPos[kNoOfDataTypes];
    uint32_t m_startOffset = 0;
    uint32_t m_stopOffset = 0;
    uint32_t m_hysteresisIncrement = 0;
    int32_t m_incrementCorrection = 0;
    int32_t m_laserAlignedPositive = 1;
    uint32_t m_reqNoOfRuns = 0;
    uint32_t m_reqNoOfRunsInFile = 0;
    uint32_t m_samplesPerStep = 0;
    uint32_t m_preAveraging = 0;
    uint32_t m_velocity = 0;
    uint32_t m_acceleration = 0;
    double m_stabilityLinear = 0.0;
    double m_stabilityAngle = 0.0;
    double m_nominalIncrement = 0.0;
    int32_t m_usesVolcomp = 0;
    mutable int32_t m_statDirty[ST_COUNT] = {1, 1, 1, 1, 1};
    mutable double m_avgAirTemperature[kNoOfDataTypes] = {};
    mutable double m_avgMatTemperature[kNoOfDataTypes] = {};
    mutable double m_hysteresisMean[kNoOfDataTypes] = {};
    mutable double m_hysteresisLargest[kNoOfDataTypes] = {};
    mutable double m_slope[kNoOfDataTypes] = {};
    mutable double m_drift[kNoOfDataTypes] = {};
    mutable int32_t m_hysteresisLargestRun[kNoOfDataTypes] = {};
    double m_sensorHeadOffset = 100.0;
    double m_weight[3][kNoOfDataTypes] = {{100.0, 100.0, 100.0, 100.0, 100.0, 100.0}, {}, {}};
    std::string m_dataTypeText[kNoOfDataTypes];
    uint32_t m_measIndex[kNoOfDataTypes] = {};
    int32_t m_auxRoll = 0;
    int32_t m_runsPresent = 1;
    StepList m_runs[kMaxNoOfRuns][2]; // by enRunDir: return, outward
    CRunStatus m_runStatus;
    double m_tempReadings[kMaxNoOfRuns][kNoOfDataTypes][kNoOfTempSensors] = {};
};
