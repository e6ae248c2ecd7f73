#pragma once

#include "framework/core/MessageSink.h"

#include <optional>

class CEquipmentMgr;

// What the run and alignment messages say about the program while they go on: a run collecting
// (from its start or stability message to its end), the views held by a run or an alignment, and a
// 1-D alignment that drives the CMM itself, whose state nothing else asks for meanwhile. The main
// window tells it each message at the moment the message takes effect and asks it when it enables
// its views and menus, polls the devices or is asked to close.
class CRunActivity {
public:
    // The equipment tells whether a 1-D alignment has a CMM to drive; null: none.
    explicit CRunActivity(const CEquipmentMgr* equipment) : m_equipment(equipment) {}

    // The state the message leaves; messages of no run or alignment change nothing.
    void Take(const fw::Message& message);

    bool Collecting() const { return m_collecting; }
    bool ViewsEnabled() const { return m_viewsEnabled; }
    bool Align1dDrivesCmm() const { return m_align1dDrivesCmm; }

    // What the 1-D wizard's page takes for this message: the end of its own alignment when the 6-D
    // alignment that both wizards' pages wait on has finished; nothing for any other message.
    static std::optional<fw::Message> ForWizard1dPage(const fw::Message& message);

private:
    const CEquipmentMgr* m_equipment;
    bool m_collecting = false;
    bool m_viewsEnabled = true;
    bool m_align1dDrivesCmm = false;
};
