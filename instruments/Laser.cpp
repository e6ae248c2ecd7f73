#include "instruments/Laser.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"

CLaser::CLaser() : m_lastCaptureTick(fw::Context().clock->TickMs()) {}

void CLaser::WaitForCaptureInterval() {
    fw::Clock& clock = *fw::Context().clock;
    const uint64_t elapsed = clock.TickMs() - m_lastCaptureTick;
    if (elapsed < m_minCaptureIntervalMs)
        clock.SleepMs(unsigned(m_minCaptureIntervalMs - elapsed));
    m_lastCaptureTick = clock.TickMs();
}
