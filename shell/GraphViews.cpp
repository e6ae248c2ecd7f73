/*
 * Registers the graph view's factory; every graph view it builds shares one host, a child of the
 * frame created here.
 */
#include "shell/GraphViews.h"

#include "app/CommandIds.h"
#include "shell/FrameViewHost.h"
#include "shell/MainFrame.h"
#include "views/OrvaneViewGraph.h"

void RegisterGraphViews(CMainFrame& frame, COrvaneApp& app) {
    auto* host = new CFrameViewHost(frame, app);
    frame.RegisterView(cmd::kViewGraph, [host](COrvaneDoc& document) -> QWidget* {
        return new COrvaneViewGraph(document, *host);
    });
}
