/*
 * Counts owed status answers and failed resyncs. With 2 owed, the first Paid leaves 1 and returns
 * false; the second leaves 0 and returns true.
 */
#include "cmm/OwedAnswers.h"

bool COwedAnswers::Paid() {
    if (m_owed == 0)
        return false;
    return --m_owed == 0;
}

void COwedAnswers::BackInStep() {
    m_outOfStep = m_owed > 0;
    if (!m_outOfStep)
        m_failedResyncs = 0;
}

void COwedAnswers::ResyncFailed() {
    m_outOfStep = true;
    if (++m_failedResyncs < kResyncsBeforeWriteOff)
        return;
    m_owed = 0;
    m_failedResyncs = 0;
}

void COwedAnswers::Clear() {
    m_owed = 0;
    m_outOfStep = false;
    m_failedResyncs = 0;
}
