/*
 * Gives the lasers their shared pacing of captures on the program's clock, the copy of the kept
 * environment and the check of an expansion coefficient.
 */
#include "instruments/Laser.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/DeviceReading.h"
#include "instruments/ResultCodes.h"

CLaser::CLaser() : m_lastCaptureTick(fw::Context().clock->TickMs()) {}

void CLaser::WaitForCaptureInterval() {
    fw::Clock& clock = *fw::Context().clock;
    const uint64_t elapsed = clock.TickMs() - m_lastCaptureTick;
    // With the default 100 ms, a last capture at tick 1000 and now 1040, elapsed is 40 and the
    // driver sleeps 60 ms.
    if (elapsed < m_minCaptureIntervalMs)
        clock.SleepMs(unsigned(m_minCaptureIntervalMs - elapsed));
    // The tick is read again after sleeping, so the next interval counts from when this capture
    // really starts.
    m_lastCaptureTick = clock.TickMs();
}

int CLaser::CopyEnvData(int& humidity, double& airTemperature, double& materialTemperature1,
                        double& materialTemperature2, double& materialTemperature3,
                        double& airPressure) const {
    humidity = m_env.humidity;
    airTemperature = m_env.airTemperature;
    materialTemperature1 = m_env.materialTemperature[0];
    materialTemperature2 = m_env.materialTemperature[1];
    materialTemperature3 = m_env.materialTemperature[2];
    airPressure = m_env.airPressure;
    return instr::kSuccess;
}

int CLaser::CheckExpCoeff(double coefficient) {
    if (fw::AllFinite({coefficient}))
        return instr::kSuccess;
    m_errorCause = "The expansion coefficient is not a number.";
    return instr::kErrExpCoeff;
}
