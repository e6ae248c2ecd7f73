#include "cmm/StatusAnswers.h"

#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"

namespace {

// Reads the next unit that came; false, with the failure in failed, once the read gives up on a
// line that stays quiet or is gone.
bool NextUnit(CStatusAnswers::Line& line, CStatusAnswers::Read read, CStatusAnswers::Unit& unit,
              enCMMStatus& failed, bool& gone) {
    uint64_t quietSince = 0;
    for (int quietReceives = 1;; ++quietReceives) {
        const int code = line.ReadStatusUnit(unit);
        if (code == 0)
            return true;
        if (quietReceives == 1)
            quietSince = fw::Context().clock->TickMs();
        gone = line.IsGone(code);
        // What is owed may be late, never skipped: the line is only in step once it came.
        if (!gone && line.KeepWaiting(read, quietSince, quietReceives))
            continue;
        failed = line.ReceiveFailed(read, code);
        return false;
    }
}

} // namespace

enCMMStatus CStatusAnswers::ReadAnswer(Line& line, std::string& status, int mostUnits) {
    COwedAnswers& owed = line.Owed();
    for (int units = 0; units < mostUnits; ++units) {
        Unit unit;
        enCMMStatus failed = CMM_COMM_WARNING;
        bool gone = false;
        if (!NextUnit(line, Read::kAnswer, unit, failed, gone))
            return failed;
        if (unit.kind == Kind::kAside) {
            if (const enCMMStatus rc = line.Aside(unit); rc != CMM_READY)
                return rc;
            continue;
        }
        // The controller answers in order: the line that answers a request pays it off, damaged or
        // not, and only the one that pays off the last owed answers this request.
        if (!owed.Paid())
            continue;
        if (unit.kind == Kind::kOther)
            return line.DamagedAnswer(unit.text);
        status = unit.text;
        return CMM_READY;
    }
    return line.KeptSending(mostUnits);
}

enCMMStatus CStatusAnswers::Resync(Line& line) {
    // The status answer of a fresh request comes after everything the line still owed, the answers
    // of earlier requests that timed out among them; a reply to a text command that came too late
    // is dropped on the way.
    COwedAnswers& owed = line.Owed();
    if (const enCMMStatus rc = line.SendStatusRequest(); rc != CMM_READY)
        return rc;
    for (int units = 0; units < kMostResyncUnits; ++units) {
        Unit unit;
        enCMMStatus failed = CMM_COMM_WARNING;
        bool gone = false;
        if (!NextUnit(line, Read::kResync, unit, failed, gone)) {
            if (!gone)
                owed.ResyncFailed();
            return failed;
        }
        if (unit.kind == Kind::kAside)
            if (const enCMMStatus rc = line.Aside(unit); rc != CMM_READY)
                return rc;
        if (unit.kind != Kind::kStatus)
            continue;
        if (owed.Paid()) {
            owed.BackInStep();
            return CMM_READY;
        }
    }
    owed.ResyncFailed();
    return line.KeptSending(kMostResyncUnits);
}
