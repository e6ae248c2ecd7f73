/*
 * Tracks from run and alignment messages whether data collection is in progress and whether the
 * views may be opened, and turns a finished 6-D alignment into the 1-D page's own message. Start
 * messages disable the views; finished or aborted ones enable them again.
 */
#include "runs/RunActivity.h"

#include "equipment/EquipmentMgr.h"
#include "framework/core/Messages.h"
#include "runs/Align6dRequest.h"

void CRunActivity::Take(const fw::Message& message) {
    namespace msg = fw::msg;
    switch (message.id) {
    case msg::kRun6dStart:
    case msg::kRun1dStart:
        m_viewsEnabled = false;
        m_collecting = true;
        break;
    // Stability phases mark collecting without touching the views.
    case msg::kRun6dStability:
    case msg::kRun1dStability:
        m_collecting = true;
        break;
    case msg::kRun6dFinished:
    case msg::kRun6dAborted:
    case msg::kRun1dFinished:
    case msg::kRun1dAborted:
        m_viewsEnabled = true;
        m_collecting = false;
        break;
    case msg::kAlign6dStart:
        m_viewsEnabled = false;
        break;
    case msg::kAlign6dFinished:
        m_viewsEnabled = true;
        break;
    case msg::kAlign6dAborted:
        // The data page going away ends the alignment in the laser view, which then says so itself.
        if (!IsAlign6dAbortByOwner(message))
            m_viewsEnabled = true;
        break;
    case msg::kAlign1dStart:
        m_viewsEnabled = false;
        // Records whether the equipment has a CMM when the alignment starts; no equipment counts
        // as no CMM.
        m_align1dDrivesCmm = m_equipment && m_equipment->GetCMMCtrl();
        break;
    case msg::kAlign1dFinished:
    case msg::kAlign1dAborted:
        m_viewsEnabled = true;
        m_align1dDrivesCmm = false;
        break;
    default:
        break;
    }
}

std::optional<fw::Message> CRunActivity::ForWizard1dPage(const fw::Message& message) {
    if (message.id != fw::msg::kAlign6dFinished)
        return std::nullopt;
    // A copy with only its id changed, so the rest of the message reaches the 1-D page as it was.
    fw::Message own = message;
    own.id = fw::msg::kAlign1dFinished;
    return own;
}
