/*
 * Takes one step of a 1-D laser run. CaptureAveraged calls CapturePass repeatedly. Each pass reads
 * the CMM position, then captures and reads the laser once per sample, adds all four values into
 * sums and tracks the lowest and highest laser value. Passes repeat while that spread exceeds the
 * tolerance and the pass limit is not reached, and the averages come from the last pass. A failed
 * read is shown to the operator and ends the step with 0; a set abort event ends it with 0 and no
 * message.
 */
#include "instruments/Laser1D.h"

#include "devices/CmmPositionSource.h"
#include "framework/core/Format.h"
#include "instruments/ResultCodes.h"

#include <algorithm>
#include <cmath>

namespace {
const char kLaserErrorCaption[] = "1-D LASER error";
// The pass limit that Capture1Ddata hands to CaptureAveraged.
constexpr int kMaxPasses = 6;
} // namespace

int CLaser1D::MaxNoWaits() {
    return 150;
}

int CLaser1D::ElapseTimerIdle() {
    return 500;
}

int CLaser1D::ThreadSafe() {
    return 1;
}

int CLaser1D::SupportsManualHumidity() {
    return 0;
}

bool CLaser1D::CapturePass(CCmmPositionSource* cmm, int samples, double sums[4], double& spread,
                           const fw::ManualResetEvent* abort) {
    // CaptureAveraged reuses one array for every pass, so the totals must start again at zero or a
    // repeated pass would add onto the previous one.
    std::fill(sums, sums + 4, 0.0);
    double lowest = 0.0;
    double highest = 0.0;
    for (int i = 0; i < samples; ++i) {
        // An abort gives the same false as a failure but shows nothing, so CaptureAveraged returns
        // 0 silently.
        if (Aborted(abort))
            return false;
        tagCMMAXES pos;
        if (!ReadCmmPosition(cmm, pos))
            return false;
        sums[0] += pos.x;
        sums[1] += pos.y;
        sums[2] += pos.z;

        // The interferometer status is checked only on the first sample of each pass, not on every
        // reading.
        if (i == 0) {
            std::string text;
            enStatusIFM status = STATUS_IFM_NORMAL;
            GetStatusIFM(text, status);
            if (status != STATUS_IFM_NORMAL) {
                ShowCaptureError(fw::Format("The following error occured while reading the interferrometer: "
                                            "%s\nData collection will be aborted.",
                                            text.c_str()),
                                 kLaserErrorCaption);
                return false;
            }
        }
        const int result = Capture(CAPTURE_VALUE);
        if (result != instr::kSuccess) {
            ShowCaptureError(fw::Format("The following error code occured while reading the interferrometer: "
                                        "%i\nData collection will be aborted.",
                                        result),
                             kLaserErrorCaption);
            return false;
        }
        double reading = 0.0;
        GetValueIFM(reading);
        if (!std::isfinite(reading)) {
            ShowCaptureError(
                "The interferrometer gave a reading that is not a number.\nData collection will be "
                "aborted.",
                kLaserErrorCaption);
            return false;
        }
        sums[3] += reading;
        // The first reading seeds both bounds, so their 0.0 start never counts: readings 2.0, 2.3
        // and 1.9 give lowest 1.9, highest 2.3 and a spread of 0.4.
        lowest = i == 0 ? reading : std::min(lowest, reading);
        highest = i == 0 ? reading : std::max(highest, reading);
    }
    spread = highest - lowest;
    return true;
}

int CLaser1D::CaptureAveraged(CCmmPositionSource* cmm, double tolerance, int samples, int maxPasses,
                              double& x, double& y, double& z, double& value,
                              const fw::ManualResetEvent* abort) {
    // A step of no samples would divide by zero; it is taken as one reading.
    samples = std::max(samples, 1);
    double sums[4];
    double spread = 0.0;
    int passes = 0;
    // A do-while takes at least one pass even when maxPasses is 0 or less. With tolerance 0.1 and
    // spreads 0.3 then 0.05, two passes are taken. A spread still above tolerance after maxPasses
    // passes still gives the last pass's averages and 1.
    do {
        if (!CapturePass(cmm, samples, sums, spread, abort))
            return 0;
        ++passes;
    } while (spread > tolerance && passes < maxPasses);
    // samples is at least 1 here, and the sums are those of the last pass only.
    x = sums[0] / samples;
    y = sums[1] / samples;
    z = sums[2] / samples;
    value = sums[3] / samples;
    return 1;
}

int CLaser1D::Capture1Ddata(unsigned, CCmmPositionSource* cmm, double tolerance, int samples, double& x,
                            double& y, double& z, double& value, const fw::ManualResetEvent* abort) {
    return CaptureAveraged(cmm, tolerance, samples, kMaxPasses, x, y, z, value, abort);
}
