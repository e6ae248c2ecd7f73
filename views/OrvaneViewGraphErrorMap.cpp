/*
 * Builds the error-map view the same way as the measured-data graph: a splitter of the map tree
 * and the plot, both registered as document views and removed when this view is destroyed. A pick
 * in the tree moves keyboard focus to the plot. The plot shows the document's display axis slot
 * and data type, which are set at construction, on every show and on a selection hint. A computed
 * hint only repaints the plot. Commands go to the plot, and the tree width is applied on show and
 * stored on hide.
 */
#include "views/OrvaneViewGraphErrorMap.h"

#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "views/GraphSplitter.h"
#include "views/GraphViewErrorMap.h"
#include "views/TreeViewErrorMap.h"
#include "views/ViewHost.h"

#include <QHBoxLayout>

COrvaneViewGraphErrorMap::COrvaneViewGraphErrorMap(COrvaneDoc& document, CViewHost& host, QWidget* parent)
    : QWidget(parent), m_document(document), m_host(host) {
    setObjectName("COrvaneViewGraphErrorMap");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_plot = new CGraphViewErrorMap(document, host);
    m_tree = new CTreeViewErrorMap(document);
    m_splitter = new CGraphSplitter(host, m_tree, m_plot, this);
    m_splitter->setObjectName("ErrorMapSplitter");
    layout->addWidget(m_splitter);
    // After each pick in the tree the plot takes the keyboard focus.
    m_tree->SetOnPicked([this] { m_plot->setFocus(); });
    // The panes are views of the document too and take every hint themselves.
    document.AddView(m_plot);
    document.AddView(m_tree);
    ShowDocumentSelection();
}

COrvaneViewGraphErrorMap::~COrvaneViewGraphErrorMap() {
    m_document.RemoveView(m_tree);
    m_document.RemoveView(m_plot);
}

void COrvaneViewGraphErrorMap::ShowDocumentSelection() {
    m_plot->SetDisplay(m_document.GetDisplayAxisSlot(), m_document.GetDisplayDataType());
}

void COrvaneViewGraphErrorMap::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_initialUpdate = true;
    m_splitter->ApplyTreeWidth();
    // The selection is read again on each show, in case it changed while the view was hidden.
    ShowDocumentSelection();
}

void COrvaneViewGraphErrorMap::hideEvent(QHideEvent* event) {
    if (m_initialUpdate)
        m_splitter->StoreTreeWidth();
    QWidget::hideEvent(event);
}

void COrvaneViewGraphErrorMap::OnUpdate(CDocumentView*, int hint) {
    if (hint == hint::kErrorMapSelection)
        ShowDocumentSelection();
    else if (hint == hint::kErrorMapComputed)
        m_plot->update();
    // The tree rebuilds itself on every hint.
}

bool COrvaneViewGraphErrorMap::OnUpdateCommand(fw::qt::CommandUi& ui) {
    return m_plot->OnUpdateCommand(ui);
}

bool COrvaneViewGraphErrorMap::OnCommand(unsigned id) {
    return m_plot->OnCommand(id);
}
