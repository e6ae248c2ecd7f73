#include "runs/RunTimeEstimate.h"

void CRunTimeEstimate::StepDone(std::chrono::system_clock::time_point now, int run, int k, enRunDir dir) {
    const int64_t perRun = 2 * int64_t(m_n);
    const int64_t later = perRun * (m_lastRun - run);
    const int64_t remaining = later + (dir == RUN_OUTWARD ? perRun - k - 1 : int64_t(k));
    const int64_t total = perRun * (m_lastRun - m_firstRun + 1);
    const int64_t done = total - remaining;
    m_seconds = 0;
    if (!m_started) {
        m_started = true;
        m_first = now;
        m_doneAtFirst = done;
        return;
    }
    const int64_t measured = done - m_doneAtFirst;
    // A line of no steps, or the count running past its end, gives no estimate rather than a
    // division by zero or a negative time.
    if (total <= 0 || measured <= 0 || remaining <= 0)
        return;
    // The time per step is kept in milliseconds and multiplied before it is divided: steps shorter
    // than a second would otherwise count as taking no time, and the runs to come as none.
    const int64_t elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_first).count();
    m_seconds = elapsedMs > 0 ? elapsedMs * remaining / measured / 1000 : 0;
}

int CRunTimeEstimate::Minutes() const {
    // A minute begun counts: less than a minute to go is not "0 min remaining".
    return int((m_seconds + 59) / 60);
}
