/*
 * Shows a 1-D run as it happens, with the run's pane inside the base view's splitter and this
 * class passing the frame's run messages to that pane. A run's start also sets the document's
 * displayed data type from the message's mask and tells all views, which brings this view back
 * through OnUpdate to show that type. Each step update also moves the display to the step's axis.
 */
#include "views/OrvaneViewDataColl1D.h"

#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/core/Messages.h"
#include "views/DataCollGauges.h"
#include "views/ViewPaneDataColl1D.h"

#include <QSplitter>

COrvaneViewDataColl1D::COrvaneViewDataColl1D(COrvaneDoc& document, CViewHost& host, QWidget* parent)
    : CDataCollViewBase(document, host, new CViewPaneDataColl1D(document), parent) {
    setObjectName("COrvaneViewDataColl1D");
    // The cast relies on the base having put the pane it was given at index 0 of its splitter.
    m_pane = static_cast<CViewPaneDataColl1D*>(Splitter()->widget(0));
}

void COrvaneViewDataColl1D::OnUpdate(CDocumentView*, int hint) {
    if (hint == hint::kRun1dStarted)
        ShowDisplayedType();
}

std::vector<fw::qt::FrameSubscription> COrvaneViewDataColl1D::FrameMessages() const {
    namespace msg = fw::msg;
    return {{msg::kRun1dStart}, {msg::kRun1dStepUpdate}, {msg::kRun1dStability}};
}

intptr_t COrvaneViewDataColl1D::OnFrameMessage(const fw::Message& message) {
    namespace msg = fw::msg;
    switch (message.id) {
    case msg::kRun1dStart: {
        const intptr_t result = m_pane->OnFrameMessage(message);
        // A negative type means the mask named no display type: the document's type stays as it
        // was, but the views are still told the run started.
        const int type = CDataCollGauges::TypeOfMask(unsigned(message.lParam));
        if (type >= 0)
            m_document.SetDisplayDataType(type);
        m_document.UpdateAllViews(hint::kRun1dStarted);
        return result;
    }
    case msg::kRun1dStepUpdate:
        m_pane->OnFrameMessage(message);
        ShowStepAxis(message);
        return 0;
    case msg::kRun1dStability:
        return m_pane->OnFrameMessage(message);
    default:
        return 0;
    }
}
