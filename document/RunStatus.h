#pragma once

#include "document/RecordTypes.h"
#include "framework/core/Serializable.h"

#include <cstdint>

// What each of the eight runs of an axis holds: the steps a run requires, how many steps of each
// data type it has completed, and which data types of which runs go into the error map.
class CRunStatus : public fw::Serializable {
public:
    CRunStatus() = default;
    CRunStatus(const CRunStatus&) = default;
    CRunStatus& operator=(const CRunStatus&) = default;

    const char* ClassName() const override { return "CRunStatus"; }
    unsigned Schema() const override { return 1; }
    // Clears, in this record too, every used flag whose data type has no completed steps.
    void Write(fw::ArchiveWriter& ar) const override;
    // Whether Write would clear such a flag.
    bool WriteClearsUsage() const;
    // Schema 1 or untagged; the table sizes come from the file, and what lies beyond eight runs or
    // six data types is skipped.
    void Read(fw::ArchiveReader& ar, unsigned schema) override;

    static int GetMaxRuns() { return kMaxNoOfRuns; }

    // With a 6-D laser connected, every data type of the run is also marked for the error map.
    void SetRequiredSteps(int run, uint32_t steps);
    // A run of fewer than five required steps never goes into the error map.
    void SetUsageInEM(int run, int type, int32_t flag);
    void SetCompletedSteps(int run, uint32_t steps, enDataType type);
    // Every data type whose bit is set; bit 8 and bit 16 both stand for roll.
    void SetCompletedSteps(int run, uint32_t steps, unsigned mask);

    enRunStatus GetStatus(int run, int type) const;
    // The steps of the data type the run holds; 0 for an index out of range.
    uint32_t GetCompletedSteps(int run, int type) const;
    bool IsDataComplete(int run, int type, uint32_t steps) const;
    int32_t IsUsedInEM(int run, int type) const;
    bool IsRunUsedInEM(int run) const;
    // The mask bits of the data types whose status is complete.
    unsigned GetDataTypeComplete(int run) const;
    // Whether any run holds measured steps of the data type.
    bool IsMeasured(int type) const;
    // What the table and the report show in place of a value that was never measured, so that it
    // stands apart from a measured zero.
    static constexpr const char* kNotMeasured = "---";

    void Reset();
    // Later runs move down one place; the required steps stay with their run numbers.
    void DeleteRun(int run);

private:
    static bool ValidRun(int run) { return run >= 0 && run < kMaxNoOfRuns; }
    static bool ValidType(int type) { return type >= 0 && type < kNoOfDataTypes; }

    uint32_t m_requiredSteps[kMaxNoOfRuns] = {};
    uint32_t m_completedSteps[kMaxNoOfRuns][kNoOfDataTypes] = {};
    // Writing clears stale flags in place, so the record and its file agree.
    mutable int32_t m_usedInEM[kMaxNoOfRuns][kNoOfDataTypes] = {};
};
