/*
 * Keeps step book-keeping for each run and data type of an axis, in fixed tables of eight runs by
 * six types, with setters and queries that check their bounds. A run's required steps control both
 * its status and its error-map use: zero means the run is not required, and fewer than five forces
 * the used flag to 0. The serial form writes the table sizes first, so reading can accept other
 * sizes. Writing clears used flags that have no completed steps.
 */
#include "document/RunStatus.h"

#include "framework/core/AppContext.h"
#include "framework/core/ArchiveException.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"

#include <string>

namespace {

// A run needs at least this many steps before its data can enter the error map.
constexpr uint32_t kMinStepsForErrorMap = 5;

// An unset query in the application context counts as not connected, so an empty function object
// is never called.
bool Is6dLaserConnected() {
    const auto& query = fw::Context().is6dLaserConnected;
    return query && query();
}

} // namespace

void CRunStatus::Write(fw::ArchiveWriter& ar) const {
    // The sizes go first so that Read can skip or fill around tables of other dimensions.
    ar.WriteUInt32(kMaxNoOfRuns);
    ar.WriteUInt32(kNoOfDataTypes);
    for (int r = 0; r < kMaxNoOfRuns; ++r) {
        ar.WriteUInt32(m_requiredSteps[r]);
        for (int t = 0; t < kNoOfDataTypes; ++t) {
            // Only a flag of exactly 1 with no completed steps is reset before it is written;
            // other nonzero flags are kept as they are.
            if (m_usedInEM[r][t] == 1 && m_completedSteps[r][t] == 0)
                m_usedInEM[r][t] = 0;
            ar.WriteInt32(m_usedInEM[r][t]);
            ar.WriteUInt32(m_completedSteps[r][t]);
        }
    }
}

bool CRunStatus::WriteClearsUsage() const {
    for (int r = 0; r < kMaxNoOfRuns; ++r)
        for (int t = 0; t < kNoOfDataTypes; ++t)
            if (m_usedInEM[r][t] == 1 && m_completedSteps[r][t] == 0)
                return true;
    return false;
}

void CRunStatus::Read(fw::ArchiveReader& ar, unsigned schema) {
    if (schema != 1 && schema != fw::kUntaggedSchema)
        throw fw::ArchiveException(fw::ArchiveException::BadSchema,
                                   "CRunStatus schema " + std::to_string(schema));
    const uint32_t runs = ar.ReadUInt32();
    const uint32_t types = ar.ReadUInt32();
    // With zero runs the type count is never used, so nothing is checked. Bounding types first
    // keeps it in range before it enters the per-run size. Each run needs 4 bytes for its required
    // steps plus 8 per type.
    if (runs > 0) {
        // Each run is its required steps and a used flag and count per type.
        ar.CheckCount(types, 8);
        ar.CheckCount(runs, 4 + 8 * size_t(types));
    }
    for (uint32_t r = 0; r < runs; ++r) {
        const uint32_t required = ar.ReadUInt32();
        // Entries beyond the in-memory tables are still read, so the stream stays aligned.
        if (r < kMaxNoOfRuns)
            m_requiredSteps[r] = required;
        for (uint32_t t = 0; t < types; ++t) {
            const int32_t used = ar.ReadInt32();
            const uint32_t completed = ar.ReadUInt32();
            if (r < kMaxNoOfRuns && t < kNoOfDataTypes) {
                m_usedInEM[r][t] = used;
                m_completedSteps[r][t] = completed;
            }
        }
    }
}

void CRunStatus::SetRequiredSteps(int run, uint32_t steps) {
    if (!ValidRun(run))
        return;
    m_requiredSteps[run] = steps;
    if (Is6dLaserConnected())
        for (int t = 0; t < kNoOfDataTypes; ++t)
            SetUsageInEM(run, t, 1);
}

void CRunStatus::SetUsageInEM(int run, int type, int32_t flag) {
    if (!ValidRun(run) || !ValidType(type))
        return;
    // With required steps of 4, 0 is stored whatever flag is asked for; with 5, the flag is
    // stored. Required steps must therefore be set before usage.
    m_usedInEM[run][type] = m_requiredSteps[run] < kMinStepsForErrorMap ? 0 : flag;
}

void CRunStatus::SetCompletedSteps(int run, uint32_t steps, enDataType type) {
    if (ValidRun(run) && ValidType(type))
        m_completedSteps[run][type] = steps;
}

void CRunStatus::SetCompletedSteps(int run, uint32_t steps, unsigned mask) {
    if (!ValidRun(run))
        return;
    for (int t = 0; t < kNoOfDataTypes; ++t)
        if (MaskSelectsType(mask, t))
            m_completedSteps[run][t] = steps;
}

enRunStatus CRunStatus::GetStatus(int run, int type) const {
    if (!ValidRun(run) || !ValidType(type))
        return RUN_NO_DATA;
    // The checks run in this order: not required, then nothing completed, then fewer than
    // required. For example, required 10 and completed 7 gives incomplete.
    if (m_requiredSteps[run] == 0)
        return RUN_NOT_REQUIRED;
    if (m_completedSteps[run][type] == 0)
        return RUN_NO_DATA;
    if (m_completedSteps[run][type] < m_requiredSteps[run])
        return RUN_INCOMPLETE;
    return RUN_COMPLETE;
}

uint32_t CRunStatus::GetCompletedSteps(int run, int type) const {
    return ValidRun(run) && ValidType(type) ? m_completedSteps[run][type] : 0;
}

bool CRunStatus::IsDataComplete(int run, int type, uint32_t steps) const {
    return ValidRun(run) && ValidType(type) && m_completedSteps[run][type] >= steps;
}

int32_t CRunStatus::IsUsedInEM(int run, int type) const {
    return ValidRun(run) && ValidType(type) ? m_usedInEM[run][type] : 0;
}

bool CRunStatus::IsRunUsedInEM(int run) const {
    if (!ValidRun(run))
        return false;
    for (int t = 0; t < kNoOfDataTypes; ++t)
        if (m_usedInEM[run][t])
            return true;
    return false;
}

unsigned CRunStatus::GetDataTypeComplete(int run) const {
    unsigned mask = 0;
    for (int t = 0; t < kNoOfDataTypes; ++t)
        if (GetStatus(run, t) == RUN_COMPLETE)
            mask |= DataTypeBit(t);
    return mask;
}

void CRunStatus::Reset() {
    *this = CRunStatus();
}

void CRunStatus::DeleteRun(int run) {
    if (!ValidRun(run))
        return;
    // Each row takes the next row's values and the last row is zeroed. Deleting run 2 moves run 3
    // into place 2 and clears run 7; m_requiredSteps is not shifted.
    for (int r = run; r < kMaxNoOfRuns; ++r) {
        for (int t = 0; t < kNoOfDataTypes; ++t) {
            const bool last = r + 1 == kMaxNoOfRuns;
            m_completedSteps[r][t] = last ? 0 : m_completedSteps[r + 1][t];
            m_usedInEM[r][t] = last ? 0 : m_usedInEM[r + 1][t];
        }
    }
}

bool CRunStatus::IsMeasured(int type) const {
    if (!ValidType(type))
        return false;
    for (int run = 0; run < kMaxNoOfRuns; ++run)
        if (m_completedSteps[run][type] > 0)
            return true;
    return false;
}
