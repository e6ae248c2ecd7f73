/*
 * Shows a 6-D run as it happens, in the same way as the 1-D view: the run's pane sits first in the
 * base's splitter and gets the start, step and stability messages. At a run's start the document's
 * displayed data type becomes roll or linear, chosen from the axis the message carries, and all
 * views are told. That hint comes back through OnUpdate to show the type, and each step update
 * also moves the display to the step's axis.
 */
#include "views/OrvaneViewDataColl6D.h"

#include "document/AxisData.h"
#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/core/Messages.h"
#include "views/ViewPaneDataColl6D.h"

#include <QSplitter>

COrvaneViewDataColl6D::COrvaneViewDataColl6D(COrvaneDoc& document, CViewHost& host, QWidget* parent)
    : CDataCollViewBase(document, host, new CViewPaneDataColl6D(document), parent) {
    setObjectName("COrvaneViewDataColl6D");
    m_pane = static_cast<CViewPaneDataColl6D*>(Splitter()->widget(0));
}

void COrvaneViewDataColl6D::OnUpdate(CDocumentView*, int hint) {
    if (hint == hint::kRun6dDataType)
        ShowDisplayedType();
}

std::vector<fw::qt::FrameSubscription> COrvaneViewDataColl6D::FrameMessages() const {
    namespace msg = fw::msg;
    return {{msg::kRun6dStart}, {msg::kRun6dStepUpdate}, {msg::kRun6dStability}};
}

intptr_t COrvaneViewDataColl6D::OnFrameMessage(const fw::Message& message) {
    namespace msg = fw::msg;
    switch (message.id) {
    case msg::kRun6dStart: {
        const intptr_t result = m_pane->OnFrameMessage(message);
        // When the message carries no axis, the pane still sees the start, but the display type
        // and the other views are left as they were.
        if (const CAxisData* axis = msg::Get<msg::kRun6dStart>(message)) {
            // An axis measured again for roll alone opens on roll.
            const bool rollOnly = axis->GetRollMethod() == RM_FROM_STRAIGHTNESS && axis->GetAuxRoll();
            // Only an axis with roll method RM_FROM_STRAIGHTNESS and GetAuxRoll true gives
            // DT_ROLL; every other combination gives DT_LINEAR.
            m_document.SetDisplayDataType(rollOnly ? DT_ROLL : DT_LINEAR);
            m_document.UpdateAllViews(hint::kRun6dDataType);
        }
        return result;
    }
    case msg::kRun6dStepUpdate:
        m_pane->OnFrameMessage(message);
        ShowStepAxis(message);
        return 0;
    case msg::kRun6dStability:
        return m_pane->OnFrameMessage(message);
    default:
        return 0;
    }
}
