/*
 * Answers the move tools' range and percent questions with plain arithmetic, and waits out a move
 * by polling a CCmmWait, sleeping kPollMs on the context's clock between busy polls.
 */
#include "cmm/CmmMoveRules.h"

#include "cmm/CmmWait.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"

#include <cmath>

bool CCmmMoveRules::WithinLimits(const tagCMMLIMITS& l, double x, double y, double z) {
    return WithinAxis(l.xMinus, l.xPlus, x) && WithinAxis(l.yMinus, l.yPlus, y) &&
           WithinAxis(l.zMinus, l.zPlus, z);
}

namespace {

// A ratio that is no number (a zero span) shows 0 rather than an undefined conversion.
int Percent(double ratio) {
    const double percent = ratio * 100.0;
    // Ratios beyond ten thousand also give 0; otherwise the cast truncates toward zero, so 0.125
    // gives 12.
    if (!std::isfinite(percent) || std::fabs(percent) > 1e6)
        return 0;
    return int(percent);
}

} // namespace

int CCmmMoveRules::PercentOf(double value, double maximum) {
    return maximum == 0.0 ? 0 : Percent(value / maximum);
}

int CCmmMoveRules::PercentWithin(double value, double minimum, double maximum) {
    return maximum == minimum ? 0 : Percent((value - minimum) / (maximum - minimum));
}

enCMMStatus CCmmMoveRules::WaitForCmm(CCMMCtrl& cmm) {
    CCmmWait wait(cmm);
    while (wait.Poll() == CCmmWait::State::kBusy)
        fw::Context().clock->SleepMs(kPollMs);
    // After a time-out this is still CMM_BUSY, the status of the last poll.
    return wait.LastStatus();
}
