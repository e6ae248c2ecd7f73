/*
 * Forwards each view-host call to the main frame or the application, holding no state beyond those
 * two references.
 */
#include "shell/FrameViewHost.h"

#include "shell/MainFrame.h"
#include "shell/OrvaneApp.h"

CFrameViewHost::CFrameViewHost(CMainFrame& frame, COrvaneApp& app)
    : QObject(&frame), m_frame(frame), m_app(app) {}

int CFrameViewHost::IsCollectingData() const {
    return m_frame.IsCollectingData();
}

void CFrameViewHost::SetStatusText(const std::string& text) {
    // Views write to pane 0, the main pane that stretches across the status bar.
    m_frame.SetStatusText(0, text);
}

CAppData& CFrameViewHost::AppData() {
    return m_app.AppData();
}

void CFrameViewHost::SetPaperOrientation(int orientation) {
    m_app.SetPaperOrientation(orientation);
}

QPageLayout CFrameViewHost::PageLayout() const {
    return m_app.PageLayout();
}

fw::qt::CommandRouter* CFrameViewHost::Commands() {
    return &m_frame.Commands();
}

fw::qt::ProgressBar* CFrameViewHost::Progress() {
    return &m_frame.Progress();
}
