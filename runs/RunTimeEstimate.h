#pragma once

#include "document/RecordTypes.h"

#include <chrono>
#include <cstdint>

// The remaining-time estimate of a data collection: after every stored step, the mean time per
// step times the steps still to take in this run and every run still to come. The time per step
// is taken from the steps measured since the collection's first stored step, so the set-up before
// it (the preparation, the sign test, the first moves), which the later steps do not repeat, does
// not count. The run-status line shows the estimate in minutes begun.
class CRunTimeEstimate {
public:
    // n is the last step index of a run (each direction takes steps 0..n); the collection makes
    // the runs firstRun..lastRun.
    CRunTimeEstimate(int n, int firstRun, int lastRun) : m_n(n), m_firstRun(firstRun), m_lastRun(lastRun) {}

    // Step k of run r in the given direction has been stored. The first stored step gives no
    // estimate yet: only the steps after it tell how long a step takes.
    void StepDone(std::chrono::system_clock::time_point now, int run, int k, enRunDir dir);
    int64_t Seconds() const { return m_seconds; }
    // The whole minutes the status line shows, a part of a minute counted as one.
    int Minutes() const;

private:
    int m_n;
    int m_firstRun;
    int m_lastRun;
    bool m_started = false;
    std::chrono::system_clock::time_point m_first{};
    int64_t m_doneAtFirst = 0;
    int64_t m_seconds = 0;
};
