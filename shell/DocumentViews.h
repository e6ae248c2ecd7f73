#pragma once

class CMainFrame;
class COrvaneApp;

// Makes the error-map graph, the table and the report views known to the main frame, so their
// view commands open them.
void RegisterDocumentViews(CMainFrame& frame, COrvaneApp& app);
