#pragma once

#include "views/ViewHost.h"

#include <QObject>

class CMainFrame;
class COrvaneApp;

// The host of the views inside the main window: the frame's status bar, data-collection state and
// commands, the application's settings and page layout. A child of the frame, so it lives as long
// as the views it serves.
class CFrameViewHost : public QObject, public CViewHost {
public:
    CFrameViewHost(CMainFrame& frame, COrvaneApp& app);
    int IsCollectingData() const override;
    void SetStatusText(const std::string& text) override;
    CAppData& AppData() override;
    void SetPaperOrientation(int orientation) override;
    QPageLayout PageLayout() const override;
    fw::qt::CommandRouter* Commands() override;
    fw::qt::ProgressBar* Progress() override;

private:
    CMainFrame& m_frame;
    COrvaneApp& m_app;
};
