#pragma once

class CMainFrame;
class COrvaneApp;

// Makes the 1-D and 6-D data-collection views the views of their commands in the main window.
void RegisterDataCollViews(CMainFrame& frame, COrvaneApp& app);
