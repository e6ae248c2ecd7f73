/*
 * Builds the 1-D and 6-D data-collection views for the screen-shot tool, each on a fresh
 * demonstration document inside a standalone host. The template sends the view its run-start
 * message with a copy of the document's first axis, then one step-update message for each outward
 * step of run 0, so the view shows a run's data. The destructor removes the view from the document
 * and deletes it while the document and host still exist.
 */
#include "screens/DataCollScreens.h"

#include "document/OrvaneDoc.h"
#include "framework/core/Messages.h"
#include "runs/StepUpdate.h"
#include "screens/DemoDocument.h"
#include "views/OrvaneViewDataColl1D.h"
#include "views/OrvaneViewDataColl6D.h"
#include "views/StandaloneViewHost.h"

#include <QVBoxLayout>

#include <memory>

namespace {

// A view on the demonstration document, started on its X axis and shown a few steps into the run.
template <class View> class DataCollShot : public QWidget {
public:
    DataCollShot(uint32_t start, uint32_t update, unsigned bits) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_host.SetCollecting(1);
        m_view = new View(*m_document, m_host, this);
        // The view is put in the document's view list here; the destructor takes it out again
        // before deleting it.
        m_document->AddView(m_view);
        layout->addWidget(m_view);
        resize(1100, 700);
        CAxisData axis = m_document->GetAxis(0);
        // These stabilities change only the local copy sent with the start message, not the
        // document's axis.
        axis.SetStabilityLinear(2.0);
        axis.SetStabilityAngle(4.0);
        // The bits go in the message's third field: DTB_LINEAR for the 1-D view, 0 for the 6-D
        // view.
        m_view->OnFrameMessage(fw::Message{start, 0, intptr_t(bits), axis});
        const CAxisData::StepList& steps = axis.GetSteps(0, RUN_OUTWARD);
        for (const CStepData& step : steps)
            m_view->OnFrameMessage(fw::Message{update, 0, 0, tagSTEPUPDATE{step, axis}});
    }
    // The view goes first: it stores its pane height in the host when it hides.
    ~DataCollShot() override {
        m_document->RemoveView(m_view);
        delete m_view;
    }

private:
    // Members are destroyed after the destructor body, so the document and host are still alive
    // when the view is deleted there.
    std::unique_ptr<COrvaneDoc> m_document = CDemoDocument::Make();
    CStandaloneViewHost m_host;
    View* m_view;
};

} // namespace

ScreenCatalog DataCollScreens() {
    return {
        {"COrvaneViewDataColl1D",
         [] {
             return new DataCollShot<COrvaneViewDataColl1D>(fw::msg::kRun1dStart, fw::msg::kRun1dStepUpdate,
                                                            DTB_LINEAR);
         }},
        {"COrvaneViewDataColl6D",
         [] {
             return new DataCollShot<COrvaneViewDataColl6D>(fw::msg::kRun6dStart, fw::msg::kRun6dStepUpdate,
                                                            0);
         }},
    };
}
