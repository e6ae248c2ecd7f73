#pragma once

#include "views/DataCollViewBase.h"

class CViewPaneDataColl6D;

// The view of a 6-D run (view 32777): the run's gauges above the graph of its axis.
class COrvaneViewDataColl6D : public CDataCollViewBase {
public:
    COrvaneViewDataColl6D(COrvaneDoc& document, CViewHost& host, QWidget* parent = nullptr);

    CViewPaneDataColl6D* Pane() const { return m_pane; }

    void OnUpdate(CDocumentView* sender, int hint) override;
    intptr_t OnFrameMessage(const fw::Message& message) override;
    std::vector<fw::qt::FrameSubscription> FrameMessages() const override;

private:
    CViewPaneDataColl6D* m_pane;
};
