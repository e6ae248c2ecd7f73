/*
 * Takes one step of a 1-D run from the level. A window of level readings is filled, then moved on
 * while its readings spread too far, then averaged; the CMM position is read once afterwards. Read
 * failures are shown to the operator through ShowCaptureError and give 0.
 */
#include "instruments/LevelCtrl.h"

#include "devices/CmmPositionSource.h"
#include "framework/core/Format.h"
#include "instruments/ResultCodes.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {
constexpr int kMaxExtraReadings = 20;
}

int CLevelCtrl::ElapseTimerIdle() {
    return 500;
}

std::string CLevelCtrl::GetSystemInfo() {
    return m_systemInfo;
}

int CLevelCtrl::ManualDataEntry() {
    return 0;
}

void CLevelCtrl::ReportError(const std::string& text) {
    m_errorCause = text;
    AddError(text);
}

int CLevelCtrl::Capture1Ddata(unsigned, CCmmPositionSource* cmm, double tolerance, int samples, double& x,
                              double& y, double& z, double& value, const fw::ManualResetEvent* abort) {
    // A window of no readings would have no mean; it is taken as one reading.
    samples = std::max(samples, 1);
    std::deque<double> window;
    auto readOne = [&]() {
        if (Aborted(abort))
            return false;
        double reading = 0.0;
        // A call counts as read only when GetValueIFM returns success. A failed call takes the
        // driver's last error as its reason, while a successful reading that is not finite gets
        // its own text.
        const bool read = GetValueIFM(reading) == instr::kSuccess;
        if (!read || !std::isfinite(reading)) {
            const std::string reason =
                read ? "The level gave a reading that is not a number." : GetLastError();
            ShowCaptureError(fw::Format("The following error occured while reading the interferrometer: "
                                        "%s\nData collection will be aborted.",
                                        reason.c_str()),
                             "1-D Level error");
            return false;
        }
        window.push_back(reading);
        return true;
    };
    auto spread = [&]() {
        // The window is never empty here, because samples readings (at least one) are pushed
        // before the first call.
        const auto [lo, hi] = std::minmax_element(window.begin(), window.end());
        return *hi - *lo;
    };

    for (int i = 0; i < samples; ++i)
        if (!readOne())
            return 0;
    // With samples 3 and tolerance 0.01, the readings 0.00, 0.05 and 0.01 spread 0.05, so 0.00 is
    // dropped and one more is read. After 20 such moves the window is averaged even if it still
    // spreads too far.
    for (int extra = 0; spread() > tolerance && extra < kMaxExtraReadings; ++extra) {
        window.pop_front();
        if (!readOne())
            return 0;
    }

    tagCMMAXES pos;
    if (!ReadCmmPosition(cmm, pos))
        return 0;
    x = pos.x;
    y = pos.y;
    z = pos.z;
    double sum = 0.0;
    for (double v : window)
        sum += v;
    // Each move pops one reading and pushes one, so the window holds exactly samples readings
    // here.
    value = sum / double(window.size());
    return 1;
}
