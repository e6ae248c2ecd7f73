/*
 * Registers the graph view's factory with the frame; one host made here is shared by every widget
 * it creates per document.
 */
#include "views/GraphViews.h"

#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "views/FrameViewHost.h"
#include "views/OrvaneViewGraph.h"

void RegisterGraphViews(CMainFrame& frame, COrvaneApp& app) {
    auto* host = new CFrameViewHost(frame, app);
    frame.RegisterView(cmd::kViewGraph, [host](COrvaneDoc& document) -> QWidget* {
        return new COrvaneViewGraph(document, *host);
    });
}
