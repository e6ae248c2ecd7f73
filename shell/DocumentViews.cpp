/*
 * Registers the document views with the main frame.
 */
#include "shell/DocumentViews.h"

#include "app/CommandIds.h"
#include "shell/FrameViewHost.h"
#include "shell/MainFrame.h"
#include "views/OrvaneView.h"
#include "views/OrvaneViewGraphErrorMap.h"
#include "views/OrvaneViewTable.h"

// The graph, table and report factories each build a new view on the document they are given, and
// all three share the one host made here.
void RegisterDocumentViews(CMainFrame& frame, COrvaneApp& app) {
    auto* host = new CFrameViewHost(frame, app);
    frame.RegisterView(cmd::kViewGraphErrorMap, [host](COrvaneDoc& document) -> QWidget* {
        return new COrvaneViewGraphErrorMap(document, *host);
    });
    frame.RegisterView(cmd::kViewTable, [host](COrvaneDoc& document) -> QWidget* {
        return new COrvaneViewTable(document, *host);
    });
    frame.RegisterView(cmd::kViewReport,
                       [host](COrvaneDoc& document) -> QWidget* { return new COrvaneView(document, *host); });
}
