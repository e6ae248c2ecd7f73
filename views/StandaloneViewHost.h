#pragma once

#include "app/AppData.h"
#include "views/ViewHost.h"

// The host of a view shown outside the main window (screen shots, benchmarks, tests): settings of
// its own, a landscape page, no status bar and no command chain.
class CStandaloneViewHost : public CViewHost {
public:
    CStandaloneViewHost();
    int IsCollectingData() const override { return m_collecting; }
    void SetStatusText(const std::string& text) override { m_status = text; }
    CAppData& AppData() override { return m_appData; }
    void SetPaperOrientation(int orientation) override;
    QPageLayout PageLayout() const override { return m_pageLayout; }
    fw::qt::CommandRouter* Commands() override { return nullptr; }

    void SetCollecting(int on) { m_collecting = on; }
    const std::string& StatusText() const { return m_status; }
    int PaperOrientation() const { return m_orientation; }

private:
    CAppData m_appData;
    QPageLayout m_pageLayout;
    std::string m_status;
    int m_collecting = 0;
    int m_orientation = 0;
};
