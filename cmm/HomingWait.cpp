/*
 * Polls a homing every kPollMs under an abortable wait, which ends on Abort or once the settings'
 * bound in minutes has passed. While the wait runs, HomingScope keeps the controller's homing flag
 * set and clears it on every way out of the block. When poll ends the homing, its answer is
 * returned at once; when the wait ends it, the machine is stopped, the operator is told, and
 * CMM_COMMAND_CANCELD is returned.
 */
#include "cmm/HomingWait.h"

#include "app/AppData.h"
#include "cmm/CMMCtrl.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

namespace {

// Marks the controller as watched by the homing for as long as the wait runs.
class HomingScope {
public:
    explicit HomingScope(CCMMCtrl& cmm) : m_cmm(cmm) { m_cmm.SetHoming(true); }
    ~HomingScope() { m_cmm.SetHoming(false); }
    HomingScope(const HomingScope&) = delete;
    HomingScope& operator=(const HomingScope&) = delete;

private:
    CCMMCtrl& m_cmm;
};

} // namespace

unsigned CHomingWait::LimitMinutes() {
    const CAppData* app = fw::Context().appData;
    return app ? app->GetHomingTimeLimit() : CAppData::kDefHomingTimeLimit;
}

enCMMStatus CHomingWait::Run(CCMMCtrl& cmm, const std::string& text, const Poll& poll, const Stop& stop) {
    fw::AppContext& context = fw::Context();
    const unsigned minutes = LimitMinutes();
    // Widened before multiplying: a bound of 2 minutes gives 120000 ms.
    const uint64_t limitMs = uint64_t(minutes) * 60000u;
    const uint64_t start = context.clock->TickMs();
    std::string ended;
    bool stopped = false;
    {
        const HomingScope homing(cmm);
        const std::unique_ptr<fw::AbortableWait> wait = context.prompt->ShowAbortableWait(text);
        for (;;) {
            if (wait->Pause(kPollMs)) {
                ended = kAborted;
                break;
            }
            const enCMMStatus status = poll();
            // Returning here leaves the scope, which clears the homing flag, with no stop and no
            // message.
            if (status != CMM_BUSY)
                return status;
            if (context.clock->TickMs() - start >= limitMs) {
                const std::string bound = fw::Format("%u minute%s", minutes, minutes == 1 ? "" : "s");
                ended = fw::Format(kTimedOut, bound.c_str());
                break;
            }
        }
        // A machine left homing on its own would go on moving with nobody watching it.
        stopped = stop() == CMM_READY;
    }
    // Asked after the block, once the wait object is released and the homing flag cleared.
    context.prompt->Ask(ended + "\n" + (stopped ? kStopped : kNotStopped), std::string(),
                        fw::MB_ICONEXCLAMATION, 0);
    return CMM_COMMAND_CANCELD;
}
