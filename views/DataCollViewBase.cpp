/*
 * Builds the frame the data-collection views share: a vertical splitter with the caller's gauge
 * pane on top and a measured-data graph below. The graph is registered with the document so that
 * it receives the document's hints. Derived views pass step updates and display-type changes on to
 * the graph. Showing the view restores the gauge-row height from the app settings, and hiding it
 * saves that height back.
 */
#include "views/DataCollViewBase.h"

#include "app/AppData.h"
#include "document/OrvaneDoc.h"
#include "framework/core/Messages.h"
#include "runs/StepUpdate.h"
#include "views/DataCollGauges.h"
#include "views/GraphViewAxisData.h"
#include "views/ViewHost.h"

#include <QSplitter>
#include <QVBoxLayout>

CDataCollViewBase::CDataCollViewBase(COrvaneDoc& document, CViewHost& host, QWidget* topPane, QWidget* parent)
    : QWidget(parent), m_document(document), m_host(host) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName("DataCollSplitter");
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);
    // The gauge row never shrinks below the default height, and with collapsing off it cannot
    // vanish. Only the graph row takes extra height when the splitter grows.
    topPane->setMinimumHeight(int(CDataCollGauges::kDefaultPaneHeight));
    m_plot = new CGraphViewAxisData(document, host);
    m_splitter->addWidget(topPane);
    m_splitter->addWidget(m_plot);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // The graph is a view of the document too and takes the other hints itself.
    document.AddView(m_plot);
}

CDataCollViewBase::~CDataCollViewBase() {
    // This runs before the QWidget base destroys its children, so the graph still exists when the
    // document drops it.
    m_document.RemoveView(m_plot);
}

int CDataCollViewBase::PaneHeight() const {
    const QList<int> sizes = m_splitter->sizes();
    return sizes.isEmpty() ? 0 : sizes.front();
}

void CDataCollViewBase::ShowStepAxis(const fw::Message& message) {
    // The step updates of both runs carry the same payload.
    static_assert(std::is_same_v<fw::msg::Payload<fw::msg::kRun6dStepUpdate>,
                                 fw::msg::Payload<fw::msg::kRun1dStepUpdate>>);
    // The static_assert above makes reading the 6-D payload valid for a 1-D step update too.
    if (const tagSTEPUPDATE* update = fw::msg::Get<fw::msg::kRun6dStepUpdate>(message))
        m_plot->SetAxisData(update->axis, std::string());
}

void CDataCollViewBase::ShowDisplayedType() {
    m_plot->SetDataType(m_document.GetDisplayDataType());
}

void CDataCollViewBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_shown = true;
    const int height = int(CDataCollGauges::PaneHeight(m_host.AppData().GetDataCollApi6DSensorPaneHeight()));
    // The total is at least height + 1, so the graph keeps at least one pixel even in a splitter
    // not yet laid out. A 500-pixel splitter with a stored height of 120 gets sizes {120, 380}.
    const int total = std::max(m_splitter->height(), height + 1);
    m_splitter->setSizes({height, total - height});
}

void CDataCollViewBase::hideEvent(QHideEvent* event) {
    // One height serves both views and outlives the run.
    if (m_shown)
        m_host.AppData().SetDataCollApi6DSensorPaneHeight(
            CDataCollGauges::PaneHeight(unsigned(std::max(0, PaneHeight()))));
    QWidget::hideEvent(event);
}
