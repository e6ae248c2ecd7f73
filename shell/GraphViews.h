#pragma once

class CMainFrame;
class COrvaneApp;

// Makes the measured-data graph the view of its view command in the main window.
void RegisterGraphViews(CMainFrame& frame, COrvaneApp& app);
