#pragma once

#include "views/DataCollViewBase.h"

class CViewPaneDataColl1D;

// The view of a 1-D run (view 32776): the run's gauges above the graph of its axis.
class COrvaneViewDataColl1D : public CDataCollViewBase {
public:
    COrvaneViewDataColl1D(COrvaneDoc& document, CViewHost& host, QWidget* parent = nullptr);

    CViewPaneDataColl1D* Pane() const { return m_pane; }

    void OnUpdate(CDocumentView* sender, int hint) override;
    intptr_t OnFrameMessage(const fw::Message& message) override;
    std::vector<fw::qt::FrameSubscription> FrameMessages() const override;

private:
    CViewPaneDataColl1D* m_pane;
};
