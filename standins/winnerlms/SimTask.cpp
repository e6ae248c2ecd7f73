/*
 * Each task call passes through the shared laser's Enter with the link required, except the status
 * poll, and then draws readings or records from that laser. Tasks keep no state of their own, so
 * every task on one laser consumes the same reading, record and state sequences.
 */
#include "standins/winnerlms/SimTask.h"

#include "standins/winnerlms/SimulatedLaser.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Copies at most count values and never more than the reading's 24. Count 30 copies 24 and leaves
// the rest of the buffer untouched; count 0 copies nothing and succeeds. A null record or negative
// count fails with kBadArgument.
bool CopyReading(const CWinnerStandin::Reading& reading, double* record, int count, int& err) {
    if (!record || count < 0) {
        err = CSimulatedLaser::kBadArgument;
        return false;
    }
    std::copy_n(reading.begin(), std::min<size_t>(size_t(count), reading.size()), record);
    return true;
}

} // namespace

bool CSimTask::MONgetData(int start, unsigned mask, double* record, int count, int& err) {
    if (!m_laser.Enter("MONgetData",
                       "MONgetData(" + std::to_string(start) + ", " + Hex(mask) + ", " +
                           std::to_string(count) + ")",
                       err, true))
        return false;
    // NextReading runs before the buffer is checked, so a bad buffer still advances the scripted
    // readings.
    return CopyReading(m_laser.NextReading(), record, count, err);
}

bool CSimTask::DRretrieveRecord(double* record, int count, int& err) {
    if (!m_laser.Enter("DRretrieveRecord", "DRretrieveRecord(" + std::to_string(count) + ")", err, true))
        return false;
    CWinnerStandin::Reading reading;
    // A record is taken before the buffer is checked, so a bad buffer still consumes it. Running
    // past the recording fails with kNoMoreRecords.
    return m_laser.NextRecord(reading, err) && CopyReading(reading, record, count, err);
}

int CSimTask::MONgetTaskStatus() {
    int err = 0;
    // The poll needs no link and ignores a scripted failure. The state queue advances whatever
    // Enter says.
    m_laser.Enter("MONgetTaskStatus", "MONgetTaskStatus()", err);
    return m_laser.NextTaskState();
}

bool CSimTask::DCsetup(int start, unsigned mask, int& err) {
    // Only logs and checks the link; the start and mask are not kept.
    return m_laser.Enter("DCsetup", "DCsetup(" + std::to_string(start) + ", " + Hex(mask) + ")", err, true);
}

bool CSimTask::EXsetNumberExec(unsigned records, int& err) {
    if (!m_laser.Enter("EXsetNumberExec", "EXsetNumberExec(" + std::to_string(records) + ")", err, true))
        return false;
    // Takes effect at the next startSimTask, which records this many readings.
    m_laser.SetNumberExec(records);
    return true;
}

bool CSimTask::EVsetTimerStore(unsigned periodMs, int& err) {
    // Only logs and checks the link; the period does not pace the recording.
    return m_laser.Enter("EVsetTimerStore", "EVsetTimerStore(" + std::to_string(periodMs) + ")", err, true);
}
