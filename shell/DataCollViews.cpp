/*
 * Registers the data-collection views with the main frame.
 */
#include "shell/DataCollViews.h"

#include "app/CommandIds.h"
#include "shell/FrameViewHost.h"
#include "shell/MainFrame.h"
#include "views/OrvaneViewDataColl1D.h"
#include "views/OrvaneViewDataColl6D.h"

// The two factories share the one host made here, and each builds a new view on the document it is
// given.
void RegisterDataCollViews(CMainFrame& frame, COrvaneApp& app) {
    auto* host = new CFrameViewHost(frame, app);
    frame.RegisterView(cmd::kViewDataColl1D, [host](COrvaneDoc& document) -> QWidget* {
        return new COrvaneViewDataColl1D(document, *host);
    });
    frame.RegisterView(cmd::kViewDataColl6D, [host](COrvaneDoc& document) -> QWidget* {
        return new COrvaneViewDataColl6D(document, *host);
    });
}
