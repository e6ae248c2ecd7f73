/*
 * Registers the 6-D laser view's factory, handing each view the frame's message sink and the
 * equipment manager, which may be null.
 */
#include "shell/Laser6DViewSetup.h"

#include "app/CommandIds.h"
#include "shell/MainFrame.h"
#include "views/OrvaneViewLaser6D.h"

void RegisterLaser6DView(CMainFrame& frame, CEquipmentMgr* equipment) {
    frame.RegisterView(cmd::kViewLaser6D, [&frame, equipment](COrvaneDoc& document) {
        return new COrvaneViewLaser6D(document, equipment, &frame.Sink());
    });
}
