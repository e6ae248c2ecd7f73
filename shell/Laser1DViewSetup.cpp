/*
 * Registers the 1-D laser view's factory, tied to the frame's sink, the 1-D wizard page and status
 * pane 3.
 */
#include "shell/Laser1DViewSetup.h"

#include "app/CommandIds.h"
#include "runs/DataPage1dKeys.h"
#include "shell/MainFrame.h"
#include "views/OrvaneViewLaser1D.h"

void RegisterLaser1DView(CMainFrame& frame, CEquipmentMgr* equipment) {
    frame.RegisterView(cmd::kViewLaser1D, [&frame, equipment](COrvaneDoc& document) {
        COrvaneViewLaser1D::Links links;
        links.frame = &frame.Sink();
        // Looked up at each call; null unless the receiver is a CDataPage1dKeys.
        links.dataPage = [&frame] {
            return dynamic_cast<CDataPage1dKeys*>(frame.OpenReceiver(CMainFrame::kWizard1dPage));
        };
        links.statusPane3 = [&frame](const std::string& text) { frame.SetStatusText(3, text); };
        return new COrvaneViewLaser1D(document, equipment, std::move(links));
    });
}
