/*
 * Builds the measured-data graph from a horizontal layout holding a splitter of the axis tree and
 * the plot. Both panes are registered with the document as views of their own and are removed
 * again when this view is destroyed. Before every paint the plot reloads from the document with
 * its flag false, and on selection, load or tree-selection hints it reloads with the flag true.
 * Commands go straight to the plot. The splitter's tree width is applied on show and on Options
 * apply, and it is stored on hide once the view has been shown.
 */
#include "views/OrvaneViewGraph.h"

#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/core/Messages.h"
#include "views/GraphSplitter.h"
#include "views/GraphViewAxisData.h"
#include "views/TreeViewAxisErrors.h"
#include "views/ViewHost.h"

#include <QHBoxLayout>

COrvaneViewGraph::COrvaneViewGraph(COrvaneDoc& document, CViewHost& host, QWidget* parent)
    : QWidget(parent), m_document(document), m_host(host) {
    setObjectName("COrvaneViewGraph");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_plot = new CGraphViewAxisData(document, host);
    m_tree = new CTreeViewAxisErrors(document, host);
    m_splitter = new CGraphSplitter(host, m_tree, m_plot, this);
    m_splitter->setObjectName("GraphSplitter");
    layout->addWidget(m_splitter);
    // The panes are views of the document too and take every hint themselves.
    document.AddView(m_plot);
    document.AddView(m_tree);
    // Each paint shows the document's display axis as it is now.
    m_plot->SetBeforePaint([this] { m_plot->LoadFromDocument(false); });
    m_plot->LoadFromDocument(false);
}

COrvaneViewGraph::~COrvaneViewGraph() {
    m_document.RemoveView(m_tree);
    m_document.RemoveView(m_plot);
}

void COrvaneViewGraph::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Set on the first show and never cleared, so hide and Options apply touch the tree width only
    // after the splitter has had a width applied.
    m_initialUpdate = true;
    m_splitter->ApplyTreeWidth();
}

void COrvaneViewGraph::hideEvent(QHideEvent* event) {
    // Skipped until the view has been shown once.
    if (m_initialUpdate)
        m_splitter->StoreTreeWidth();
    QWidget::hideEvent(event);
}

void COrvaneViewGraph::OnUpdate(CDocumentView*, int hint) {
    if (hint == hint::kDisplaySelection || hint == hint::kDocumentLoaded || hint == hint::kAxisTreeSelection)
        m_plot->LoadFromDocument(true);
}

bool COrvaneViewGraph::OnUpdateCommand(fw::qt::CommandUi& ui) {
    return m_plot->OnUpdateCommand(ui);
}

bool COrvaneViewGraph::OnCommand(unsigned id) {
    return m_plot->OnCommand(id);
}

std::vector<fw::qt::FrameSubscription> COrvaneViewGraph::FrameMessages() const {
    namespace msg = fw::msg;
    return {{msg::kOptionsApply}};
}

intptr_t COrvaneViewGraph::OnFrameMessage(const fw::Message& message) {
    // Before the first show nothing is applied here, and showEvent applies the width later.
    if (message.id == fw::msg::kOptionsApply && m_initialUpdate)
        m_splitter->ApplyTreeWidth();
    return 0;
}
