/*
 * Times one wait from its construction: each Poll reads the controller status once and compares
 * the clock's elapsed ticks with kWaitLimitMs.
 */
#include "cmm/CmmWait.h"

#include "cmm/CMMCtrl.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"

CCmmWait::CCmmWait(CCMMCtrl& cmm) : m_cmm(cmm), m_start(fw::Context().clock->TickMs()) {}

CCmmWait::State CCmmWait::Poll() {
    m_status = m_cmm.GetStatus(0);
    if (m_status == CMM_READY)
        return State::kReady;
    if (m_status != CMM_BUSY)
        return State::kFailed;
    return fw::Context().clock->TickMs() - m_start < kWaitLimitMs ? State::kBusy : State::kTimedOut;
}
